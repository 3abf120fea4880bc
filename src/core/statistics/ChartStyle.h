#pragma once
// How the statistics charts look: the colours of the manufacturers' slices and the round steps of
// the value axis.
#include <cstddef>
#include <cstdint>

namespace kv {

struct ChartColour {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const ChartColour&, const ChartColour&) = default;
};

// Ten clearly different colours, chosen so that most of them stay apart for colour-blind eyes
// too; slice `index` (largest first) takes the index-th, after ten they repeat. The "Others"
// slice is grey.
ChartColour SliceColour(std::size_t index);
inline constexpr std::size_t kSliceColourCount = 10;
inline constexpr ChartColour kOthersColour{0xBB, 0xBB, 0xBB};

// A value axis from 0 that reaches at least `top` in three to five steps of 1, 2, 2.5 or 5 times
// a power of ten (not 6156, 12312, ...). `decimals` is how many the step needs in its labels.
struct AxisSteps {
    double max = 1;
    double step = 0.25;
    int ticks = 5; // lines from 0 to max, both included
    int decimals = 2;
};
AxisSteps RoundAxisSteps(double top);

} // namespace kv
