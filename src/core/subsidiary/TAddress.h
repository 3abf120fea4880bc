#pragma once
// One address of the address book: a manufacturer or a dealer with 19 text fields.
#include <array>
#include <string>
#include <string_view>

namespace kv {

class ByteReader;
class ByteWriter;
class Shell;

// The two e-mail fields of an address.
enum class EmailField { Email, Email_2 };

// The e-mail rule: empty is valid; otherwise an '@' and a domain (up to a "?subject=" part) of
// non-empty labels separated by dots whose last label has two characters or is one of com, net,
// mil, edu, org, biz, name, museum, info, aero, coop, pro (compared as written).
bool IsValidEmail(std::string_view text);
// The web-address rule: surrounding blanks removed; a non-empty text that does not begin with
// "http://", "https://" or "ftp://" (ignoring case) gets "http://" in front.
std::string NormaliseWebAddress(std::string_view text);

class TAddress {
public:
    static constexpr int kFieldCount = 19;
    // The fields' names in file order.
    static const std::array<std::string_view, kFieldCount>& FieldNames();

    TAddress() = default;
    // Reads the 19 fields; throws EReadError when they end early.
    explicit TAddress(ByteReader& r) { LoadFromStream(r); }

    std::string Name;            // name or company
    std::string Anzeigename;     // display name: shown in lists, sort key, key for dealers
    std::string Kuerzel;         // short code of a manufacturer, at most 3 characters
    std::string Ansprechpartner; // contact person
    std::string Postfach;
    std::string Strasse;
    std::string Hausnummer;
    std::string Land;
    std::string PLZ_Postfach;
    std::string PLZ;
    std::string Ort;
    std::string Telefon;
    std::string Telefon_2; // customer service
    std::string Mobilfunk;
    std::string Fax;
    std::string Reserve; // not shown; kept as read

    // The e-mail and web fields change only through their setters, so what the user enters is
    // always valid; values read from a file are kept as they are.
    const std::string& Email() const { return email_; }
    const std::string& Email_2() const { return email2_; }
    const std::string& EmailOf(EmailField f) const { return f == EmailField::Email ? email_ : email2_; }
    const std::string& Webseite() const { return webseite_; }
    // Removes surrounding blanks; an invalid address raises EAddressException
    // "Keine gültige Emailadresse!" and leaves the field as it was.
    void SetEmail(EmailField f, std::string_view text);
    void SetWebseite(std::string_view text) { webseite_ = NormaliseWebAddress(text); }

    // Field 0 to 18 in file order.
    const std::string& Field(int index) const;

    // A plain copy of all 19 fields.
    void Assign(const TAddress& other) { *this = other; }
    void SaveToStream(ByteWriter& w) const;
    void LoadFromStream(ByteReader& r);

    // Opens the web address with the desktop. None: EAddressException "Keine Webseite vorhanden!".
    // Only http, https and ftp addresses leave the program: anything else is opened as http.
    bool OpenWebseite(Shell& shell) const;
    // Opens "mailto:" with the address. None: EAddressException "Keine Emailadresse vorhanden!";
    // an invalid one: "Keine gültige Emailadresse!". A "?subject=" part is passed on as the
    // subject only, so no other mail parameter can ride along.
    bool MailTo(EmailField f, Shell& shell) const;

    // This address's display name sorts after the other's, ignoring ASCII case.
    bool IsGreater(const TAddress& other) const;

private:
    std::string email_;
    std::string email2_;
    std::string webseite_;
    static const std::array<std::string TAddress::*, kFieldCount> kFields;
};

} // namespace kv
