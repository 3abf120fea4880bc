// The document commands hand text files to the view: the text entries of the save dialog export,
// a text or CSV file chosen in the open dialog is imported; neither touches the collection file.
#include <gtest/gtest.h>

#include "core/document/Document.h"
#include "core/support/Fakes.h"
#include "core/support/TempDir.h"

using namespace kv;
namespace fs = std::filesystem;

namespace {

// Records each import and export call as a string, so one comparison checks their order, file
// names and formats.
struct TextView : DocumentView {
    std::vector<std::string> calls;
    void ImportText(const fs::path& f) override { calls.push_back("import " + f.filename().string()); }
    // Each ExchangeFormat maps to its own string: the three separators as "export <name> <sep>",
    // CSV as "csv <name>".
    void ExportText(const fs::path& f, ExchangeFormat format) override {
        const std::string name = f.filename().string();
        switch (format) {
        case ExchangeFormat::Tab:
            calls.push_back("export " + name + " tab");
            break;
        case ExchangeFormat::Comma:
            calls.push_back("export " + name + " ,");
            break;
        case ExchangeFormat::Semicolon:
            calls.push_back("export " + name + " ;");
            break;
        case ExchangeFormat::Csv:
            calls.push_back("csv " + name);
            break;
        }
    }
};

// Four Save As choices with text formats and two Open choices of text files all go to the view in
// order. The document stays unnamed and no message is shown.
TEST(DocumentTextFiles, SaveAsAndOpenHandTextFilesToTheView) {
    test::TempDir dir;
    test::ScriptedPrompter prompter;
    test::ScriptedDialogs dialogs;
    TextView view;
    DocumentOptions o;
    o.programFolder = KV_DATA_DIR;
    o.defaultDataFolder = dir.path();
    Document doc(prompter, dialogs, view, o);
    for (auto [name, format] :
         {std::pair{"a.txt", SaveFormat::TextTab}, std::pair{"b.txt", SaveFormat::TextComma},
          std::pair{"c.txt", SaveFormat::TextSemicolon}, std::pair{"d.csv", SaveFormat::TextCsv}})
        dialogs.saves.push_back(SaveChoice{dir / name, format});
    // Each SaveAs consumes the next queued save choice.
    for (int i = 0; i < 4; ++i) doc.SaveAs();
    // "f.CSV" in upper case is still handed over as a text import.
    for (const char* name : {"e.txt", "f.CSV"}) dialogs.opens.push_back(OpenChoice{dir / name, false});
    doc.Open();
    doc.Open();
    EXPECT_EQ(view.calls, (std::vector<std::string>{"export a.txt tab", "export b.txt ,", "export c.txt ;",
                                                    "csv d.csv", "import e.txt", "import f.CSV"}));
    // No collection file was named by any of these commands.
    EXPECT_FALSE(doc.Named());
    EXPECT_TRUE(prompter.shown.empty());
}

} // namespace
