#include "ui/platform/WindowPlacement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <vector>

#include "core/settings/ScreenFit.h"

namespace kv {

namespace {

// Before the window system has framed the window the frame is guessed from the style.
QSize FrameExtra(const QWidget& w) {
    const QSize known = w.frameGeometry().size() - w.geometry().size();
    if (known.width() > 0 || known.height() > 0) return known;
    const int title = w.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &w);
    return {8, title + 8};
}

bool FrameKnown(const QWidget& w) {
    return w.frameGeometry() != w.geometry();
}

// Fits and places; returns the frame corner chosen.
QPoint Apply(QWidget& w, QPoint frameCorner, QSize clientSize) {
    const QSize extra = FrameExtra(w);
    const QRect frame = FittedFrame(frameCorner, clientSize + extra);
    const QSize client = frame.size() - extra;
    if (client != w.size()) w.resize(client);
    if (w.pos() != frame.topLeft()) w.move(frame.topLeft());
    return frame.topLeft();
}

} // namespace

QRect FittedFrame(QPoint frameCorner, QSize frameSize) {
    std::vector<ScreenRect> screens;
    if (QScreen* primary = QGuiApplication::primaryScreen()) {
        const QRect r = primary->availableGeometry();
        screens.push_back({r.x(), r.y(), r.width(), r.height()});
    }
    for (QScreen* s : QGuiApplication::screens()) {
        if (s == QGuiApplication::primaryScreen()) continue;
        const QRect r = s->availableGeometry();
        screens.push_back({r.x(), r.y(), r.width(), r.height()});
    }
    const ScreenRect f =
        FitOnScreen({frameCorner.x(), frameCorner.y(), frameSize.width(), frameSize.height()}, screens);
    return {f.left, f.top, f.width, f.height};
}

void PlaceWindow(QWidget& w, QPoint frameCorner, QSize clientSize) {
    if (clientSize.isEmpty()) clientSize = w.isVisible() ? w.size() : w.size().expandedTo(w.sizeHint());
    const QPoint chosen = Apply(w, frameCorner, clientSize);
    // Once framed, the window is checked once more: a window system may have put the client area
    // at the corner meant for the frame, and the real frame may be larger than the guess.
    QPointer<QWidget> guard(&w);
    auto tries = std::make_shared<int>(0);
    auto* timer = new QTimer(&w);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [guard, timer, tries, chosen] {
        if (!guard) return;
        QWidget& win = *guard;
        if (win.isVisible() && FrameKnown(win)) {
            timer->deleteLater();
            if (win.isMaximized() || win.isMinimized() || win.isFullScreen()) return;
            const QPoint corner = win.geometry().topLeft() == chosen ? chosen : win.pos();
            const QSize frameSize = win.frameGeometry().size();
            const QRect f = FittedFrame(corner, frameSize);
            if (f.size() != frameSize) win.resize(f.size() - (frameSize - win.size()));
            if (f.topLeft() != win.pos()) win.move(f.topLeft());
        } else if (++*tries > 100) {
            timer->deleteLater(); // no frame in two seconds: a platform without one
        }
    });
    timer->start();
}

void CentreWindow(QWidget& w, const QWidget* over, QSize clientSize) {
    if (clientSize.isEmpty()) clientSize = w.isVisible() ? w.size() : w.size().expandedTo(w.sizeHint());
    QScreen* s = over && over->screen() ? over->screen() : QGuiApplication::primaryScreen();
    const QRect area = s ? s->availableGeometry() : QRect(0, 0, 1280, 800);
    const QSize frame = clientSize + FrameExtra(w);
    const ScreenRect c =
        CentreOnScreen(frame.width(), frame.height(), {area.x(), area.y(), area.width(), area.height()});
    PlaceWindow(w, {c.left, c.top}, clientSize);
}

} // namespace kv
