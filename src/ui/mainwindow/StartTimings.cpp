#include "ui/mainwindow/StartTimings.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <cstdio>

namespace kv {

StartTimings::StartTimings(const QElapsedTimer& sinceStart, QObject* parent)
    : QObject(parent), clock_(sinceStart) {
    qApp->installEventFilter(this);
}

bool StartTimings::Wanted() {
    return qEnvironmentVariableIsSet("KV_START_TIMINGS");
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
        if (!grid_ && w->parent() && w->parent()->objectName() == QLatin1String("Datenbereich")) {
            auto* view = static_cast<QAbstractItemView*>(w->parent());
            if (view->model() && view->model()->rowCount() > 0) {
                grid_ = true;
                std::fprintf(stderr, "list shown with %d rows after %lld ms\n", view->model()->rowCount(),
                             ms);
            }
        }
    }
    return false;
}

} // namespace kv
