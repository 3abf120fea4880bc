#pragma once
// Putting a window back where it was: the stored corner is always the outer one (title bar and
// border included), the one QWidget::pos() reports, so what is saved is what is restored. The
// window comes back wholly on a screen whatever was stored.
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace kv {

// Moves the window `w` so that its frame's top left corner is at `frameCorner` and resizes its
// client area to `clientSize` (an empty size keeps the current one), both first fitted onto the
// available area of the screens. Call it before or after the window is shown: the window system
// reports the frame only once the window is on screen, so the corner is checked again then and
// set right if the window came to rest elsewhere.
void PlaceWindow(QWidget& w, QPoint frameCorner, QSize clientSize = {});

// The window centred on the screen of `over` (the primary screen without one).
void CentreWindow(QWidget& w, const QWidget* over, QSize clientSize = {});

// The frame rectangle of `frameSize` at `frameCorner`, fitted onto the available screen areas.
QRect FittedFrame(QPoint frameCorner, QSize frameSize);

} // namespace kv
