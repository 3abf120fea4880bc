// The English names the windows of the delivered language file give to the article fields agree
// with the list's column headers: a column shows what the edit window, the detail view, the
// category dialog and the column chooser call by the same name, and no window calls a field by
// the header of another field's column.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "core/records/FieldTable.h"
#include "core/settings/TLocale.h"
#include "core/text/Ascii.h"

namespace kv {
namespace {

// Letter case, accelerators, a closing colon or star and the usual abbreviations do not count.
std::string Normal(std::string s) {
    std::string out;
    for (char ch : s)
        if (ch != '&') out += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    out = Trim(out);
    while (!out.empty() && (out.back() == ':' || out.back() == '*')) out.pop_back();
    for (auto [shortForm, longForm] :
         {std::pair{"operat.", "operating"}, {"orig.", "original"}, {"no.", "number"}})
        for (std::size_t at; (at = out.find(shortForm)) != std::string::npos;)
            out.replace(at, std::string(shortForm).size(), longForm);
    return out;
}

struct Label {
    const char* section;
    const char* key;
};
struct FieldNames {
    int listId;
    bool sameAsHeader; // every window uses the column's own name
    std::vector<Label> labels;
};

const std::vector<FieldNames> kFields = {
    {10,
     true,
     {{"FensterEingabeFenster", "EingabeBaureiheText"}, {"DefKat", "Baureihe"}, {"DatAnz", "CheckBox8"}}},
    {11,
     true,
     {{"FensterEingabeFenster", "EingabeBetriebsnrText"},
      {"Ansicht", "AnzBetriebsnrT"},
      {"DefKat", "Betriebsnr"},
      {"DatAnz", "CheckBox9"}}},
    {13,
     true,
     {{"FensterEingabeFenster", "EingabeTypeText"},
      {"Ansicht", "AnzArtT"},
      {"DefKat", "Art"},
      {"DatAnz", "CheckBox21"}}},
    {25,
     true,
     {{"FensterEingabeFenster", "EingabeModellartText"},
      {"Ansicht", "AModellartT"},
      {"DefKat", "Modellart"},
      {"DatAnz", "CheckBox18"}}},
    {90,
     false,
     {{"FensterEingabeFenster", "EingabeBetriebsnummer_UrText"},
      {"Ansicht", "ABetriebsnummer_UrT"},
      {"DefKat", "Betriebsnr_Ur"},
      {"DatAnz", "CheckBox88"}}},
    {9,
     false,
     {{"FensterEingabeFenster", "EingabeBahngesellText"}, {"DefKat", "Bahngesell"}, {"DatAnz", "CheckBox7"}}},
    {14, false, {{"DefKat", "Tendertyp"}, {"DatAnz", "CheckBox22"}}},
    {15, false, {{"DefKat", "Pantographentyp"}, {"DatAnz", "CheckBox23"}}},
    {16,
     false,
     {{"FensterEingabeFenster", "EingabeFarbeText"},
      {"Ansicht", "AnzFarbgebungT"},
      {"DatAnz", "CheckBox24"}}},
    {57,
     false,
     {{"FensterEingabeFenster", "EingabeKupplungText"},
      {"Ansicht", "AnzKupplungT"},
      {"DatAnz", "CheckBox55"}}},
    {92,
     false,
     {{"FensterEingabeFenster", "EingabeKupplungsartText"},
      {"Ansicht", "AKupplungsartT"},
      {"DefKat", "Kupplungsart"},
      {"DatAnz", "CheckBox90"}}},
};

TEST(FieldNames, EveryWindowNamesAFieldAsItsColumnAndNeverAsAnothersColumn) {
    TLocale english;
    english.LocaleFile = std::filesystem::path(KV_DATA_DIR) / "english.lng";
    english.Load();
    for (const FieldNames& f : kFields) {
        const ListField* own = FindListField(f.listId);
        ASSERT_NE(own, nullptr) << f.listId;
        for (const Label& l : f.labels) {
            english.SelectSection(l.section);
            const std::optional<std::string> text = english.Text(l.key);
            ASSERT_TRUE(text) << l.section << "/" << l.key;
            const std::string name = Normal(*text);
            if (f.sameAsHeader) {
                EXPECT_EQ(name, Normal(std::string(own->header))) << l.section << "/" << l.key;
            }
            for (int other = 1; other <= kMaxFieldId; ++other) {
                const ListField* column = FindListField(other);
                if (other == f.listId || !column) continue;
                EXPECT_NE(name, Normal(std::string(column->header)))
                    << l.section << "/" << l.key << " names the column of field " << other;
            }
        }
    }
}

} // namespace
} // namespace kv
