// The real main window, offscreen, with scripted dialogs: opening from the command line, the
// caption, the status panels and the enabled commands; New, Save As, password, close, reopen.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "core/fileformat/CollectionFile.h"
#include "core/platform/FileChooser.h"
#include "core/support/Fakes.h"
#include "ui/MainWindowDriving.h"
#include "ui/mainwindow/THauptfenster.h"

using namespace kv;
namespace fs = std::filesystem;

using test::NoFiles;

class TestMainWindow : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;
    NoFiles noFiles;
    fs::path Dir() const { return fs::path(tmp.path().toStdString()); }

    MainWindowStart Start(test::ScriptedPrompter& p, test::ScriptedDialogs& d,
                          std::vector<std::string> args) {
        return test::TestStart(std::move(args), Dir(), p, d, noFiles);
    }

    static bool Enabled(THauptfenster& w, const char* name) {
        QAction* a = w.Command(QString::fromLatin1(name));
        if (!a) qFatal("no command %s", name);
        return a->isEnabled();
    }

    static void Shot(QWidget& w, const char* name) {
        QByteArray dir = qgetenv("KV_SHOT_DIR");
        if (!dir.isEmpty()) w.grab().save(QString::fromUtf8(dir) + "/" + name);
    }

private slots:
    void initTestCase() {
        // A settings store of this run only: nothing read from earlier runs.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, tmp.path() + "/config");
    }

    void opensNewSavesAndReopens() {
        fs::copy_file(fs::path(KV_DATA_DIR) / "demo.fvd", Dir() / "Samml.fvd");
        test::ScriptedPrompter prompter;
        test::ScriptedDialogs dialogs;
        {
            THauptfenster w(Start(prompter, dialogs, {(Dir() / "Samml.fvd").string(), "-nothemes"}));
            w.resize(1100, 650);
            w.show();
            QTRY_VERIFY(w.StartupDone());
            QCOMPARE(w.windowTitle(), QStringLiteral("KV Rolvenda - Overall view: all articles - Samml"));
            auto* grid = w.findChild<QTableView*>(QStringLiteral("Datenbereich"));
            QVERIFY(grid);
            QCOMPARE(grid->model()->rowCount(), 600);
            QVERIFY(w.StatusPanelText(1).endsWith(QStringLiteral("pcs.")));
            QCOMPARE(w.StatusPanelText(4), QString());
            QVERIFY(!Enabled(w, "MenuDateiSpeichern"));
            QVERIFY(!Enabled(w, "SpeedSpeichern"));
            QVERIFY(Enabled(w, "MenuDateiSpeichernunter"));
            QVERIFY(Enabled(w, "SpeedKey"));
            QVERIFY(!Enabled(w, "MenuBearbeitenNeu")); // comes with the article commands
            QVERIFY(!w.document().standardCategories.empty());
            Shot(w, "mainwindow.png");

            // Views: a pseudo-category, a category, the wish-model state, the status choice.
            w.Command("MenuKategorieAlleLoks")->trigger();
            QCOMPARE(w.windowTitle(),
                     QStringLiteral("KV Rolvenda - Overall view: Locomotions and railcars - Samml"));
            const int locos = grid->model()->rowCount();
            QVERIFY(locos > 0 && locos < 600);
            w.Command("MenuKategorie1")->trigger();
            QCOMPARE(w.windowTitle(), QStringLiteral("KV Rolvenda - Overall view: Lokomotiven - Samml"));
            QVERIFY(grid->model()->rowCount() < locos);
            Shot(w, "category.png");
            w.Command("MenuAnsichtNurWunschmodelle")->trigger();
            QVERIFY(w.windowTitle().endsWith(QStringLiteral(" - Only desired items")));
            w.Command("MenuAnsichtNurWunschmodelle")->trigger();
            w.Command("MenuStatusPositionen")->trigger();
            QVERIFY(w.StatusPanelText(1).endsWith(QStringLiteral("items")));
            QTest::keyClick(grid, Qt::Key_2); // digit keys select categories 1..10
            QCOMPARE(w.windowTitle(), QStringLiteral("KV Rolvenda - Overall view: Triebwagen - Samml"));
            w.Command("MenuKategorieAlleartikel")->trigger();
            QCOMPARE(grid->model()->rowCount(), 600);
            QVERIFY(w.StatusPanelText(1).startsWith(QStringLiteral("600")));

            // Moving a column changes the layout and marks the collection changed.
            const int32_t third = w.document().collection.allArticlesLayout[2].Feld;
            grid->horizontalHeader()->moveSection(2, 0);
            QCOMPARE(w.document().collection.allArticlesLayout[0].Feld, third);
            QCOMPARE(w.StatusPanelText(4), QStringLiteral("Changed"));
            w.document().SetModified(false);
            w.Command("MenuStatusStueckzahl")->trigger();

            // The column chooser: drop the manufacturer column (the layouts are not known to be
            // equal, so the copy to all categories is asked for and refused here).
            QTimer::singleShot(0, [] {
                QWidget* d = QApplication::activeModalWidget();
                QVERIFY(d && d->objectName() == QStringLiteral("DatAnz"));
                d->findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->setChecked(false);
                d->findChild<QPushButton*>(QStringLiteral("Ok"))->click();
            });
            prompter.answers = {Answer::No};
            w.Command("MenuAnsichtFelder")->trigger();
            for (const TZelle& z : w.document().collection.allArticlesLayout) QVERIFY(z.Feld != 1);
            QCOMPARE(grid->model()->columnCount(), int(w.document().collection.allArticlesLayout.size()));
            QCOMPARE(w.StatusPanelText(4), QStringLiteral("Changed"));
            w.document().SetModified(false);

            // New from the template with the gauge dialog.
            dialogs.gauge.gauge = "N";
            // While the dialog is open the window repaints: the grid must not show freed articles.
            int rowsWhileAsked = -1;
            dialogs.whileGaugeShown = [&] {
                rowsWhileAsked = grid->model()->rowCount();
                grid->viewport()->repaint();
            };
            w.Command("MenuDateiNeu")->trigger();
            QCOMPARE(rowsWhileAsked, 0);
            QCOMPARE(dialogs.gaugeShown, 1);
            QCOMPARE(w.windowTitle(), QStringLiteral("KV Rolvenda - Overall view: Locomotives"));
            QCOMPARE(grid->model()->rowCount(), 0);
            QCOMPARE(w.document().collection.gauge, std::string("N"));
            QVERIFY(Enabled(w, "MenuDateiSpeichern")); // a new collection can be saved unchanged

            // A password marks the collection changed; Save As names it.
            dialogs.passwords = {PasswordResult{PasswordAnswer::OK, "Geheim"}};
            w.Command("SpeedKey")->trigger();
            QCOMPARE(w.StatusPanelText(3), QStringLiteral("protected by password"));
            QCOMPARE(w.StatusPanelText(4), QStringLiteral("Changed"));
            QVERIFY(Enabled(w, "SpeedSpeichern"));
            dialogs.saves = {SaveChoice{Dir() / "Neu.fvd", SaveFormat::Current}};
            w.Command("MenuDateiSpeichern")->trigger(); // unnamed: Save asks for a name
            QVERIFY(fs::exists(Dir() / "Neu.fvd"));
            QCOMPARE(w.windowTitle(), QStringLiteral("KV Rolvenda - Overall view: Locomotives - Neu"));
            QCOMPARE(w.StatusPanelText(4), QString());
            QVERIFY(!Enabled(w, "MenuDateiSpeichern"));
            QVERIFY(w.close());
        }
        QVERIFY(fs::exists(Dir() / "Kovantis" / "KV Rolvenda" / "subsidiarydata.rvh"));

        // Reopen the saved collection from the command line; the password is asked.
        dialogs.passwords = {PasswordResult{PasswordAnswer::OK, "Geheim"}};
        THauptfenster again(Start(prompter, dialogs, {(Dir() / "Neu.fvd").string()}));
        again.show();
        QTRY_VERIFY(again.StartupDone());
        QVERIFY(again.windowTitle().endsWith(QStringLiteral(" - Neu")));
        QCOMPARE(again.document().collection.gauge, std::string("N"));
        QCOMPARE(again.StatusPanelText(3), QStringLiteral("protected by password"));
        QVERIFY(again.close());
    }

    void toolsMenuAndEqualisedColumnWidths() {
        {
            QSettings s(QStringLiteral("Kovantis"), QStringLiteral("Rolvenda"));
            s.setValue(QStringLiteral("4.0/Tools/B-Werkzeug"), QStringLiteral("/bin/true"));
            s.setValue(QStringLiteral("4.0/Tools/A&Z"), QStringLiteral("/bin/true"));
        }
        fs::copy_file(fs::path(KV_DATA_DIR) / "demo.fvd", Dir() / "Breiten.fvd",
                      fs::copy_options::overwrite_existing);
        test::ScriptedPrompter prompter;
        test::ScriptedDialogs dialogs;
        THauptfenster w(Start(prompter, dialogs, {(Dir() / "Breiten.fvd").string()}));
        w.show();
        QTRY_VERIFY(w.StartupDone());
        auto* tools = w.findChild<QMenu*>(QStringLiteral("MenuTools"));
        QVERIFY(tools && tools->menuAction()->isVisible());
        QCOMPARE(tools->actions().size(), 2);
        QCOMPARE(tools->actions()[0]->text(), QStringLiteral("A&&Z")); // sorted, no accelerator
        QCOMPARE(tools->actions()[1]->text(), QStringLiteral("B-Werkzeug"));

        // Resizing a column in a category view asks, then copies the layout to every category.
        w.Command("MenuKategorie1")->trigger();
        auto* grid = w.findChild<QTableView*>(QStringLiteral("Datenbereich"));
        prompter.answers = {Answer::Yes};
        grid->horizontalHeader()->resizeSection(1, 123);
        QTest::mouseRelease(grid->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(prompter.Saw("The categories have a different appearance."));
        const Collection& c = w.document().collection;
        QCOMPARE(c.categories[0].Zellen[1].Spaltenbreite, 123);
        QCOMPARE(c.categories[4].Zellen, c.categories[0].Zellen);
        QCOMPARE(c.allArticlesLayout, c.categories[0].Zellen);
        QVERIFY(c.equalLayout);
        QVERIFY(w.document().Modified());
        w.document().SetModified(false);
        QVERIFY(w.close());
    }

    void aMissingFileIsReportedAndNothingIsOpen() {
        test::ScriptedPrompter prompter;
        test::ScriptedDialogs dialogs;
        THauptfenster w(Start(prompter, dialogs, {(Dir() / "nichtda.fvd").string()}));
        w.show();
        QTRY_VERIFY(w.StartupDone());
        QVERIFY(prompter.Saw("Cannot open file"));
        QCOMPARE(w.windowTitle(), QStringLiteral("KV Rolvenda"));
        QVERIFY(!Enabled(w, "MenuDateiSpeichernunter"));
        QVERIFY(w.close());
    }

    // A file that cannot be opened leaves the open collection as it was: its caption, its count
    // and sum in the status bar, its commands; afterwards Exit still closes the window. The ways
    // in: File > Open and the list of recent collections.
    void aFailedOpenLeavesTheCollectionWorking() {
        const fs::path samml = Dir() / "Offen.fvd";
        const fs::path kurz = Dir() / "Kurz.fvd";
        for (const fs::path& f : {samml, kurz})
            fs::copy_file(fs::path(KV_DATA_DIR) / "demo.fvd", f, fs::copy_options::overwrite_existing);
        std::ofstream(Dir() / "Fremd.fvd") << "no collection at all";
        fs::create_directories(Dir() / "Ordner.fvd");
        {
            Collection c;
            LoadCollection(samml, c);
            c.SetPassword("geheim");
            SaveCollection(Dir() / "Geheim.fvd", c);
        }
        test::ScriptedPrompter prompter;
        test::ScriptedDialogs dialogs;
        // Kurz.fvd opens at the start and so stands in the recent list; then it is cut short.
        THauptfenster w(Start(prompter, dialogs, {kurz.string()}));
        w.show();
        QTRY_VERIFY(w.StartupDone());
        dialogs.opens = {OpenChoice{samml}};
        w.Command("MenuDateiOeffnen")->trigger();
        QCOMPARE(w.document().FileName(), samml);
        fs::resize_file(kurz, 200); // within the categories: refused with "Stream read error"
        w.Command("MenuKategorie1")->trigger();

        struct Shown {
            QString caption, count, sum, progress;
            bool saveAs, newItem, find;
            bool operator==(const Shown&) const = default;
        };
        auto now = [&w] {
            return Shown{w.windowTitle(),
                         w.StatusPanelText(1),
                         w.StatusPanelText(2),
                         w.StatusPanelText(-1),
                         Enabled(w, "MenuDateiSpeichernunter"),
                         Enabled(w, "MenuBearbeitenNeu"),
                         Enabled(w, "MenuExtrasSuchen")};
        };
        const Shown before = now();
        QVERIFY(before.caption.contains(QStringLiteral("Offen")));
        QVERIFY(!before.count.isEmpty() && !before.sum.isEmpty() && before.progress.isEmpty());
        QVERIFY(before.saveAs && before.newItem && before.find);

        struct Case {
            const char* what;
            fs::path file;
            bool fromRecentList;
            const char* told;
        };
        const Case cases[] = {
            {"cut short, from the recent list", kurz, true, "Stream read error"},
            {"cut short, File > Open", kurz, false, "Stream read error"},
            {"no collection", Dir() / "Fremd.fvd", false, ""},
            {"unreadable", Dir() / "Ordner.fvd", false, ""},
            {"password cancelled", Dir() / "Geheim.fvd", false, "password"},
        };
        for (const Case& c : cases) {
            prompter.shown.clear();
            if (c.fromRecentList) {
                QAction* entry = w.findChild<QAction*>(QStringLiteral("MenuDateiZuletzt2"));
                QVERIFY(entry && entry->isVisible());
                entry->trigger();
            } else {
                dialogs.opens = {OpenChoice{c.file}};
                w.Command("MenuDateiOeffnen")->trigger();
            }
            // The error comes first (the recent list then offers to remove the entry; No keeps it).
            QVERIFY2(!prompter.shown.empty() && prompter.shown.front().find(c.told) != std::string::npos,
                     c.what);
            QCOMPARE(w.document().FileName(), samml);
            const Shown after = now();
            QVERIFY2(after == before, qPrintable(QString::fromLatin1(c.what) + ": " + after.caption + " | " +
                                                 after.count + " | " + after.progress));
        }
        Shot(w, "after_failed_open.png");
        w.Command("MenuDateiBeenden")->trigger();
        QTRY_VERIFY(!w.isVisible());
    }

    // The delivered language file turns the German designed texts into English ones.
    void menusAndToolbarsAreEnglish() {
        test::ScriptedPrompter prompter;
        test::ScriptedDialogs dialogs;
        THauptfenster w(Start(prompter, dialogs, {}));
        w.show();
        QTRY_VERIFY(w.StartupDone());
        auto* datei = w.findChild<QMenu*>(QStringLiteral("MenuDatei"));
        QVERIFY(datei);
        QCOMPARE(datei->title(), QStringLiteral("&File"));
        QCOMPARE(w.Command("MenuDateiNeu")->text(), QStringLiteral("&New"));
        QCOMPARE(w.Command("MenuBearbeitenEinfuegen")->text(), QStringLiteral("&Paste"));
        QAction* save = w.Command("SpeedSpeichern");
        QCOMPARE(save->toolTip(), QStringLiteral("Save"));
        QCOMPARE(save->statusTip(), QStringLiteral("Saves the collection"));
        auto* bar = w.findChild<QToolBar*>(QStringLiteral("Zwischenablage"));
        QVERIFY(bar);
        QCOMPARE(bar->toggleViewAction()->text(), QStringLiteral("Clipboard"));
        QVERIFY(w.close());
    }

    // File > New takes the template of the windows' language: English windows (the language file
    // translated them) make English categories, German windows (no language file) German ones.
    void newTakesTheTemplateOfTheWindowsLanguage() {
        const fs::path program = Dir() / "languages";
        fs::create_directories(program);
        for (const char* f : {"normally.fvv", "normally-english.fvv"})
            fs::copy_file(fs::path(KV_DATA_DIR) / f, program / f);
        test::ScriptedPrompter prompter;
        test::ScriptedDialogs dialogs;
        MainWindowStart start = Start(prompter, dialogs, {});
        start.programFolder = program;
        auto firstCategory = [&] {
            THauptfenster w(start);
            w.show();
            if (!QTest::qWaitFor([&] { return w.StartupDone(); })) qFatal("no start-up");
            w.Command("MenuDateiNeu")->trigger();
            const std::string name = w.document().collection.categories.at(0).Name;
            w.document().SetModified(false);
            if (!w.close()) qFatal("the window did not close");
            return name;
        };
        QCOMPARE(firstCategory(), std::string("Lokomotiven"));
        fs::copy_file(fs::path(KV_DATA_DIR) / "english.lng", program / "english.lng");
        QCOMPARE(firstCategory(), std::string("Locomotives"));
    }

    // A language file that is there but cannot be used (here: far too large) is told once,
    // naming it; the window keeps its German texts.
    void anUnusableLanguageFileIsToldOnce() {
        const fs::path program = Dir() / "program";
        fs::create_directories(program);
        fs::copy_file(fs::path(KV_DATA_DIR) / "normally.fvv", program / "normally.fvv");
        std::ofstream(program / "english.lng").flush(); // empty: nothing to translate, nothing to tell
        test::ScriptedPrompter prompter;
        test::ScriptedDialogs dialogs;
        MainWindowStart start = Start(prompter, dialogs, {});
        start.programFolder = program;
        {
            THauptfenster w(start);
            w.show();
            QTRY_VERIFY(w.StartupDone());
            QVERIFY(!prompter.Saw("language file"));
            QVERIFY(w.close());
        }
        std::filesystem::resize_file(program / "english.lng", 9u << 20);
        THauptfenster w(start);
        w.show();
        QTRY_VERIFY(w.StartupDone());
        const std::string told =
            "The language file \"" + (program / "english.lng").string() + "\" could not be read";
        int times = 0;
        for (const std::string& s : prompter.shown) times += s.find(told) != std::string::npos;
        QCOMPARE(times, 1);
        QCOMPARE(w.findChild<QMenu*>(QStringLiteral("MenuDatei"))->title(), QStringLiteral("&Datei"));
        QVERIFY(w.close());
    }
};

QTEST_MAIN(TestMainWindow)
#include "TestMainWindow.moc"
