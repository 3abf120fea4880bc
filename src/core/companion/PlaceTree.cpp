/*
 * Reads the companion's place rows, repairs their parent links so that every place hangs below the
 * top, and lays them out depth first into one vector in tree order, each with its depth. The same
 * walk fills the maps from id to index, from parent to child ids and from parent plus folded name
 * to id. Subtree relies on the tree order and the depths; Path, RecordText and IsWithin climb
 * parent by parent through Find.
 */
#include "core/companion/PlaceTree.h"

#include <algorithm>

#include "core/companion/Companion.h"
#include "core/text/Cp1252.h"

namespace kv {

namespace {

const std::vector<PlaceId> kNoChildren;

// Parent 7 and "Box 1" give "7/box 1": with the parent's id in front, equal names below different
// parents never share a key.
std::string NameKey(PlaceId parent, std::string_view name) {
    return std::to_string(parent) + '/' + FoldPlaceName(name);
}

} // namespace

std::string FoldPlaceName(std::string_view name) {
    std::string out(name);
    for (char& ch : out)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return out;
}

std::string CleanPlaceName(std::string_view name) {
    std::string out(name);
    // Control bytes turn into blanks before the trim, so a tab at either end goes like a blank and
    // a name of control bytes only comes out empty.
    for (char& ch : out)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) ch = ' ';
    const std::size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const std::size_t last = out.find_last_not_of(' ');
    return out.substr(first, last - first + 1);
}

std::vector<std::string> SplitPlacePath(std::string_view text) {
    std::vector<std::string> names;
    std::size_t from = 0;
    // The test is <= so the part after the last separator is still read. With "Attic / Box" (11
    // bytes) the separator is at 5, "Attic" is kept and from becomes 8; then none is found, at is
    // 11, "Box" is kept and from becomes 14, which ends the loop.
    while (from <= text.size()) {
        std::size_t at = text.find(kPlaceSeparator, from);
        if (at == std::string_view::npos) at = text.size();
        std::string name = CleanPlaceName(text.substr(from, at - from));
        if (!name.empty()) names.push_back(std::move(name));
        from = at + kPlaceSeparator.size();
    }
    return names;
}

PlaceTree PlaceTree::Read(const Companion& c) {
    PlaceTree t;
    if (!c.Open()) return t;
    std::vector<Place> rows;
    {
        // Sorting by position, then id, gives each sibling list its order, because the children
        // lists below are filled in row order.
        CompanionQuery q(const_cast<Companion&>(c).Db(),
                         "SELECT id, parent, name, position, checked FROM place ORDER BY position, id");
        while (q.Next()) {
            Place p;
            p.id = q.Int(0);
            p.parent = q.IsNull(1) ? kNoPlace : q.Int(1);
            p.name = q.Text(2);
            p.position = q.Int(3);
            p.checked = q.Text(4);
            rows.push_back(std::move(p));
        }
    }
    std::unordered_map<PlaceId, std::size_t> row;
    row.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) row.emplace(rows[i].id, i);
    // A parent that is no place, or the place itself, puts it at the top.
    for (Place& p : rows)
        if (p.parent == p.id || !row.count(p.parent)) p.parent = kNoPlace;
    std::unordered_map<PlaceId, std::vector<std::size_t>> kids;
    for (std::size_t i = 0; i < rows.size(); ++i) kids[rows[i].parent].push_back(i); // in position order

    // Depth first from the top; what it never reaches lies on a circle of parents (or below one):
    // the circle's smallest id goes to the top and the walk goes on from there.
    std::vector<char> reached(rows.size(), 0);
    t.places_.reserve(rows.size());
    auto walk = [&](std::size_t root) {
        std::vector<std::pair<std::size_t, int>> stack{{root, 0}};
        while (!stack.empty()) {
            auto [i, depth] = stack.back();
            stack.pop_back();
            if (reached[i]) continue;
            reached[i] = 1;
            Place p = rows[i];
            p.depth = depth;
            t.index_.emplace(p.id, t.places_.size());
            t.children_[p.parent].push_back(p.id);
            t.byName_.emplace(NameKey(p.parent, p.name), p.id);
            const auto it = kids.find(p.id);
            t.places_.push_back(std::move(p));
            if (it == kids.end()) continue;
            // Children go on the stack last first, so the first by position is popped next and the
            // vector comes out in tree order.
            for (auto k = it->second.rbegin(); k != it->second.rend(); ++k)
                if (!reached[*k]) stack.emplace_back(*k, depth + 1);
        }
    };
    if (const auto top = kids.find(kNoPlace); top != kids.end())
        for (std::size_t i : top->second) walk(i);
    // What the walk from the top missed lies on or below a circle. The smallest unreached id is
    // lifted to the top and walked first, and places it reaches are skipped below. With places 5
    // and 6 naming each other as parent, 5 goes to the top and 6 follows at depth 1.
    std::vector<std::size_t> left;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (!reached[i]) left.push_back(i);
    std::sort(left.begin(), left.end(),
              [&](std::size_t a, std::size_t b) { return rows[a].id < rows[b].id; });
    for (std::size_t i : left) {
        if (reached[i]) continue;
        rows[i].parent = kNoPlace;
        walk(i);
    }
    return t;
}

