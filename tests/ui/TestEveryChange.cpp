// Every command that changes the collection, driven through the real main window as a user does
// it, on a saved collection: the collection's bytes change, "Changed" shows, one undo gives
// exactly the bytes before and clears the mark, redo gives exactly the bytes after and sets it.
// Then three things around the history: the autosave never writes half a command (the quick price
// change between two articles, the text import at its unknown-category question), OK in the edit
// window with nothing changed is no step, and undo after Save As without copying the pictures
// brings back pictures that name the folder they are in.
#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QInputDialog>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/fileformat/CollectionFile.h"
#include "core/sort/CollectionSort.h"
#include "ui/MainWindowDriving.h"
#include "ui/OnlineTestServer.h"

using namespace kv;
using namespace kv::test;
namespace fs = std::filesystem;

namespace {

const QByteArray kSearchPath = "/secure/webservices/products/kvrolvenda/getpicurls.php";

// Hands out the file a test names to every file dialog.
struct PresetFiles : FileChooser {
    std::optional<fs::path> file;
    std::optional<fs::path> ChooseOpen(const FileDialogOptions&) override { return file; }
    std::optional<fs::path> ChooseSave(const FileDialogOptions&) override { return file; }
};

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Where two byte strings part, for the failure message.
QByteArray Difference(const std::string& got, const std::string& expected) {
    std::size_t i = 0;
    while (i < got.size() && i < expected.size() && got[i] == expected[i]) ++i;
    return QStringLiteral("%1 bytes, expected %2; they differ from offset %3")
        .arg(got.size())
        .arg(expected.size())
        .arg(i)
        .toUtf8();
}

QPoint Centre(QHeaderView& h, int column) {
    return {h.sectionViewportPosition(column) + h.sectionSize(column) / 2, h.height() / 2};
}

// Presses at `from`, moves there in a few steps with the button held, and lets go at `to`.
void Drag(QWidget& on, QPoint from, QPoint to) {
    QTest::mousePress(&on, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step) {
        const QPoint p = from + (to - from) * step / 4;
        QMouseEvent move(QEvent::MouseMove, p, on.mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&on, &move);
    }
    QTest::mouseRelease(&on, Qt::LeftButton, {}, to);
}

} // namespace

class TestEveryChange : public QObject, protected MainWindowFixture {
    Q_OBJECT

    PresetFiles files;
    LocalHttpServer server{true};
    int opened = 0; // each window gets a file (and a picture folder) of its own

    // The template's categories with three locomotives (1) and a coach (3), each with a price, a
    // dealer and a note; `tweak` changes it before it is saved. The articles are stored out of
    // their sort order, so that a sort outside a command's step shows in the bytes.
    fs::path MakeCollection(const std::function<void(Collection&)>& tweak = {}) {
        Collection c = FromTemplate();
        struct Article {
            int32_t cat;
            const char *firma, *nummer, *text, *dealer;
            double price;
        };
        int inventory = 0;
        for (const Article& r :
             {Article{1, "m", "3000", "Alpha", "Kramer", 100}, Article{1, "m", "3300", "Gamma", "Adler", 250},
              Article{1, "r", "1000", "Rho", "Zeller", 80}, Article{3, "a", "4000", "Wagen", "Berg", 30}}) {
            ArticleHandle a = c.AppendArticle();
            a->Kategorie = r.cat;
            a->Firma = r.firma;
            a->Nummer = r.nummer;
            a->Beschreibung = r.text;
            a->Haendler = r.dealer;
            a->Preis = r.price;
            a->Stueck = 1;
            a->Inventarnummer = std::to_string(++inventory);
            a->EnsureText().Text = std::string("Notiz zu ") + r.text;
        }
        if (tweak) tweak(c);
        if (!c.password.empty()) dialogs.passwords.push_back({PasswordAnswer::OK, c.password});
        return SaveInDir(c, "Sammlung" + std::to_string(++opened) + ".fvd");
    }
    // Opens `file` in the real main window and waits until it is loaded.
    bool OpenFile(const fs::path& file) {
        w = ShowMainWindow(TestStart({file.string()}, Dir(), prompter, dialogs, files), QSize(1100, 600));
        if (!QTest::qWaitFor([&] { return w->document().Loaded() && w->document().FileName() == file; }))
            return false;
        return Activate(*w);
    }

