#pragma once
// Sort keys as a collection stores them: a field id, negative for descending order, 65535 for
// no key. The three stored keys become the list of keys one sort run works through.
#include <array>
#include <cstdint>
#include <vector>

namespace kv {

class SortKey {
public:
    static constexpr int32_t kNone = 65535;

    constexpr SortKey() = default;
    constexpr explicit SortKey(int32_t stored) : stored_(stored) {}

    constexpr int32_t Stored() const { return stored_; }
    constexpr bool IsNone() const { return stored_ == kNone; }
    constexpr bool Descending() const { return stored_ < 0; }
    // The field id without its direction; values that name no field (also the lowest int32,
    // which has no positive counterpart) give 0.
    constexpr int FieldId() const {
        if (stored_ == INT32_MIN) return 0;
        int32_t id = stored_ < 0 ? -stored_ : stored_;
        return id > 0xFFFF ? 0 : static_cast<int>(id);
    }

    friend constexpr bool operator==(SortKey, SortKey) = default;

private:
    int32_t stored_ = kNone;
};

// Manufacturer, article number, number prefix, number suffix; all ascending.
inline constexpr std::array<SortKey, 4> kStandardSortKeys{SortKey(1), SortKey(3), SortKey(2), SortKey(4)};
// The keys that follow an ascending article number: prefix, suffix, kinematics.
inline constexpr std::array<SortKey, 3> kArticleNumberFollowers{SortKey(2), SortKey(4), SortKey(5)};

// The keys of one sort run. A first key of 65535 means the standard keys. Otherwise the three keys
// in order, every ascending article number (+3) followed by prefix, suffix and kinematics; keys
// of 65535 stay in the list and are passed over by the run.
std::vector<SortKey> EffectiveSortKeys(const std::array<int32_t, 3>& stored);

} // namespace kv
