// Encrypted collections in the real window: Save As an encrypted collection through the real save
// dialog and passphrase dialog, closed and opened again with the passphrase; the questions before
// a text export leaves it unencrypted; the passphrase dialog's hint, its keychain box and the
// password dialog's plain words on what the password is not.
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <fstream>

#include "core/crypto/EncryptedCollection.h"
#include "core/document/PlainOutput.h"
#include "core/settings/MemoryCredentialStore.h"
#include "ui/MainWindowDriving.h"
#include "ui/document/QtDocumentDialogs.h"
#include "ui/document/TPassphrase.h"
#include "ui/document/TPasswort.h"

using namespace kv;
using namespace kv::test;
namespace fs = std::filesystem;

namespace {

// The passphrase contains spaces. It is entered with setText, never typed.
const QString kPassphrase = QStringLiteral("Nordkopf Stellwerk sieben");
// Every article's description carries this text. Finding it nowhere in the sealed file's bytes
// shows that the content is not stored in plain text.
constexpr const char* kMarker = "Marker-Kesselwagen-Aral";

// Reads the whole file as raw bytes, so a plain substring search can run over it.
std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The passphrase dialog that is up: typed (twice for a new one) and OK.
void AnswerPassphrase(QWidget& w, const QString& passphrase) {
    // QVERIFY returns from this function on failure, so nothing is entered into a dialog of the
    // wrong kind.
    QVERIFY(qobject_cast<TPassphrase*>(&w));
    // Set, not typed: the test's key clicks know ASCII only.
    w.findChild<QLineEdit*>(QStringLiteral("PassphraseEdit"))->setText(passphrase);
    // Only a new passphrase has the second box; opening asks once.
    if (auto* again = w.findChild<QLineEdit*>(QStringLiteral("PassphraseAgain"))) again->setText(passphrase);
    Click(w, "OK");
}

} // namespace

// Drives the main window through the fixture's members w, prompter, dialogs and Dir().
class TestEncryptedCollections : public QObject, protected MainWindowFixture {
    Q_OBJECT

    fs::path MakeCollection(const std::string& name) {
        // Three category-1 articles numbered 3000 to 3002, each carrying the marker, saved under
        // `name` in the test directory.
        Collection c = FromTemplate();
        for (const char* number : {"3000", "3001", "3002"}) {
            ArticleHandle a = c.AppendArticle();
            a->Kategorie = 1;
            a->Nummer = number;
            a->Beschreibung = kMarker;
        }
        return SaveInDir(c, name);
    }
    // The window with the program's own dialogs (no scripted ones) on `arguments`.
    bool OpenWithRealDialogs(std::vector<std::string> arguments) {
        // TestStart wires in the scripted dialogs. Clearing them makes the window show its real
        // file and passphrase dialogs, which the ModalSteps callbacks then handle. Returns whether
        // the window became active.
        MainWindowStart s = TestStart(std::move(arguments), Dir(), prompter, dialogs, noFiles);
        s.dialogs = nullptr;
        w = ShowMainWindow(std::move(s));
        return Activate(*w);
    }

private slots:
    void initTestCase() {
        UseOwnSettings();
        // The cheapest key derivation: what is tested is the way through the window.
        SetEncryptedCollectionKdfForTesting({kSealOpsLimitMin, kSealMemLimitMin});
    }
    // Clears both the record and the replies so that nothing carries over from the previous test.
    void init() {
        prompter.shown.clear();
        prompter.answers.clear();
    }
    // Closes the window a test left open, so the next test starts from a fresh one.
    void cleanup() {
        if (w) Close();
    }

