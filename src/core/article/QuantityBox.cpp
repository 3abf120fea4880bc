/*
 * Keeps the quantity box's state: the text as shown, the up/down position clamped to 0..9999, the
 * wish-model flag, a count to restore when that flag is cleared, and the value on entry that
 * relative input adds to. Enter must come before Leave for "+n" and "-n" to add to the right
 * value.
 */
#include "core/article/QuantityBox.h"

#include <algorithm>
#include <limits>

#include "core/text/DecimalInput.h"

namespace kv {

void QuantityBox::SetQuantity(int64_t q) {
    // The text may show a value beyond 9999, while the position is clamped separately to the
    // buttons' range.
    q = std::clamp<int64_t>(q, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    text_ = std::to_string(q);
    position_ = static_cast<int>(std::clamp<int64_t>(q, kMin, kMax));
}

void QuantityBox::Show(int32_t stueck) {
    SetQuantity(stueck);
    // This is set before SetWishModel, so clearing a previously checked box brings back this
    // quantity and not an older count.
    remembered_ = stueck;
    SetWishModel(stueck == 0);
}

void QuantityBox::Enter() {
    countOnEntry_ = ParseWholeInteger(text_).value_or(0);
}

QuantityBox::LeaveResult QuantityBox::Leave(bool templateMode) {
    LeaveResult r;
    if (!text_.empty() && (text_.front() == '+' || text_.front() == '-')) {
        // For example, 3 on entry plus "+2" gives 5; with "-5" the sum is -2, which is refused and
        // shows 3 again.
        int64_t sum = int64_t{countOnEntry_} + ParseWholeInteger(text_).value_or(0);
        if (sum < 0) {
            r.warnNegative = true;
            sum = countOnEntry_;
        }
        SetQuantity(sum);
    }
    if (!templateMode && text_ != "0") {
        std::optional<int32_t> value = ParseWholeInteger(text_);
        if (!value) {
            r.error = NotAnIntegerMessage(text_);
            return r;
        }
        remembered_ = *value;
    }
    // Templates hide the wish-model box and keep no count: what was typed stays as typed.
    if (!templateMode) SetWishModel(text_ == "0");
    return r;
}

void QuantityBox::SetWishModel(bool checked) {
    // Returning on an unchanged state keeps a repeated check from overwriting the remembered
    // count.
    if (checked == wishModel_) return;
    wishModel_ = checked;
    if (checked) {
        remembered_ = ParseWholeInteger(text_).value_or(0);
        SetQuantity(0);
    } else {
        // At least 1 is restored, because 0 would mean a wish model again.
        SetQuantity(remembered_ < 1 ? 1 : remembered_);
    }
}

void QuantityBox::Step(int delta) {
    int before = std::clamp<int>(ParseWholeInteger(text_).value_or(position_), kMin, kMax);
    remembered_ = before;
    int after = std::clamp(before + delta, kMin, kMax);
    // On a wish model showing 0, a step up clears the flag, which restores the remembered count
    // (at least 1) instead of applying the step.
    if (wishModel_ && after != 0) {
        SetWishModel(false); // refused: clearing the wish model gives the quantity 1
        return;
    }
    SetQuantity(after);
    if (after == 0) SetWishModel(true);
}

} // namespace kv
