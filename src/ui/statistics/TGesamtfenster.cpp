/*
 * Builds the statistics dialog and fills it from one StatTable at a time. The constructor only
 * lays out the widgets: tabs for the table grid, the bar and pie charts and the value-over-time
 * page, then a two-row summary grid, labels, link labels and buttons. Nothing is computed until
 * the first show, when FormActivate builds CollectionStatistics and StatisticsTexts and calls
 * Show. Every later view change also goes through Show, which fetches the table for a StatPlace
 * into table_ and refills grids, charts and the value-over-time page from it. Row clicks and
 * link-label clicks reach Show through NavigateStatistics, and done writes the window position
 * back into the settings.
 */
#include "ui/statistics/TGesamtfenster.h"
#include "ui/platform/NamedWidgets.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QMouseEvent>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

#include "core/companion/ServiceLog.h"
#include "core/platform/Prompter.h"
#include "core/statistics/ChartStyle.h"
#include "core/statistics/StatisticsPrintout.h"
#include "core/text/DateTime.h"
#include "core/text/MoneyFormat.h"
#include "ui/platform/QtPrintCanvas.h"
#include "ui/platform/QtText.h"
#include "ui/platform/WindowPlacement.h"
#include "ui/settings/LocaleApplier.h"
#include "ui/statistics/TGesamtoption.h"
#include "ui/statistics/ValueOverTimePage.h"

namespace kv {

namespace {

// Plain text format stops names taken from the collection from being read as rich-text markup.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text = {}) {
    QLabel* l = NamedLabel(parent, name, text);
    l->setTextFormat(Qt::PlainText);
    return l;
}

// Only looks like a hyperlink (underlined, blue, hand cursor); clicks reach the dialog only
// because the constructor installs the dialog as event filter on each of these labels.
QLabel* MakeLink(QWidget* parent, const char* name, const QString& text = {}) {
    QLabel* l = MakeLabel(parent, name, text);
    QFont f = l->font();
    f.setUnderline(true);
    l->setFont(f);
    l->setCursor(Qt::PointingHandCursor);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 0xC0));
    l->setPalette(p);
    return l;
}

QColor ToQColor(ChartColour c) {
    return QColor(c.r, c.g, c.b);
}

// Each row is the font height plus 8 pixels; the summary grid's fixed height is computed from this
// default section size.
QTableWidget* MakeGrid(QWidget* parent, const char* name) {
    auto* g = new QTableWidget(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 8);
    g->horizontalHeader()->setHighlightSections(false);
    QFont bold = g->horizontalHeader()->font();
    bold.setBold(true);
    g->horizontalHeader()->setFont(bold);
    return g;
}

} // namespace

