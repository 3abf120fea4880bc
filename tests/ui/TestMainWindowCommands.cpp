// Main-window commands as a collector meets them: the lookup lists and the address book, the quick
// price change over the list as shown, what opening another collection keeps and drops, the edit
// window's question before changes go.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "core/article/ArticleForm.h"
#include "core/fileformat/CollectionFile.h"
#include "core/support/Fakes.h"
#include "ui/MainWindowDriving.h"
#include "ui/mainwindow/ArticleTableModel.h"
#include "ui/mainwindow/THauptfenster.h"

using namespace kv;
using namespace kv::test;
namespace fs = std::filesystem;

namespace {

template <class T> T* Child(QWidget& w, const char* name) {
    T* c = w.findChild<T*>(QString::fromLatin1(name));
    if (!c) qFatal("no control %s", name);
    return c;
}

struct Row {
    const char* firma;
    const char* beschreibung;
    double preis;
    int stueck; // 0: a wish model
};

} // namespace

class TestMainWindowCommands : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;
    NoFiles noFiles;
    ScriptedPrompter prompter;
    ScriptedDialogs dialogs;
    std::unique_ptr<THauptfenster> w;

    fs::path Dir() const { return fs::path(tmp.path().toStdString()); }

    // A collection from the template whose first category holds `rows`, sorted by price.
    fs::path MakeCollection(const char* name, std::initializer_list<Row> rows) {
        Collection c;
        LoadCollection(fs::path(KV_DATA_DIR) / "normally.fvv", c);
        c.version = 250;
        c.currentCategory = 1;
        c.sortKeys = {17, kNoSortKey, kNoSortKey}; // the price, ascending
        for (const Row& r : rows) {
            ArticleHandle a = c.AppendArticle();
            a->Kategorie = 1;
            a->Firma = r.firma;
            a->Beschreibung = r.beschreibung;
            a->Preis = r.preis;
            a->Stueck = r.stueck;
        }
        const fs::path file = Dir() / name;
        SaveCollection(file, c);
        return file;
    }
    void Start(std::vector<std::string> args) {
        w = std::make_unique<THauptfenster>(TestStart(std::move(args), Dir(), prompter, dialogs, noFiles));
        w->show();
        QVERIFY(QTest::qWaitFor([&] { return w->StartupDone(); }));
    }
    void Stop() {
        w->document().SetModified(false);
        QVERIFY(w->close());
        w.reset();
    }
    QTableView* Grid() const { return w->findChild<QTableView*>(QStringLiteral("Datenbereich")); }
    ArticleTableModel* Model() const { return static_cast<ArticleTableModel*>(Grid()->model()); }
    std::vector<std::string> ShownMakers() const {
        std::vector<std::string> out;
        for (ArticleView a : Model()->Rows()) out.push_back(a->Firma);
        return out;
    }

