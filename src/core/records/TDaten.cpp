/*
 * Builds article records: new fields get today's date, and Assign copies fields and text while
 * leaving chain links, store slot and id alone. The text block is created lazily, and its back
 * reference is set when it is made.
 */
#include "core/records/TDaten.h"

#include "core/text/DateTime.h"

namespace kv {

TDatenFelder::TDatenFelder() {
    const double today = Today();
    Kaufdatum = today;
    Wartung = today;
    Angelegt = today;
    Geaendert = today;
}

void TDaten::Assign(const TDaten& source) {
    if (&source == this) return;
    // Copies only the TDatenFelder part, so links, storeSlot, id and the Text pointer stay this
    // record's own.
    static_cast<TDatenFelder&>(*this) = static_cast<const TDatenFelder&>(source);
    if (Text && source.Text) Text->Text = source.Text->Text;
}

TText& TDaten::EnsureText() {
    if (!Text) {
        Text = std::make_unique<TText>();
        Text->Artikel = this;
    }
    return *Text;
}

namespace {
// A static empty string, so TextOrEmpty can return a reference even when no text block exists.
const std::string kNoText;
} // namespace

const std::string& TDaten::TextOrEmpty() const {
    return Text ? Text->Text : kNoText;
}

} // namespace kv