TGesamtfenster::TGesamtfenster(StatisticsStart start, QWidget* parent)
    : QDialog(parent), start_(std::move(start)) {
    setObjectName(QStringLiteral("Gesamtfenster"));
    setWindowTitle(QString::fromLatin1(kStatisticsTitle));
    setMinimumSize(640, 448);
    setSizeGripEnabled(true);
    // Dereferences the prompter and chooser, so start must carry both pointers set.
    runner_ = std::make_unique<PrintRunner>(this, *start_.prompter, *start_.chooser);

    auto* v = new QVBoxLayout(this);
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("GesamtSeiten"));
    // Created without a parent; addTab makes the tab widget its owner, as for the other pages.
    auto* tablePage = new QWidget;
    tablePage->setObjectName(QStringLiteral("TabTabelle"));
    auto* tv = new QVBoxLayout(tablePage);
    tv->setContentsMargins(0, 0, 0, 0);
    grid_ = MakeGrid(tablePage, "GesamtGrid");
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    tv->addWidget(grid_);
    pages_->addTab(tablePage, QStringLiteral("Tabelle"));
    auto* chartPage = new QWidget;
    chartPage->setObjectName(QStringLiteral("TabDiagramm"));
    auto* ch = new QHBoxLayout(chartPage);
    ch->setContentsMargins(0, 0, 0, 0);
    valueChart_ = new QChartView(chartPage);
    valueChart_->setObjectName(QStringLiteral("DiagrammWerte"));
    valueChart_->setRenderHint(QPainter::Antialiasing);
    shareChart_ = new QChartView(chartPage);
    shareChart_->setObjectName(QStringLiteral("DiagrammHersteller"));
    shareChart_->setRenderHint(QPainter::Antialiasing);
    // The stretch factors give the bar chart three fifths and the pie two fifths of the page;
    // FitToContent's factor 5/2 relies on this split.
    ch->addWidget(valueChart_, 3);
    ch->addWidget(shareChart_, 2);
    pages_->addTab(chartPage, QStringLiteral("Diagramm"));
    valueOverTime_ = new ValueOverTimePage(*start_.chooser, *start_.prompter);
    pages_->addTab(valueOverTime_, QStringLiteral("Value over time"));
    v->addWidget(pages_, 1);

    summe_ = MakeGrid(this, "SummeGrid");
    summe_->horizontalHeader()->hide();
    summe_->setSelectionMode(QAbstractItemView::NoSelection);
    summe_->setFocusPolicy(Qt::NoFocus);
    summe_->setRowCount(2);
    // Exactly two rows plus the frame, so the summary never scrolls; FillGrids always writes two
    // summary rows.
    summe_->setFixedHeight(2 * summe_->verticalHeader()->defaultSectionSize() + 2 * summe_->frameWidth());
    summe_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->addWidget(summe_);

    auto* labels = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    fahrzeuge_ = MakeLabel(this, "LabelFahrzeugeinnahme");
    elektrifizierung_ = MakeLabel(this, "LabelElektrifizierung");
    positionen_ = MakeLabel(this, "LabelPositionen");
    wertsteigerung_ = MakeLabel(this, "LabelWertstWaehrung");
    // The service-costs label below is kept in no member: FormActivate finds it by its object
    // name, so the name must stay the same in both places.
    for (QLabel* l : {fahrzeuge_, elektrifizierung_, positionen_, wertsteigerung_}) left->addWidget(l);
    // The costs of the service log, beside the values (shown when there are any).
    left->addWidget(MakeLabel(this, "LabelServiceCosts"));
    labels->addLayout(left, 1);
    auto* right = new QVBoxLayout;
    firmen_ = MakeLink(this, "FirmenLabel");
    haendler_ = MakeLink(this, "Label1", QString::fromUtf8("Händler"));
    alles_ = MakeLink(this, "AllesLabel", QString::fromUtf8("Übersicht"));
    // Shown again by Show as soon as the view leaves the overview.
    alles_->hide();
    for (QLabel* l : {firmen_, haendler_, alles_}) {
        l->installEventFilter(this);
        right->addWidget(l, 0, Qt::AlignRight);
    }
    right->addStretch(1);
    labels->addLayout(right);
    v->addLayout(labels);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(15);
    buttons->addStretch(1);
    auto button = [this, buttons](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        // No button but Ok becomes the default, so Enter in the dialog presses Ok.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    QPushButton* option = button("ButtonOption", QStringLiteral("O&ptionen"));
    QPushButton* vorschau = button("ButtonVorschau", QStringLiteral("&Vorschau..."));
    QPushButton* pdf = button("ButtonPdf", QStringLiteral("P&DF..."));
    QPushButton* drucken = button("ButtonDrucken", QStringLiteral("&Drucken"));
    QPushButton* ok = button("ButtonOk", QStringLiteral("&Ok"));
    ok->setDefault(true);
    v->addLayout(buttons);

    connect(option, &QPushButton::clicked, this, &TGesamtfenster::ButtonOptionClick);
    connect(vorschau, &QPushButton::clicked, this, &TGesamtfenster::ButtonVorschauClick);
    connect(pdf, &QPushButton::clicked, this, &TGesamtfenster::ButtonPdfClick);
    connect(drucken, &QPushButton::clicked, this, &TGesamtfenster::ButtonDruckenClick);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // The column is ignored: a click anywhere in a row selects that row's slot.
    connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int) { GesamtGridClick(row); });

    (void)TranslateWindow(*this, start_.languageFile.isEmpty() ? DefaultLanguageFile() : start_.languageFile);
    const WindowPositions& p = start_.settings->Positions;
    // Where it was last, but wholly on a screen whatever was stored.
    PlaceWindow(*this, {p.GesamtLinks, p.GesamtOben},
                QSize(std::max(760, width()), std::max(448, p.GesamtHoehe)));
}

TGesamtfenster::~TGesamtfenster() = default;

void TGesamtfenster::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // activated_ makes later shows (after hiding and showing again) skip the set-up.
    if (!activated_) FormActivate();
}

