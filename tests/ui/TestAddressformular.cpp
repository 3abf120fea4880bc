// The address dialog, driven through its controls' names with scripted prompter and shell.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <string>
#include <vector>

#include "core/platform/Prompter.h"
#include "core/platform/Shell.h"
#include "core/subsidiary/TAddress.h"
#include "core/support/Fakes.h"
#include "ui/subsidiary/TAddressformular.h"

using namespace kv;

// Drives the dialog through its controls' object names. The prompter collects shown messages and
// the shell collects opened URLs; both are shared by all test functions and reset in init.
class TestAddressformular : public QObject {
    Q_OBJECT

    test::ScriptedPrompter prompter;
    test::RecordingShell shell;

    // qFatal ends the whole run at once when a control name is wrong, instead of crashing later on
    // a null pointer.
    QLineEdit* Edit(QWidget& d, const char* name) {
        auto* e = d.findChild<QLineEdit*>(QString::fromLatin1(name));
        if (!e) qFatal("no edit %s", name);
        return e;
    }
    // Keyboard focus and Tab only work in the active window. A failing QVERIFY here returns from
    // this helper only, not from the calling test.
    void ShowActive(QWidget& d) {
        d.show();
        QApplication::setActiveWindow(&d);
        QVERIFY(QTest::qWaitForWindowActive(&d));
    }
    // Selecting all first makes the typed text replace the field's content.
    void Type(QLineEdit* e, const QString& text) {
        e->setFocus(Qt::MouseFocusReason);
        e->selectAll();
        // Key clicks carry Latin-1 letters only; other text is put in as an input method would.
        bool ascii = true;
        // A single character at or above 0x80 sends the whole text through insert.
        for (QChar c : text) ascii = ascii && c.unicode() < 0x80;
        if (ascii)
            QTest::keyClicks(e, text);
        else
            e->insert(text);
    }

private slots:
    // Runs before every test function, so each one counts only its own messages and URLs.
    void init() {
        prompter.shown.clear();
        shell.urls.clear();
    }

    // Leaving the field with Tab checks the address: an invalid one shows one message, keeps the
    // focus in the field, and leaves the stored address unchanged.
    void invalidEmailKeepsTheFocus() {
        TAddressformular d(prompter, shell);
        TAddress a;
        a.Anzeigename = "Fleischmann";
        a.SetEmail(EmailField::Email, "alt@example.de");
        d.Prepare(a);
        ShowActive(d);
        QLineEdit* email = Edit(d, "Email");
        Type(email, QStringLiteral("info@example"));
        QTest::keyClick(email, Qt::Key_Tab);
        QCOMPARE(prompter.shown, std::vector<std::string>{"Keine g\xFCltige Emailadresse!"});
        QCOMPARE(QApplication::focusWidget(), email);
        QCOMPARE(d.Address().Email(), std::string("alt@example.de"));

        // OK does not close while the field holds an invalid address.
        d.findChild<QPushButton*>(QStringLiteral("ButtonOK"))->click();
        QVERIFY(d.isVisible());
        // The OK click showed the message a second time.
        QCOMPARE(prompter.shown.size(), std::size_t(2));

        // Surrounding spaces are trimmed in both the stored address and the field itself.
        Type(email, QStringLiteral(" info@example.de "));
        QTest::keyClick(email, Qt::Key_Tab);
        QCOMPARE(prompter.shown.size(), std::size_t(2));
        QCOMPARE(d.Address().Email(), std::string("info@example.de"));
        QCOMPARE(email->text(), QStringLiteral("info@example.de"));

        // The envelope writes a mail to the stored address.
        d.findChild<QToolButton*>(QStringLiteral("OpenEmail1"))->click();
        QCOMPARE(shell.urls, std::vector<std::string>{"mailto:info@example.de"});
        // No second address is stored, so the shell is not called and a message appears instead.
        d.findChild<QToolButton*>(QStringLiteral("OpenEmail2"))->click();
        QCOMPARE(prompter.shown.back(), std::string("Keine Emailadresse vorhanden!"));
    }

