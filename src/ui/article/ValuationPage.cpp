/*
 * Shows an article's dated valuations in a four-column table and redraws a chart of the rows that
 * can be kept, beside the purchase and catalogue prices. Load and InsertRow fill the table with
 * `filling_` set, so the table's itemChanged handler stays quiet; typing, AddRow and
 * RemoveSelected all end in TableChanged. TableChanged rereads the whole table through ReadTable,
 * emits NewestChanged and Edited, and rebuilds the chart. ReadTable is the only place cells become
 * Valuations again, in the locale's formats and with each row's id taken from its date cell.
 * SetFormats belongs before Load, since both InsertRow and ReadTable format and parse with
 * `locale_` and `today_`.
 */
#include "ui/article/ValuationPage.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineSeries>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <set>

#include "core/text/DateTime.h"
#include "core/text/DecimalInput.h"
#include "core/text/NumberFormat.h"
#include "ui/platform/QtText.h"

namespace kv {

namespace {

// The source column: an editable box offering the sources in use.
class SourceDelegate : public QStyledItemDelegate {
public:
    // The delegate keeps a reference to the page's `sources_`, not a copy, so a later SetSources
    // changes what editors created after it offer.
    SourceDelegate(const std::vector<std::string>& sources, QObject* parent)
        : QStyledItemDelegate(parent), sources_(sources) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* box = new QComboBox(parent);
        box->setObjectName(QStringLiteral("ValuationSourceBox"));
        box->setEditable(true);
        // Typed text stays the box's current text without joining its list; setModelData stores it
        // trimmed.
        box->setInsertPolicy(QComboBox::NoInsert);
        for (const std::string& s : sources_) box->addItem(QString::fromStdString(s));
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        static_cast<QComboBox*>(editor)->setCurrentText(index.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        model->setData(index, static_cast<QComboBox*>(editor)->currentText().trimmed(), Qt::EditRole);
    }

private:
    const std::vector<std::string>& sources_;
};

// Day numbers count from 30 December 1899, so day 2 is 1 January 1900; floor drops any time of
// day, and the result is milliseconds since the epoch for the QDateTimeAxis.
qint64 ChartTime(double day) {
    return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(day))).startOfDay().toMSecsSinceEpoch();
}

} // namespace

ValuationPage::ValuationPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ValuationPage"));
    auto* layout = new QVBoxLayout(this);
    table_ = new QTableWidget(0, 4, this);
    table_->setObjectName(QStringLiteral("ValuationTable"));
    table_->setHorizontalHeaderLabels(
        {QStringLiteral("Date"), QStringLiteral("Value"), QStringLiteral("Source"), QStringLiteral("Note")});
    table_->horizontalHeader()->setStretchLastSection(true);
    // Room for a date, an amount in the thousands and a source of a few words.
    const int digit = table_->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    table_->setColumnWidth(kDate, 12 * digit);
    table_->setColumnWidth(kValue, 12 * digit);
    table_->setColumnWidth(kSource, 20 * digit);
    table_->verticalHeader()->hide();
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setItemDelegateForColumn(kSource, new SourceDelegate(sources_, table_));
    // The stretch factors split spare height 2 : 3 between the table and the chart.
    layout->addWidget(table_, 2);

    auto* buttons = new QHBoxLayout;
    add_ = new QPushButton(QStringLiteral("&Add valuation"), this);
    add_->setObjectName(QStringLiteral("ValuationAdd"));
    remove_ = new QPushButton(QStringLiteral("&Remove"), this);
    remove_->setObjectName(QStringLiteral("ValuationRemove"));
    for (QPushButton* b : {add_, remove_}) {
        // With autoDefault off, Enter in the surrounding window does not press Add or Remove.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);

    chart_ = new QChartView(this);
    chart_->setObjectName(QStringLiteral("ValuationChart"));
    chart_->setRenderHint(QPainter::Antialiasing);
    chart_->setMinimumHeight(160);
    layout->addWidget(chart_, 3);

    connect(add_, &QPushButton::clicked, this, &ValuationPage::AddRow);
    connect(remove_, &QPushButton::clicked, this, &ValuationPage::RemoveSelected);
    connect(table_, &QTableWidget::itemChanged, this, [this] {
        if (!filling_) TableChanged();
    });
    // Gives the view a first chart, which the next UpdateChart replaces and deletes.
    UpdateChart();
}

void ValuationPage::SetFormats(const LocaleFormats& locale, double today) {
    locale_ = locale;
    // Whole days only, so today_ compares directly with parsed dates and IsoDay(today_) in AddRow.
    today_ = std::floor(today);
}