// Can also be called before the window is shown; the guard then makes the showEvent call a no-op.
void TGesamtfenster::FormActivate() {
    if (activated_) return;
    activated_ = true;
    const Collection& c = *start_.collection;
    // The sums are computed once per window; the options only rebuild texts_ from this same
    // stats_.
    stats_ = std::make_unique<CollectionStatistics>(CollectionStatistics::Compute(c));
    texts_ = std::make_unique<StatisticsTexts>(c, *stats_, *start_.settings, start_.locale, start_.addresses);
    labels_ = texts_->Labels();
    wertsteigerung_->setText(ToQt(labels_.increase));
    firmen_->setText(ToQt(labels_.manufacturers));
    positionen_->setText(ToQt(labels_.positions));
    fahrzeuge_->setText(ToQt(labels_.rollingStock));
    elektrifizierung_->setText(ToQt(labels_.wired));
    // With costs of exactly zero the service-costs label keeps its empty text.
    if (const double costs = ServiceCosts(c); costs != 0)
        findChild<QLabel*>(QStringLiteral("LabelServiceCosts"))
            ->setText(ToQt("Service costs: " + MoneyFormat(start_.locale, c.currency).Format(costs)));
    layout()->activate(); // the labels' new texts get their room at once
    // With no categories both errors are told, but the window still goes on to show the overview.
    if (c.categories.empty()) {
        start_.prompter->Tell("Error 1", MessageKind::Error);
        start_.prompter->Tell("Error 7", MessageKind::Error);
    }
    // A start category is used only if it is below the category count, e.g. with 5 categories the
    // value 5 falls back to the overview.
    if (start_.category && *start_.category < stats_->categories)
        Show({StatKind::Manufacturers, *start_.category});
    else
        Show({StatKind::Overview, 0});
    // Runs after Show because it measures the filled grids and charts.
    FitToContent();
}

void TGesamtfenster::FitToContent() {
    const int columns = grid_->columnCount();
    if (columns <= 0) return;
    // The tables: the name column is two units wide, every other one unit.
    const int scroll = grid_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The name column is two units, so n columns take n+1 units plus 2 pixels each: unit 50, 4
    // columns and a 16-pixel scroll bar give 250 + 8 + 16 = 274.
    const int tables = columnUnit_ * (columns + 1) + 2 * columns + scroll;
    // Adds what the window is wider than the grid's viewport, giving a window width rather than a
    // table width.
    int wantedWidth = width() - grid_->viewport()->width() + tables;
    // The bar chart: a line for every name beside the bars, with its title, legend and axis.
    int rows = 0;
    for (const StatRow& r : table_.rows) rows += r.hidden ? 0 : 1;
    const int line = QFontMetrics(valueChart_->font()).height() + 6;
    // Ten visible rows at a font height of 14 give 10 × 20 + 8 × 14 = 312; the window grows only
    // by what exceeds the chart's current height.
    const int chartHeight = rows * line + 8 * QFontMetrics(valueChart_->font()).height();
    int wantedHeight = height() + std::max(0, chartHeight - valueChart_->height());
    // The pie chart's title and the legend beside the pie.
    const QChart* shares = shareChart_->chart();
    const int title = QFontMetrics(shares->titleFont()).horizontalAdvance(shares->title()) + 60;
    const int legend = static_cast<int>(shares->legend()->effectiveSizeHint(Qt::PreferredSize).width()) + 240;
    // A pie chart needing 300 pixels asks for a 750-pixel chart page, since it gets two fifths of
    // it.
    const int charts = std::max(title, legend) * 5 / 2; // the pie chart has two fifths of the page
    wantedWidth = std::max(wantedWidth, width() - valueChart_->width() - shareChart_->width() + charts);
    // The window keeps the place it was left at: it grows only as far as the screen reaches from
    // there (a small allowance for the frame), and never shrinks.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // Without any screen the room is only as large as the wanted size, so the limits below never
    // bite.
    const QRect room =
        screen ? screen->availableGeometry() : QRect(QPoint(0, 0), QSize(wantedWidth, wantedHeight));
    const QPoint corner = pos(); // where the window was placed, as it is stored
    const int frame = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) + 16;
    // This limit can fall below the current size; the max in PlaceWindow keeps the window from
    // shrinking.
    wantedWidth = std::min(wantedWidth, room.right() + 1 - corner.x() - 16);
    wantedHeight = std::min(wantedHeight, room.bottom() + 1 - corner.y() - frame);
    PlaceWindow(*this, corner, QSize(std::max(width(), wantedWidth), std::max(height(), wantedHeight)));
}

