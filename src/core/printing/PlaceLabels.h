#pragma once
// The labels of storage places (core/printing/BoxLabels.h prints them): one label per place with
// its path, the number of articles in it and in the places inside it, the first of those articles
// and a QR code that leads to the place's page of the web catalogue (#place/ID) when the user has
// said where the catalogue is on the web, and otherwise holds the place's path.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/companion/PlaceTree.h"
#include "core/printing/BoxLabels.h"
#include "core/records/Collection.h"

namespace kv {

// The most content lines a label is given (the printout shows as many as fit).
inline constexpr std::size_t kPlaceLabelLines = 12;

// The address of a place's page in the catalogue at `catalogue` (the folder's address or that of
// its index.html; a fragment of its own goes): ".../#place/14". Empty without an address.
std::string PlacePageAddress(std::string_view catalogue, PlaceId place);

// One label per place (in the order given; places that no longer exist are left out).
// `catalogueAddress` is the settings' web address (Windows-1252), empty when none is known.
std::vector<BoxLabel> PlaceLabels(const Collection& c, std::span<const PlaceId> places,
                                  std::string_view catalogueAddress);

} // namespace kv
