// The settings through the real QSettings store, in a temporary configuration folder.
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "core/settings/DateFormatSetup.h"
#include "core/settings/MemoryCredentialStore.h"
#include "core/settings/SettingsPersistence.h"
#include "ui/platform/QtLocaleFormats.h"
#include "ui/platform/QtSettingsStore.h"

using namespace kv;

namespace {

// Documents folder handed to every LoadSettings call; freshStoreGivesTheDefaults expects the
// default subsidiary database path to be derived from it.
const std::string kDocs = "/home/u/Documents";

// Sets a wide range of fields, including texts with non-ASCII bytes, a comma inside a file name,
// enum values and a password. This lets everyValueRoundTrips compare the saved and reloaded copy
// as a whole with ==.
Settings EveryValueChanged() {
    Settings s;
    s.OnlineBildsucheNeu = false;
    s.OnlineBildsucheAendern = true;
    s.OnlineAutoCheckUpdates = false;
    s.OnlineAutoCheckUpdatesBeta = false;
    s.StatusPrice = 7;
    s.StatusCount = 2;
    s.Hilfsdatenbanken = "/daten/Hilfsdatenbank \xfc.rvh";
    s.Sicherungsdatei = false;
    s.OptStueck = s.OptPreis = s.OptKaufpreis = s.OptWertsteig = s.OptLaenge = false;
    s.OptSchaetzwert = s.OptZustand = s.OptAUK = true;
    s.MaxGrafikHoehe = 1230;
    s.OnlineVerbindungNichtPruefen = true;
    s.OnlineProxyServer = "proxy.example";
    s.OnlineProxyPort = "8080";
    s.OnlineProxyUser = "J\xf6rg";
    // The password must end up in the credential store only; the round trip checks that the file
    // lacks it and the MemoryCredentialStore holds it.
    s.OnlineProxyPasswort = "geheim";
    s.Kontinent = Bahnen::Amerika;
    s.Measure = Laengen::Amerika;
    s.Intervall = "30";
    s.ChkFzg = true;
    s.URL = std::string(kMakerUrl);
    s.KategorienGleich = s.KategorienGleichFrage = false;
    s.AutoSaveEnd = true;
    s.AutoSaveTime = "5";
    s.AutoSave = true;
    s.AnfrageProgrammEnde = true;
    s.Bildschrift = true;
    s.DateiAutoLaden = true;
    // A comma inside a value has to come back as one text, not split into several.
    s.Dateiname = "/daten/Sammlung, alt.fvd";
    s.DatumFormat = "dd/mm/yyyy";
    s.DatumAusSystemsteuerung = false;
    s.DruckGraphikOben = false;
    s.DruckerSchrift = 11;
    s.Standardhersteller = "Fleischmann";
    // Split into two literals because a hex escape takes every following hex digit, and "B" is
    // one; written as one literal, the escape would swallow "BB".
    s.Standardbahngesellschaft = "\xd6"
                                 "BB";
    s.StandardEpoche = "IV";
    s.Sammlerkatalog = "@Katalog=1";
    s.BahnInText = s.BRInText = s.TypeInText = false;
    s.FarbeInText = s.WappenInText = s.NameInText = true;
    s.TippsLetzter = 17;
    s.TippdesTages = false;
    s.GraphikSlideshow = true;
    s.GraphikAnzAutoGroesse = false;
    s.GraphikFocusInAnzeige = true;
    s.GraphikAuto = GraphikZeige::Immer;
    s.GraphikPos = GraphikPosition::Links;
    s.GraphikCopy = GraphikKopieren::Immer;
    // These positions are saved with the main window placement, not by SaveSettings. The round
    // trip therefore reads them with LoadWindowPositions before comparing the whole settings.
    s.Positions = WindowPositions{11, 12, 13, 14, 21, 22, 23, 24, 31, 32, 41, 42, 51, 52, 61, 62, 71, 72, 73};
    return s;
}

} // namespace

class QtSettingsStoreTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // Where QSettings puts the file for the "Kovantis"/"Rolvenda" names under the redirected user
    // path; cleanup deletes it so each test function starts without a file.
    QString ConfigFile() const { return dir_.filePath(QStringLiteral("Kovantis/Rolvenda.conf")); }

private slots:
    // Redirects the user-scope path of both formats to the temporary folder before any store is
    // built, so no real configuration of the user is read or changed.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path());
    }

    // Runs after every test function, so values written by one test never reach the next.
    void cleanup() { QFile::remove(ConfigFile()); }

    // Without a file, LoadSettings succeeds and yields a default Settings, except for the
    // subsidiary path (derived from kDocs) and the maker URL, which it fills in.
    void freshStoreGivesTheDefaults() {
        QtSettingsStore store;
        MemoryCredentialStore secrets;
        Settings s;
        QVERIFY(LoadSettings(s, store, secrets, kDocs));
        Settings expected;
        expected.Hilfsdatenbanken = DefaultSubsidiaryPath(kDocs);
        expected.URL = std::string(kMakerUrl);
        QVERIFY(s == expected);
        QCOMPARE(s.TippsLetzter, 9999);
        QVERIFY(LoadMainWindowPlacement(store) == MainWindowPlacement{});
    }

    // The writing store lives in its own scope and a new store reads the file afterwards, so the
    // values really pass through the file rather than through one object.
    void everyValueRoundTrips() {
        const Settings written = EveryValueChanged();
        const MainWindowPlacement placement{40, 30, 1024, 700, WindowState::Maximized, true};
        MemoryCredentialStore secrets;
        {
            QtSettingsStore store;
            QCOMPARE(SaveSettings(written, store, secrets), StoreOutcome::Done);
            QCOMPARE(SaveMainWindowPlacement(placement, written.Positions, store), StoreOutcome::Done);
            // The length 8 is given explicitly because the layout starts with a zero byte; built
            // from a plain char pointer, the byte array would stop there.
            QVERIFY(store.WriteToolbarLayout(QByteArray("\x00\x01layout", 8)));
        }
        QVERIFY(QFile::exists(ConfigFile()));

        QtSettingsStore store;
        Settings read;
        QVERIFY(LoadSettings(read, store, secrets, kDocs));
        QVERIFY(LoadWindowPositions(read.Positions, store));
        QVERIFY(read == written);
        QVERIFY(LoadMainWindowPlacement(store) == placement);
        QCOMPARE(store.ReadToolbarLayout(), QByteArray("\x00\x01layout", 8));

        // The file holds the settings group, Unicode texts, and no password.
        QFile f(ConfigFile());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        // All settings sit in the group "4.0", the same prefix the raw keys in
        // toolsAndHandWrittenValues use.
        QVERIFY(text.contains(QStringLiteral("[4.0]")));
        QVERIFY(text.contains(QStringLiteral("J\u00f6rg")));
        QVERIFY(!text.contains(QStringLiteral("geheim")));
        QCOMPARE(secrets.secrets["Online_Proxy_Password"], std::string("geheim"));
    }

    // Values written straight through QSettings or by hand must be read by QtSettingsStore as it
    // finds them. Malformed numbers give an empty result rather than a guess.
    void toolsAndHandWrittenValues() {
        {
            QSettings raw(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Kovantis"),
                          QStringLiteral("Rolvenda"));
            // Written B before A, yet LoadSettings hands the tools back in the order A, B.
            raw.setValue(QStringLiteral("4.0/Tools/B"), QStringLiteral("/usr/bin/b"));
            raw.setValue(QStringLiteral("4.0/Tools/A"), QStringLiteral("/usr/bin/a --x"));
            // Not a number: ReadInteger gives no value, and LoadSettings then leaves StatusPrice
            // at 1.
            raw.setValue(QStringLiteral("4.0/Status_Price"), QStringLiteral("abc"));
            raw.setValue(QStringLiteral("4.0/Status_Count"), 2);
            // The text "false" reads as the boolean false.
            raw.setValue(QStringLiteral("4.0/Backup"), QStringLiteral("false"));
        }
        // A value edited by hand without quotes reads as one text.
        QFile f(ConfigFile());
        // Appends a second "[4.0]" section with an unquoted comma value, as a person editing the
        // file might; the store must return it as the single text "Roco, Fleischmann".
        QVERIFY(f.open(QIODevice::Append));
        f.write("\n[4.0]\nManufacturer=Roco, Fleischmann\n");
        f.close();

        QtSettingsStore store;
        QCOMPARE(store.ReadInteger("Status_Price"), std::optional<int>());
        QCOMPARE(store.ReadInteger("Status_Count"), std::optional<int>(2));
        QCOMPARE(store.ReadBool("Backup"), std::optional<bool>(false));
        QCOMPARE(store.ReadString("Manufacturer"), std::optional<std::string>("Roco, Fleischmann"));
        // An absent key gives an empty optional, not an empty string.
        QCOMPARE(store.ReadString("Missing"), std::optional<std::string>());

        MemoryCredentialStore secrets;
        Settings s;
        QVERIFY(LoadSettings(s, store, secrets, kDocs));
        QCOMPARE(s.Tools.size(), std::size_t(2));
        QCOMPARE(s.Tools[0].caption, std::string("A"));
        QCOMPARE(s.Tools[0].command, std::string("/usr/bin/a --x"));
        QCOMPARE(s.Tools[1].caption, std::string("B"));
        QCOMPARE(s.StatusPrice, 1);
        QCOMPARE(s.Sicherungsdatei, false);
    }

    // Locale data is turned into the program's own pattern letters and separators; the expected
    // values are pinned for German and US English.
    void systemLocaleFormats() {
        LocaleFormats de = SystemLocaleFormats(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(de.shortDateFormat, std::string("dd.mm.yy"));
        QCOMPARE(de.dateSeparator, '.');
        QCOMPARE(de.decimalSeparator, ',');
        QCOMPARE(de.thousandSeparator, '.');
        QCOMPARE(de.currencySymbol, std::string("\x80"));
        QCOMPARE(de.currencyFormat, 3);

        LocaleFormats us = SystemLocaleFormats(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(us.shortDateFormat, std::string("m/d/yy"));
        QCOMPARE(us.dateSeparator, '/');
        QCOMPARE(us.decimalSeparator, '.');
        QCOMPARE(us.currencySymbol, std::string("$"));
        QCOMPARE(us.currencyFormat, 0);

        // Quoted literal text loses its quotes and MM becomes mm.
        QCOMPARE(ProgramDatePattern(QStringLiteral("yyyy-MM-dd 'KW' d")), std::string("yyyy-mm-dd KW d"));
        // Names stay names, so that they are not taken for numbers.
        QCOMPARE(ProgramDatePattern(QStringLiteral("ddd d MMM yyyy")), std::string("ddd d mmm yyyy"));
    }

    // The date format in force on systems of several locales: every one numeric, none misread.
    void effectiveDateFormats() {
        // With default Settings the effective format comes from the locale; C and POSIX both
        // expect year-month-day order.
        const std::pair<const char*, const char*> cases[] = {
            {"de_DE", "dd.mm.yyyy"}, {"en_US", "m/d/yyyy"}, {"en_GB", "dd/mm/yyyy"},
            {"fr_FR", "dd/mm/yyyy"}, {"C", "yyyy-mm-dd"},   {"POSIX", "yyyy-mm-dd"},
        };
        for (const auto& [name, format] : cases) {
            const LocaleFormats f =
                ApplyDateFormat(Settings{}, SystemLocaleFormats(QLocale(QString::fromLatin1(name))));
            // The locale name is the failure message, so a failing case names itself.
            QVERIFY2(f.shortDateFormat == format, name);
        }
    }
};

// No widgets are needed, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(QtSettingsStoreTest)
#include "QtSettingsStoreTest.moc"
