#pragma once
// The data of a web catalogue: the views of the category menu, the column layouts with their
// captions, every article's cells as the grid formats them (with a number to sort by where the
// column holds numbers or dates), its detail fields grouped as the detail view groups them, its
// text and which pictures it has.
//
// Two scripts: the list's (KV_CATALOGUE), which the page needs to show its first rows, and the
// item sheets' (KV_DETAILS), which it reads right after. In the list an article is
//   [category, title, cells, sort numbers, own cells, own sort numbers, pictures]
// where the cells of a layout and the numbers travel as one string each, separated by U+E000
// (own cells 0: the category shows the all-items cells), and pictures are bits (1: picture 1,
// 2: picture 2). The sheets hold the field captions and, per article in the same order, its
// details ("field U+E001 value" pairs separated by U+E000) and its text. Written as a script that sets one
// variable, so that a page opened from a file (where nothing can be fetched) reads it with a plain script
// element.
//
// What the privacy switches leave out never enters the data: money columns and values, the
// dealer, the storage place and the accompanying text.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/Collection.h"
#include "core/settings/Settings.h"
#include "core/text/LocaleFormats.h"

namespace kv {

class TLocale;

struct CataloguePrivacy {
    bool prices = false; // catalogue values, purchase prices, estimates, their sums and increases
    bool dealers = false;
    bool storage = false; // storage places
    bool texts = false;   // accompanying texts
};

struct CatalogueInput {
    std::string title;       // shown as the page's heading (Windows-1252)
    std::string publishedAt; // when, as the user reads dates (Windows-1252)
    CataloguePrivacy privacy;
    // English captions of the detail view ("Ansicht" section); null keeps the designed ones.
    const TLocale* language = nullptr;
    // Which pictures (1, 2) of an article made it into the catalogue; null: none.
    std::function<bool(std::size_t index, int picture)> hasPicture;
};

// Field ids (list columns) and detail labels the switches leave out.
bool IsPrivateColumn(int fieldId, const CataloguePrivacy& p);
bool IsPrivateDetail(std::string_view label, const CataloguePrivacy& p);

// A text of the collection as a JavaScript string literal in double quotes: UTF-8, with every
// character that could end a script element or a string (<, >, &, quotes, backslash, control
// characters, U+2028, U+2029) escaped.
std::string JsString(std::string_view cp1252);
// The same without the quotes, appended to `out`.
void AppendJsText(std::string& out, std::string_view cp1252);

// The articles in list order (the display chain).
std::vector<const TDaten*> CatalogueArticles(const Collection& c);

struct CatalogueScripts {
    std::string list;    // "window.KV_CATALOGUE = {...};"
    std::string details; // "window.KV_DETAILS = {...};"
};

// Both data scripts. The collection's current view is changed while the cells of each view are
// formatted and put back before returning.
CatalogueScripts BuildCatalogueData(Collection& c, const std::vector<const TDaten*>& articles,
                                    const Settings& s, const LocaleFormats& loc, const CatalogueInput& in);

} // namespace kv
