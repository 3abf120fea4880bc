/*
 * Builds the data of storage-place labels. For each requested place still found in the place tree
 * read from the companion, it collects the articles of the place and of every place inside it,
 * puts the place's own articles first, keeps up to kPlaceLabelLines of their labels and counts
 * them all. The QR text comes from PlacePageAddress when a catalogue address is set, and is the
 * place's path otherwise. The label path is converted to Windows-1252, while the path and address
 * are handled as UTF-8 in between.
 */
#include "core/printing/PlaceLabels.h"

#include <algorithm>

#include "core/companion/StoragePlaces.h"
#include "core/history/CollectionStep.h"
#include "core/text/Cp1252.h"

namespace kv {

std::string PlacePageAddress(std::string_view catalogue, PlaceId place) {
    // Everything from the first '#' on is dropped, so an existing fragment gives way to the place
    // fragment; when there is no '#', find returns npos and the whole string is kept.
    std::string address(catalogue.substr(0, catalogue.find('#')));
    while (!address.empty() && (address.back() == ' ' || address.back() == '\t')) address.pop_back();
    while (!address.empty() && (address.front() == ' ' || address.front() == '\t')) address.erase(0, 1);
    if (address.empty()) return {};
    // Compares case-insensitively for ASCII letters only, so `end` must be given in lower case.
    const auto endsWith = [&address](std::string_view end) {
        if (address.size() < end.size()) return false;
        for (std::size_t i = 0; i < end.size(); ++i) {
            char ch = address[address.size() - end.size() + i];
            if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
            if (ch != end[i]) return false;
        }
        return true;
    };
    // The folder's address gets the page's name left out: a server shows its index.html.
    if (!endsWith("/") && !endsWith(".html") && !endsWith(".htm")) address += '/';
    return address + "#place/" + std::to_string(place);
}

std::vector<BoxLabel> PlaceLabels(const Collection& c, std::span<const PlaceId> places,
                                  std::string_view catalogueAddress) {
    std::vector<BoxLabel> labels;
    const PlaceTree tree = PlaceTree::Read(c.companion);
    const PlacedArticles placed(c);
    const std::string address = Cp1252ToUtf8(catalogueAddress);
    for (PlaceId id : places) {
        if (!tree.Find(id)) continue;
        BoxLabel label;
        const std::string path = tree.Path(id);
        label.path = Utf8ToCp1252(path);
        // The place's own articles first, then those of the places inside it.
        std::vector<ArticleView> inside = placed.InAny(tree.Subtree(id));
        // stable_partition keeps the order InAny returned within each of the two groups.
        std::stable_partition(inside.begin(), inside.end(),
                              [&](ArticleView a) { return placed.PlaceOf(*a) == id; });
        for (ArticleView a : inside) {
            if (label.lines.size() == kPlaceLabelLines) break;
            label.lines.push_back(ArticleLabel(*a));
        }
        // The count covers every article in the subtree, including those beyond the lines shown.
        label.count = static_cast<int>(inside.size());
        // The QR text stays UTF-8 in both cases, unlike label.path.
        label.qrText = address.empty() ? path : PlacePageAddress(address, id);
        labels.push_back(std::move(label));
    }
    return labels;
}

} // namespace kv