private slots:
    void initTestCase() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, tmp.path() + "/config");
    }
    void init() {
        prompter.shown.clear();
        prompter.answers.clear();
    }

    // Ctrl+H and "Addresses..." wait for a collection and then open the maintenance dialog: the
    // whole of it, or only the address lists (manufacturers and dealers).
    void lookupListsAndAddressBookOnceACollectionIsOpen() {
        Start({});
        for (const char* name : {"MenuExtrasHilfsDB", "MenuExtrasAdressen"})
            QVERIFY2(!w->Command(name)->isEnabled(), name);
        QVERIFY(w->document().OpenFile(MakeCollection("Lookups.fvd", {{"aa", "Lok", 10, 1}})));
        QCOMPARE(w->Command("MenuExtrasHilfsDB")->shortcut(), QKeySequence(QStringLiteral("Ctrl+H")));
        QCOMPARE(w->Command("MenuExtrasAdressen")->text(), QStringLiteral("Addr&esses..."));
        const struct {
            const char* command;
            bool onlyAddresses;
        } cases[] = {{"MenuExtrasHilfsDB", false}, {"MenuExtrasAdressen", true}};
        for (const auto& c : cases) {
            QVERIFY2(w->Command(c.command)->isEnabled(), c.command);
            int lists = 0;
            QString first;
            ModalSteps steps({[&](QWidget& d) {
                QCOMPARE(d.objectName(), QStringLiteral("HilfsDBPflegeformular"));
                auto* chooser = Child<QComboBox>(d, "Auswahlbox");
                lists = chooser->count();
                first = chooser->itemText(0);
                Click(d, "ButtonAbbruch");
            }});
            w->Command(c.command)->trigger();
            QVERIFY(steps.Done());
            QCOMPARE(first, QStringLiteral("Manufacturers"));
            if (c.onlyAddresses)
                QCOMPARE(lists, w->addressLists().Count());
            else
                QCOMPARE(lists, w->addressLists().Count() + w->lookupLists().Count());
        }
        Stop();
    }

    // F11 goes from row to row of the list as shown (here only the wish models) and the grid
    // follows; afterwards the list is sorted again and shows the last article handled.
    void quickPriceChangeWalksTheListAsShown() {
        Start({MakeCollection("Prices.fvd", {{"aa", "Rangierlok", 10, 0},
                                             {"bb", "Schnellzuglok", 20, 1},
                                             {"cc", "Rangierlok", 30, 0},
                                             {"dd", "Tenderlok", 40, 1}})
                   .string()});
        w->Command("MenuAnsichtNurWunschmodelle")->trigger();
        QCOMPARE(ShownMakers(), (std::vector<std::string>{"aa", "cc"}));
        Grid()->selectRow(0);
        ModalSteps steps({
            [](QWidget& d) {
                QCOMPARE(Child<QLabel>(d, "Hersteller")->text(), QStringLiteral("aa"));
                QVERIFY(Child<QPushButton>(d, "Naechste")->isEnabled());
                Child<QLineEdit>(d, "Preis")->setText(QStringLiteral("99"));
                Click(d, "Naechste");
            },
            [this](QWidget& d) {
                // The next row shown, not the hidden "bb"; the grid is on it too.
                QCOMPARE(Child<QLabel>(d, "Hersteller")->text(), QStringLiteral("cc"));
                QCOMPARE(w->SelectedArticle()->Firma, std::string("cc"));
                QVERIFY(!Child<QPushButton>(d, "Naechste")->isEnabled()); // the last row shown
                Click(d, "OK");
            },
        });
        w->Command("MenuBearbeitenPreisaendern")->trigger();
        QVERIFY(steps.Done());
        QCOMPARE(ShownMakers(), (std::vector<std::string>{"cc", "aa"}));
        QCOMPARE(w->SelectedArticle()->Firma, std::string("cc"));
        QCOMPARE(w->SelectedArticle()->Preis, 30.0);
        QCOMPARE(Model()->ArticleAt(1)->Preis, 99.0);
        Stop();
    }

    // A file that cannot be read leaves the open collection as it was (its typed text too); one
    // that opens, or a new collection, starts without the typed text.
    void openingAnotherCollectionKeepsOrClearsWhatBelongsToTheOld() {
        const fs::path first =
            MakeCollection("First.fvd", {{"aa", "Lok", 10, 1}, {"bb", "Lok", 20, 1}, {"cc", "Lok", 30, 1}});
        const fs::path second = MakeCollection("Second.fvd", {{"aa", "Wagen", 5, 1}, {"zz", "Wagen", 6, 1}});
        std::ofstream(Dir() / "Damaged.fvd") << "no collection at all";
        Start({first.string()});
        auto* box = w->findChild<QLineEdit*>(QStringLiteral("Schnellsuche"));
        QVERIFY(box);
        box->setText(QStringLiteral("bb"));
        QCOMPARE(ShownMakers(), std::vector<std::string>{"bb"});
        w->document().SetModified(true);

        prompter.answers = {Answer::No, Answer::OK}; // not saved, then the error
        w->document().OpenWithoutDialog(Dir() / "Damaged.fvd");
        QVERIFY(prompter.Saw("This file is no KV Rolvenda file"));
        QCOMPARE(w->document().FileName(), first);
        QVERIFY(w->document().Modified());
        QCOMPARE(ShownMakers(), std::vector<std::string>{"bb"});
        QCOMPARE(box->text(), QStringLiteral("bb"));

        prompter.answers = {Answer::No};
        w->document().OpenWithoutDialog(second);
        QCOMPARE(w->document().FileName(), second);
        QVERIFY(box->text().isEmpty());
        QCOMPARE(ShownMakers(), (std::vector<std::string>{"aa", "zz"}));
        QVERIFY(!w->windowTitle().contains(QStringLiteral("bb")));

        box->setText(QStringLiteral("zz"));
        QCOMPARE(ShownMakers(), std::vector<std::string>{"zz"});
        w->Command("MenuDateiNeu")->trigger();
        QVERIFY(box->text().isEmpty());
        QVERIFY(Model()->TypedText().empty());
        Stop();
    }

    // Esc or "Abbruch" after a change asks before the change goes; an untouched article (also a
    // new one with its defaults) closes without a question.
    void editWindowAsksBeforeDroppingChanges() {
        Start({MakeCollection("Edit.fvd", {{"aa", "Lok", 10, 1}}).string()});
        ArticleView a = w->SelectedArticle();
        QVERIFY(a);
        prompter.answers = {Answer::No, Answer::Yes};
        ModalSteps changed({[this](QWidget& d) {
            Type(d, "EingabeBeschreibung", QStringLiteral("Neu"));
            QTest::keyClick(&d, Qt::Key_Escape);
            QVERIFY(d.isVisible()); // "No": the change stays
            QCOMPARE(prompter.shown.size(), std::size_t{1});
            Click(d, "EingabeAbbruch");
        }});
        w->Command("MenuBearbeitenAendern")->trigger();
        QVERIFY(changed.Done());
        QCOMPARE(prompter.shown, (std::vector<std::string>{kMsgDiscardChanges, kMsgDiscardChanges}));
        QCOMPARE(a->Beschreibung, std::string("Lok"));
        QVERIFY(!w->document().Modified());

        for (const char* command : {"MenuBearbeitenAendern", "MenuBearbeitenNeu"}) {
            prompter.shown.clear();
            ModalSteps untouched({[](QWidget& d) { QTest::keyClick(&d, Qt::Key_Escape); }});
            w->Command(command)->trigger();
            QVERIFY2(untouched.Done(), command);
            QVERIFY2(prompter.shown.empty(), command);
            QVERIFY(!QApplication::activeModalWidget());
        }
        QCOMPARE(w->document().collection.ArticleCount(), std::size_t{1});
        Stop();
    }

    // Without a collection only New and Open are offered on the toolbars, and the others look
    // off: their pictures (dark grey lines many of them) fade well below the offered ones. With a
    // collection the view and search buttons are offered.
    void withoutACollectionTheToolButtonsAreOff() {
        Start({});
        auto ink = [](const QIcon& icon, QIcon::Mode mode) {
            const QImage image =
                icon.pixmap(QSize(20, 20), mode).toImage().convertToFormat(QImage::Format_ARGB32);
            qint64 sum = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) sum += qAlpha(image.pixel(x, y));
            return sum;
        };
        for (const char* name : {"SpeedSortieren", "SpeedSuchen", "SpeedFilter", "SpeedWartung",
                                 "SpeedInformation", "SpeedNurWunschmodelle", "SpeedKopieren"}) {
            const QIcon icon = w->findChild<QAction*>(QString::fromLatin1(name))->icon();
            QVERIFY2(ink(icon, QIcon::Disabled) * 2 < ink(icon, QIcon::Normal), name);
        }
        const QStringList offered = {QStringLiteral("SpeedNeueDatei"), QStringLiteral("SpeedLaden")};
        for (QToolBar* bar : w->findChildren<QToolBar*>()) {
            for (QAction* a : bar->actions()) {
                QWidget* button = bar->widgetForAction(a);
                if (a->isSeparator() || !qobject_cast<QToolButton*>(button)) continue;
                const bool on = offered.contains(a->objectName());
                QVERIFY2(a->isEnabled() == on && button->isEnabled() == on, qPrintable(a->objectName()));
            }
        }
        QVERIFY(w->document().OpenFile(MakeCollection("Buttons.fvd", {{"aa", "Lok", 10, 1}})));
        for (const char* name :
             {"SpeedSortieren", "SpeedSuchen", "SpeedFilter", "SpeedWartung", "SpeedInformation",
              "SpeedGesamt", "SpeedNurWunschmodelle", "SpeedKeineWunschmodelle"})
            QVERIFY2(w->findChild<QAction*>(QString::fromLatin1(name))->isEnabled(), name);
        Stop();
    }

    // At the first start's 1024 pixels every tool button shows: the commands and the search box
    // in one row, the categories in a second; nothing folds behind a toolbar's "»".
    void everyToolButtonShowsAt1024Pixels() {
        Start({MakeCollection("Bars.fvd", {{"aa", "Lok", 10, 1}}).string()});
        w->resize(1024, 700);
        QTRY_COMPARE(w->width(), 1024);
        // What the toolbars hide (folded behind their extension button, or a button not shown),
        // and how many buttons they show. The toolbars lay themselves out through posted events,
        // which a loaded machine may deliver late: the check waits for the layout to settle.
        int buttons = 0;
        auto hidden = [&] {
            QStringList names;
            buttons = 0;
            for (QToolBar* bar : w->findChildren<QToolBar*>()) {
                if (!bar->isVisible()) continue;
                auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
                if (more && more->isVisible()) names << bar->objectName();
                for (QAction* a : bar->actions()) {
                    if (!a->isVisible() || a->isSeparator()) continue;
                    if (bar->widgetForAction(a) && bar->widgetForAction(a)->isVisible())
                        ++buttons;
                    else
                        names << a->objectName();
                }
            }
            return names;
        };
        QTRY_COMPARE_WITH_TIMEOUT(hidden(), QStringList(), 5000);
        QVERIFY(buttons >= 24 + 13); // the fixed buttons and the template's categories
        QVERIFY(w->toolBarBreak(w->findChild<QToolBar*>(QStringLiteral("Kategorie"))));
        if (QByteArray dir = qgetenv("KV_SHOT_DIR"); !dir.isEmpty())
            w->grab().save(QString::fromUtf8(dir) + QStringLiteral("/toolbars-1024.png"));
        Stop();
    }
};

QTEST_MAIN(TestMainWindowCommands)
#include "TestMainWindowCommands.moc"
