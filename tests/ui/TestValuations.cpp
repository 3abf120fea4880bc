// Dated valuations through the real main window: two valuations typed on the edit window's page
// "Value" become the article's history, the newest its estimated value in the list, all in one
// step that undo takes back and redo makes again; the page's chart shows the value beside the
// purchase and catalogue prices.
#include <QChart>
#include <QChartView>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include "core/companion/Valuations.h"
#include "core/fileio/FileIo.h"
#include "core/text/DateTime.h"
#include "core/text/NumberFormat.h"
#include "ui/MainWindowDriving.h"
#include "ui/article/ValuationPage.h"
#include "ui/mainwindow/ArticleTableModel.h"
#include "ui/platform/QtText.h"
#include "ui/statistics/TGesamtfenster.h"

using namespace kv;
using namespace kv::test;
namespace fs = std::filesystem;

namespace {

constexpr int32_t kEstimateColumn = 45; // the list column of Schaetzwert

// Stops the whole run with qFatal when no child of that type and name exists, so each lookup below
// can be used at once and a renamed control is reported by its name.
template <class W> W* Child(QWidget& w, const char* name) {
    auto* c = w.findChild<W*>(QString::fromLatin1(name));
    if (!c) qFatal("no control %s", name);
    return c;
}

// With KV_SHOT_DIR set: a picture of the window.
void Shot(QWidget& w, const char* name) {
    // Nothing is saved when the variable is unset or empty; otherwise the widget's current look is
    // grabbed into that folder under `name`.
    const QByteArray dir = qgetenv("KV_SHOT_DIR");
    if (!dir.isEmpty()) w.grab().save(QString::fromUtf8(dir) + "/" + QString::fromLatin1(name));
}

// The y values of the chart's series named `name`.
QList<qreal> Values(QChartView& view, const QString& name) {
    // Every series with that name adds its points' y values in chart order and the x values are
    // dropped, so a flat two-point line at 80 reads as 80, 80.
    QList<qreal> out;
    for (QAbstractSeries* s : view.chart()->series())
        if (s->name() == name)
            for (const QPointF& p : static_cast<QLineSeries*>(s)->points()) out << p.y();
    return out;
}

} // namespace

// The window, its list, the prompter, the working folder and the open and close steps all come
// from MainWindowFixture.
class TestValuations : public QObject, protected MainWindowFixture {
    Q_OBJECT

    // Two locomotives numbered 1 and 2; the first bought for 80, listed at 150, estimated at 100.
    fs::path MakeCollection() {
        Collection c = FromTemplate();
        for (int i = 1; i <= 2; ++i) {
            ArticleHandle a = c.AppendArticle();
            a->Kategorie = 1;
            a->Firma = "m";
            a->Nummer = std::to_string(3000 + i);
            a->Beschreibung = i == 1 ? "Alpha" : "Beta";
            a->Stueck = 1;
            a->Inventarnummer = std::to_string(i);
            a->Kaufpreis = 80;
            a->Preis = 150;
            a->Schaetzwert = 100;
            a->Kaufdatum = EncodeDate(2020, 5, 1);
        }
        // The highest item number matches the inventory numbers 1 and 2 given above.
        c.highestItemNumber = 2;
        // The cell is appended after the first category's existing cells, which is why
        // EstimateCell reads the list's last column.
        c.categories[0].Zellen.push_back(TZelle{kEstimateColumn, 90, 0});
        fs::remove(Dir() / "Werte.fvdc");
        return SaveInDir(c, "Werte.fvd");
    }
    // Walks the article chain through Naechster and compares inventory numbers; returns nullptr
    // when no article carries that number.
    ArticleView Numbered(const char* number) const {
        for (ArticleHandle a = w->document().collection.articles.First(); a; a = a->Naechster)
            if (a->Inventarnummer.view() == number) return a;
        return nullptr;
    }
    // The list's last cell of the first article's row.
    QString EstimateCell() const {
        // The row is found by its article, not by its position, so the check holds whatever order
        // the list shows; it yields an empty string when the article is not listed.
        auto* model = static_cast<ArticleTableModel*>(Grid()->model());
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->ArticleAt(r) == Numbered("1"))
                return model->data(model->index(r, model->columnCount() - 1), Qt::DisplayRole).toString();
        return {};
    }