    // The collection's bytes as Save would write them.
    std::string Bytes() { return SerializeCollection(w->document().ForTesting()); }
    void Show(int category) { w->Command(QStringLiteral("MenuKategorie%1").arg(category))->trigger(); }
    void Trigger(const char* command) {
        QAction* a = w->Command(QString::fromLatin1(command));
        QVERIFY2(a && a->isEnabled(), command);
        a->trigger();
    }
    // A click (with Ctrl or Shift: extending the selection) on a row of the list.
    void ClickRow(int row, Qt::KeyboardModifiers mods = {}) {
        const QRect r = Grid()->visualRect(Grid()->model()->index(row, 0));
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, mods, r.center());
    }
    // The article of that number selected alone, by a click on its row.
    void SelectNumber(const QString& number) {
        const int row = Numbers().indexOf(number);
        QVERIFY2(row >= 0, qPrintable(number));
        ClickRow(row);
        QCOMPARE(w->Selection().Count(), 1);
        QCOMPARE(Selected(), number);
    }
    QHeaderView& Header() { return *Grid()->horizontalHeader(); }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods) {
        QVERIFY(Activate(*w));
        QTest::keyClick(Grid(), key, mods);
    }
    // "Changed" as the user sees it (the status bar, Save enabled) and as the document keeps it.
    void ExpectMark(bool changed) {
        QCOMPARE(w->StatusPanelText(4), changed ? QStringLiteral("Changed") : QString());
        QCOMPARE(w->Command("MenuDateiSpeichern")->isEnabled(), changed);
        QCOMPARE(w->document().Modified(), changed);
    }
    // The collection's bytes are `expected`; `when` names the moment in the failure message.
    void ExpectBytes(const std::string& expected, const char* when) {
        const std::string now = Bytes();
        QVERIFY2(now == expected, (when + QByteArray(": ") + Difference(now, expected)).constData());
    }
    // The category shown is exported to `text` (no change of the collection).
    void ExportView(const fs::path& text) {
        dialogs.saves = {SaveChoice{text, SaveFormat::TextTab}};
        Trigger("MenuDateiExportieren");
        QVERIFY(fs::exists(text));
    }

    // One row per command: the collection it opens (null: the standard one), what the user does
    // first without changing anything (the view, a selection, the clipboard), and the command as
    // the user gives it, its dialogs answered.
    struct Row {
        const char* name;
        std::function<void(Collection&)> file;
        std::function<void()> first;
        std::function<void()> command;
    };

    std::vector<Row> Rows() {
        auto locomotive = [this](const char* number) {
            return [this, number] {
                Show(1);
                SelectNumber(QString::fromLatin1(number));
            };
        };
        auto firstAndThird = [this] {
            Show(1);
            ClickRow(0);
            ClickRow(2, Qt::ControlModifier);
            QCOMPARE(w->Selection().Count(), 2);
        };
        auto roster = [this](const char* sample) {
            return [this, sample] {
                files.file = fs::path(KV_SOURCE_DIR) / "tests/data/roster-formats" / sample;
                ModalSteps steps({[](QWidget& d) {
                    QCOMPARE(d.objectName(), QStringLiteral("RosterImportPreview"));
                    Click(d, "ButtonImport");
                }});
                Trigger("MenuDateiImportRoster");
                QVERIFY(steps.Done());
            };
        };
        return {
            {"new article",
             {},
             [this] { Show(1); },
             [this] {
                 ModalSteps steps({[](QWidget& d) {
                     Type(d, "EingabeFirma", "m");
                     Type(d, "EingabeNummer", "3100");
                     Type(d, "EingabeBeschreibung", "Beta");
                     Click(d, "EingabeOk");
                 }});
                 Trigger("MenuBearbeitenNeu");
                 QVERIFY(steps.Done());
             }},
            {"change",
             {},
             locomotive("3300"),
             [this] {
                 ModalSteps steps({[](QWidget& d) {
                     Type(d, "EingabeBeschreibung", "Gamma neu");
                     Click(d, "EingabeOk");
                 }});
                 Trigger("MenuBearbeitenAendern");
                 QVERIFY(steps.Done());
             }},
            {"move to another category in the edit window",
             {},
             locomotive("3300"),
             [this] {
                 ModalSteps steps({[](QWidget& d) {
                                       auto* wahl = d.findChild<QComboBox*>(QStringLiteral("Kategoriewahl"));
                                       wahl->setCurrentIndex(2); // coaches
                                       emit wahl->activated(2);
                                   },
                                   [](QWidget& d) { Click(d, "EingabeOk"); }});
                 Trigger("DatenPopUpAendern");
                 QVERIFY(steps.Done());
                 QCOMPARE(w->document().collection.currentCategory, 3);
             }},
            {"delete",
             {},
             locomotive("3300"),
             [this] {
                 ModalSteps steps({[](QWidget& d) { Click(d, "EingabeOk"); }});
                 Trigger("MenuBearbeitenLoeschen");
                 QVERIFY(steps.Done());
             }},
            {"cut",
             {},
             locomotive("3300"),
             [this] {
                 ModalSteps steps({[](QWidget& d) { Click(d, "EingabeOk"); }});
                 Trigger("MenuBearbeitenAusschneiden");
                 QVERIFY(steps.Done());
             }},
            {"paste",
             {},
             [this] {
                 Show(1);
                 SelectNumber("3300");
                 Trigger("MenuBearbeitenKopieren");
             },
             [this] { Trigger("MenuBearbeitenEinfuegen"); }},
            {"quick price change of two articles",
             {},
             locomotive("3000"),
             [this] {
                 ModalSteps steps({[](QWidget& d) {
                                       QCOMPARE(d.objectName(), QStringLiteral("Preisfenster"));
                                       Type(d, "Preis", "123");
                                       Click(d, "Naechste");
                                   },
                                   [](QWidget& d) {
                                       Type(d, "Preis", "45");
                                       Click(d, "OK");
                                   }});
                 Trigger("MenuBearbeitenPreisaendern");
                 QVERIFY(steps.Done());
             }},
            {"price change of several",
             {},
             [this] {
                 Show(1);
                 ClickRow(0);
                 ClickRow(1, Qt::ShiftModifier);
             },
             [this] {
                 ModalSteps steps({[](QWidget& d) {
                     Type(d, "PriceValue", "10");
                     d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
                 }});
                 Trigger("MenuBearbeitenPreiseAendern");
                 QVERIFY(steps.Done());
             }},
            {"change of several",
             {},
             firstAndThird,
             [this] {
                 ModalSteps steps({[](QWidget& d) {
                     Type(d, "EingabeHaendler", "New dealer");
                     Click(d, "EingabeOk");
                 }});
                 prompter.answers = {Answer::Yes};
                 Trigger("MenuBearbeitenAuswahlAendern");
                 QVERIFY(steps.Done());
             }},
            {"currency conversion",
             [](Collection& c) { c.currency = "DM"; },
             {},
             [this] {
                 ModalSteps steps({[](QWidget& d) {
                     d.findChild<QComboBox*>(QStringLiteral("WaehrungBox"))
                         ->setEditText(QStringLiteral("EUR"));
                     Click(d, "OkBtn");
                 }});
                 prompter.answers = {Answer::Yes}; // the warning before every price is converted
                 Trigger("MenuExtrasOptionen");
                 QVERIFY(steps.Done());
             }},
            {"category definition",
             {},
             {},
             [this] {
                 ModalSteps steps({[](QWidget& d) {
                     d.findChild<QListWidget*>(QStringLiteral("KategorieListe"))->setCurrentRow(2);
                     Click(d, "KatAuf");
                     Click(d, "ButtonOK");
                 }});
                 Trigger("MenuExtrasKategorien");
                 QVERIFY(steps.Done());
             }},
            {"adoption of categories",
             [](Collection& c) { c.categories.resize(c.categories.size() - 2); },
             {},
             [this] {
                 ModalSteps steps({[](QWidget& d) {
                     d.findChild<QListWidget*>(QStringLiteral("Liste"))->item(0)->setCheckState(Qt::Checked);
                     Click(d, "BitBtn1");
                 }});
                 Trigger("MenuExtrasKategorienUebernahme");
                 QVERIFY(steps.Done());
             }},
            {"standardisation",
             [](Collection& c) {
                 c.categories[0].Tendertyp = !c.categories[0].Tendertyp;
                 c.sortKeys = {-12, 65535, 65535};
             },
             {},
             [this] {
                 prompter.answers = {Answer::Yes};
                 Trigger("MenuExtrasDatenstruktur");
             }},
            {"sort dialog",
             {},
             {},
             [this] {
                 ModalSteps steps({[](QWidget& d) {
                     d.findChild<QRadioButton*>(QStringLiteral("FreieSort"))->click();
                     auto* first = d.findChild<QComboBox*>(QStringLiteral("Sortierung1"));
                     first->setCurrentIndex(first->findText(QStringLiteral("Dealer")));
                     d.findChild<QRadioButton*>(QStringLiteral("Sort1Ab"))->click();
                     Click(d, "OK");
                 }});
                 Trigger("MenuAnsichtSortierung");
                 QVERIFY(steps.Done());
             }},
            {"header click sort",
             {},
             [this] { Show(1); },
             [this] { QTest::mouseClick(Header().viewport(), Qt::LeftButton, {}, Centre(Header(), 2)); }},
            {"column choice",
             {},
             {},
             [this] {
                 ModalSteps steps({[](QWidget& d) {
                     QCOMPARE(d.objectName(), QStringLiteral("DatAnz"));
                     d.findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->setChecked(false);
                     Click(d, "Ok");
                 }});
                 Trigger("MenuAnsichtFelder");
                 QVERIFY(steps.Done());
             }},
            {"column move",
             {},
             [this] { Show(1); },
             [this] {
                 Drag(*Header().viewport(), Centre(Header(), 2),
                      QPoint(Header().sectionViewportPosition(0) + 4, Header().height() / 2));
             }},
            {"column width",
             {},
             [this] { Show(1); },
             [this] {
                 // The right edge of the second column, dragged 40 pixels further.
                 const QPoint edge(Header().sectionViewportPosition(1) + Header().sectionSize(1) - 1,
                                   Header().height() / 2);
                 const int width = Header().sectionSize(1);
                 Drag(*Header().viewport(), edge, edge + QPoint(40, 0));
                 QVERIFY(Header().sectionSize(1) > width);
             }},
            {"text import",
             {},
             [this] {
                 Show(1);
                 ExportView(Dir() / "export.txt");
             },
             [this] {
                 prompter.answers = {Answer::Yes};
                 dialogs.opens = {OpenChoice{Dir() / "export.txt", false}};
                 Trigger("MenuDateiImportieren");
             }},
            {"roster import (Rocrail)", {}, {}, roster("rocrail/samples/rocrail-doc-rocrail-demo.xml")},
            {"roster import (JMRI)", {}, {}, roster("jmri/samples/ACL1012-Schema.xml")},
            {"password set",
             {},
             {},
             [this] {
                 dialogs.passwords = {PasswordResult{PasswordAnswer::OK, "Geheim"}};
                 Trigger("MenuDateiPasswort");
             }},
            {"password removal",
             [](Collection& c) { c.SetPassword("Geheim"); },
             {},
             [this] {
                 dialogs.passwords = {PasswordResult{PasswordAnswer::Delete, ""}};
                 Trigger("SpeedKey");
             }},
            {"online picture",
             {},
             locomotive("3300"),
             [this] {
                 server.answers[kSearchPath] = {
                     200, "text/plain", "OK\n" + server.Base().toUtf8() + "/p/lok.png\n", false, {}};
                 server.answers["/p/lok.png"] = {200, "image/png", PngBytes(), false, {}};
                 Trigger("MenuOnlineBildsuche");
                 QTRY_COMPARE_WITH_TIMEOUT(w->StatusPanelText(3), QStringLiteral("Offline"), 10000);
             }},
            {"delete of several",
             {},
             firstAndThird,
             [this] {
                 prompter.answers = {Answer::Yes};
                 Trigger("MenuBearbeitenLoeschen");
             }},
            {"cut of several",
             {},
             firstAndThird,
             [this] {
                 prompter.answers = {Answer::Yes};
                 Trigger("MenuBearbeitenAusschneiden");
             }},
            {"paste of several",
             {},
             [this, firstAndThird] {
                 firstAndThird();
                 Trigger("MenuBearbeitenKopieren");
             },
             [this] { Trigger("MenuBearbeitenEinfuegen"); }},
            {"move of several to another category",
             {},
             firstAndThird,
             [this] {
                 ModalSteps steps({[](QWidget& d) {
                     auto& input = static_cast<QInputDialog&>(d);
                     input.setTextValue(input.comboBoxItems().value(2));
                     input.accept();
                 }});
                 prompter.answers = {Answer::Yes};
                 Trigger("MenuBearbeitenKategorie");
                 QVERIFY(steps.Done());
             }},
        };
    }

