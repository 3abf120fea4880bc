// Printing end to end on the offscreen platform: the list, one article sheet and the statistics
// of the demo collection into PDF files, read back with pdftotext and pdfinfo; the statistics
// window's grids, drill-down and options; the PDF file replaced only by a whole printout.
#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "core/printing/PrintText.h"
#include "core/subsidiary/TAddressLists.h"
#include "core/subsidiary/THilfsDBLists.h"
#include "core/support/Fakes.h"
#include "ui/MainWindowDriving.h"
#include "ui/article/TAnsicht.h"
#include "ui/mainwindow/THauptfenster.h"
#include "ui/platform/QtPrintCanvas.h"
#include "ui/printing/ListPrintCommands.h"
#include "ui/printing/PrintRunner.h"
#include "ui/statistics/TGesamtfenster.h"
#include "ui/statistics/TGesamtoption.h"

using namespace kv;
namespace fs = std::filesystem;

namespace {

// Runs an outside program and returns its standard output as UTF-8. It returns an empty string if
// the program does not finish within 60 seconds or cannot be started. Error output is ignored.
QString Run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// -layout keeps the columns of a row on one line of text, and "-" sends the text to standard
// output.
QString PdfText(const fs::path& pdf) {
    return Run(QStringLiteral("pdftotext"),
               {QStringLiteral("-layout"), QString::fromStdString(pdf.string()), QStringLiteral("-")});
}

// Reads the "Pages:" line of pdfinfo and skips its six letters to get the number. It gives 0 when
// no such line appears, for example when pdfinfo cannot be run.
int PdfPages(const fs::path& pdf) {
    const QString info = Run(QStringLiteral("pdfinfo"), {QString::fromStdString(pdf.string())});
    for (const QString& line : info.split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
    return 0;
}

void Shot(QWidget& w, const char* name) {
    const QByteArray dir = qgetenv("KV_SHOT_DIR");
    if (!dir.isEmpty()) w.grab().save(QString::fromUtf8(dir) + "/" + name);
}

// With KV_SHOT_DIR set, a copy of the PDF to look at.
void Keep(const fs::path& pdf) {
    // overwrite_existing lets repeated runs copy into the same folder without an error.
    const QByteArray dir = qgetenv("KV_SHOT_DIR");
    if (!dir.isEmpty())
        fs::copy_file(pdf, fs::path(dir.toStdString()) / pdf.filename(),
                      fs::copy_options::overwrite_existing);
}

// Saves into one fixed file.
struct SaveTo : FileChooser {
    // Every save dialog gets this one path. asked counts the dialogs, and every open dialog is
    // cancelled.
    fs::path target;
    int asked = 0;
    std::optional<fs::path> ChooseOpen(const FileDialogOptions&) override { return std::nullopt; }
    std::optional<fs::path> ChooseSave(const FileDialogOptions&) override {
        ++asked;
        return target;
    }
};

} // namespace

class TestPrinting : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;
    test::NoFiles noFiles;
    // Empty address and lookup lists, for printing an article sheet without a main window.
    TAddressLists sheetAddresses;
    THilfsDBLists sheetLookups;
    fs::path Dir() const { return fs::path(tmp.path().toStdString()); }

    std::unique_ptr<THauptfenster> Open(test::ScriptedPrompter& p, test::ScriptedDialogs& d,
                                        FileChooser& chooser) {
        // The demo collection is copied only once, so all slots open the same file in the
        // temporary folder.
        if (!fs::exists(Dir() / "Samml.fvd"))
            fs::copy_file(fs::path(KV_DATA_DIR) / "demo.fvd", Dir() / "Samml.fvd");
        return test::ShowMainWindow(
            test::TestStart({(Dir() / "Samml.fvd").string(), "-nothemes"}, Dir(), p, d, chooser),
            QSize(1100, 650));
    }

private slots:
    void initTestCase() {
        // Keeps the tests off the user's stored settings. It must run before any window reads
        // them.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, tmp.path() + "/config");
    }

