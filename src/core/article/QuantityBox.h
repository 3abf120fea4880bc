#pragma once
// The quantity box of the edit window with its up/down buttons and the wish-model check box:
// relative input ("+2", "-1"), the count kept while an article is a wish model (quantity 0), and
// the steps of the up/down buttons. The window mirrors Text(), Position() and IsWishModel().
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kv {

inline constexpr const char* kMsgNegativeQuantity = "The number of pieces must be a positive value";

class QuantityBox {
public:
    static constexpr int kMin = 0;
    static constexpr int kMax = 9999;

    struct LeaveResult {
        bool warnNegative = false;        // beep and show kMsgNegativeQuantity
        std::optional<std::string> error; // the text is no integer: show this, stop (OK stays open)
    };

    // Shows an article's quantity; a quantity of 0 checks the wish-model box.
    void Show(int32_t stueck);
    // The user typed into the box.
    void SetText(std::string_view text) { text_ = text; }
    // Entering the box remembers its value for relative input.
    void Enter();
    // Leaving the box. A text beginning with "+" or "-" is added to the value on entry (a text
    // that is no whole integer adds 0); a sum below 0 is refused with a warning. Outside search
    // and filter mode the text must then be an integer and decides the wish-model box; in those
    // templates the text stays as typed.
    LeaveResult Leave(bool templateMode);
    // The wish-model box was checked or cleared (by the user or by the rules above).
    void SetWishModel(bool checked);
    // One click of the up/down buttons (+1 or -1).
    void Step(int delta);

    const std::string& Text() const { return text_; }
    int Position() const { return position_; }
    bool IsWishModel() const { return wishModel_; }
    int32_t RememberedCount() const { return remembered_; }
    int32_t CountOnEntry() const { return countOnEntry_; }

private:
    void SetQuantity(int64_t q);

    std::string text_ = "1";
    int position_ = 1;
    bool wishModel_ = false;
    int32_t remembered_ = 1;
    int32_t countOnEntry_ = 0;
};

} // namespace kv
