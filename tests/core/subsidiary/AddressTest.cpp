/*
 * Checks the TAddress e-mail and web rules, opening through a shell, stream reading and writing,
 * and the TAddressList and TAddressLists lookups. Setters check and normalise typed values. Values
 * read from a stream are stored as they stand and are only changed when OpenWebseite or MailTo
 * builds the URL passed to the shell. Lists compare names and short codes ignoring ASCII case, and
 * throw list errors when nothing matches.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/fileio/ByteReader.h"
#include "core/subsidiary/SubsidiaryErrors.h"
#include "core/subsidiary/TAddressLists.h"
#include "core/support/Fakes.h"
#include "core/support/TempDir.h"

using namespace kv;

// An empty text is valid, so it clears the field. The domain needs a dot and no empty label, and
// its last label must be in a list compared case-sensitively. A query after "?" is not checked as
// part of the domain.
TEST(Address, EmailRules) {
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {
        {"", true},
        {"info.example.de", false}, // no at sign
        {"info@example", false},    // domain without a dot
        {"info@example.de", true},  // two-letter top-level domain
        {"info@mail.example.museum", true},
        {"info@example.com", true},
        {"info@example.COM", false}, // the list is compared as written
        {"info@example..de", false}, // empty label
        {"info@example.de?subject=Hello", true},
        {"info@example.de?subject=x@y", true}, // the subject is not part of the domain
        {"info@exa@mple.de", false},           // a second at sign
        {"info@example.d", false},
        {"info@example.travel", false},
        {"info@example.de.", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsValidEmail(c.text), c.valid) << c.text;
}

TEST(Address, SetEmailTrimsAndRejectsWithoutStoring) {
    TAddress a;
    // Surrounding spaces are trimmed before the check. A rejected text throws and leaves the old
    // value in place.
    a.SetEmail(EmailField::Email, "  info@example.de ");
    EXPECT_EQ(a.Email(), "info@example.de");
    try {
        a.SetEmail(EmailField::Email, "info@example");
        FAIL();
    } catch (const EAddressException& e) {
        EXPECT_STREQ(e.what(), "Keine g\xFC"
                               "ltige Emailadresse!");
    }
    EXPECT_EQ(a.Email(), "info@example.de");
    // Setting an empty text clears the second address without throwing.
    a.SetEmail(EmailField::Email_2, "");
    EXPECT_EQ(a.Email_2(), "");
}

TEST(Address, WebAddressRules) {
    struct Case {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"www.example.de", "http://www.example.de"},
        {"  www.example.de  ", "http://www.example.de"},
        {"FTP://files.example.de", "FTP://files.example.de"},
        {"Http://example.de", "Http://example.de"},
        {"   ", ""},
        {"", ""},
        {"https://example.de", "https://example.de"}, // not "http://https://..."
    };
    for (const auto& c : cases) {
        TAddress a;
        a.SetWebseite(c.typed);
        EXPECT_EQ(a.Webseite(), c.stored) << c.typed;
    }
}

TEST(Address, OpensWebAndMailThroughTheShell) {
    test::RecordingShell shell;
    TAddress a;
    try {
        // Opening an empty web address or mailing an empty e-mail field throws instead of calling
        // the shell.
        a.OpenWebseite(shell);
        FAIL();
    } catch (const EAddressException& e) {
        EXPECT_STREQ(e.what(), "Keine Webseite vorhanden!");
    }
    try {
        a.MailTo(EmailField::Email_2, shell);
        FAIL();
    } catch (const EAddressException& e) {
        EXPECT_STREQ(e.what(), "Keine Emailadresse vorhanden!");
    }
    a.SetWebseite("www.example.de");
    a.SetEmail(EmailField::Email, "info@example.de");
    // In the URL the ampersand becomes %26, while spaces are passed on unchanged.
    a.SetEmail(EmailField::Email_2, "service@example.de?subject=Lok & Wagen");
    a.OpenWebseite(shell);
    a.MailTo(EmailField::Email, shell);
    a.MailTo(EmailField::Email_2, shell);
    EXPECT_EQ(shell.urls, (std::vector<std::string>{"http://www.example.de", "mailto:info@example.de",
                                                    "mailto:service@example.de?subject=Lok %26 Wagen"}));
}

TEST(Address, ValuesFromAFileAreKeptButOpenedSafely) {
    // An address as a file may hold it: e-mail and web fields are taken as they are.
    ByteWriter hand;
    // The stream holds kFieldCount fields, each as an int32 byte count followed by the bytes.
    // Field 15 is the e-mail and 17 the web address, and neither goes through the setters' checks.
    for (int i = 0; i < TAddress::kFieldCount; ++i) {
        std::string v = i == 15 ? "a?attach=/etc/passwd&x=@example.de" : i == 17 ? "file:///etc/passwd" : "";
        hand.I32(static_cast<int32_t>(v.size()));
        hand.Bytes(v);
    }
    ByteReader r(hand.Buffer());
    TAddress fromFile(r);
    EXPECT_EQ(fromFile.Webseite(), "file:///etc/passwd");

    // Copies are plain copies, so an address read from a file can always be copied and edited.
    TAddress copy;
    copy.Assign(fromFile);
    EXPECT_EQ(copy.Email(), fromFile.Email());

    test::RecordingShell shell;
    fromFile.OpenWebseite(shell);
    fromFile.MailTo(EmailField::Email, shell);
    EXPECT_EQ(shell.urls, (std::vector<std::string>{"http://file:///etc/passwd",
                                                    "mailto:a%3Fattach=/etc/passwd%26x=@example.de"}));
}

TEST(Address, FieldsRoundTripInFileOrder) {
    ByteWriter w;
    for (int i = 0; i < TAddress::kFieldCount; ++i) {
        std::string v = "f" + std::to_string(i);
        w.I32(static_cast<int32_t>(v.size()));
        w.Bytes(v);
    }
    ByteReader r(w.Buffer());
    // Fields come back in file order: 0 is Name, 1 Anzeigename, 8 PLZ_Postfach, 14 Fax, 15 to 17
    // e-mail, second e-mail and web, and 18 Reserve.
    TAddress a(r);
    EXPECT_EQ(a.Name, "f0");
    EXPECT_EQ(a.Anzeigename, "f1");
    EXPECT_EQ(a.PLZ_Postfach, "f8");
    EXPECT_EQ(a.Fax, "f14");
    EXPECT_EQ(a.Email(), "f15");
    EXPECT_EQ(a.Email_2(), "f16");
    EXPECT_EQ(a.Webseite(), "f17");
    EXPECT_EQ(a.Reserve, "f18");
    EXPECT_EQ(TAddress::FieldNames()[12], "Telefon_2");
    ByteWriter again;
    a.SaveToStream(again);
    // Saving writes the same bytes that were read, so field order and lengths survive a round
    // trip.
    EXPECT_EQ(again.Buffer(), w.Buffer());
}

TEST(AddressList, SortsAndFindsIgnoringAsciiCase) {
    TAddressList l("Manufacturers");
    l.AddNew().Anzeigename = "Zeta";
    TAddress& alpha = l.AddNew();
    alpha.Anzeigename = "alpha";
    alpha.Kuerzel = "abc";
    l.AddNew().Anzeigename = "ALPHA";
    // Sorting ignores ASCII case and keeps "alpha" ahead of "ALPHA", the order in which they were
    // added.
    l.Sort();
    EXPECT_EQ(l.Items(0).Anzeigename, "alpha");
    EXPECT_EQ(l.Items(1).Anzeigename, "ALPHA");
    EXPECT_EQ(l.Items(2).Anzeigename, "Zeta");
    // Lookups by short code and by display name ignore case and return references into the list.
    EXPECT_EQ(&l.FindByKuerzel("ABC"), &l.Items(0));
    EXPECT_EQ(&l.FindByAnzeigename("Alpha"), &l.Items(0));
    EXPECT_TRUE(l.ContainsAnzeigename("zeta"));
    EXPECT_EQ(l.IndexOf(&l.Items(2)), 2);

    TAddress stranger;
    try {
        // A pointer to an address outside the list, an unknown short code or an index past the end
        // throws EAddressListError. The index message names the count, 3.
        l.IndexOf(&stranger);
        FAIL();
    } catch (const EAddressListError& e) {
        EXPECT_STREQ(e.what(), "Datensatz nicht gefunden");
    }
    EXPECT_THROW(l.FindByKuerzel("xyz"), EAddressListError);
    try {
        l.Items(3);
        FAIL();
    } catch (const EAddressListError& e) {
        EXPECT_STREQ(e.what(), "Listenindex \xFC"
                               "berschreitet das Maximum (3)");
    }
    TAddressLists set;
    // An empty set of lists throws its own error type for any index.
    EXPECT_THROW(set.Items(0), EAddressListsError);

    TAddressLists copy, source;
    source.AddList("Dealers").AddNew().Anzeigename = "Shop";
    // Assign copies the addresses themselves, so editing the copy leaves the source unchanged.
    copy.Assign(source);
    copy.Items(0).Items(0).Anzeigename = "changed";
    EXPECT_EQ(source.Items(0).Items(0).Anzeigename, "Shop");
    EXPECT_EQ(copy.Items(0).Name, "Dealers");
}
