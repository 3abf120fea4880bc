// The password dialog, the gauge and currency dialog and the wait window, driven through their
// controls' names. Message boxes are answered by a timer that clicks a button of the modal box.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>
#include <string>

#include "core/document/Document.h"
#include "core/settings/TLocale.h"
#include "ui/dialogs/TWaitwindow.h"
#include "ui/document/TPasswort.h"
#include "ui/document/TSpurwahl.h"
#include "ui/platform/QtText.h"

using namespace kv;

// Registers both enums with Qt's meta-type system so they can be used as QTest data columns
// through addColumn and QFETCH in the data-driven slots below.
Q_DECLARE_METATYPE(kv::PasswordUse)
Q_DECLARE_METATYPE(kv::CurrencyChoice)

namespace {

// Searches every descendant of w for an object of type T with this exact object name. If none is
// found, qFatal ends the whole run and names the control, so callers can use the returned pointer
// without checking it.
template <typename T> T* Child(QWidget& w, const char* name) {
    auto* c = w.findChild<T*>(QString::fromLatin1(name));
    if (!c) qFatal("no control %s", name);
    return c;
}

// Answers every message box that comes up with `button`, noting its text and buttons.
class BoxAnswerer : public QObject {
public:
    // Polls every 10 ms and acts only when the active modal widget is a QMessageBox. The answerer
    // can therefore be created before the code that opens the box. The timer is a member, so it
    // stops when the answerer goes out of scope.
    explicit BoxAnswerer(QMessageBox::StandardButton button) : button_(button) {
        connect(&timer_, &QTimer::timeout, this, [this] {
            // A modal box runs its own event loop, and the timer keeps firing inside it.
            // activeModalWidget() is the box that loop is waiting on, and clicking one of its
            // buttons ends that loop.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            // Texts are appended for every box seen, while buttons and icon keep only the last
            // box's values.
            texts << box->text();
            buttons = box->standardButtons();
            icon = box->icon();
            // If the box lacks the requested button, reject() still closes it, so the nested loop
            // always ends.
            if (QAbstractButton* b = box->button(button_))
                b->click();
            else
                box->reject();
        });
        timer_.start(10);
    }
    // Left empty while no box has appeared during the answerer's lifetime. Tests assert on this to
    // prove that no message came up.
    QStringList texts;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;

private:
    QMessageBox::StandardButton button_;
    QTimer timer_;
};

// Waits until `answerer` has seen a box or a second has passed.
bool WaitForBox(const BoxAnswerer& answerer) {
    // qWaitFor processes events while it waits, which lets the polling timer and any queued click
    // run. It returns false after 1000 ms, so a box that never appears fails the QVERIFY instead
    // of hanging the test.
    return QTest::qWaitFor([&] { return !answerer.texts.isEmpty(); }, 1000);
}

} // namespace

