#pragma once
// The data of a web catalogue: the views of the category menu, the column layouts with their
// captions, every article's cells as the grid formats them (with a number to sort by where the
// column holds numbers or dates), its detail fields grouped as the detail view groups them, its
// text and which pictures it has.
//
// The list's script (data.js: KV_CATALOGUE) holds what the page needs to show its first rows, by
// column rather than by article: one string per column with every article's cell, cells separated
// by a line feed (cells never hold one), so that the page reads a few long strings instead of
// millions of small values and finds a row's cell by its offset. Per article: its category
// number, its title, its manufacturer and number and its pictures (a digit: bit 1 picture 1, bit 2
// picture 2). Per layout: the cells of each column (layout 0 over all articles; a category layout
// with columns of its own over that category's articles in list order; 0 when the category shows
// the all-items cells).
//
// The numbers to sort by (keys.js: KV_KEYS), read when a column is first sorted: per layout as
// above, per column the numbers separated by commas ("" for a text column).
//
// The item sheets' data travels in parts of kCatalogueDetailsPart articles (details/K.js:
// KV_DETAILS_K), read when a sheet of one of their articles opens: per article its details
// ("field U+E001 value" pairs separated by U+E000), its text and its pictures in order ("number
// U+E001 caption" pairs separated by U+E000; 1 and 2 are the record's, 3... the further ones). Every script
// sets one variable, so that a page opened from a file (where nothing can be fetched) reads it with a plain
// script element. Texts of the collection are written with characters beyond Latin-1 as \u escapes, which
// keeps the page's copy of the list's script and of most of its columns at one byte per character.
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
    bool purchase = true; // with the prices: the purchase prices and the increases in value on them
};

// A picture of an article in the catalogue: its number in the names of the picture files
// (CataloguePictureName) and its caption (UTF-8).
struct CataloguePicture {
    int number = 0;
    std::string caption;
    bool operator==(const CataloguePicture&) const = default;
};

struct CatalogueInput {
    std::string title;       // shown as the page's heading (Windows-1252)
    std::string publishedAt; // when, as the user reads dates (Windows-1252)
    CataloguePrivacy privacy;
    // English captions of the detail view ("Ansicht" section); null keeps the designed ones.
    const TLocale* language = nullptr;
    // Which pictures (1, 2) of an article made it into the catalogue; null: none.
    std::function<bool(std::size_t index, int picture)> hasPicture;
    // Every picture of an article that made it into the catalogue, in order, with its caption;
    // null: those hasPicture names, without captions.
    std::function<std::vector<CataloguePicture>(std::size_t index)> picturesOf;
    // Lines put before an article's accompanying text on its sheet (Windows-1252, lines ending in
    // a line feed), shown whatever the switch of the texts says; null: none.
    std::function<std::string(const TDaten&)> textBefore;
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
// The same for a text in UTF-8 (the companion's): characters beyond the Basic Multilingual Plane
// as two escapes, bytes that are no UTF-8 as U+FFFD.
void AppendJsUtf8(std::string& out, std::string_view utf8);
// A text of one line (a cell, a title): like AppendJsText with every control character (line feed,
// tab, ...) written as a space, so that a line feed can separate the cells of a column.
void AppendJsLine(std::string& out, std::string_view cp1252);
// A line of UTF-8 text from elsewhere (a caption): escaped as AppendJsLine does, the separators
// U+E000 and U+E001 written as a space as well, and bytes that are no UTF-8 as U+FFFD.
void AppendJsUtf8Line(std::string& out, std::string_view utf8);

// The articles in list order (the display chain).
std::vector<const TDaten*> CatalogueArticles(const Collection& c);

// Articles per part of the item sheets' data.
inline constexpr std::size_t kCatalogueDetailsPart = 500;

struct CatalogueScripts {
    std::string list;                 // data.js: "window.KV_CATALOGUE = {...};"
    std::string keys;                 // keys.js: "window.KV_KEYS = [...];"
    std::vector<std::string> details; // details/K.js: "window.KV_DETAILS_K = [...];"
};

// The file name of part `part` of the item sheets' data.
std::string CatalogueDetailsName(std::size_t part);

// Both data scripts, the cells of each view formatted as that view shows them.
CatalogueScripts BuildCatalogueData(const Collection& c, const std::vector<const TDaten*>& articles,
                                    const Settings& s, const LocaleFormats& loc, const CatalogueInput& in);

} // namespace kv
