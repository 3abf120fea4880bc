#pragma once
// Reports on standard error when the main window first shows something, when the progress of a
// load is first painted and when the list first shows articles, in milliseconds since the program
// started; switched on by the environment variable KV_START_TIMINGS (for measuring start-up with
// large collections, see bench/window-open.sh). With KV_START_TIMINGS=quit the program also
// reports the moment the list was first shown as wall-clock time (nanoseconds since 1970, for a
// measurement from outside that includes the process start) and then quits at once.
#include <QElapsedTimer>
#include <QObject>

namespace kv {

class StartTimings : public QObject {
public:
    // `sinceStart` runs from the start of main().
    explicit StartTimings(const QElapsedTimer& sinceStart, QObject* parent = nullptr);
    static bool Wanted();
    static bool QuitWhenShown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const QElapsedTimer& clock_;
    bool painted_ = false;
    bool progress_ = false;
    bool grid_ = false;
};

} // namespace kv