    void listToPdf() {
        test::ScriptedPrompter prompter;
        test::ScriptedDialogs dialogs;
        SaveTo chooser;
        auto w = Open(prompter, dialogs, chooser);
        QVERIFY(w->Command("MenuDateiDrucken")->isEnabled());
        QVERIFY(w->Command("SpeedDruck")->isEnabled());
        auto* pdfItem = w->findChild<QAction*>(QStringLiteral("MenuDateiPdf"));
        QVERIFY(pdfItem && pdfItem->isEnabled());
        QCOMPARE(pdfItem->text(), QStringLiteral("Export as P&DF..."));
        QCOMPARE(w->findChild<QAction*>(QStringLiteral("MenuDateiDruckvorschau"))->text(),
                 QStringLiteral("Print pre&view..."));

        // The all-articles view of 600 articles through the menu item.
        chooser.target = Dir() / "list.pdf";
        // The menu item asks the chooser once for a name and writes the whole view to that file.
        pdfItem->trigger();
        QCOMPARE(chooser.asked, 1);
        QVERIFY(fs::exists(chooser.target));
        Keep(chooser.target);
        const QString text = PdfText(chooser.target);
        QVERIFY2(text.contains(QStringLiteral("Overall view: all articles")), qPrintable(text.left(400)));
        QVERIFY(text.contains(QStringLiteral("Continued on page 2")));
        QVERIFY(text.contains(QStringLiteral("Page: 2")));
        QVERIFY(text.contains(QStringLiteral("KV Rolvenda 4.0.0: ")));
        QVERIFY(!text.contains(QStringLiteral("[filtered]")));
        QVERIFY(PdfPages(chooser.target) >= 7); // 79 rows on the first page, 78 on the others
        // Nothing but the PDF is left in the folder.
        int files = 0;
        // Files beginning with ".list" are counted along with PDFs. Any such file left beside
        // list.pdf therefore makes the count greater than one.
        for (const auto& e : fs::directory_iterator(Dir()))
            if (e.path().extension() == ".pdf" || e.path().filename().string().starts_with(".list")) ++files;
        QCOMPARE(files, 1);

        // One category with more than 8 columns asks for landscape; "No" prints in portrait.
        w->Command("MenuKategorie1")->trigger();
        const fs::path category = Dir() / "category.pdf";
        QVERIFY(w->PrintCommands()->PrintToPdf(category));
        Keep(category);
        const QString cat = PdfText(category);
        QVERIFY(cat.contains(QStringLiteral("Overall view: Lokomotiven")));
        const int columns = w->findChild<QTableView*>(QStringLiteral("Datenbereich"))->model()->columnCount();
        // The landscape question must appear exactly when the category view has more than 8
        // columns. The scripted prompter's default answer keeps the paper upright.
        QCOMPARE(prompter.Saw(kMsgAskLandscape), columns > 8);

        // Nine columns in portrait: "Yes" turns the paper.
        w->Command("MenuKategorieAlleartikel")->trigger();
        ColumnLayout& layout = w->document().ForTesting().allArticlesLayout;
        // Fields are added to the all-articles layout, 60 wide and left-aligned, skipping any it
        // already holds, until it has exactly 9 columns.
        for (int32_t field : {8, 9, 10, 11, 13, 16, 19, 20, 21})
            if (layout.size() < 9 && !LayoutContains(layout, field))
                layout.push_back({field, 60, kLinksbuendig});
        QCOMPARE(layout.size(), std::size_t{9});
        // Rebuilding the view makes the grid use the changed layout.
        w->SelectView(kAllCategories);
        prompter.shown.clear();
        prompter.answers = {Answer::Yes};
        const fs::path wide = Dir() / "landscape.pdf";
        QVERIFY(w->PrintCommands()->PrintToPdf(wide));
        QVERIFY(prompter.Saw(kMsgAskLandscape));
        const QString info = Run(QStringLiteral("pdfinfo"), {QString::fromStdString(wide.string())});
        // 842 x 595 points is an A4 page on its side.
        QVERIFY2(info.contains(QStringLiteral("842 x 595")), qPrintable(info));
        // The answer holds for the next job: the paper is turned now, so nothing is asked.
        prompter.shown.clear();
        const fs::path again = Dir() / "again.pdf";
        QVERIFY(w->PrintCommands()->PrintToPdf(again));
        // The turned paper is kept, so the second job does not ask again and is still printed in
        // landscape.
        QVERIFY(!prompter.Saw(kMsgAskLandscape));
        const QString againInfo = Run(QStringLiteral("pdfinfo"), {QString::fromStdString(again.string())});
        QVERIFY2(againInfo.contains(QStringLiteral("842 x 595")), qPrintable(againInfo));
    }

