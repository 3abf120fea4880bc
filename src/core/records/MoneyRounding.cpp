/*
 * Rounds money results to whole cents by exact decimal arithmetic on 128-bit integers. Each double
 * is turned into its shortest decimal (digits × 10^exponent); sums and products are formed on
 * those decimals, and CentsOf divides and rounds half away from zero. Finish then picks that exact
 * result or, when a step overflowed or an input was not finite, falls back to the plain double
 * computation. kLimit bounds every intermediate value so that no step can overflow __int128.
 */
#include "core/records/MoneyRounding.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "core/text/NumberFormat.h"

namespace kv {
namespace {

using Wide = __int128;

// Far beyond any amount of money, far below what a product of two such numbers overflows to.
constexpr Wide kLimit = Wide(1) << 120;
// From here on a double holds no cents.
constexpr double kNoCentsFrom = 1e13;

Wide Abs(Wide v) {
    return v < 0 ? -v : v;
}

// digits × 10^exponent.
struct Decimal {
    Wide digits = 0;
    int exponent = 0;
};

// The shortest decimal that reads back as `v` ("d.ddde+XX" has at most 17 digits).
std::optional<Decimal> DecimalOf(double v) {
    if (!std::isfinite(v)) return std::nullopt;
    if (v == 0) return Decimal{};
    char buf[64];
    // Scientific format with no precision gives the shortest round-trip form: 289.9 becomes
    // "2.899e+02", read below as digits 2899 with 3 fraction digits, giving exponent 2 - 3 = -1.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    if (ec != std::errc()) return std::nullopt;
    Decimal d;
    bool negative = false;
    int fractionDigits = 0;
    bool inFraction = false;
    const char* p = buf;
    for (; p != end && *p != 'e'; ++p) {
        if (*p == '-') {
            negative = true;
        } else if (*p == '.') {
            inFraction = true;
        } else {
            d.digits = d.digits * 10 + (*p - '0');
            if (inFraction) ++fractionDigits;
        }
    }
    if (p == end) return std::nullopt;
    ++p;
    // std::from_chars does not accept a leading '+', so it is skipped here; a '-' exponent is
    // parsed as is.
    if (p != end && *p == '+') ++p;
    int exponent = 0;
    if (std::from_chars(p, end, exponent).ec != std::errc()) return std::nullopt;
    d.exponent = exponent - fractionDigits;
    if (negative) d.digits = -d.digits;
    return d;
}

bool TimesPowerOfTen(Wide& v, int n) {
    if (v == 0) return true;
    for (; n > 0; --n) {
        // The check comes before each multiplication, so |v| never exceeds kLimit; a false return
        // leaves v partly scaled, and callers then drop the result.
        if (Abs(v) > kLimit / 10) return false;
        v *= 10;
    }
    return true;
}

std::optional<Decimal> Sum(Decimal a, Decimal b) {
    const int e = std::min(a.exponent, b.exponent);
    if (!TimesPowerOfTen(a.digits, a.exponent - e) || !TimesPowerOfTen(b.digits, b.exponent - e))
        return std::nullopt;
    return Decimal{a.digits + b.digits, e};
}

std::optional<Decimal> Product(Decimal a, Decimal b) {
    // Keeps |a × b| at or below kLimit, checked by division so the test itself cannot overflow.
    if (a.digits != 0 && Abs(b.digits) > kLimit / Abs(a.digits)) return std::nullopt;
    return Decimal{a.digits * b.digits, a.exponent + b.exponent};
}

// a / b in whole cents, rounded half away from zero.
std::optional<Wide> CentsOf(Decimal a, Decimal b) {
    if (b.digits == 0) return std::nullopt;
    if (a.digits == 0) return Wide(0);
    // Moving the sign onto the numerator leaves den positive, which the rounding step below relies
    // on.
    if (b.digits < 0) {
        a.digits = -a.digits;
        b.digits = -b.digits;
    }
    // a.digits × 10^a.exponent / (b.digits × 10^b.exponent) × 100
    const int shift = a.exponent - b.exponent + 2;
    Wide num = a.digits;
    Wide den = b.digits;
    if (!(shift >= 0 ? TimesPowerOfTen(num, shift) : TimesPowerOfTen(den, -shift))) return std::nullopt;
    Wide cents = num / den;
    const Wide rest = Abs(num % den);
    // rest >= den - rest means the remainder is at least half the divisor. 5 % on 289.90: 2899e-1
    // × 105 = 304395e-1, divided by 100e0 gives shift 1, num 3043950, den 100, cents 30439, rest
    // 50, so the result is 30440, that is 304.40.
    if (rest >= den - rest) cents += num < 0 ? -1 : 1;
    return cents;
}

// The cents as a double, or, where the exact way could not go (absurd exponents), `computed`
// rounded through its shortest decimal.
double Finish(std::optional<Wide> cents, double computed) {
    // Non-finite values and values of 10^13 and more return unchanged; a zero `per` lands here
    // too, because the computed value is then infinite or not a number.
    if (!std::isfinite(computed) || std::fabs(computed) >= kNoCentsFrom) return computed;
    if (!cents) {
        const std::string text = FixedDecimal(computed, 2);
        double v = 0;
        std::from_chars(text.data(), text.data() + text.size(), v);
        // Returning 0.0 when v compares equal to zero turns a parsed -0 into +0.
        return v == 0 ? 0.0 : v;
    }
    if (*cents == 0) return 0.0;
    return static_cast<double>(*cents) / 100.0;
}

std::optional<Wide> ScaledCents(double amount, double times, double per) {
    const auto a = DecimalOf(amount);
    const auto t = DecimalOf(times);
    const auto p = DecimalOf(per);
    if (!a || !t || !p) return std::nullopt;
    const auto n = Product(*a, *t);
    return n ? CentsOf(*n, *p) : std::nullopt;
}

} // namespace

double RoundToCents(double amount) {
    return ScaleToCents(amount, 1, 1);
}

double ScaleToCents(double amount, double times, double per) {
    // The plain product and quotient are computed in any case, for Finish's fallback and its
    // magnitude test.
    return Finish(ScaledCents(amount, times, per), amount * times / per);
}

double PercentToCents(double amount, double percent) {
    const auto a = DecimalOf(amount);
    const auto p = DecimalOf(percent);
    std::optional<Wide> cents;
    if (a && p)
        if (const auto factor = Sum(*p, Decimal{100, 0}))
            if (const auto n = Product(*a, *factor)) cents = CentsOf(*n, Decimal{100, 0});
    return Finish(cents, amount * (100.0 + percent) / 100.0);
}

double AddToCents(double amount, double add) {
    const auto a = DecimalOf(amount);
    const auto b = DecimalOf(add);
    std::optional<Wide> cents;
    if (a && b)
        if (const auto s = Sum(*a, *b)) cents = CentsOf(*s, Decimal{1, 0});
    return Finish(cents, amount + add);
}

} // namespace kv
