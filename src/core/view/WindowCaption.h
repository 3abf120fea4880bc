#pragma once
// The main window's caption, rebuilt on every view selection.
#include <string>

#include "core/records/Collection.h"

namespace kv {

struct CaptionParts {
    int32_t view = 0;         // current view code
    std::string categoryName; // name of the category in a category view
    std::string pseudoTitle;  // chosen pseudo-category, empty: none
    std::string fileName;     // open collection file (any folder and extension), empty: none
    std::string filterLabel;  // "[filtered]", "[to be serviced]" or empty
    WishFilter wish = WishFilter::All;
    bool writeProtected = false;
    std::string typedText; // what the find-as-you-type box holds, empty: nothing
};

std::string WindowCaption(const CaptionParts& p);
// The file name without folder and extension; "\" counts as a folder separator too.
std::string FileStem(const std::string& path);

} // namespace kv