    void saveAsEncryptedCloseAndOpenWithThePassphrase() {
        const fs::path plain = MakeCollection("Loks.fvd");
        QVERIFY(OpenWithRealDialogs({plain.string()}));
        const QStringList numbers = Numbers();
        const fs::path sealed = Dir() / "Tresor.fvdx";
        {
            // Steps are taken in order, one per modal dialog: first the save dialog, then the
            // new-passphrase dialog.
            ModalSteps steps({[&](QWidget& m) {
                                  auto* d = qobject_cast<QFileDialog*>(&m);
                                  QVERIFY(d);
                                  // selectNameFilter does not emit filterSelected, so the signal
                                  // is sent by hand. The window then reacts and switches the
                                  // default suffix to fvdx.
                                  const QString encrypted = QStringLiteral("Encrypted collection (*.fvdx)");
                                  d->selectNameFilter(encrypted);
                                  emit d->filterSelected(encrypted);
                                  QCOMPARE(d->defaultSuffix(), QStringLiteral("fvdx"));
                                  // The name is given without an extension; the default suffix
                                  // turns it into Tresor.fvdx.
                                  d->selectFile(QString::fromStdString((Dir() / "Tresor").string()));
                                  static_cast<QDialog*>(d)->accept();
                              },
                              [](QWidget& m) {
                                  // A new passphrase: the dialog says that the pictures stay readable.
                                  auto* note = m.findChild<QLabel*>(QStringLiteral("PictureFolderNote"));
                                  QVERIFY(note && note->text().contains(QStringLiteral("NOT encrypted")));
                                  AnswerPassphrase(m, kPassphrase);
                              }});
            w->Command(QStringLiteral("MenuDateiSpeichernunter"))->trigger();
            QVERIFY(steps.Done());
        }
        // Saving runs in the background; this waits up to 20 s for it to finish.
        QVERIFY(QTest::qWaitFor([&] { return !w->document().Working(); }, 20000));
        QCOMPARE(w->document().FileName(), sealed);
        QVERIFY(w->document().Encrypted());
        QVERIFY(!w->document().Modified());
        // The file must be recognised as encrypted and must not contain the marker, and no .fvdc
        // file may be left beside it.
        QVERIFY(IsEncryptedCollectionFile(sealed));
        QVERIFY(Bytes(sealed).find(kMarker) == std::string::npos);
        QVERIFY(!fs::exists(Dir() / "Tresor.fvdc"));
        QVERIFY(Close());

        // Opened again from the command line: the passphrase is asked, the articles are back.
        {
            // On opening, the passphrase question names the file.
            ModalSteps steps({[](QWidget& m) {
                auto* question = m.findChild<QLabel*>(QStringLiteral("PassphraseQuestion"));
                QVERIFY(question && question->text().contains(QStringLiteral("Tresor.fvdx")));
                AnswerPassphrase(m, kPassphrase);
            }});
            QVERIFY(OpenWithRealDialogs({sealed.string()}));
            QVERIFY(steps.Done());
        }
        QCOMPARE(w->document().FileName(), sealed);
        QVERIFY(w->document().Encrypted());
        // The same article numbers as before the save.
        QCOMPARE(Numbers(), numbers);
        QVERIFY(w->windowTitle().contains(QStringLiteral("Tresor")));
        // The whole round, from save to reopening, produces no message.
        QVERIFY(prompter.shown.empty());
    }

    void aTextExportOfAnEncryptedCollectionAsksFirst() {
        const fs::path plain = MakeCollection("Export.fvd");
        QVERIFY(Open({plain.string()}));
        // This window uses the scripted dialogs, so the passphrase comes from dialogs.passphrases
        // instead of a real dialog.
        dialogs.passphrases = {"Nordkopf Stellwerk sieben"};
        QVERIFY(w->document().SaveAsChosen({Dir() / "Export.fvdx", SaveFormat::Encrypted, false}));
        QVERIFY(QTest::qWaitFor([&] { return !w->document().Working(); }, 20000));
        QVERIFY(w->document().Encrypted());
        const fs::path list = Dir() / "Liste.txt";
        const std::string question = PlainOutputQuestion("the text file");
        // No runs first, so the file must not exist; then Yes writes it. With the order reversed,
        // the No check would find the file from the Yes run.
        for (const Answer answer : {Answer::No, Answer::Yes}) {
            prompter.shown.clear();
            prompter.answers = {answer};
            dialogs.saves = {SaveChoice{list, SaveFormat::TextTab, false}};
            w->Command(QStringLiteral("MenuDateiExportieren"))->trigger();
            QCOMPARE(prompter.shown, std::vector<std::string>{question});
            QCOMPARE(fs::exists(list), answer == Answer::Yes);
        }
    }

