// Sorting the real main window's list by a click on a column header; a drag still moves the column.
#include <QHeaderView>
#include <QMouseEvent>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <span>
#include <vector>

#include "core/sort/SortRule.h"
#include "core/support/Fakes.h"
#include "core/view/ViewState.h"
#include "ui/MainWindowDriving.h"
#include "ui/mainwindow/THauptfenster.h"

using namespace kv;
namespace fs = std::filesystem;

namespace {

QPoint Centre(QHeaderView& h, int column) {
    return {h.sectionViewportPosition(column) + h.sectionSize(column) / 2, h.height() / 2};
}

void ClickHeader(QHeaderView& h, int column) {
    QTest::mouseClick(h.viewport(), Qt::LeftButton, {}, Centre(h, column));
}

// Presses on one header section, drags to the start of another and lets go there.
void DragHeader(QHeaderView& h, int from, int to) {
    const QPoint start = Centre(h, from);
    const QPoint end(h.sectionViewportPosition(to) + 4, h.height() / 2);
    QTest::mousePress(h.viewport(), Qt::LeftButton, {}, start);
    for (int step = 1; step <= 4; ++step) {
        const QPoint p = start + (end - start) * step / 4;
        QMouseEvent move(QEvent::MouseMove, p, h.viewport()->mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(h.viewport(), &move);
    }
    QTest::mouseRelease(h.viewport(), Qt::LeftButton, {}, end);
}

int ColumnOf(const Collection& c, int field) {
    const ColumnLayout& l = ActiveLayout(c);
    for (std::size_t i = 0; i < l.size(); ++i)
        if (l[i].Feld == field) return static_cast<int>(i);
    return -1;
}

// Whether the grid's rows are in the order of `field`, ascending or descending.
bool RowsOrderedBy(QTableView& grid, int field, bool descending) {
    auto* model = static_cast<ArticleTableModel*>(grid.model());
    const SortRule rule(field);
    for (int row = 1; row < model->rowCount(); ++row) {
        const int cmp = rule.Compare(*model->ArticleAt(row - 1), *model->ArticleAt(row));
        if (descending ? cmp < 0 : cmp > 0) return false;
    }
    return true;
}

void Shot(QWidget& w, const char* name) {
    if (QByteArray dir = qgetenv("KV_SHOT_DIR"); !dir.isEmpty())
        w.grab().save(QString::fromUtf8(dir) + "/" + name);
}

} // namespace

class TestHeaderSort : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;
    test::NoFiles noFiles;

private slots:
    void initTestCase() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, tmp.path() + "/config");
    }

    void clickSortsDragMovesNoRuleColumnIgnored() {
        const fs::path dir(tmp.path().toStdString());
        const fs::path file = dir / "Samml.fvd";
        fs::copy_file(fs::path(KV_DATA_DIR) / "demo.fvd", file, fs::copy_options::overwrite_existing);
        test::ScriptedPrompter prompter;
        test::ScriptedDialogs dialogs;
        THauptfenster w(test::TestStart({file.string(), "-nothemes"}, dir, prompter, dialogs, noFiles));
        w.resize(1100, 600);
        w.show();
        QTRY_VERIFY(w.StartupDone());
        Collection& c = w.document().ForTesting();
        auto* grid = w.findChild<QTableView*>(QStringLiteral("Datenbereich"));
        QHeaderView& header = *grid->horizontalHeader();
        QVERIFY(c.StandardSort());
        // The standard order shows no arrow.
        QCOMPARE(header.sortIndicatorSection(), -1);

        // The third column, a field with a rule other than the manufacturer.
        const int column = 2;
        const int field = ActiveLayout(c)[column].Feld;
        QVERIFY(field != 1 && SortRule::KindOf(field) != SortKind::None);
        QVERIFY(!RowsOrderedBy(*grid, field, false));

        ClickHeader(header, column);
        QCOMPARE(c.sortKeys, (std::array<int32_t, 3>{field, 1, 3}));
        QVERIFY(RowsOrderedBy(*grid, field, false));
        QCOMPARE(header.sortIndicatorSection(), column);
        QCOMPARE(header.sortIndicatorOrder(), Qt::AscendingOrder);
        QCOMPARE(w.StatusPanelText(4), QStringLiteral("Changed"));
        QCOMPARE(ColumnOf(c, field), column); // a click does not move the column
        const ArticleView firstAscending = static_cast<ArticleTableModel*>(grid->model())->ArticleAt(0);

        // Again: the order turns around.
        w.document().SetModified(false);
        ClickHeader(header, column);
        QCOMPARE(c.sortKeys, (std::array<int32_t, 3>{-field, 1, 3}));
        QVERIFY(RowsOrderedBy(*grid, field, true));
        QVERIFY(static_cast<ArticleTableModel*>(grid->model())->ArticleAt(0) != firstAscending);
        QCOMPARE(header.sortIndicatorSection(), column);
        QCOMPARE(header.sortIndicatorOrder(), Qt::DescendingOrder);
        QCOMPARE(w.StatusPanelText(4), QStringLiteral("Changed"));
        Shot(w, "header-sorted.png");

        // A drag of the same header moves the column and does not sort; the arrow goes with it.
        auto shown = [grid] {
            const std::span<const ArticleView> r = static_cast<ArticleTableModel*>(grid->model())->Rows();
            return std::vector<ArticleView>(r.begin(), r.end());
        };
        const std::vector<ArticleView> rows = shown();
        DragHeader(header, column, 0);
        QCOMPARE(ColumnOf(c, field), 0);
        QCOMPARE(c.sortKeys, (std::array<int32_t, 3>{-field, 1, 3}));
        QVERIFY(shown() == rows);
        QCOMPARE(header.sortIndicatorSection(), 0);
        QCOMPARE(header.sortIndicatorOrder(), Qt::DescendingOrder);

        // A column without a sort rule (total length) does not react.
        ActiveLayout(c).push_back(TZelle{93, 80, kLinksbuendig});
        w.SelectView(kRefreshView);
        const int noRule = ColumnOf(c, 93);
        grid->scrollTo(grid->model()->index(0, noRule));
        w.document().SetModified(false);
        ClickHeader(header, noRule);
        QCOMPARE(c.sortKeys, (std::array<int32_t, 3>{-field, 1, 3}));
        QVERIFY(shown() == rows);
        QCOMPARE(header.sortIndicatorSection(), 0);
        QCOMPARE(header.sortIndicatorOrder(), Qt::DescendingOrder);
        QCOMPARE(w.StatusPanelText(4), QString());

        // Another view with its own layout: the arrow is at the field's column there, or nowhere.
        w.Command("MenuKategorie1")->trigger();
        QCOMPARE(header.sortIndicatorSection(), ColumnOf(c, field));
        w.Command("MenuKategorieAlleartikel")->trigger();
        QCOMPARE(header.sortIndicatorSection(), 0);
        w.document().SetModified(false);
    }
};

QTEST_MAIN(TestHeaderSort)
#include "TestHeaderSort.moc"
