#include "core/statistics/ChartStyle.h"

#include <array>
#include <cmath>

namespace kv {

namespace {

// The seven colours of a palette made for colour-blind readers, then three more of another such
// palette that differ from them in lightness.
constexpr std::array<ChartColour, kSliceColourCount> kSliceColours{{
    {0x00, 0x72, 0xB2}, // blue
    {0xE6, 0x9F, 0x00}, // orange
    {0x00, 0x9E, 0x73}, // bluish green
    {0xCC, 0x79, 0xA7}, // reddish purple
    {0x56, 0xB4, 0xE9}, // sky blue
    {0xD5, 0x5E, 0x00}, // vermilion
    {0xF0, 0xE4, 0x42}, // yellow
    {0x33, 0x22, 0x88}, // indigo
    {0x99, 0x99, 0x33}, // olive
    {0x88, 0x22, 0x55}, // wine
}};

} // namespace

ChartColour SliceColour(std::size_t index) {
    return kSliceColours[index % kSliceColours.size()];
}

AxisSteps RoundAxisSteps(double top) {
    AxisSteps a;
    if (!std::isfinite(top) || !(top > 0)) return a; // an empty chart: 0 to 1 in quarters
    // The smallest round step that needs no more than five of them to reach the top.
    const double wanted = top / 5.0;
    const int exponent = static_cast<int>(std::floor(std::log10(wanted)));
    const double power = std::pow(10.0, exponent);
    constexpr std::array<double, 5> kMultiples{1.0, 2.0, 2.5, 5.0, 10.0};
    double multiple = 10.0;
    for (double m : kMultiples)
        if (m * power >= wanted * (1 - 1e-12)) {
            multiple = m;
            break;
        }
    a.step = multiple * power;
    const double steps = std::max(1.0, std::ceil(top / a.step * (1 - 1e-12)));
    a.max = steps * a.step;
    a.ticks = static_cast<int>(steps) + 1;
    // 2.5 x 10^n needs one digit more than the power itself.
    const int digits = -exponent + (multiple == 2.5 ? 1 : 0) - (multiple == 10.0 ? 1 : 0);
    a.decimals = std::max(0, digits);
    return a;
}

} // namespace kv
