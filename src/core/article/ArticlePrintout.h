#pragma once
// The printed data sheet of one article: a page head, every shown label pair of the detail view
// in two columns, the accompanying text and, when asked for, the pictures above the data or after
// the text: the first two side by side, any further ones small, four to a row, each with its
// caption below. Long sheets continue on further pages.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/article/DetailTexts.h"
#include "core/platform/PrintCanvas.h"

namespace kv {

// One label pair of the detail view as it is shown: caption, value and whether the pair shows.
struct SheetPair {
    std::string caption;
    std::string value;
    bool visible = false;
};

// A picture the canvas knows by number, with its size in pixels. A picture that could not be
// loaded has no size and is left out.
struct SheetPicture {
    bool named = false; // the article names a picture here
    int id = 0;
    int width = 0;
    int height = 0;
    std::string caption; // printed below the picture (Windows-1252, as every text of the sheet)
};

struct ArticleSheetInput {
    std::unordered_map<std::string, SheetPair> pairs; // by the value label's name
    std::string caption;                              // the detail view's caption
    std::string categoryName;
    std::string number; // the text of AnzNummer
    std::string today;  // short date
    std::string text;   // the accompanying text, lines end in CR LF
    int fontUnit = 8;   // "Printer_Font_Size"
    std::string fontName = "Arial";
    bool withPictures = false;
    bool picturesOnTop = true;  // "Printer_Pic_Top"
    int maxPictureHeight = 700; // "Opt_MaxGrafikHoehe" in 0.1 mm
    std::array<SheetPicture, 2> pictures;
    // The pictures after the first two, in order: printed small below them.
    std::vector<SheetPicture> morePictures;
};

// The designed caption of a value label ("AnzFirma" -> "Hersteller:"); empty when unknown.
std::string SheetCaption(std::string_view label);
// The pairs of the detail view: the texts and visibility of DetailPairs, the captions from
// `captionOf` (the view's own labels) or, without it, the designed ones with the captions that
// depend on the category.
std::unordered_map<std::string, SheetPair>
ArticleSheetPairs(const std::vector<DetailPair>& pairs, const DetailCaptions& captions,
                  const std::function<std::string(std::string_view)>& captionOf = {});

// "KV Rolvenda - " + caption + "." + number.
std::string ArticleSheetJobTitle(const ArticleSheetInput& in);

// A line of text wider than `width`, split where it fits: the printed part ends in a blank where
// one is near enough (at least 20 characters stay on the line). Returns the printed part; the
// rest is left in `rest`.
std::string SplitSheetLine(PrintCanvas& canvas, std::string_view line, int width, std::string& rest);

// Printed size of a picture in a column, capped so that it never leaves the page.
struct SheetPictureSize {
    int width = 0;
    int height = 0;
    bool operator==(const SheetPictureSize&) const = default;
};
SheetPictureSize SheetPictureSizeFor(int pixelWidth, int pixelHeight, int columnWidth, int spaceLeft,
                                     int maxHeight);

// Prints the sheet. Returns the number of pages (0 when cancelled). Throws EPrintError when the
// printer fails.
int PrintArticleSheet(PrintCanvas& canvas, const ArticleSheetInput& in);

} // namespace kv