void ValuationPage::SetSources(std::vector<std::string> sources) {
    sources_ = std::move(sources);
}

// The date cell shows the locale's short date, or stays empty when v.date does not parse; it also
// carries v.id in Qt::UserRole, where ReadTable picks it up again.
void ValuationPage::InsertRow(const Valuation& v) {
    const int row = table_->rowCount();
    table_->insertRow(row);
    const std::optional<double> day = ParseIsoDay(v.date);
    auto* date = new QTableWidgetItem(day ? ToQt(FormatDate(*day, locale_.shortDateFormat)) : QString());
    date->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(v.id));
    table_->setItem(row, kDate, date);
    auto* value = new QTableWidgetItem(ToQt(FormatNumber(v.value, 2, locale_)));
    value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    table_->setItem(row, kValue, value);
    table_->setItem(row, kSource, new QTableWidgetItem(QString::fromStdString(v.source)));
    table_->setItem(row, kNote, new QTableWidgetItem(QString::fromStdString(v.note)));
}

// Sorting `loaded_` the same way ReadTable sorts its list lets TakeList compare the two regardless
// of row order.
void ValuationPage::Load(const ValuationList& list) {
    loaded_ = list;
    SortValuations(loaded_);
    // Without `filling_`, each setItem would fire itemChanged and run TableChanged per cell; a
    // load emits neither NewestChanged nor Edited, only one chart update at the end.
    filling_ = true;
    table_->setRowCount(0);
    for (const Valuation& v : loaded_) InsertRow(v);
    filling_ = false;
    UpdateChart();
}

void ValuationPage::SetPrices(double purchasePrice, double purchaseDate, double cataloguePrice) {
    purchasePrice_ = purchasePrice;
    purchaseDate_ = purchaseDate;
    cataloguePrice_ = cataloguePrice;
    UpdateChart();
}

void ValuationPage::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    add_->setEnabled(!readOnly);
    remove_->setEnabled(!readOnly);
    // AnyKeyPressed starts editing a cell as soon as the user types into it.
    table_->setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                                     : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                           QAbstractItemView::AnyKeyPressed);
}

// Every row becomes a Valuation, even one with a problem: an unparsable date becomes an empty
// string, an empty value becomes NaN rather than 0. Only the first problem in table order is kept,
// and `row` is that table row, not an index into the sorted list.
ValuationPage::Read ValuationPage::ReadTable() const {
    Read out;
    for (int row = 0; row < table_->rowCount(); ++row) {
        auto text = [&](int column) {
            const QTableWidgetItem* item = table_->item(row, column);
            return item ? item->text().trimmed() : QString();
        };
        Valuation v;
        if (const QTableWidgetItem* item = table_->item(row, kDate))
            v.id = item->data(Qt::UserRole).toLongLong();
        const std::optional<double> day = ParseDate(FromQt(text(kDate)), locale_.shortDateFormat);
        v.date = day ? IsoDay(*day) : std::string();
        const std::string value = FromQt(text(kValue));
        v.value = value.empty() ? std::nan("") : ReadMoneyInput(value, locale_);
        v.source = text(kSource).toStdString();
        v.note = text(kNote).toStdString();
        if (out.problem.empty()) {
            out.problem = ValuationProblem(v, today_);
            if (!out.problem.empty()) out.row = row;
        }
        out.list.push_back(std::move(v));
    }
    SortValuations(out.list);
    return out;
}

// ReadTable's `problem` is not looked at here; the list is returned whenever it differs from the
// sorted `loaded_`.
std::optional<ValuationList> ValuationPage::TakeList() const {
    Read r = ReadTable();
    if (r.list == loaded_) return std::nullopt;
    return std::move(r.list);
}

// The new row copies the newest value read, for example 120.5 when that is the newest, and 0 when
// there is none or its value is not finite. It is inserted under `filling_`, then TableChanged
// runs once.
void ValuationPage::AddRow() {
    if (readOnly_) return;
    // A hook that answers false cancels the addition before anything changes.
    if (mayUseCompanion_ && !mayUseCompanion_()) return;
    const Read r = ReadTable();
    const Valuation* newest = NewestOf(r.list);
    Valuation v;
    v.date = IsoDay(today_);
    v.value = newest && std::isfinite(newest->value) ? newest->value : 0;
    filling_ = true;
    InsertRow(v);
    filling_ = false;
    const int row = table_->rowCount() - 1;
    // Selecting the value cell lets the user type the amount straight away.
    table_->setCurrentCell(row, kValue);
    table_->scrollToItem(table_->item(row, kValue));
    TableChanged();
}

