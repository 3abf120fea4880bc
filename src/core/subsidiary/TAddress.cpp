/*
 * Implements an address's e-mail and web rules, its file form and the links it opens. The
 * member-pointer table `kFields` fixes the order of the 19 fields, and `Field`, `SaveToStream` and
 * `LoadFromStream` all walk it, so reordering it changes the file format. `OpenWebseite` and
 * `MailTo` check the stored values again before they hand a URL to the Shell port, because values
 * read from a file bypass the setters.
 */
#include "core/subsidiary/TAddress.h"

#include <algorithm>

#include "core/fileio/ByteReader.h"
#include "core/platform/Shell.h"
#include "core/subsidiary/SubsidiaryErrors.h"
#include "core/subsidiary/SubsidiaryText.h"
#include "core/text/Ascii.h"

namespace kv {

namespace {
// The only mail parameter passed on: `IsValidEmail` ends the domain here, and `MailTo` splits the
// link here.
constexpr std::string_view kSubjectMark = "?subject=";
constexpr std::string_view kTopLevelDomains[] = {"com",  "net",    "mil",  "edu",  "org",  "biz",
                                                 "name", "museum", "info", "aero", "coop", "pro"};
constexpr std::string_view kWebSchemes[] = {"http://", "https://", "ftp://"};

// Compares ASCII case-blind; a text shorter than the prefix never matches.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// Keeps the characters that would start another part of a mail link inside the part they are in.
std::string EscapeMailPart(std::string_view s) {
    // Example: "a&b" becomes "a%26b". '%' is escaped too, so a "%26" already in the text stays
    // literal instead of becoming '&'.
    std::string out;
    for (char c : s) {
        switch (c) {
        case '%':
            out += "%25";
            break;
        case '&':
            out += "%26";
            break;
        case '#':
            out += "%23";
            break;
        case '?':
            out += "%3F";
            break;
        default:
            out += c;
        }
    }
    return out;
}
} // namespace

bool IsValidEmail(std::string_view text) {
    std::size_t at = text.find('@');
    // Without an '@' only the empty text is valid, so "name" is rejected.
    if (at == std::string_view::npos) return text.empty();
    std::string_view domain = text.substr(at + 1);
    domain = domain.substr(0, domain.find(kSubjectMark));
    if (domain.find('.') == std::string_view::npos || domain.find('@') != std::string_view::npos)
        return false;
    std::string_view rest = domain;
    // Each pass steps past one dot, and two dots in a row reject. Afterwards `rest` holds the last
    // label, e.g. "mail.example.de" leaves "de".
    for (std::size_t dot = rest.find('.'); dot != std::string_view::npos; dot = rest.find('.')) {
        rest = rest.substr(dot + 1);
        if (!rest.empty() && rest[0] == '.') return false;
    }
    // Any two-character last label passes. Other labels must appear in the list exactly as
    // written, so "COM" fails.
    if (rest.size() == 2) return true;
    return std::find(std::begin(kTopLevelDomains), std::end(kTopLevelDomains), rest) !=
           std::end(kTopLevelDomains);
}

std::string NormaliseWebAddress(std::string_view text) {
    std::string t = Trim(text);
    if (t.empty()) return t;
    for (std::string_view scheme : kWebSchemes)
        if (StartsWithIgnoringCase(t, scheme)) return t;
    return "http://" + t;
}

// The same order as `FieldNames()` and as the fields in the file.
const std::array<std::string TAddress::*, TAddress::kFieldCount> TAddress::kFields = {
    &TAddress::Name,         &TAddress::Anzeigename, &TAddress::Kuerzel,    &TAddress::Ansprechpartner,
    &TAddress::Postfach,     &TAddress::Strasse,     &TAddress::Hausnummer, &TAddress::Land,
    &TAddress::PLZ_Postfach, &TAddress::PLZ,         &TAddress::Ort,        &TAddress::Telefon,
    &TAddress::Telefon_2,    &TAddress::Mobilfunk,   &TAddress::Fax,        &TAddress::email_,
    &TAddress::email2_,      &TAddress::webseite_,   &TAddress::Reserve,
};

const std::array<std::string_view, TAddress::kFieldCount>& TAddress::FieldNames() {
    static const std::array<std::string_view, kFieldCount> names = {
        "Name",    "Anzeigename", "Kuerzel",   "Ansprechpartner", "Postfach",
        "Strasse", "Hausnummer",  "Land",      "PLZ_Postfach",    "PLZ",
        "Ort",     "Telefon",     "Telefon_2", "Mobilfunk",       "Fax",
        "Email",   "Email_2",     "Webseite",  "Reserve",
    };
    return names;
}

const std::string& TAddress::Field(int index) const {
    if (index < 0 || index >= kFieldCount) throw EAddressException(ListIndexMessage(index));
    return this->*kFields[static_cast<std::size_t>(index)];
}

void TAddress::SetEmail(EmailField f, std::string_view text) {
    // The field is assigned only after the check passes, so a throw leaves it unchanged.
    std::string t = Trim(text);
    if (!IsValidEmail(t)) throw EAddressException(kMsgInvalidEmail);
    (f == EmailField::Email ? email_ : email2_) = std::move(t);
}

void TAddress::SaveToStream(ByteWriter& w) const {
    // Each field is written as a length-prefixed text, with no count or header, so readers depend
    // on exactly 19 fields.
    for (auto field : kFields) WriteSubsidiaryText(w, this->*field);
}

void TAddress::LoadFromStream(ByteReader& r) {
    // Fields are replaced one at a time, so a read that fails partway leaves the earlier fields
    // already overwritten.
    for (auto field : kFields) this->*field = ReadSubsidiaryText(r);
}

bool TAddress::OpenWebseite(Shell& shell) const {
    // A value of blanks alone counts as none. `NormaliseWebAddress` trims the stored value itself.
    if (Trim(webseite_).empty()) throw EAddressException(kMsgNoWebsite);
    return shell.OpenUrl(NormaliseWebAddress(webseite_));
}

bool TAddress::MailTo(EmailField f, Shell& shell) const {
    std::string address = Trim(EmailOf(f));
    if (address.empty()) throw EAddressException(kMsgNoEmail);
    if (!IsValidEmail(address)) throw EAddressException(kMsgInvalidEmail);
    std::string url = "mailto:";
    std::size_t subject = address.find(kSubjectMark, address.find('@'));
    if (subject == std::string::npos) {
        url += EscapeMailPart(address);
    } else {
        url += EscapeMailPart(std::string_view(address).substr(0, subject));
        url += kSubjectMark;
        url += EscapeMailPart(std::string_view(address).substr(subject + kSubjectMark.size()));
    }
    return shell.OpenUrl(url);
}

bool TAddress::IsGreater(const TAddress& other) const {
    return SortsAfterIgnoringCase(Anzeigename, other.Anzeigename);
}

} // namespace kv