    // New passphrase: OK stays disabled while the hint warns about a common password or about
    // differing entries. It is enabled only for two matching entries rated strong, and this dialog
    // has no remember box.
    void passphraseDialogHintsAndRemembers() {
        {
            TPassphrase d(PassphraseUse::New, QStringLiteral("Loks.fvdx"));
            d.show();
            auto* ok = d.findChild<QPushButton*>(QStringLiteral("OK"));
            auto* hint = d.findChild<QLabel*>(QStringLiteral("PassphraseStrength"));
            auto* first = d.findChild<QLineEdit*>(QStringLiteral("PassphraseEdit"));
            auto* again = d.findChild<QLineEdit*>(QStringLiteral("PassphraseAgain"));
            QVERIFY(ok && hint && first && again);
            QCOMPARE(first->echoMode(), QLineEdit::Password);
            QVERIFY(!ok->isEnabled());
            first->setText(QStringLiteral("Passwort1"));
            QVERIFY(hint->text().contains(QStringLiteral("most common")));
            QVERIFY(!ok->isEnabled());
            again->setText(QStringLiteral("Passwort2"));
            QVERIFY(hint->text().contains(QStringLiteral("not the same")));
            QVERIFY(!ok->isEnabled());
            first->setText(kPassphrase);
            again->setText(kPassphrase);
            QVERIFY(hint->text().startsWith(QStringLiteral("Strong")));
            QVERIFY(ok->isEnabled());
            QVERIFY(!d.findChild<QCheckBox*>(QStringLiteral("RememberPassphrase")));
        }
        // Opening: ticked, the passphrase goes into the keychain and is offered next time; not
        // ticked, it is forgotten.
        MemoryCredentialStore keychain;
        // A parentless dialog provider whose keychain is kept in memory and can be inspected.
        QtDocumentDialogs qt(nullptr);
        qt.SetCredentialStore(&keychain);
        const fs::path file = Dir() / "K.fvdx";
        {
            ModalSteps steps({[](QWidget& m) {
                m.findChild<QCheckBox*>(QStringLiteral("RememberPassphrase"))->setChecked(true);
                // The non-ASCII passphrase is returned as UTF-8 bytes.
                AnswerPassphrase(m, QStringLiteral("Gr\u00fcn \u20ac Signal"));
            }});
            QCOMPARE(qt.AskPassphrase(PassphraseUse::Opening, file),
                     std::optional<std::string>("Gr\xc3\xbcn \xe2\x82\xac Signal"));
        }
        QCOMPARE(keychain.secrets.size(), std::size_t(1));
        {
            QString offered;
            bool ticked = false;
            // On the second opening the edit is pre-filled from the keychain and the box starts
            // ticked. Unticking it removes the stored passphrase, so the keychain ends empty.
            ModalSteps steps({[&](QWidget& m) {
                offered = m.findChild<QLineEdit*>(QStringLiteral("PassphraseEdit"))->text();
                auto* remember = m.findChild<QCheckBox*>(QStringLiteral("RememberPassphrase"));
                ticked = remember->isChecked();
                remember->setChecked(false);
                Click(m, "OK");
            }});
            QCOMPARE(qt.AskPassphrase(PassphraseUse::Opening, file),
                     std::optional<std::string>("Gr\xc3\xbcn \xe2\x82\xac Signal"));
            QCOMPARE(offered, QStringLiteral("Gr\u00fcn \u20ac Signal"));
            QVERIFY(ticked);
        }
        QVERIFY(keychain.secrets.empty());
    }

    void passwordDialogSaysItIsNoEncryption() {
        // For a command password the note is shown, says it is no encryption and points to File >
        // Encrypt. For opening it stays hidden.
        TPasswort command(PasswordUse::Command, 0);
        command.show();
        auto* note = command.findChild<QLabel*>(QStringLiteral("SchutzHinweis"));
        QVERIFY(note && note->isVisible());
        QVERIFY(note->text().contains(QStringLiteral("no encryption")));
        QVERIFY(note->text().contains(QStringLiteral("File > Encrypt")));
        TPasswort opening(PasswordUse::Opening, -1);
        opening.show();
        QVERIFY(!opening.findChild<QLabel*>(QStringLiteral("SchutzHinweis"))->isVisible());
    }
};

// Creates the QApplication and runs every private slot. The .moc include follows because the
// Q_OBJECT class is defined in this file.
QTEST_MAIN(TestEncryptedCollections)
#include "TestEncryptedCollections.moc"