private slots:
    void initTestCase() { UseOwnSettings(); }

    void twoValuationsInTheEditWindowAreOneStep() {
        QVERIFY(Open({MakeCollection().string()}));
        w->Command("MenuKategorie1")->trigger();
        Grid()->selectRow(0);
        const ArticleView alpha = Numbered("1");
        QCOMPARE(w->SelectedArticle(), alpha);

        QString newest;
        LocaleFormats locale;
        bool checked = false;
        // The step runs on the edit window once F12 opens it below; a failed QCOMPARE returns from
        // the lambda early and leaves `checked` false.
        ModalSteps edit({[&](QWidget& d) {
            auto* page = Child<ValuationPage>(d, "ValuationPage");
            Child<QTabWidget>(d, "Seiten")->setCurrentWidget(page);
            auto* table = Child<QTableWidget>(d, "ValuationTable");
            auto* chart = Child<QChartView>(d, "ValuationChart");
            // The article starts without valuations, so the purchase and catalogue series are flat
            // lines at the 80 and 150 set in MakeCollection.
            QCOMPARE(table->rowCount(), 0);
            QCOMPARE(Values(*chart, QStringLiteral("Purchase price")), (QList<qreal>{80, 80}));
            QCOMPARE(Values(*chart, QStringLiteral("Catalogue price")), (QList<qreal>{150, 150}));
            // The page's formats are copied out so the undo check can still format 100 after the
            // dialog has closed.
            const LocaleFormats& loc = page->Formats();
            locale = loc;
            Click(d, "ValuationAdd");
            // Date and value are typed in the page's own formats, so reading them back does not
            // depend on the machine's locale.
            table->item(0, ValuationPage::kDate)
                ->setText(ToQt(FormatDate(EncodeDate(2024, 3, 1), loc.shortDateFormat)));
            table->item(0, ValuationPage::kValue)->setText(ToQt(FormatNumber(1234.5, 2, loc)));
            table->item(0, ValuationPage::kSource)->setText(QStringLiteral("auction"));
            Click(d, "ValuationAdd"); // today, with the newest value
            QCOMPARE(table->item(1, ValuationPage::kValue)->text(), ToQt(FormatNumber(1234.5, 2, loc)));
            newest = ToQt(FormatNumber(1300, 2, loc));
            table->item(1, ValuationPage::kValue)->setText(newest);
            table->item(1, ValuationPage::kNote)->setText(QStringLiteral("after the repair"));
            // The estimate field follows the newest; the chart steps from one to the other.
            QCOMPARE(Child<QLineEdit>(d, "EingabeSchaetzwert")->text(), newest);
            // Each valuation gives two points, so the value steps from 1234.5 to 1300 instead of
            // sloping.
            QCOMPARE(Values(*chart, QStringLiteral("Value")), (QList<qreal>{1234.5, 1234.5, 1300, 1300}));
            Shot(d, "edit-value.png");
            checked = true;
            Click(d, "EingabeOk");
        }});
        // The key press returns only after the modal edit window has closed.
        QTest::keyClick(Grid(), Qt::Key_F12);
        QVERIFY(edit.Done() && checked);
        QVERIFY(prompter.answers.empty());

        const Collection& c = w->document().collection;
        const std::string today = IsoDay(Today());
        // Each valuation becomes date, value with two decimals, source and note, joined by '|'; an
        // empty note leaves a trailing space and an empty source leaves two spaces, as in `after`.
        auto history = [&] {
            QStringList out;
            for (const Valuation& v : ValuationsOf(c, *Numbered("1")))
                out << QString::fromStdString(v.date + " " + FixedDecimal(v.value, 2) + " " + v.source + " " +
                                              v.note);
            return out.join(QLatin1Char('|'));
        };
        const QString after = QStringLiteral("2024-03-01 1234.50 auction |") + QString::fromStdString(today) +
                              QStringLiteral(" 1300.00  after the repair");
        QCOMPARE(history(), after);
        QCOMPARE(Numbered("1")->Schaetzwert, 1300.0);
        // The list shows it in its estimate column (the last).
        QVERIFY2(EstimateCell().contains(newest), qPrintable(EstimateCell() + " / " + newest));
        // One undo entry naming the article shows that both valuations and the new estimate were
        // stored as one change.
        QCOMPARE(QString::fromStdString(w->document().UndoText()),
                 QStringLiteral("Undo change of m 3001 Alpha"));

        w->Command("MenuBearbeitenUndo")->trigger();
        QCOMPARE(history(), QString());
        QCOMPARE(Numbered("1")->Schaetzwert, 100.0);
        QVERIFY(EstimateCell().contains(ToQt(FormatNumber(100, 2, locale))));
        // Nothing left to undo after a single undo proves that the edit was exactly one step.
        QVERIFY(!w->document().CanUndo());
        w->Command("MenuBearbeitenRedo")->trigger();
        QCOMPARE(history(), after);
        QCOMPARE(Numbered("1")->Schaetzwert, 1300.0);

        // The statistics window's value over time: the first item counts its purchase price until
        // its first valuation, the second its estimate; the series goes out as CSV.
        ScriptedChooser chooser;
        // The chooser supplies the file name that the CSV export asks for.
        chooser.answers = {Dir() / "value.csv"};
        StatisticsStart s;
        s.collection = &c;
        s.addresses = &w->addressLists();
        s.settings = &w->settings();
        s.fileName = "Werte";
        s.prompter = &prompter;
        s.chooser = &chooser;
        TGesamtfenster g(s);
        g.show();
        // Waiting for one row per category lets the window finish its figures before the chart is
        // read.
        QTRY_VERIFY(g.Table().rows.size() == c.categories.size());
        // On 2020-05-01 Alpha counts its purchase price of 80 and Beta its estimate of 100, giving
        // 180; Alpha's valuations then give 1234.5 + 100 = 1334.5 and 1300 + 100 = 1400, while
        // purchase prices stay at 80 + 80 = 160.
        const QString days = QStringLiteral("2020-05-01,180.00,160.00\n2024-03-01,1334.50,160.00\n") +
                             QString::fromStdString(today) + QStringLiteral(",1400.00,160.00\n");
        auto* chart = Child<QChartView>(g, "ValueOverTimeChart");
        QCOMPARE(Values(*chart, QStringLiteral("Estimated value")),
                 (QList<qreal>{180, 180, 1334.5, 1334.5, 1400}));
        QCOMPARE(Values(*chart, QStringLiteral("Purchase price")), (QList<qreal>{160, 160, 160, 160, 160}));
        g.resize(900, 600);
        // The value tab is made current so the picture shows the chart.
        Child<QTabWidget>(g, "GesamtSeiten")->setCurrentWidget(Child<QWidget>(g, "TabWertverlauf"));
        Shot(g, "statistics-value.png");
        Click(g, "ValueOverTimeExport");
        QCOMPARE(QString::fromStdString(ReadWholeFile(Dir() / "value.csv")),
                 QStringLiteral("date,estimated value,purchase price\n") + days);
        g.close();
        // The statistics window is closed first; Close must then succeed for the main window.
        QVERIFY(Close());
    }
};

QTEST_MAIN(TestValuations)
#include "TestValuations.moc"