    void previewShowsThePages() {
        test::ScriptedPrompter prompter;
        test::ScriptedDialogs dialogs;
        auto w = Open(prompter, dialogs, noFiles);
        bool seen = false;
        test::ModalSteps steps({[&](QWidget& d) {
            seen = d.objectName() == QStringLiteral("DruckVorschau");
            d.resize(1000, 760);
            // Waits briefly so the preview has drawn its pages before the screenshot; the dialog
            // is then closed by rejecting it.
            QTest::qWait(200);
            Shot(d, "preview.png");
            qobject_cast<QDialog*>(&d)->reject();
        }});
        w->findChild<QAction*>(QStringLiteral("MenuDateiDruckvorschau"))->trigger();
        QTRY_VERIFY(steps.Done());
        QVERIFY(seen);
    }

    void aLongPrintoutCanBeCancelled() {
        QWidget owner;
        owner.show();
        test::ScriptedPrompter prompter;
        PrintRunner runner(&owner, prompter, noFiles);
        PrintLayout endless;
        // The drawing runs for up to 20 seconds and checks Aborted on every line. It returns 0
        // when cancelled and 1 only after a full run. The y value (i % 50) * 30 cycles between 0
        // and 1470.
        endless.draw = [](QtPrintCanvas& canvas) {
            BeginJob(canvas, "endless");
            QElapsedTimer t;
            t.start();
            for (int i = 0; t.elapsed() < 20000; ++i) {
                if (canvas.Aborted()) return 0;
                canvas.Text(0, (i % 50) * 30, "line");
            }
            EndJob(canvas);
            return 1;
        };
        bool cancelSeen = false;
        test::ModalSteps steps({[&](QWidget& d) {
            cancelSeen = d.objectName() == QStringLiteral("PrintCancelDialog");
            // Presses the first push button of the cancel dialog as soon as it appears.
            if (auto* b = d.findChild<QPushButton*>()) b->click();
        }});
        QElapsedTimer t;
        t.start();
        const fs::path target = Dir() / "cancelled.pdf";
        QVERIFY(!runner.PrintToPdf(endless, target));
        // Finishing in under 15 seconds shows the cancel stopped the 20-second drawing. Afterwards
        // neither the target nor a temporary file beginning with ".cancelled" may remain.
        QVERIFY(t.elapsed() < 15000);
        QVERIFY(cancelSeen);
        QVERIFY(!fs::exists(target));
        for (const auto& e : fs::directory_iterator(Dir()))
            QVERIFY(!e.path().filename().string().starts_with(".cancelled"));
    }

    void statisticsOfACollectionWithoutCategories() {
        test::ScriptedPrompter prompter;
        Collection empty;
        Settings settings;
        StatisticsStart s;
        s.collection = &empty;
        s.settings = &settings;
        s.prompter = &prompter;
        s.chooser = &noFiles;
        s.languageFile = QStringLiteral(KV_DATA_DIR "/english.lng");
        TGesamtfenster g(s);
        g.FormActivate();
        // A collection without categories shows exactly these two messages, in this order, and
        // gives an empty table that can still be printed.
        QCOMPARE(prompter.shown, (std::vector<std::string>{"Error 1", "Error 7"}));
        QVERIFY(g.Table().rows.empty());
        QVERIFY(g.PrintToPdf(Dir() / "empty-statistics.pdf"));
    }

