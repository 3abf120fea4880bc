// Windows show their texts whole: the statistics window at the size it opens with (every text of
// its tables, a line for every category's name beside the bars, the pie chart's title and
// legend) and the column headers of a new collection.
#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLegend>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>

#include "core/fileformat/CollectionFile.h"
#include "core/subsidiary/TAddressLists.h"
#include "core/support/Fakes.h"
#include "ui/MainWindowDriving.h"
#include "ui/mainwindow/THauptfenster.h"
#include "ui/statistics/TGesamtfenster.h"

using namespace kv;

class TestTextsFit : public QObject {
    Q_OBJECT

    // Texts that do not fit their cells, as "text (needs/has)".
    static QStringList CutCells(const QTableWidget& grid) {
        QStringList cut;
        for (int r = 0; r < grid.rowCount(); ++r)
            for (int c = 0; c < grid.columnCount(); ++c)
                if (const QTableWidgetItem* item = grid.item(r, c)) {
                    const int needs = QFontMetrics(item->font()).horizontalAdvance(item->text()) + 6;
                    if (needs > grid.columnWidth(c))
                        cut << QStringLiteral("%1 (%2/%3)")
                                   .arg(item->text())
                                   .arg(needs)
                                   .arg(grid.columnWidth(c));
                }
        return cut;
    }

private slots:
    // Static, so the directory lives until the program ends and serves every test; user-scope
    // native QSettings then read and write inside it rather than in the real user settings.
    void initTestCase() {
        static QTemporaryDir config;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
    }

    void newCollectionShowsEveryColumnHeaderWhole() {
        QTemporaryDir dir;
        test::ScriptedPrompter prompter;
        test::ScriptedDialogs dialogs;
        test::NoFiles noFiles;
        THauptfenster w(
            test::TestStart({}, std::filesystem::path(dir.path().toStdString()), prompter, dialogs, noFiles));
        w.show();
        // Polls until the window reports its startup finished, failing after qWaitFor's default
        // timeout.
        QVERIFY(QTest::qWaitFor([&] { return w.StartupDone(); }));
        w.Command("MenuDateiNeu")->trigger();
        auto* grid = w.findChild<QTableView*>(QStringLiteral("Datenbereich"));
        QHeaderView* header = grid->horizontalHeader();
        // The header margin is counted twice, once for each side of a section's text.
        const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        const int categories = static_cast<int>(w.document().collection.categories.size());
        QVERIFY(categories > 0);
        QStringList cut;
        // View 0 selects kAllCategories and views 1 to categories select each category, so the
        // loop checks categories + 1 views.
        for (int view = 0; view <= categories; ++view) {
            w.SelectView(view == 0 ? kAllCategories : view);
            for (int s = 0; s < header->count(); ++s) {
                const QString text = grid->model()->headerData(s, Qt::Horizontal).toString();
                const int needs = header->fontMetrics().horizontalAdvance(text) + margin;
                if (needs > header->sectionSize(s))
                    cut << QStringLiteral("%1 in view %2 (%3/%4)")
                               .arg(text)
                               .arg(view)
                               .arg(needs)
                               .arg(header->sectionSize(s));
            }
        }
        // Identical reports, such as two equal headers of one view that are cut alike, are listed
        // once.
        cut.removeDuplicates();
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
        // Marks the new collection as unchanged before the window is destroyed at the end of the
        // function.
        w.document().SetModified(false);
    }

    void opensLargeEnoughForItsContent() {
        Collection c;
        LoadCollection(std::filesystem::path(KV_DATA_DIR) / "demo.fvd", c);
        Settings settings;
        TAddressLists addresses;
        test::ScriptedPrompter prompter;
        test::NoFiles noFiles;
        // StatisticsStart holds only pointers to these locals; declared before g, they are
        // destroyed after it.
        StatisticsStart s;
        s.collection = &c;
        s.addresses = &addresses;
        s.settings = &settings;
        s.fileName = "demo";
        s.prompter = &prompter;
        s.chooser = &noFiles;
        s.languageFile = QStringLiteral(KV_DATA_DIR "/english.lng");
        TGesamtfenster g(s);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        // Processes events for 50 ms so pending layout and resize work is done before anything is
        // measured.
        QTest::qWait(50);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The frame, title bar included, must lie within the screen's available area, so the
        // window cannot have opened larger than the screen.
        QVERIFY(screen.contains(g.frameGeometry()));

        auto* grid = g.findChild<QTableWidget*>(QStringLiteral("GesamtGrid"));
        auto* summe = g.findChild<QTableWidget*>(QStringLiteral("SummeGrid"));
        QVERIFY(grid && summe);
        QVERIFY2(CutCells(*grid).isEmpty(), qPrintable(CutCells(*grid).join(QStringLiteral(", "))));
        QVERIFY2(CutCells(*summe).isEmpty(), qPrintable(CutCells(*summe).join(QStringLiteral(", "))));

        // Switches to the tab page whose content is measured below and grabbed as
        // statistics-charts.png.
        g.findChild<QTabWidget*>(QStringLiteral("GesamtSeiten"))->setCurrentIndex(1);
        QTest::qWait(50);
        // The screenshot is saved only when KV_SHOT_DIR is set and does not affect the outcome.
        if (const QByteArray dir = qgetenv("KV_SHOT_DIR"); !dir.isEmpty())
            g.grab().save(QString::fromUtf8(dir) + "/statistics-charts.png");

        // A line for every category's name beside the bars.
        QChart* values = g.findChild<QChartView*>(QStringLiteral("DiagrammWerte"))->chart();
        // value(0) gives null when the chart has no vertical axis and qobject_cast gives null for
        // any other axis type, so the check below catches both.
        auto* names = qobject_cast<QBarCategoryAxis*>(values->axes(Qt::Vertical).value(0));
        QVERIFY(names);
        const int line = QFontMetrics(names->labelsFont()).height();
        // Each name needs a full font line; for example, 12 names at 16 px need a plot area at
        // least 192 px high.
        QVERIFY2(values->plotArea().height() >= names->count() * line,
                 qPrintable(
                     QStringLiteral("%1 names, %2 px").arg(names->count()).arg(values->plotArea().height())));

        // The pie chart's title and legend get the room they ask for.
        QChart* shares = g.findChild<QChartView*>(QStringLiteral("DiagrammHersteller"))->chart();
        // The title must fit the chart's width less 20 pixels.
        const int title = QFontMetrics(shares->titleFont()).horizontalAdvance(shares->title());
        QVERIFY2(
            title <= shares->size().width() - 20,
            qPrintable(QStringLiteral("title %1 px, chart %2 px").arg(title).arg(shares->size().width())));
        const QSizeF wanted = shares->legend()->effectiveSizeHint(Qt::PreferredSize);
        const QSizeF got = shares->legend()->geometry().size();
        // A pixel of slack per side allows for the fractional sizes of QSizeF; a wanted width of
        // 120.4 still passes with 119.4.
        QVERIFY2(got.width() >= wanted.width() - 1 && got.height() >= wanted.height() - 1,
                 qPrintable(QStringLiteral("legend %1x%2 of %3x%4")
                                .arg(got.width())
                                .arg(got.height())
                                .arg(wanted.width())
                                .arg(wanted.height())));
    }
};

QTEST_MAIN(TestTextsFit)
#include "TestTextsFit.moc"
