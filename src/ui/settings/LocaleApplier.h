#pragma once
// Translating a window from the language file: the window's objectName names its section, the
// objectNames of its controls name their texts (name) and hints (name + "_HINTENTRY").
#include <QString>
#include <optional>
#include <string>

#include "core/settings/TLocale.h"

class QWidget;

namespace kv {

// Chooses the window's section and replaces the caption, then the texts and hints of buttons,
// check and radio boxes, labels, line edits, frames, group boxes, menus and their items,
// toolbars and their actions and tab pages. Combo boxes, lists, grids and spin boxes keep what
// they have, and so do child windows. Empty texts leave the designed ones. Throws
// ELocaleException when nothing is loaded or there is no section for the window.
void ApplyLocale(TLocale& locale, QWidget& window);

// The language file of the program folder, "english.lng".
QString DefaultLanguageFile();

// Loads `languageFile` and applies it to `window`. Returns the message of the error that kept
// the window in its designed texts, or nothing when it was translated.
std::optional<std::string> TranslateWindow(QWidget& window,
                                           const QString& languageFile = DefaultLanguageFile());

} // namespace kv