const Place* PlaceTree::Find(PlaceId id) const {
    const auto it = index_.find(id);
    return it == index_.end() ? nullptr : &places_[it->second];
}

const std::vector<PlaceId>& PlaceTree::Children(PlaceId parent) const {
    const auto it = children_.find(parent);
    return it == children_.end() ? kNoChildren : it->second;
}

// The climb starts at the place itself, so IsWithin(x, x) is true for a known x and false for an
// unknown one; it ends because the repaired parents hold no circle.
bool PlaceTree::IsWithin(PlaceId id, PlaceId ancestor) const {
    for (const Place* p = Find(id); p; p = Find(p->parent))
        if (p->id == ancestor) return true;
    return false;
}

// With depths 0, 1, 2, 1, 0 the subtree of the place at index 1 is indices 1 and 2: the place at
// index 3 is no deeper and ends the run.
std::vector<PlaceId> PlaceTree::Subtree(PlaceId id) const {
    std::vector<PlaceId> out;
    const auto it = index_.find(id);
    if (it == index_.end()) return out;
    // In tree order a place's subtree is the run of deeper places that follows it.
    const int depth = places_[it->second].depth;
    out.push_back(id);
    for (std::size_t i = it->second + 1; i < places_.size() && places_[i].depth > depth; ++i)
        out.push_back(places_[i].id);
    return out;
}

std::string PlaceTree::Path(PlaceId id) const {
    std::vector<const Place*> chain;
    for (const Place* p = Find(id); p; p = Find(p->parent)) chain.push_back(p);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) path += kPlaceSeparator;
        path += (*it)->name;
    }
    return path;
}

std::string PlaceTree::RecordText(PlaceId id) const {
    // From the innermost place outwards until the next name would not fit: a deep tree costs no
    // more than the text's bound.
    constexpr std::string_view kCut = "\x85"; // the ellipsis of Windows-1252
    std::vector<std::string> names;
    std::size_t length = 0;
    bool cut = false;
    for (const Place* p = Find(id); p; p = Find(p->parent)) {
        std::string name = Utf8ToCp1252(p->name);
        if (names.empty() && name.size() > kStorageTextMax) { // the innermost name alone: its end goes
            // 254 bytes of the name plus the one-byte cut mark make exactly kStorageTextMax.
            name.resize(kStorageTextMax - kCut.size());
            names.push_back(name + std::string(kCut));
            break;
        }
        const std::size_t add = name.size() + (names.empty() ? 0 : kPlaceSeparator.size());
        // Room is kept for the "... / " in front while outer places follow.
        const std::size_t room =
            kStorageTextMax - (p->parent != kNoPlace ? kCut.size() + kPlaceSeparator.size() : 0);
        // A place with a parent leaves 4 bytes for the cut mark and separator, so a cut text stays
        // within 255. An innermost name of 200 bytes with a parent fits (200 is at most 251); an
        // outer name of 60 needs 63 more, 263 is over the room, and the result is the cut mark,
        // the separator and the 200 bytes, 204 in all.
        if (length + add > room) {
            if (names.empty()) { // the innermost place alone, as long as it is
                names.push_back(std::move(name));
                break;
            }
            cut = true;
            break;
        }
        length += add;
        names.push_back(std::move(name));
    }
    std::string text = cut ? std::string(kCut) : std::string();
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!text.empty()) text += kPlaceSeparator;
        text += *it;
    }
    return text;
}

PlaceId PlaceTree::ChildNamed(PlaceId parent, std::string_view name) const {
    // The name is folded but not cleaned, so callers pass names as CleanPlaceName or
    // SplitPlacePath leave them. Of two equal names below one parent, emplace kept the one reached
    // first in tree order.
    const auto it = byName_.find(NameKey(parent, name));
    return it == byName_.end() ? kNoPlace : it->second;
}

PlaceId PlaceTree::FindPath(const std::vector<std::string>& names) const {
    PlaceId at = kNoPlace;
    for (const std::string& name : names) {
        at = ChildNamed(at, name);
        if (at == kNoPlace) return kNoPlace;
    }
    return at;
}

} // namespace kv
