/*
 * Watches every paint event of the application through an event filter. It prints, once each, the
 * milliseconds since start when the Hauptfenster window, the visible StatusProgress widget and a
 * non-empty Datenbereich list are first painted. In quit mode it then prints wall-clock
 * nanoseconds and leaves the event loop.
 */
#include "ui/mainwindow/StartTimings.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>

namespace kv {

StartTimings::StartTimings(const QElapsedTimer& sinceStart, QObject* parent)
    : QObject(parent), clock_(sinceStart) {
    // Filtering on the application object sees the paint events of every widget, not just one
    // window.
    qApp->installEventFilter(this);
}

bool StartTimings::Wanted() {
    return qEnvironmentVariableIsSet("KV_START_TIMINGS");
}

bool StartTimings::QuitWhenShown() {
    return qEnvironmentVariable("KV_START_TIMINGS") == QLatin1String("quit");
}

bool StartTimings::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        const long long ms = clock_.elapsed();
        if (!painted_ && w->window()->objectName() == QLatin1String("Hauptfenster")) {
            painted_ = true;
            std::fprintf(stderr, "window painted after %lld ms\n", ms);
        }
        if (!progress_ && w->objectName() == QLatin1String("StatusProgress") && w->isVisible()) {
            progress_ = true;
            std::fprintf(stderr, "progress painted after %lld ms\n", ms);
        }
        // The painted widget is a child of the Datenbereich view, which is cast to
        // QAbstractItemView; a view whose model has no rows does not count yet.
        if (!grid_ && w->parent() && w->parent()->objectName() == QLatin1String("Datenbereich")) {
            auto* view = static_cast<QAbstractItemView*>(w->parent());
            if (view->model() && view->model()->rowCount() > 0) {
                grid_ = true;
                const auto* count = w->window()->findChild<QLabel*>(QStringLiteral("StatusPanel1"));
                std::fprintf(stderr, "list shown with %d rows (count panel \"%s\") after %lld ms\n",
                             view->model()->rowCount(), count ? count->text().toUtf8().constData() : "", ms);
                if (QuitWhenShown()) {
                    const auto now = std::chrono::system_clock::now().time_since_epoch();
                    std::fprintf(stderr, "list shown at %lld ns since 1970\n",
                                 static_cast<long long>(std::chrono::nanoseconds(now).count()));
                    std::fflush(stderr);
                    // The exit is queued with a zero timer instead of being done inside the paint
                    // event.
                    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
                }
            }
        }
    }
    // Returning false lets every event through unchanged.
    return false;
}

} // namespace kv