void TGesamtfenster::Show(const StatPlace& place) {
    place_ = place;
    // table_ and place_ must be set first: the three fill steps read only these members.
    table_ = texts_->Table(place);
    setWindowTitle(ToQt(table_.title));
    alles_->setVisible(place.kind != StatKind::Overview);
    FillGrids();
    FillCharts();
    FillValueOverTime();
}

void TGesamtfenster::FillValueOverTime() {
    const Collection& c = *start_.collection;
    // A category's breakdown: its articles; the overview and the entire collection: all.
    const bool category = place_.kind != StatKind::Overview && place_.slot < stats_->categories;
    std::vector<ArticleView> articles;
    articles.reserve(c.articles.Count());
    for (ArticleHandle a = c.articles.First(); a; a = a->Naechster)
        if (!category || a->Kategorie == static_cast<int32_t>(place_.slot) + 1) articles.push_back(a);
    valueOverTime_->Show(c, articles, table_.title, Today());
}

void TGesamtfenster::FillGrids() {
    const int columns = static_cast<int>(table_.headers.size());
    // clear drops the old items and header labels before the new table's shape is set.
    grid_->clear();
    grid_->setColumnCount(columns);
    grid_->setRowCount(static_cast<int>(table_.rows.size()));
    QStringList headers;
    for (const std::string& h : table_.headers) headers << ToQt(h);
    grid_->setHorizontalHeaderLabels(headers);
    auto cell = [](const std::string& text, bool name, bool bold = false) {
        auto* item = new QTableWidgetItem(ToQt(text));
        item->setTextAlignment((name ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
        if (bold) {
            QFont f = item->font();
            f.setBold(true);
            item->setFont(f);
        }
        return item;
    };
    // A loss in the increase column is red, as in the article list.
    auto dataCell = [this, &cell](const StatRow& row, int c, bool bold) {
        // Data columns start at 1 because column 0 holds the name, so cell and column entries are
        // read at c - 1.
        const std::string& text = row.cells[static_cast<std::size_t>(c - 1)];
        QTableWidgetItem* item = cell(text, false, bold);
        if (ShowsLoss(table_.columns[static_cast<std::size_t>(c - 1)], text))
            item->setForeground(QColor(0xFF, 0, 0));
        return item;
    };
    for (int r = 0; r < static_cast<int>(table_.rows.size()); ++r) {
        const StatRow& row = table_.rows[static_cast<std::size_t>(r)];
        grid_->setItem(r, 0, cell(row.name, true));
        // A row with fewer cells than headers leaves its remaining columns empty.
        for (int c = 1; c < columns && static_cast<std::size_t>(c - 1) < row.cells.size(); ++c)
            grid_->setItem(r, c, dataCell(row, c, false));
        grid_->setRowHidden(r, row.hidden);
    }
    summe_->clear();
    summe_->setColumnCount(columns);
    // Every text shows whole: the widest one gives the unit (the name column has two).
    columnUnit_ = 40;
    auto fit = [this](const QTableWidgetItem* item, bool name) {
        if (!item) return;
        const int needs = QFontMetrics(item->font()).horizontalAdvance(item->text()) + 10;
        // The name column spreads its need over two units, rounded up: 91 pixels make a unit of
        // 46.
        columnUnit_ = std::max(columnUnit_, name ? (needs + 1) / 2 : needs);
    };
    for (int r = 0; r < 2; ++r) {
        // The summary always has its first two rows read; the second one is bold.
        const StatRow& row = table_.summary[r];
        summe_->setItem(r, 0, cell(row.name, true, true));
        for (int c = 1; c < columns && static_cast<std::size_t>(c - 1) < row.cells.size(); ++c)
            summe_->setItem(r, c, dataCell(row, c, r == 1));
    }
    for (const QTableWidget* g : {grid_, summe_})
        for (int r = 0; r < g->rowCount(); ++r)
            for (int c = 0; c < columns; ++c) fit(g->item(r, c), c == 0);
    const QFontMetrics header(grid_->horizontalHeader()->font());
    for (int c = 0; c < columns; ++c) {
        // Headers get 16 pixels of padding against 10 for cells, the bold header font is measured
        // separately.
        const int needs = header.horizontalAdvance(headers.value(c)) + 16;
        columnUnit_ = std::max(columnUnit_, c == 0 ? (needs + 1) / 2 : needs);
    }
    SizeColumns();
}

void TGesamtfenster::SizeColumns() {
    const int columns = grid_->columnCount();
    if (columns <= 0) return;
    const int scroll = grid_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Never narrower than its texts: a narrow window scrolls the table instead of cutting them.
    const int room = grid_->viewport()->width() + (grid_->verticalScrollBar()->isVisible() ? 0 : -scroll);
    // A 600-pixel viewport with 5 columns gives 600 / 6 − 2 = 98; if columnUnit_ is 120 it wins
    // and the table scrolls instead.
    const int width = std::max(columnUnit_, room / (columns + 1) - 2);
    for (int c = 0; c < columns; ++c) {
        const int w = c == 0 ? 2 * width : width;
        grid_->setColumnWidth(c, w);
        // The summary grid gets the same widths so its columns line up under the table's.
        summe_->setColumnWidth(c, w);
    }
}

void TGesamtfenster::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Keeps the columns filling the new width after the base class has resized the children.
    SizeColumns();
}

void TGesamtfenster::FillCharts() {
    // Values per row of the table, for the money columns the options show.
    // Horizontal bars: the row names stay readable however many rows there are.
    auto* bars = new QHorizontalBarSeries;
    struct Money {
        StatColumn column;
        const char* name;
        // A pointer to the StatSums member to read, so one loop serves all three money kinds.
        double StatSums::*value;
    };
    const Money money[] = {{StatColumn::Value, "Catalogue value", &StatSums::value},
                           {StatColumn::Estimate, "Estimated value", &StatSums::estimate},
                           {StatColumn::Purchase, "Purchase price", &StatSums::purchase}};
    QStringList names;
    std::vector<const StatRow*> rows;
    for (const StatRow& r : table_.rows)
        if (!r.hidden) {
            rows.push_back(&r);
            names << ToQt(r.name);
        }
    double top = 0;
    std::size_t colour = 0;
    for (const Money& m : money) {
        if (std::find(table_.columns.begin(), table_.columns.end(), m.column) == table_.columns.end())
            continue;
        auto* set = new QBarSet(QString::fromLatin1(m.name));
        set->setColor(ToQColor(SliceColour(colour++)));
        // colour was already advanced, so colour - 1 gives the border the fill's own colour.
        set->setBorderColor(ToQColor(SliceColour(colour - 1)));
        // Values are added last row first, like the reversed names, because the category axis puts
        // its first entry at the bottom; together the first table row ends up at the top.
        for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
            const double value = (*it)->sums.*m.value;
            *set << value;
            top = std::max(top, value);
        }
        bars->append(set);
    }
    auto* chart = new QChart;
    chart->setTitle(ToQt(table_.title));
    chart->addSeries(bars);
    auto* axisNames = new QBarCategoryAxis;
    QStringList reversed; // the first row at the top
    for (auto it = names.crbegin(); it != names.crend(); ++it) reversed << *it;
    axisNames->append(reversed);
    axisNames->setTruncateLabels(false);
    chart->addAxis(axisNames, Qt::AlignLeft);
    bars->attachAxis(axisNames);
    // Round steps (1, 2, 2.5 or 5 times a power of ten) in the system's digits.
    const AxisSteps steps = RoundAxisSteps(top);
    chart->setLocalizeNumbers(true);
    auto* values = new QValueAxis;
    values->setRange(0, steps.max);
    values->setTickCount(steps.ticks);
    values->setLabelFormat(QStringLiteral("%.") + QString::number(steps.decimals) + QStringLiteral("f"));
    chart->addAxis(values, Qt::AlignBottom);
    bars->attachAxis(values);
    chart->legend()->setAlignment(Qt::AlignBottom);
    QChart* oldValue = valueChart_->chart();
    valueChart_->setChart(chart);
    // setChart gives up the view's ownership of the previous chart, so it is deleted here once
    // replaced.
    delete oldValue;

    // The share of the largest manufacturers in the table's slot.
    const std::size_t slot = place_.kind == StatKind::Overview ? stats_->WholeSlot() : place_.slot;
    auto* pie = new QPieSeries;
    const std::vector<StatShare> shares = LargestManufacturers(*stats_, slot, start_.addresses);
    for (std::size_t i = 0; i < shares.size(); ++i) {
        const StatShare& s = shares[i];
        // Manufacturers without a name are labelled "?".
        QPieSlice* slice = pie->append(ToQt(s.name.empty() ? std::string("?") : s.name), s.value);
        // Each manufacturer its own colour (the theme would shade one colour); "Others" is grey.
        slice->setBrush(ToQColor(s.others ? kOthersColour : SliceColour(i)));
        slice->setBorderColor(Qt::white);
    }
    // The legend names the slices: labels around the pie would leave it no room.
    pie->setLabelsVisible(false);
    auto* shareChart = new QChart;
    shareChart->setTitle(QStringLiteral("Largest manufacturers (catalogue value)"));
    shareChart->addSeries(pie);
    shareChart->legend()->setAlignment(Qt::AlignRight);
    QChart* oldShare = shareChart_->chart();
    shareChart_->setChart(shareChart);
    delete oldShare;
}

