#pragma once
// What the commands hand the edit window before it is shown: its caption, the help context, the
// extra-field labels of a template, and the template article itself.
#include <array>
#include <string>

#include "core/article/ArticleForm.h"
#include "core/records/Collection.h"

namespace kv {

// "New article - Dampfloks", "Delete article - ...", "Cut and copy of an article - ...",
// "Search article", "Define filter".
std::string EditWindowCaption(EditMode mode, bool confirmCut, const std::string& categoryName);
// The help context of the help button: 1000 new, 1002 change and confirm, 1003 search, 1004 filter.
int EditWindowHelpContext(EditMode mode);
// The labels of the extra fields of a template: the caption every category shares, else
// "Extra n", each followed by ":".
std::array<std::string, kExtraFieldCount> TemplateExtraCaptions(const Collection& collection);
// A search or filter template starts without a category, with the condition "ignore" and the
// original packaging clear.
void PrepareTemplate(TDaten& t);

} // namespace kv
