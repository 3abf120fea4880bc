/*
 * A modal date picker that converts between day-count dates and a calendar widget. Pick builds the
 * dialog, Prepare sets the range and the starting day, exec runs it, and ChosenDate converts the
 * selected day back. Double-clicking or pressing Enter on a day accepts the dialog just as OK
 * does.
 */
#include "ui/dialogs/TDateform.h"

#include <QCalendarWidget>
#include <QDate>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "core/text/DateTime.h"
#include "ui/settings/LocaleApplier.h"

namespace kv {

namespace {

// Day zero of the day-count dates; ToQDate and ChosenDate both count from here.
const QDate kEpoch(1899, 12, 30);

QDate ToQDate(double date) {
    // The fraction of a day is dropped by rounding down, so -0.5 becomes day -1, the day before
    // the epoch.
    return kEpoch.addDays(static_cast<qint64>(std::floor(date)));
}

} // namespace

TDateform::TDateform(QWidget* owner) : QDialog(owner, Qt::Tool) {
    setObjectName(QStringLiteral("Dateform"));
    setWindowTitle(QStringLiteral("Datum w\u00e4hlen"));
    auto* v = new QVBoxLayout(this);
    v->setSizeConstraint(QLayout::SetFixedSize);
    calendar_ = new QCalendarWidget(this);
    calendar_->setObjectName(QStringLiteral("MonthCalendar1"));
    calendar_->setGridVisible(true);
    v->addWidget(calendar_);
    auto* h = new QHBoxLayout;
    h->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("ButtonOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    cancel->setObjectName(QStringLiteral("ButtonCancel"));
    h->addWidget(ok);
    h->addWidget(cancel);
    v->addLayout(h);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(calendar_, &QCalendarWidget::activated, this, &QDialog::accept);
    (void)TranslateWindow(*this);
}

void TDateform::Prepare(std::string_view fieldText, std::string_view shortDateFormat, double today) {
    const QDate latest = ToQDate(today);
    calendar_->setMaximumDate(latest);
    std::optional<double> start = ParseDate(fieldText, shortDateFormat);
    QDate date = start ? ToQDate(*start) : latest;
    // An unreadable date or one after today falls back to today, which also respects the maximum
    // set above.
    if (!date.isValid() || date > latest) date = latest;
    calendar_->setSelectedDate(date);
}

double TDateform::ChosenDate() const {
    // Returns whole days only; any time of day from the input is not kept.
    return static_cast<double>(kEpoch.daysTo(calendar_->selectedDate()));
}

void TDateform::showEvent(QShowEvent* event) {
    if (QWidget* owner = parentWidget()) {
        QRect o = owner->window()->frameGeometry();
        // Centred over the owner's window, with the move made before the base class handles the
        // show.
        move(o.center() - QPoint(width() / 2, height() / 2));
    }
    QDialog::showEvent(event);
}

std::optional<double> TDateform::Pick(QWidget* owner, std::string_view fieldText,
                                      std::string_view shortDateFormat, double today) {
    TDateform d(owner);
    d.Prepare(fieldText, shortDateFormat, today);
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    return d.ChosenDate();
}

} // namespace kv
