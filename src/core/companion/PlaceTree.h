#pragma once
// The tree of storage places as the companion holds it (room > cupboard > shelf > box, any
// depth), read once into memory: the places in tree order, each with its parent and children, its
// path ("Attic / Cupboard 2 / Box 14") and the storage-place text its articles' records carry.
//
// The companion comes from outside: a parent that does not exist, a place that is its own parent
// and circles of parents are read as places at the top (the circle is broken at its smallest id),
// so every walk up the tree ends.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kv {

class Companion;

using PlaceId = int64_t;
// No place: the top of the tree as a parent, "not placed" as an article's place.
inline constexpr PlaceId kNoPlace = 0;

// Between the names of a path, in the record's text and wherever a path is shown.
inline constexpr std::string_view kPlaceSeparator = " / ";
// The record's storage-place text is held to this many bytes. The file takes texts of any length,
// but a deep tree would otherwise put long texts into every record of its places; the list
// column, the edit box and a label show the innermost places, so a longer path keeps those and
// its outer places give way to "... / ".
inline constexpr std::size_t kStorageTextMax = 255;
// The longest name of a place, in characters.
inline constexpr std::size_t kPlaceNameMax = 100;

struct Place {
    PlaceId id = kNoPlace;
    PlaceId parent = kNoPlace; // as the tree is read: kNoPlace at the top
    std::string name;          // UTF-8
    int64_t position = 0;      // among its siblings
    std::string checked;       // the date of the last stocktake (ISO, "2025-03-01"), or empty
    int depth = 0;             // 0 at the top
};

class PlaceTree {
public:
    static PlaceTree Read(const Companion& c);

    bool Empty() const { return places_.empty(); }
    std::size_t Size() const { return places_.size(); }
    // Every place in tree order: a place, then its children (by position, then id) each with its
    // own places below it.
    const std::vector<Place>& Places() const { return places_; }
    const Place* Find(PlaceId id) const;
    // The places right inside `parent` (kNoPlace: the top), in order.
    const std::vector<PlaceId>& Children(PlaceId parent) const;
    // True when `id` is `ancestor` or lies somewhere inside it.
    bool IsWithin(PlaceId id, PlaceId ancestor) const;
    // The place and every place inside it, in tree order.
    std::vector<PlaceId> Subtree(PlaceId id) const;

    // "Attic / Cupboard 2 / Box 14" (UTF-8); empty for an unknown place.
    std::string Path(PlaceId id) const;
    // The text the records of the place's articles carry: the path in Windows-1252, at most
    // kStorageTextMax bytes; empty for an unknown place.
    std::string RecordText(PlaceId id) const;

    // The place right inside `parent` with this name (ASCII letters compared without case), or
    // kNoPlace.
    PlaceId ChildNamed(PlaceId parent, std::string_view name) const;
    // The place a path of names leads to from the top, or kNoPlace.
    PlaceId FindPath(const std::vector<std::string>& names) const;

private:
    std::vector<Place> places_;
    std::unordered_map<PlaceId, std::size_t> index_;
    std::unordered_map<PlaceId, std::vector<PlaceId>> children_;
    std::unordered_map<std::string, PlaceId> byName_; // parent id, '/', folded name
};

// A storage-place text split into the names of its places: at every " / ", each part without the
// blanks around it, empty parts left out ("Attic / / Box 1 " gives "Attic", "Box 1").
std::vector<std::string> SplitPlacePath(std::string_view text);
// The name as a place keeps it: control characters become blanks, blanks around it go. Empty
// when nothing is left.
std::string CleanPlaceName(std::string_view name);
// ASCII letters folded to lower case, the other bytes as they are.
std::string FoldPlaceName(std::string_view name);

} // namespace kv