    void replacesAnOldPdfOnlyWhenWhole() {
        test::ScriptedPrompter prompter;
        test::ScriptedDialogs dialogs;
        auto w = Open(prompter, dialogs, noFiles);
        const fs::path target = Dir() / "old.pdf";
        { std::ofstream(target) << "old"; }
        QVERIFY(w->PrintCommands()->PrintToPdf(target));
        QVERIFY(fs::file_size(target) > 1000);
        // A folder that cannot be written: an error, nothing written.
        const fs::path missing = Dir() / "no-such-folder" / "x.pdf";
        // A target inside a folder that does not exist fails, writes nothing, and shows a message
        // containing "could not be written".
        QVERIFY(!w->PrintCommands()->PrintToPdf(missing));
        QVERIFY(!fs::exists(missing));
        QVERIFY(prompter.Saw("could not be written"));
        // Without a printer the print commands offer PDF; "No" prints nothing.
        if (!PrintRunner::HavePrinter()) {
            prompter.shown.clear();
            prompter.answers = {Answer::No};
            w->Command("SpeedDruck")->trigger();
            QVERIFY(prompter.Saw(kMsgNoPrinter));
        }
    }

    // The PDF file goes through the one atomic writer: a symbolic link stays a link, the file it
    // leads to gets the printout with its permission bits, and no temporary file stays behind.
    void pdfThroughALinkKeepsTheLink() {
        test::ScriptedPrompter prompter;
        test::ScriptedDialogs dialogs;
        auto w = Open(prompter, dialogs, noFiles);
        fs::create_directories(Dir() / "linked" / "real");
        const fs::path real = Dir() / "linked" / "real" / "list.pdf";
        const fs::path link = Dir() / "linked" / "list.pdf";
        { std::ofstream(real) << "old"; }
        // The permissions (owner read and write, group read) are set before printing, so the check
        // afterwards shows they were kept.
        fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        // The link is relative, so it is resolved from the linked folder.
        fs::create_symlink("real/list.pdf", link);
        QVERIFY(w->PrintCommands()->PrintToPdf(link));
        QVERIFY(fs::is_symlink(link));
        QCOMPARE(fs::read_symlink(link), fs::path("real/list.pdf"));
        QVERIFY(PdfPages(real) >= 1);
        QCOMPARE(fs::status(real).permissions() & fs::perms::mask,
                 fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        // Both the link's folder and the real file's folder are searched for leftover temporary
        // files beginning with ".~kvtmp".
        for (const fs::path& folder : {Dir() / "linked", Dir() / "linked" / "real"})
            for (const auto& e : fs::directory_iterator(folder))
                QVERIFY2(!e.path().filename().string().starts_with(".~kvtmp"), e.path().c_str());
        // A successful print through the link shows no message at all.
        QVERIFY(prompter.shown.empty());
    }

    void articleSheetToPdf() {
        test::ScriptedPrompter prompter;
        test::ScriptedDialogs dialogs;
        auto w = Open(prompter, dialogs, noFiles);
        // A category view must be selected so the menu item has an article to open.
        w->Command("MenuKategorie1")->trigger();
        const fs::path target = Dir() / "article.pdf";
        bool printed = false;
        QString caption;
        test::ModalSteps steps({[&](QWidget& v) {
            auto* view = qobject_cast<TAnsicht*>(&v);
            QVERIFY(view);
            QVERIFY(view->findChild<QPushButton*>(QStringLiteral("ButtonDruckenMitBild"))->isEnabled());
            caption = view->windowTitle();
            // The sheet is printed from inside the modal article view; the view is then closed by
            // rejecting it.
            printed = view->PrintSheetToPdf(target, true);
            view->reject();
        }});
        w->Command("MenuAnsichtArtikelOeffnen")->trigger();
        QTRY_VERIFY(steps.Done());
        QVERIFY(printed);
        Keep(target);
        const QString text = PdfText(target);
        // Only the first ten letters of the window title are looked for in the text.
        QVERIFY2(text.contains(caption.left(10)), qPrintable(text.left(400)));
        QVERIFY(text.contains(QStringLiteral("Page:")));
        // The captions as the view shows them in English.
        QVERIFY2(text.contains(QStringLiteral("Manufacturer")), qPrintable(text.left(1200)));
        QVERIFY(text.contains(QStringLiteral("Lokomotiven")));
        QCOMPARE(PdfPages(target), 1);
    }

    void articleSheetWithItsPictures() {
        QImage picture(300, 150, QImage::Format_RGB32);
        picture.fill(QColor(40, 90, 160));
        QVERIFY(picture.save(QString::fromStdString((Dir() / "lok.png").string())));
        Settings settings;
        test::ScriptedPrompter prompter;
        test::RecordingShell shell;
        TAnsicht view(settings, LocaleFormats{}, prompter, shell);
        view.SetViewMode();
        // One readable and one missing picture. The sheet must still print, with just the readable
        // one.
        view.SetPictures("lok.png", "missing.png", Dir());
        TDaten a;
        a.Beschreibung = "Dampflok";
        TKategorie k;
        k.Name = "Loks";
        view.ShowArticle(a, k, sheetAddresses, sheetLookups);
        const fs::path target = Dir() / "sheet-pictures.pdf";
        QVERIFY(view.PrintSheetToPdf(target, true));
        Keep(target);
        const QString images = Run(QStringLiteral("pdfimages"),
                                   {QStringLiteral("-list"), QString::fromStdString(target.string())});
        // Each embedded picture shows up once as "image" in the pdfimages listing, so the count is
        // the number of pictures in the PDF.
        QCOMPARE(images.count(QStringLiteral("image")), 1); // the unreadable second picture is left out
        QVERIFY(PdfText(target).contains(QStringLiteral("Dampflok")));
    }

    void statisticsWindow() {
        test::ScriptedPrompter prompter;
        test::ScriptedDialogs dialogs;
        auto w = Open(prompter, dialogs, noFiles);
        const Collection& c = w->document().collection;
        StatisticsStart s;
        // The statistics window uses the main window's collection, addresses and settings. Option
        // changes made in it therefore show up in w->settings().
        s.collection = &c;
        s.addresses = &w->addressLists();
        s.settings = &w->settings();
        s.fileName = "Samml";
        s.prompter = &prompter;
        s.chooser = &noFiles;
        s.languageFile = QStringLiteral(KV_DATA_DIR "/english.lng");
        TGesamtfenster g(s, w.get());
        g.resize(900, 600);
        g.show();
        // Waits until the table holds one row per category before the grids are read.
        QTRY_VERIFY(g.Table().rows.size() == c.categories.size());
        auto* grid = g.findChild<QTableWidget*>(QStringLiteral("GesamtGrid"));
        auto* summe = g.findChild<QTableWidget*>(QStringLiteral("SummeGrid"));
        QVERIFY(grid && summe);
        QCOMPARE(grid->rowCount(), static_cast<int>(c.categories.size()));
        QCOMPARE(summe->item(0, 0)->text(), QStringLiteral("Entire collection"));
        QCOMPARE(summe->item(1, 0)->text(), QStringLiteral("Rolling stock only"));
        QCOMPARE(grid->horizontalHeaderItem(1)->text(), QStringLiteral("pcs."));
        QCOMPARE(g.findChild<QLabel*>(QStringLiteral("LabelPositionen"))->text(),
                 QStringLiteral("The file contains 600 items."));
        QVERIFY(g.findChild<QLabel*>(QStringLiteral("AllesLabel"))->isHidden());
        QCOMPARE(g.findChild<QPushButton*>(QStringLiteral("ButtonOption"))->text(),
                 QStringLiteral("O&ptions"));
        Shot(g, "statistics.png");

        // Drill-down into the first category, its dealers, back to the overview.
        const QString first = grid->item(0, 0)->text();
        // Clicking the first row drills into that category's manufacturers. Label1Click moves on
        // to dealers for slot 0, and AllesLabelClick goes back to the overview.
        g.GesamtGridClick(0);
        QCOMPARE(g.windowTitle(), QStringLiteral("KV Rolvenda - Statistics - ") + first);
        QCOMPARE(g.Place().kind, StatKind::Manufacturers);
        QVERIFY(g.findChild<QLabel*>(QStringLiteral("AllesLabel"))->isVisible());
        QVERIFY(summe->item(1, 0)->text().startsWith(QStringLiteral("Thereof ")));
        g.Label1Click();
        QCOMPARE(g.Place().kind, StatKind::Dealers);
        QCOMPARE(g.Place().slot, std::size_t{0});
        g.AllesLabelClick();
        QCOMPARE(g.Place().kind, StatKind::Overview);
        g.FirmenLabelClick();
        QCOMPARE(summe->item(1, 0)->text(), QStringLiteral("Thereof all manufacturers"));
        // Tab 1 holds the charts; the screenshots are taken there, and tab 0 is selected again
        // before the options.
        g.findChild<QTabWidget*>(QStringLiteral("GesamtSeiten"))->setCurrentIndex(1);
        Shot(g, "statistics-charts.png");
        g.AllesLabelClick();
        g.findChild<QTabWidget*>(QStringLiteral("GesamtSeiten"))->setCurrentIndex(1);
        Shot(g, "statistics-charts-overview.png");
        g.findChild<QTabWidget*>(QStringLiteral("GesamtSeiten"))->setCurrentIndex(0);

        // The options: only the price; OK is disabled with nothing chosen.
        test::ModalSteps steps({[](QWidget& d) {
            auto* o = qobject_cast<TGesamtoption*>(&d);
            QVERIFY(o);
            Shot(d, "statistics-options.png");
            QCOMPARE(d.windowTitle(), QStringLiteral("Statistics settings"));
            for (const char* name :
                 {"Stueck", "Preis", "Schaetzwert", "Kaufpreis", "Wertsteigerung", "Laenge"})
                d.findChild<QCheckBox*>(QString::fromLatin1(name))->setChecked(false);
            // With all six measures unchecked, OK is disabled. Checking only Preis leaves a grid
            // of two columns: the name and the price.
            QVERIFY(!d.findChild<QPushButton*>(QStringLiteral("OK"))->isEnabled());
            d.findChild<QCheckBox*>(QStringLiteral("Preis"))->setChecked(true);
            d.findChild<QPushButton*>(QStringLiteral("OK"))->click();
        }});
        g.ButtonOptionClick();
        QVERIFY(steps.Done());
        QCOMPARE(grid->columnCount(), 2);
        QCOMPARE(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Price"));
        QVERIFY(w->settings().OptPreis && !w->settings().OptStueck);

        const fs::path target = Dir() / "statistics.pdf";
        QVERIFY(g.PrintToPdf(target));
        Keep(target);
        const QString text = PdfText(target);
        QVERIFY2(text.contains(QStringLiteral("KV Rolvenda 4.0.0 Statistics")), qPrintable(text.left(400)));
        QVERIFY(text.contains(QStringLiteral("Entire collection")));
        QVERIFY(text.contains(QStringLiteral("The file contains 600 items.")));
        QVERIFY(text.contains(QStringLiteral("KV Rolvenda 4.0.0: Samml")));
        QCOMPARE(PdfPages(target), 1);
        g.accept();
        // These options are turned back on in the main window's settings, which the options dialog
        // changed through the shared pointer.
        w->settings().OptStueck = true;
        w->settings().OptKaufpreis = true;
        w->settings().OptWertsteig = true;
        w->settings().OptLaenge = true;
    }

    void statisticsFromTheMenus() {
        test::ScriptedPrompter prompter;
        test::ScriptedDialogs dialogs;
        auto w = Open(prompter, dialogs, noFiles);
        w->Command("MenuKategorie1")->trigger();
        QString title;
        // One step for each of the two statistics windows the menus open. Each step records the
        // window title and accepts the window.
        test::ModalSteps steps({[&](QWidget& d) {
                                    title = d.windowTitle();
                                    qobject_cast<QDialog*>(&d)->accept();
                                },
                                [&](QWidget& d) {
                                    title = d.windowTitle();
                                    qobject_cast<QDialog*>(&d)->accept();
                                }});
        w->Command("MenuAnsichtInformationen")->trigger();
        // With a category selected, the information command opens the statistics for that
        // category. The overall command opens them without a category in the title.
        QTRY_COMPARE(title, QStringLiteral("KV Rolvenda - Statistics - Lokomotiven"));
        w->Command("MenuAnsichtGesamt")->trigger();
        QTRY_VERIFY(steps.Done());
        QCOMPARE(title, QStringLiteral("KV Rolvenda - Statistics"));
    }
};

QTEST_MAIN(TestPrinting)
#include "TestPrinting.moc"
