#pragma once
// A click outside an open popup (the suggestions of a lookup edit, the list of a drop-down box)
// closes the popup and then does what it does without one: the clicked field takes the focus and
// gets the click. Left to the window system, an X11 desktop keeps that click for the popup, so the
// focus stayed in the field that opened it and what was typed next replaced that field's text.
#include <functional>

class QWidget;

namespace kv {

// Clicks outside `popup` go on to the widgets of `owner`'s window; a click on `owner` itself only
// closes the popup (the owner keeps the focus). `close` closes the popup the owner's way (empty:
// the popup is hidden).
void PassClicksThroughPopup(QWidget* popup, QWidget* owner, std::function<void()> close = {});

} // namespace kv
