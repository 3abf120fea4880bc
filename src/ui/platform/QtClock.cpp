/*
 * The local date and time as a day count with the time of day as its fraction.
 */
#include "ui/platform/QtClock.h"

#include <QDateTime>
#include <QThread>

namespace kv {

double QtClock::Now() {
    QDateTime now = QDateTime::currentDateTime();
    constexpr double kMsPerDay = 24.0 * 60 * 60 * 1000;
    // Days from the fixed base date, plus the part of the day gone by: noon adds 0.5.
    return static_cast<double>(QDate(1899, 12, 30).daysTo(now.date())) +
           now.time().msecsSinceStartOfDay() / kMsPerDay;
}

void QtClock::Sleep(std::chrono::milliseconds duration) {
    // Zero or negative durations return at once.
    if (duration.count() > 0) QThread::msleep(static_cast<unsigned long>(duration.count()));
}

} // namespace kv
