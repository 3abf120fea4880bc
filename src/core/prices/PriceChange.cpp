/*
 * Reads typed prices and decides whether an entry changes a price. It steps through a fixed list
 * of articles, and converts every article's money fields by two rates.
 */
#include "core/prices/PriceChange.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/records/MoneyRounding.h"
#include "core/text/Ascii.h"
#include "core/text/DecimalInput.h"
#include "core/view/ViewState.h"

namespace kv {

std::optional<double> ParsePriceInput(std::string_view text) {
    std::string s = Trim(text);
    // An apostrophe is accepted as the decimal point.
    for (char& ch : s)
        if (ch == '\'') ch = '.';
    s = NormaliseDecimalText(s);
    if (s.empty()) return std::nullopt;
    // Only digits and points may remain, with at least one digit, so signs, exponents and letters
    // are refused: "." alone gives nothing.
    std::size_t digits = 0;
    for (char ch : s) {
        if (ch >= '0' && ch <= '9')
            ++digits;
        else if (ch != '.')
            return std::nullopt;
    }
    if (digits == 0) return std::nullopt;
    double value = 0;
    // The whole text must be read: "1.2.3" stops at the second point and gives nothing.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::fixed);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

PriceWalk::PriceWalk(std::vector<ArticleView> rows, ArticleView start) : rows_(std::move(rows)) {
    // With no start, or a start not in the list, the position is one past the end: Current is null
    // and HasNext is false.
    const auto it = start ? std::find(rows_.begin(), rows_.end(), start) : rows_.end();
    at_ = static_cast<std::size_t>(it - rows_.begin());
}

ArticleView PriceWalk::Current() const {
    return at_ < rows_.size() ? rows_[at_] : nullptr;
}

bool PriceWalk::HasNext() const {
    return at_ + 1 < rows_.size();
}

ArticleView PriceWalk::Next() {
    if (at_ < rows_.size()) ++at_;
    return Current();
}

PriceEntry ReadPriceEntry(std::string_view typed, std::string_view shown, double current) {
    PriceEntry e;
    // Text left as it was shown changes nothing, even when the shown value would read back
    // slightly different.
    if (Trim(typed) == Trim(shown)) return e;
    std::optional<double> v = ParsePriceInput(typed);
    if (!v) {
        e.unreadable = true;
        return e;
    }
    // A typed value equal to the current price is no change.
    if (*v != current) e.newPrice = *v;
    return e;
}

double ConvertAmount(double value, double a, double b) {
    return ScaleToCents(value, b, a);
}

bool ConvertCurrency(Collection& c, double a, double b, ProgressSink* progress) {
    // The negated comparisons also refuse NaN, so bad rates return false before any article is
    // touched.
    if (!(a > 0) || !(b > 0) || !std::isfinite(a) || !std::isfinite(b)) return false;
    if (progress) {
        progress->Start(kCurrencyProgress);
        progress->Total(static_cast<long long>(c.ArticleCount()));
        progress->Position(0);
    }
    for (ArticleHandle d = c.articles.First(); d; d = d->Naechster) {
        d->Preis = ConvertAmount(d->Preis, a, b);
        d->Kaufpreis = ConvertAmount(d->Kaufpreis, a, b);
        d->Schaetzwert = ConvertAmount(d->Schaetzwert, a, b);
        if (progress) progress->Step();
    }
    return true;
}

} // namespace kv
