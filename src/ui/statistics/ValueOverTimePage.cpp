/*
 * Draws the estimated value and purchase price of a set of articles over time as two step lines,
 * and exports the same points as CSV. Show computes the points with ValueOverTime and keeps them
 * in series_, so Export writes what was last shown, and an empty series before any Show. Day
 * numbers become chart milliseconds through ChartTime.
 */
#include "ui/statistics/ValueOverTimePage.h"

#include <QChart>
#include <QChartView>
#include <QDate>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "core/companion/Valuations.h"
#include "core/fileio/FileIo.h"
#include "core/platform/FileChooser.h"
#include "core/platform/Prompter.h"
#include "core/statistics/ChartStyle.h"
#include "ui/platform/QtText.h"

namespace kv {

namespace {

qint64 ChartTime(double day) {
    // The fraction of a day is dropped: day 2.5 maps to the start of the second day after the base
    // date, in local time.
    return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(day))).startOfDay().toMSecsSinceEpoch();
}

} // namespace

ValueOverTimePage::ValueOverTimePage(FileChooser& chooser, Prompter& prompter, QWidget* parent)
    : QWidget(parent), chooser_(chooser), prompter_(prompter) {
    setObjectName(QStringLiteral("TabWertverlauf"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    chart_ = new QChartView(this);
    chart_->setObjectName(QStringLiteral("ValueOverTimeChart"));
    chart_->setRenderHint(QPainter::Antialiasing);
    v->addWidget(chart_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    export_ = new QPushButton(QStringLiteral("&Export..."), this);
    export_->setObjectName(QStringLiteral("ValueOverTimeExport"));
    export_->setAutoDefault(false);
    buttons->addWidget(export_);
    v->addLayout(buttons);
    connect(export_, &QPushButton::clicked, this, [this] { Export(); });
}

void ValueOverTimePage::Show(const Collection& c, const std::vector<ArticleView>& articles,
                             const std::string& scope, double today) {
    series_ = ValueOverTime(c, articles, today);
    scope_ = scope;
    auto* estimated = new QLineSeries;
    estimated->setName(QStringLiteral("Estimated value"));
    auto* purchased = new QLineSeries;
    purchased->setName(QStringLiteral("Purchase price"));
    double top = 0;
    // Steps: each sum holds until the next day.
    for (std::size_t i = 0; i < series_.size(); ++i) {
        const ValuePoint& p = series_[i];
        const auto at = static_cast<qreal>(ChartTime(p.date));
        if (i > 0) {
            estimated->append(at, series_[i - 1].estimated);
            purchased->append(at, series_[i - 1].purchased);
        }
        estimated->append(at, p.estimated);
        purchased->append(at, p.purchased);
        top = std::max({top, p.estimated, p.purchased});
    }
    auto* chart = new QChart;
    chart->setTitle(ToQt(scope));
    chart->setLocalizeNumbers(true);
    chart->addSeries(estimated);
    chart->addSeries(purchased);
    const double first = series_.empty() ? today : series_.front().date;
    auto* time = new QDateTimeAxis;
    time->setFormat(QStringLiteral("yyyy"));
    // The axis starts at the first point or 30 days before today, whichever is earlier, so it
    // spans at least 30 days; an empty series shows just those 30 days.
    time->setRange(QDateTime::fromMSecsSinceEpoch(ChartTime(std::min(first, today - 30))),
                   QDateTime::fromMSecsSinceEpoch(ChartTime(today)));
    const AxisSteps steps = RoundAxisSteps(top);
    auto* values = new QValueAxis;
    values->setRange(0, steps.max);
    values->setTickCount(steps.ticks);
    values->setLabelFormat(QStringLiteral("%.") + QString::number(steps.decimals) + QStringLiteral("f"));
    chart->addAxis(time, Qt::AlignBottom);
    chart->addAxis(values, Qt::AlignLeft);
    for (QLineSeries* s : {estimated, purchased}) {
        s->attachAxis(time);
        s->attachAxis(values);
    }
    chart->legend()->setAlignment(Qt::AlignBottom);
    QChart* old = chart_->chart();
    chart_->setChart(chart);
    delete old;
}

bool ValueOverTimePage::Export() {
    FileDialogOptions o;
    o.title = "Export value over time";
    o.fileName = "value-over-time.csv";
    o.filter = "CSV files (*.csv)|*.csv";
    o.defaultExtension = "csv";
    const std::optional<std::filesystem::path> target = chooser_.ChooseSave(o);
    // A cancelled dialog returns false without a message.
    if (!target) return false;
    try {
        WriteFileAtomically(*target, ValueOverTimeCsv(series_));
    } catch (const std::exception& e) {
        // A write failure is reported through the prompter with the path and the exception text,
        // and Export returns false.
        prompter_.Tell("The file " + target->string() + " could not be written: " + e.what(),
                       MessageKind::Error);
        return false;
    }
    return true;
}

} // namespace kv