// Each slot builds its dialogs on the stack, so no state carries over from one test to the next.
// Controls are located by the object names the dialog classes set, and the language-file test
// checks those same names.
class TestDocumentDialogs : public QObject {
    Q_OBJECT

private slots:
    // OK follows only whether both fields are filled. Equality is checked when OK is clicked, and
    // a mismatch brings up a retry box instead of closing the dialog.
    void passwordOkNeedsBothTextsAndTheSameTextTwice() {
        // Command use with mode 0 is the two-field form, with confirmation and a Loeschen button
        // (see the first row of buttonsOfBothUses_data).
        TPasswort d(PasswordUse::Command, 0);
        d.show();
        auto* ok = Child<QPushButton>(d, "OK");
        auto* pw = Child<QLineEdit>(d, "Passwort");
        auto* again = Child<QLineEdit>(d, "Bestaetigung");
        QCOMPARE(pw->echoMode(), QLineEdit::Password);
        QCOMPARE(again->echoMode(), QLineEdit::Password);
        QVERIFY(pw->text().isEmpty());
        QVERIFY(again->text().isEmpty());
        QVERIFY(!ok->isEnabled());

        pw->setText(QStringLiteral("Geheim"));
        QVERIFY(!ok->isEnabled());
        again->setText(QStringLiteral("geheim"));
        // OK is enabled even though "Geheim" and "geheim" differ in case, because enabling depends
        // only on both fields being non-empty.
        QVERIFY(ok->isEnabled());
        pw->clear();
        QVERIFY(!ok->isEnabled());
        pw->setText(QStringLiteral("Geheim"));

        // Letter case matters: the retry box comes up and the dialog stays open.
        {
            BoxAnswerer answerer(QMessageBox::Retry);
            // The click is queued, so it runs inside WaitForBox's event processing. The retry box
            // then opens and is answered while the test is already waiting for it.
            QTimer::singleShot(0, ok, &QPushButton::click);
            QVERIFY(WaitForBox(answerer));
            QCOMPARE(answerer.texts,
                     QStringList{QStringLiteral("The two passwords are not the same, please retry!")});
            QCOMPARE(answerer.buttons, QMessageBox::StandardButtons(QMessageBox::Retry));
            QCOMPARE(answerer.icon, QMessageBox::Critical);
        }
        // After Retry the dialog is still shown, and Result() still reads Cancel because no
        // closing button has been accepted.
        QVERIFY(d.isVisible());
        QCOMPARE(d.Result().answer, PasswordAnswer::Cancel);

        // The same text twice closes it; the password comes back in Windows-1252.
        pw->setText(QStringLiteral("Geheim\u00e4\u20ac"));
        again->setText(QStringLiteral("Geheim\u00e4\u20ac"));
        // This answerer is expected to see nothing. Because click() runs synchronously, any
        // mismatch box would open and be answered during the click and would show up in its texts.
        BoxAnswerer none(QMessageBox::Retry);
        ok->click();
        QVERIFY(none.texts.isEmpty());
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.Result().answer, PasswordAnswer::OK);
        // In Windows-1252, ä is the single byte E4 and € is the single byte 80. The eight
        // characters therefore come back as exactly eight bytes.
        QCOMPARE(d.Result().password, std::string("Geheim\xE4\x80"));
    }

    void passwordFieldsRefuseWhatTheFileCannotHold() {
        TPasswort d(PasswordUse::Command, 0);
        auto* pw = Child<QLineEdit>(d, "Passwort");
        pw->setFocus();
        QTest::keyClicks(pw, QStringLiteral("ab"));
        // Not in Windows-1252: would be stored as '?' and match any other such character.
        pw->insert(QStringLiteral("\u0142"));
        QCOMPARE(pw->text(), QStringLiteral("ab"));
        // Along with the character check, the field stops at 255 characters.
        QCOMPARE(pw->maxLength(), 255);
    }

    // Per row: Command with mode 0 shows the confirmation row and Loeschen. Opening with -1 shows
    // a single field and neither extra button. Opening with 255 adds only the Schreibschutz
    // button.
    void buttonsOfBothUses_data() {
        QTest::addColumn<PasswordUse>("use");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("confirmation");
        QTest::addColumn<bool>("loeschen");
        QTest::addColumn<bool>("schreibschutz");
        QTest::newRow("command") << PasswordUse::Command << 0 << true << true << false;
        QTest::newRow("opening, password") << PasswordUse::Opening << -1 << false << false << false;
        QTest::newRow("opening, write protection") << PasswordUse::Opening << 255 << false << false << true;
    }
    void buttonsOfBothUses() {
        QFETCH(PasswordUse, use);
        QFETCH(int, mode);
        QFETCH(bool, confirmation);
        QFETCH(bool, loeschen);
        QFETCH(bool, schreibschutz);
        // The int column is narrowed to the int16_t the constructor takes; -1, 0 and 255 all fit.
        TPasswort d(use, static_cast<int16_t>(mode));
        d.show();
        QCOMPARE(Child<QLabel>(d, "Label2")->isVisible(), confirmation);
        QCOMPARE(Child<QLabel>(d, "BestaetigungT")->isVisible(), confirmation);
        QCOMPARE(Child<QLineEdit>(d, "Bestaetigung")->isVisible(), confirmation);
        // The NurSchreibschutz check box stays hidden in every row.
        QVERIFY(!Child<QCheckBox>(d, "NurSchreibschutz")->isVisible());
        QCOMPARE(Child<QPushButton>(d, "Loeschen")->isVisible(), loeschen);
        QCOMPARE(Child<QPushButton>(d, "Schreibschutz")->isVisible(), schreibschutz);
        QVERIFY(Child<QPushButton>(d, "Abbruch")->isVisible());
        // Every row keeps the dialog above other windows and offers no minimise or maximise
        // button.
        QVERIFY(d.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!(d.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    }

    // Opening use hides the confirmation rows and moves Panel1 up into the space they used. The
    // Command dialog is shown alongside it for comparison.
    void openingAsksOnceAndShrinksToThePanel() {
        TPasswort command(PasswordUse::Command, 0);
        command.show();
        TPasswort d(PasswordUse::Opening, -1);
        d.show();
        // Heights are only meaningful after show() has laid out both dialogs.
        QVERIFY(d.height() < command.height());
        auto* panel = Child<QWidget>(d, "Panel1");
        QVERIFY(panel->y() < Child<QLabel>(command, "Label2")->geometry().bottom());

        auto* ok = Child<QPushButton>(d, "OK");
        QVERIFY(!ok->isEnabled());
        Child<QLineEdit>(d, "Passwort")->setText(QStringLiteral("Falsch"));
        // With no confirmation field, one non-empty text is enough to enable OK.
        QVERIFY(ok->isEnabled());
        BoxAnswerer none(QMessageBox::Retry);
        ok->click();
        // No comparison box comes up, and the dialog hands back "Falsch" unchanged.
        QVERIFY(none.texts.isEmpty());
        QCOMPARE(d.Result().answer, PasswordAnswer::OK);
        QCOMPARE(d.Result().password, std::string("Falsch"));
    }

    // These buttons close the dialog without the text comparison. Delete and Cancel return an
    // empty password, while the read-only button returns what was typed.
    void otherButtonsCloseAtOnce_data() {
        QTest::addColumn<PasswordUse>("use");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("password");
        QTest::newRow("delete") << PasswordUse::Command << 0 << "Loeschen" << int(PasswordAnswer::Delete)
                                << "";
        QTest::newRow("cancel") << PasswordUse::Command << 0 << "Abbruch" << int(PasswordAnswer::Cancel)
                                << "";
        QTest::newRow("read only") << PasswordUse::Opening << 255 << "Schreibschutz"
                                   << int(PasswordAnswer::ReadOnly) << "abc";
    }
    void otherButtonsCloseAtOnce() {
        QFETCH(PasswordUse, use);
        QFETCH(int, mode);
        QFETCH(QString, button);
        QFETCH(int, answer);
        QFETCH(QString, password);
        TPasswort d(use, static_cast<int16_t>(mode));
        d.show();
        // Differing texts do not hold these buttons up.
        Child<QLineEdit>(d, "Passwort")->setText(QStringLiteral("abc"));
        Child<QLineEdit>(d, "Bestaetigung")->setText(QStringLiteral("xyz"));
        BoxAnswerer none(QMessageBox::Retry);
        // The name is converted to Latin-1 for Child(). The temporary QByteArray lives until the
        // end of the full expression, which covers the call.
        Child<QPushButton>(d, button.toLatin1().constData())->click();
        QVERIFY(none.texts.isEmpty());
        QVERIFY(!d.isVisible());
        QCOMPARE(int(d.Result().answer), answer);
        // Every expected password here is plain ASCII, so fromStdString gives the same text
        // whatever byte encoding the result uses.
        QCOMPARE(QString::fromStdString(d.Result().password), password);
    }

    // Escape on a QDialog calls reject(). As with the Abbruch button, the typed "abc" is dropped
    // and the password comes back empty.
    void escapeIsCancel() {
        TPasswort d(PasswordUse::Opening, 255);
        d.show();
        Child<QLineEdit>(d, "Passwort")->setText(QStringLiteral("abc"));
        QTest::keyClick(&d, Qt::Key_Escape);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.Result().answer, PasswordAnswer::Cancel);
        QVERIFY(d.Result().password.empty());
    }

    void gaugeDialogStartsAsDesigned() {
        // A default GaugeChoice is used. The second argument is the system's currency text, which
        // here differs from both euro buttons.
        TSpurwahl d(GaugeChoice{}, "\xA3");
        QCOMPARE(d.objectName(), QStringLiteral("Spurwahl"));
        auto* gauges = Child<QComboBox>(d, "Spurweite");
        QStringList expected;
        // The combo box must list exactly the OfferedGauges() entries, in the same order.
        for (const std::string& g : OfferedGauges()) expected << ToQt(g);
        QStringList offered;
        for (int i = 0; i < gauges->count(); ++i) offered << gauges->itemText(i);
        QCOMPARE(offered, expected);
        QCOMPARE(gauges->currentText(), QStringLiteral("H0/00"));
        QVERIFY(Child<QCheckBox>(d, "Puko")->isChecked());
        QVERIFY(!Child<QCheckBox>(d, "Sammlerkatalog")->isChecked());
        QVERIFY(Child<QRadioButton>(d, "Wae_Euro_Sym")->isChecked());
        QCOMPARE(Child<QRadioButton>(d, "Wae_Windows")->text(), QStringLiteral("\u00a3"));
        QCOMPARE(Child<QRadioButton>(d, "Wae_Euro_Sym")->text(), QStringLiteral("\u20ac"));
        QCOMPARE(Child<QRadioButton>(d, "Wae_Euro_ISO")->text(), QStringLiteral("EUR"));

        // Choice() reads the controls back, so with no user input it reports the start values:
        // "H0/00", centre rail on, catalogue off, euro sign.
        GaugeChoice c = d.Choice();
        QCOMPARE(c.gauge, std::string("H0/00"));
        QVERIFY(c.mittelleiter);
        QVERIFY(!c.sammlerkatalog);
        QCOMPARE(c.currency, CurrencyChoice::EuroSymbol);
    }

    // The system's currency button shows only when it differs from the two euro buttons; a start
    // on it then becomes the euro button that gives the same.
    void systemCurrencyOnlyWhenItDiffers() {
        // In the first row the system text gives what Wae_Euro_Sym shows, and in the second what
        // Wae_Euro_ISO shows. In those rows Wae_Windows is hidden and a Windows start is reported
        // as that euro button. The last two rows keep the button and the Windows start.
        const struct {
            const char* system;
            bool offered;
            CurrencyChoice startOnSystem;
        } cases[] = {{"\x80", false, CurrencyChoice::EuroSymbol},
                     {"EUR", false, CurrencyChoice::EuroIso},
                     {"\xA3", true, CurrencyChoice::Windows},
                     {"CHF", true, CurrencyChoice::Windows}};
        for (const auto& c : cases) {
            GaugeChoice start;
            start.currency = CurrencyChoice::Windows;
            // A fresh dialog is built and destroyed on each pass through the loop.
            TSpurwahl d(start, c.system);
            d.show();
            QCOMPARE(Child<QRadioButton>(d, "Wae_Windows")->isVisible(), c.offered);
            QCOMPARE(d.Choice().currency, c.startOnSystem);
        }
    }

    // Every gauge change sets Puko to whether the new gauge is "H0/00", overwriting whatever the
    // box held before.
    void changingTheGaugeSetsCentreRailOnlyForH0() {
        TSpurwahl d(GaugeChoice{}, "\x80");
        auto* gauges = Child<QComboBox>(d, "Spurweite");
        auto* puko = Child<QCheckBox>(d, "Puko");
        for (int i = 0; i < gauges->count(); ++i) {
            // The box's state before the change must not matter.
            puko->setChecked(i % 2 == 0);
            gauges->setCurrentIndex(i);
            QCOMPARE(puko->isChecked(), gauges->currentText() == QStringLiteral("H0/00"));
        }
        // The user may still change the box afterwards.
        gauges->setCurrentText(QStringLiteral("N"));
        puko->setChecked(true);
        QVERIFY(d.Choice().mittelleiter);
        QCOMPARE(d.Choice().gauge, std::string("N"));
    }

    void gaugeDialogGivesBackTheChosenCurrency_data() {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<CurrencyChoice>("currency");
        QTest::newRow("windows") << "Wae_Windows" << CurrencyChoice::Windows;
        QTest::newRow("euro sign") << "Wae_Euro_Sym" << CurrencyChoice::EuroSymbol;
        QTest::newRow("iso") << "Wae_Euro_ISO" << CurrencyChoice::EuroIso;
    }
    void gaugeDialogGivesBackTheChosenCurrency() {
        QFETCH(QString, radio);
        QFETCH(CurrencyChoice, currency);
        GaugeChoice start;
        start.currency = CurrencyChoice::EuroIso;
        // "CHF" matches neither euro button, so Wae_Windows is visible and clickable in every row.
        TSpurwahl d(start, "CHF");
        d.show();
        Child<QRadioButton>(d, radio.toLatin1().constData())->click();
        // "TT" is not "H0/00", so this change clears the centre rail, which explains mittelleiter
        // being false below.
        Child<QComboBox>(d, "Spurweite")->setCurrentText(QStringLiteral("TT"));
        // click() toggles the catalogue box from its unchecked start to checked.
        Child<QCheckBox>(d, "Sammlerkatalog")->click();
        Child<QPushButton>(d, "Ok")->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        GaugeChoice c = d.Choice();
        QCOMPARE(c.currency, currency);
        QCOMPARE(c.gauge, std::string("TT"));
        QVERIFY(!c.mittelleiter);
        QVERIFY(c.sammlerkatalog);
    }

    // The name is held as bytes in GaugeChoice and converted only for the check box caption.
    // Choice() returns the same bytes it was given.
    void catalogueNameGoesIntoTheCaption() {
        GaugeChoice start;
        start.collectorCatalogueName = "K\xF6nig";
        TSpurwahl d(start, "\x80");
        QCOMPARE(Child<QCheckBox>(d, "Sammlerkatalog")->text(),
                 QStringLiteral("Activating support of the collector's catalogue K\u00f6nig"));
        QCOMPARE(d.Choice().collectorCatalogueName, start.collectorCatalogueName);
    }

    // Every entry of the dialogs' sections in the delivered language file names a control that
    // exists, and the translation reached the dialogs when they were created.
    void languageFileSectionsFitTheDialogs() {
        // KV_DATA_DIR is a macro supplied by the build. The locale is loaded before either dialog
        // is constructed.
        TLocale locale;
        locale.LocaleFile = std::filesystem::path(KV_DATA_DIR) / "english.lng";
        locale.Load();
        TSpurwahl spurwahl(GaugeChoice{}, "\x80");
        TPasswort passwort(PasswordUse::Command, 0);
        for (QDialog* d : {static_cast<QDialog*>(&spurwahl), static_cast<QDialog*>(&passwort)}) {
            // Each dialog's object name doubles as its section name in the language file.
            const std::string section = FromQt(d->objectName());
            auto lines = locale.SectionLines(section);
            QVERIFY2(!lines.empty(), section.c_str());
            for (const auto& [key, value] : lines) {
                std::string name = key;
                // A key ending in _HINTENTRY refers to the control named by the rest of the key,
                // so "OK_HINTENTRY" checks for a child named "OK". The strict size test leaves a
                // key that is only the suffix unstripped.
                const std::string hint = "_HINTENTRY";
                if (name.size() > hint.size() &&
                    name.compare(name.size() - hint.size(), hint.size(), hint) == 0)
                    name.resize(name.size() - hint.size());
                // A key equal to the section name is the window's own entry and needs no child
                // control.
                bool exists = name == section || d->findChild<QObject*>(ToQt(name)) != nullptr;
                QVERIFY2(exists, (section + ": " + key).c_str());
            }
            locale.SelectSection(section);
            // "?" is the fallback, so a missing caption entry shows up as a title mismatch rather
            // than passing silently.
            QCOMPARE(d->windowTitle(), ToQt(locale.LookUp(section, "?")));
        }
        // The note names the menu item as the menu shows it.
        QVERIFY(Child<QLabel>(spurwahl, "Label2")->text().contains(QStringLiteral("Extras > Options...")));
        // The window and its first edit share a name: the caption's entry stays out of the edit.
        QVERIFY(Child<QLineEdit>(passwort, "Passwort")->text().isEmpty());
        // OK stays disabled because the password field is still empty.
        QVERIFY(!Child<QPushButton>(passwort, "OK")->isEnabled());
    }

    void waitWindowKeepsItsBarMoving() {
        QWidget owner;
        // Even though it is given an owner, the wait window is a top-level window, as isWindow()
        // confirms below.
        TWaitwindow w(QStringLiteral("Reading"), &owner);
        // The title is fixed, whatever message is passed in.
        QCOMPARE(w.windowTitle(), QStringLiteral("Computing. Please wait..."));
        QVERIFY(w.isWindow());
        QVERIFY(w.windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(Child<QLabel>(w, "Meldung")->text(), QStringLiteral("Reading"));
        auto* bar = Child<QProgressBar>(w, "Fortschritt");
        auto* timer = Child<QTimer>(w, "autoFortschritt");
        QCOMPARE(bar->maximum(), 100);
        QCOMPARE(timer->interval(), 250);
        // The auto-progress timer stays idle until SetAutoProgress(true) starts it.
        QVERIFY(!timer->isActive());

        // Each Step() advances by 10: 0 to 10, then 10 to 20. A third step would reach 30, which
        // is past the maximum of 25, so the position goes back to 0.
        w.SetMaximum(25);
        w.Step();
        w.Step();
        QCOMPARE(w.Position(), 20);
        w.Step(); // 30 is past 25: from the beginning
        QCOMPARE(w.Position(), 0);

        w.SetMaximum(100);
        // The window is shown and pending events are handled before auto progress starts.
        w.show();
        QApplication::processEvents();
        w.SetAutoProgress(true);
        // No Step() call is made here; the timer alone must move the bar. QTRY keeps the event
        // loop running so the timer can fire.
        QTRY_VERIFY_WITH_TIMEOUT(w.Position() >= 10, 2000);
        w.SetAutoProgress(false);
        QVERIFY(!timer->isActive());
    }
};

QTEST_MAIN(TestDocumentDialogs)
#include "TestDocumentDialogs.moc"
