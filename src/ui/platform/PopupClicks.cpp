#include "ui/platform/PopupClicks.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace kv {

namespace {

class PopupClickPassing : public QObject {
public:
    PopupClickPassing(QWidget* popup, QWidget* owner, std::function<void()> close)
        : QObject(popup), popup_(popup), owner_(owner), close_(std::move(close)) {
        // Installed after the popup's own filters, so it is asked first.
        popup->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != popup_ || event->type() != QEvent::MouseButtonPress || !owner_) return false;
        auto* press = static_cast<QMouseEvent*>(event);
        const QPoint global = press->globalPosition().toPoint();
        if (popup_->rect().contains(popup_->mapFromGlobal(global))) return false;
        QPointer<QWidget> target = QApplication::widgetAt(global);
        if (!target || target->window() != owner_->window() || target == owner_ ||
            owner_->isAncestorOf(target))
            return false;
        // The press is passed on here, at once, so that its release and the keys typed after it
        // come after it; the popup must not replay it a second time.
        popup_->setAttribute(Qt::WA_NoMouseReplay);
        if (close_)
            close_();
        else
            popup_->hide();
        if (!target || !target->isEnabled()) return true;
        // The focus goes where a click without a popup puts it.
        for (QWidget* w = target; w; w = w->parentWidget()) {
            if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus)) {
                w->setFocus(Qt::MouseFocusReason);
                break;
            }
            if (w->isWindow()) break;
        }
        QWindow* window = target->window()->windowHandle();
        if (!window) return true;
        const QPointF local = QPointF(window->mapFromGlobal(global));
        QMouseEvent again(QEvent::MouseButtonPress, local, local, press->globalPosition(), press->button(),
                          press->buttons(), press->modifiers(), press->pointingDevice());
        QCoreApplication::sendEvent(window, &again);
        return true;
    }

private:
    QWidget* popup_;
    QPointer<QWidget> owner_;
    std::function<void()> close_;
};

} // namespace

void PassClicksThroughPopup(QWidget* popup, QWidget* owner, std::function<void()> close) {
    if (popup && owner) new PopupClickPassing(popup, owner, std::move(close));
}

} // namespace kv
