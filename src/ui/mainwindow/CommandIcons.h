#pragma once
// The pictures of the menu items and tool buttons. Our own set is drawn in one style (data/icons,
// compiled into the program); where the desktop's icon theme has a standard icon for a command
// (opening, saving, printing, the clipboard...) the theme's icon is taken, ours is the fallback.
// Railway pictures (locomotives, wagons, category pictograms) are always ours.
#include <QIcon>
#include <QString>

namespace kv {

// The icon of a command, named by its menu item's objectName ("MenuDateiOeffnen"); a null icon
// for a command without a picture.
QIcon CommandIcon(const QString& command);

// Our drawing of a category pictogram that the program folder provides ("ICO\lok.bmp" as the
// template names it), sharp at every size; a null icon when the pictogram is not one of ours.
QIcon StandardPictogram(const QString& pictogram);

} // namespace kv