private slots:
    void initTestCase() {
        UseOwnSettings();
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Kovantis", "Rolvenda");
        settings.setValue("4.0/Online_Service_Host", server.Base());
        settings.setValue("4.0/Online_Update_Check_Beta", false);
        TrustTestCertificate(true);
    }
    void init() {
        prompter.answers.clear();
        prompter.shown.clear();
        dialogs.passwords.clear();
        dialogs.opens.clear();
        dialogs.saves.clear();
        files.file.reset();
        QGuiApplication::clipboard()->clear();
    }
    void cleanup() {
        if (w) QVERIFY(Close());
    }

    void everyChangeIsOneStepThatUndoAndRedoGiveExactly_data() {
        QTest::addColumn<int>("row");
        const std::vector<Row> rows = Rows();
        for (std::size_t i = 0; i < rows.size(); ++i) QTest::newRow(rows[i].name) << static_cast<int>(i);
    }
    void everyChangeIsOneStepThatUndoAndRedoGiveExactly() {
        QFETCH(int, row);
        const Row r = Rows()[static_cast<std::size_t>(row)];
        QVERIFY(OpenFile(MakeCollection(r.file)));
        if (r.first) r.first();
        if (QTest::currentTestFailed()) return;
        ExpectMark(false);
        const std::string before = Bytes();

        r.command();
        if (QTest::currentTestFailed()) return;
        const std::string after = Bytes();
        QVERIFY2(after != before, "the command changed nothing");
        ExpectMark(true);
        QVERIFY(w->Command("MenuBearbeitenUndo")->isEnabled());

        // One step: one undo is back at the bytes before, with nothing left to undo.
        Key(Qt::Key_Z, Qt::ControlModifier);
        ExpectBytes(before, "after undo");
        ExpectMark(false);
        QVERIFY(!w->Command("MenuBearbeitenUndo")->isEnabled());
        Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        ExpectBytes(after, "after redo");
        ExpectMark(true);
        QVERIFY(!w->Command("MenuBearbeitenRedo")->isEnabled());
    }

    // With a change not yet saved, the autosave comes every few milliseconds while a command
    // stands at a dialog with half of its change made: the file holds what it held before, or
    // the earlier change alone (the quick price change applies nothing before its last dialog),
    // never part of the command; after the command it takes both changes; undo of the command
    // after that shows "Changed" again (the file holds the command's change).
    void autosaveNeverWritesHalfACommand_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("quick price change after Next") << "MenuBearbeitenPreisaendern";
        QTest::newRow("text import at an unknown category") << "MenuDateiImportieren";
    }
    void autosaveNeverWritesHalfACommand() {
        QFETCH(QString, command);
        const fs::path file = MakeCollection();
        QVERIFY(OpenFile(file));
        Show(1);
        SelectNumber("1000");
        ModalSteps earlier({[](QWidget& d) {
            Type(d, "EingabeBeschreibung", "Rho neu");
            Click(d, "EingabeOk");
        }});
        Trigger("MenuBearbeitenAendern");
        QVERIFY(earlier.Done());
        ExpectMark(true);
        SelectNumber("3000");
        std::deque<ModalSteps::Step> steps;
        std::string heldMeanwhile;
        // Waits at the dialog for many autosave ticks, and notes what the file held meanwhile.
        auto wait = [&] {
            QTest::qWait(300);
            heldMeanwhile = ReadFile(file);
        };
        if (command == "MenuBearbeitenPreisaendern") {
            steps = {[](QWidget& d) {
                         Type(d, "Preis", "123");
                         Click(d, "Naechste");
                     },
                     [&](QWidget& d) {
                         wait();
                         Type(d, "Preis", "45");
                         Click(d, "OK");
                     }};
        } else {
            // An export of the locomotives with an unknown category in its first article.
            const fs::path text = Dir() / "unknown.txt";
            ExportView(text);
            std::string bytes = ReadFile(text);
            const std::size_t secondLine = bytes.find("\r\n") + 2;
            const std::size_t nameStart = bytes.find('\t', secondLine) + 1;
            bytes.replace(nameStart, bytes.find('\t', nameStart) - nameStart, "Gartenbahn");
            std::ofstream(text, std::ios::binary | std::ios::trunc) << bytes;
            prompter.answers = {Answer::Yes};
            dialogs.opens = {OpenChoice{text, false}};
            steps = {[&](QWidget& d) {
                QCOMPARE(d.objectName(), QStringLiteral("Kategoriefenster"));
                wait();
                d.findChild<QCheckBox*>(QStringLiteral("Ignoriere_Kategorien"))->setChecked(true);
                Click(d, "Ok");
            }};
        }
        const std::string onDisk = ReadFile(file);
        const std::string earlierAlone = Bytes();
        w->findChild<QTimer*>(QStringLiteral("SpeicherIntervall"))->start(20);
        ModalSteps answers(std::move(steps));
        Trigger(qPrintable(command));
        QVERIFY(answers.Done());
        if (heldMeanwhile != earlierAlone)
            QVERIFY2(heldMeanwhile == onDisk, Difference(heldMeanwhile, onDisk).constData());

        const std::string after = Bytes();
        QVERIFY(after != onDisk);
        QTRY_VERIFY(!w->document().Modified());
        const std::string saved = ReadFile(file);
        QVERIFY2(saved == after, Difference(saved, after).constData());
        ExpectMark(false);
        w->findChild<QTimer*>(QStringLiteral("SpeicherIntervall"))->stop();
        Key(Qt::Key_Z, Qt::ControlModifier);
        ExpectMark(true);
        Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        ExpectMark(false);
        ExpectBytes(after, "after redo");
    }

    // OK in the edit window with nothing changed is no change: no step, no mark, the same bytes;
    // from a category and from the all-articles view, on a collection stored in its sort order
    // and on one stored in another order (as another program may write it).
    void okInTheEditWindowWithNothingChangedIsNoStep_data() {
        QTest::addColumn<QString>("view");
        QTest::addColumn<bool>("sorted");
        QTest::newRow("category, sorted") << "MenuKategorie1" << true;
        QTest::newRow("all articles, sorted") << "MenuKategorieAlleartikel" << true;
        QTest::newRow("category, stored unsorted") << "MenuKategorie1" << false;
    }
    void okInTheEditWindowWithNothingChangedIsNoStep() {
        QFETCH(QString, view);
        QFETCH(bool, sorted);
        QVERIFY(OpenFile(MakeCollection([sorted](Collection& c) {
            if (sorted) SortCollection(c);
        })));
        Trigger(qPrintable(view));
        SelectNumber("3300");
        const std::string before = Bytes();
        ModalSteps steps({[](QWidget& d) { Click(d, "EingabeOk"); }});
        Trigger("MenuBearbeitenAendern");
        QVERIFY(steps.Done());
        ExpectBytes(before, "after OK");
        ExpectMark(false);
        QVERIFY(!w->Command("MenuBearbeitenUndo")->isEnabled());
        QCOMPARE(w->Command("MenuBearbeitenUndo")->text(), QStringLiteral("Undo"));
    }

    // Save As into another folder with the option never to copy pictures: the collection goes on
    // using the pictures in the old folder, and so does an article undo brings back, after an edit
    // and after a delete. Redo then leaves the picture where it was too.
    void undoAfterSaveAsWithoutPicturesNamesTheOldFolder_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("edit") << "MenuBearbeitenAendern";
        QTest::newRow("delete") << "MenuBearbeitenLoeschen";
    }
    void undoAfterSaveAsWithoutPicturesNamesTheOldFolder() {
        QFETCH(QString, command);
        QVERIFY(OpenFile(MakeCollection([](Collection& c) {
            for (ArticleHandle a = c.articles.First(); a; a = a->Naechster)
                if (a->Nummer == "3300") a->Bild1 = "lok.png";
        })));
        const fs::path oldFolder = w->document().PictureFolder();
        fs::create_directories(oldFolder);
        std::ofstream(oldFolder / "lok.png", std::ios::binary) << PngBytes().toStdString();
        ModalSteps options({[](QWidget& d) {
            d.findChild<QRadioButton*>(QStringLiteral("GraphikKopierenNie"))->click();
            Click(d, "OkBtn");
        }});
        Trigger("MenuExtrasOptionen");
        QVERIFY(options.Done());

        Show(1);
        SelectNumber("3300");
        const bool edit = command == "MenuBearbeitenAendern";
        ModalSteps steps({[edit](QWidget& d) {
            if (edit) Type(d, "EingabeBeschreibung", "Gamma neu");
            Click(d, "EingabeOk");
        }});
        Trigger(qPrintable(command));
        QVERIFY(steps.Done());

        const fs::path elsewhere = Dir() / "elsewhere" / "Kopie.fvd";
        fs::create_directories(elsewhere.parent_path());
        dialogs.saves = {SaveChoice{elsewhere, SaveFormat::Current}};
        Trigger("MenuDateiSpeichernunter");
        QTRY_COMPARE(w->document().FileName(), elsewhere);
        QVERIFY(!fs::exists(elsewhere.parent_path() / "Kopie" / "lok.png")); // not copied
        QVERIFY(w->document().PictureFolder() != oldFolder);

        auto picture = [this]() -> std::string {
            for (ArticleHandle a = w->document().collection.articles.First(); a; a = a->Naechster)
                if (a->Nummer == "3300") return a->Bild1;
            return "(no article 3300)";
        };
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(fs::path(picture()), oldFolder / "lok.png");
        Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        if (edit) QCOMPARE(fs::path(picture()), oldFolder / "lok.png");
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(fs::path(picture()), oldFolder / "lok.png");
    }
};

QTEST_MAIN(TestEveryChange)
#include "TestEveryChange.moc"