void TGesamtfenster::GesamtGridClick(int row) {
    // Grid rows and table_.rows share indexes because hidden rows are hidden, not removed; clicks
    // before FormActivate are ignored.
    if (!texts_ || row < 0 || static_cast<std::size_t>(row) >= table_.rows.size()) return;
    Show(NavigateStatistics(place_, StatClick::Row, table_.rows[static_cast<std::size_t>(row)].slot,
                            stats_->WholeSlot()));
}

void TGesamtfenster::FirmenLabelClick() {
    // Like the other navigation handlers it does nothing before FormActivate and passes the
    // whole-collection slot along.
    if (texts_) Show(NavigateStatistics(place_, StatClick::Manufacturers, 0, stats_->WholeSlot()));
}

void TGesamtfenster::Label1Click() {
    if (texts_) Show(NavigateStatistics(place_, StatClick::Dealers, 0, stats_->WholeSlot()));
}

void TGesamtfenster::AllesLabelClick() {
    if (texts_) Show(NavigateStatistics(place_, StatClick::Overview, 0, stats_->WholeSlot()));
}

bool TGesamtfenster::eventFilter(QObject* watched, QEvent* event) {
    // Only a left-button release counts as a click; the handled event is consumed by returning
    // true.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == firmen_)
            FirmenLabelClick();
        else if (watched == haendler_)
            Label1Click();
        else if (watched == alles_)
            AllesLabelClick();
        else
            return QDialog::eventFilter(watched, event);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TGesamtfenster::ButtonOptionClick() {
    TGesamtoption options(*start_.settings, this, start_.languageFile);
    if (options.exec() != QDialog::Accepted) return;
    // The options are stored even before the window was activated; with no statistics yet nothing
    // is redrawn.
    options.Store(*start_.settings);
    if (!stats_) return;
    // New texts from the same sums, so a changed column choice needs no recount; the view goes
    // back to the overview.
    texts_ = std::make_unique<StatisticsTexts>(*start_.collection, *stats_, *start_.settings, start_.locale,
                                               start_.addresses);
    Show({StatKind::Overview, 0});
}

PrintLayout TGesamtfenster::MakeLayout() {
    auto in = std::make_shared<StatisticsPrintInput>();
    // A copy of the current table, so later navigation does not change a running print; both
    // shared pointers are captured by draw, which keeps in->table valid as long as draw lives.
    auto table = std::make_shared<StatTable>(table_);
    in->table = table.get();
    in->labels = labels_;
    in->today = FormatDate(Today(), start_.locale.shortDateFormat);
    in->fileName = start_.fileName;
    in->fontUnit = start_.settings->DruckerSchrift;
    // With Bildschrift set the printout uses the grid's font family; otherwise fontName keeps its
    // default.
    if (start_.settings->Bildschrift) in->fontName = FromQt(grid_->font().family());
    PrintLayout l;
    l.draw = [in, table](QtPrintCanvas& canvas) { return PrintStatistics(canvas, *in); };
    l.orientation = QPageLayout::Portrait;
    l.forceOrientation = true;
    l.pdfName = "statistics.pdf";
    return l;
}

void TGesamtfenster::ButtonDruckenClick() {
    if (texts_) runner_->PrintWithDialog(MakeLayout());
}

void TGesamtfenster::ButtonVorschauClick() {
    if (texts_) runner_->Preview(MakeLayout());
}

void TGesamtfenster::ButtonPdfClick() {
    if (texts_) runner_->ExportPdf(MakeLayout());
}

bool TGesamtfenster::PrintToPdf(const std::filesystem::path& target) {
    // Returns false without printing before FormActivate has run.
    return texts_ && runner_->PrintToPdf(MakeLayout(), target);
}

void TGesamtfenster::done(int result) {
    WindowPositions& p = start_.settings->Positions;
    p.GesamtLinks = x();
    p.GesamtOben = y();
    // Only position and height are stored; the constructor derives the width each time.
    p.GesamtHoehe = height();
    QDialog::done(result);
}

} // namespace kv