// Without a selection the current row is removed. Rows go from the highest index down, so for rows
// {1, 3} row 3 goes first and row 1 still points at the same row.
void ValuationPage::RemoveSelected() {
    if (readOnly_) return;
    std::set<int> rows;
    for (const QModelIndex& index : table_->selectionModel()->selectedIndexes()) rows.insert(index.row());
    if (rows.empty() && table_->currentRow() >= 0) rows.insert(table_->currentRow());
    if (rows.empty()) return;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) table_->removeRow(*it);
    TableChanged();
}

// Only rows without a problem decide the newest value; when none qualifies, NewestChanged is not
// emitted, but Edited still is.
void ValuationPage::TableChanged() {
    const Read r = ReadTable();
    // The newest of the rows that can be kept.
    ValuationList valid;
    for (const Valuation& v : r.list)
        if (ValuationProblem(v, today_).empty()) valid.push_back(v);
    if (const Valuation* newest = NewestOf(valid)) emit NewestChanged(newest->value);
    emit Edited();
    UpdateChart();
}

// The time axis starts at the earliest of today, a past purchase date and the valid valuation
// dates. When that is still today, it starts 30 days earlier, so the lines have length.
void ValuationPage::UpdateChart() {
    auto* chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(2, 2, 2, 2));
    ValuationList list;
    for (const Valuation& v : ReadTable().list)
        if (ValuationProblem(v, today_).empty()) list.push_back(v);
    const bool bought = std::isfinite(purchaseDate_) && purchaseDate_ > 0 && purchaseDate_ <= today_;
    double first = today_;
    if (bought) first = std::min(first, std::floor(purchaseDate_));
    for (const Valuation& v : list) first = std::min(first, *ParseIsoDay(v.date));
    if (first == today_) first = today_ - 30; // a line, not a point
    const qint64 from = ChartTime(first), to = ChartTime(today_);

    auto* value = new QLineSeries;
    value->setName(QStringLiteral("Value"));
    double last = 0;
    bool any = false;
    // Each later valuation first repeats the previous value at its own day, drawing a step: values
    // 10 on day 100 and 15 on day 160 give (100,10), (160,10), (160,15), then (today,15).
    for (const Valuation& v : list) {
        const qint64 at = ChartTime(*ParseIsoDay(v.date));
        if (any) value->append(static_cast<qreal>(at), last); // a step: the old value up to the new day
        value->append(static_cast<qreal>(at), v.value);
        last = v.value;
        any = true;
    }
    if (any) value->append(static_cast<qreal>(to), last);
    auto* purchase = new QLineSeries;
    purchase->setName(QStringLiteral("Purchase price"));
    if (purchasePrice_ > 0) {
        // Without a usable purchase date the purchase line starts at the left edge of the chart.
        purchase->append(static_cast<qreal>(bought ? ChartTime(purchaseDate_) : from), purchasePrice_);
        purchase->append(static_cast<qreal>(to), purchasePrice_);
    }
    auto* catalogue = new QLineSeries;
    catalogue->setName(QStringLiteral("Catalogue price"));
    if (cataloguePrice_ > 0) {
        catalogue->append(static_cast<qreal>(from), cataloguePrice_);
        catalogue->append(static_cast<qreal>(to), cataloguePrice_);
    }
    double top = 0;
    for (QLineSeries* s : {value, purchase, catalogue}) {
        for (const QPointF& p : s->points()) top = std::max(top, p.y());
        chart->addSeries(s);
    }
    auto* time = new QDateTimeAxis;
    time->setFormat(QStringLiteral("yyyy"));
    time->setRange(QDateTime::fromMSecsSinceEpoch(from), QDateTime::fromMSecsSinceEpoch(to));
    auto* amounts = new QValueAxis;
    // Ten percent headroom above the highest point, e.g. 200 gives a range of 0 to 220; with no
    // points the range is 0 to 1.
    amounts->setRange(0, top > 0 ? top * 1.1 : 1);
    amounts->setLabelFormat(QStringLiteral("%.0f"));
    // The axes are added to the chart before the series attach to them, as attachAxis needs.
    chart->addAxis(time, Qt::AlignBottom);
    chart->addAxis(amounts, Qt::AlignLeft);
    for (QLineSeries* s : {value, purchase, catalogue}) {
        s->attachAxis(time);
        s->attachAxis(amounts);
    }
    // setChart releases the previous chart instead of deleting it, hence the explicit delete.
    QChart* old = chart_->chart();
    chart_->setChart(chart);
    delete old;
}

} // namespace kv