    // With a minimum length of 2, OK stays disabled until two letters are typed. Input is
    // lowercased and cut at three, so "A" followed by "Bcd" gives "abc".
    void okWaitsForTheShortCodeAndStoresTheTypedFields() {
        TAddressformular d(prompter, shell);
        TAddress a;
        d.Prepare(a);
        d.SetMinKuerzelLength(2);
        ShowActive(d);
        auto* ok = d.findChild<QPushButton*>(QStringLiteral("ButtonOK"));
        QLineEdit* kuerzel = Edit(d, "Kuerzel");
        QVERIFY(!ok->isEnabled());
        Type(kuerzel, QStringLiteral("A"));
        QVERIFY(!ok->isEnabled());
        // keyClicks without Type appends to the "A" already there instead of replacing it.
        QTest::keyClicks(kuerzel, QStringLiteral("Bcd"));
        QCOMPARE(kuerzel->text(), QStringLiteral("abc")); // lower case, at most three
        QVERIFY(ok->isEnabled());

        Type(Edit(d, "Anzeigename"), QStringLiteral("M\u00e4rklin"));
        Type(Edit(d, "Webseite"), QStringLiteral("www.example.de"));
        ok->click(); // the focus is still in the web field: OK stores it first
        QCOMPARE(d.result(), int(QDialog::Accepted));
        TAddress back;
        d.HandBack(back);
        QCOMPARE(back.Kuerzel, std::string("abc"));
        QCOMPARE(back.Anzeigename, std::string("M\xE4rklin"));
        QCOMPARE(back.Webseite(), std::string("http://www.example.de"));
        QVERIFY(prompter.shown.empty());

        // This dialog is neither prepared nor shown; the limit of 3 alone keeps OK disabled for
        // two letters.
        TAddressformular three(prompter, shell);
        three.SetMinKuerzelLength(7); // limited to 3
        Type(Edit(three, "Kuerzel"), QStringLiteral("ab"));
        QVERIFY(!three.findChild<QPushButton*>(QStringLiteral("ButtonOK"))->isEnabled());
    }

    // View-only mode titles the window with the display name, hides Cancel and Help, and moves
    // focus from the fields to OK, so typed keys change nothing. Opening the website and OK still
    // work.
    void viewOnlyTakesNoTyping() {
        TAddressformular d(prompter, shell);
        TAddress a;
        a.Name = "Gebr. Fleischmann";
        a.Anzeigename = "Fleischmann";
        a.SetWebseite("www.example.de");
        d.Prepare(a);
        d.SetViewOnly(true);
        ShowActive(d);
        QCOMPARE(d.windowTitle(), QStringLiteral("Fleischmann"));
        // The language file of the program folder translated the designed texts.
        QCOMPARE(d.findChild<QPushButton*>(QStringLiteral("ButtonAbbrechen"))->text(),
                 QStringLiteral("Cancel"));
        // Switching back gives the editing title; switching on again is needed for the visibility
        // checks below.
        d.SetViewOnly(false);
        QCOMPARE(d.windowTitle(), QStringLiteral("Maintain addresses"));
        d.SetViewOnly(true);
        QVERIFY(!d.findChild<QPushButton*>(QStringLiteral("ButtonAbbrechen"))->isVisible());
        QVERIFY(!d.findChild<QPushButton*>(QStringLiteral("ButtonHilfe"))->isVisible());
        auto* ok = d.findChild<QPushButton*>(QStringLiteral("ButtonOK"));
        QLineEdit* name = Edit(d, "Name");
        name->setFocus(Qt::MouseFocusReason);
        // Focus asked for the Name field lands on OK instead.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(ok));
        QTest::keyClicks(name, QStringLiteral("xyz"));
        QCOMPARE(name->text(), QStringLiteral("Gebr. Fleischmann"));
        d.findChild<QToolButton*>(QStringLiteral("OpenWebsite"))->click();
        QCOMPARE(shell.urls, std::vector<std::string>{"http://www.example.de"});
        ok->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.Address().Name, std::string("Gebr. Fleischmann"));
    }
};

// Widgets are involved, so a full QApplication is created.
QTEST_MAIN(TestAddressformular)
#include "TestAddressformular.moc"
