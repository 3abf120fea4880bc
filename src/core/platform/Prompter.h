#pragma once
// How core asks the user: a message box with buttons, preceded by a beep of its kind.
// Texts are Windows-1252 bytes like every text of core.
#include <string>
#include <string_view>

namespace kv {

enum class MessageKind { Plain, Error, Warning, Question, Information };
enum class Buttons { OK, OKCancel, YesNo, YesNoCancel, AbortRetryIgnore, RetryCancel, Abort, Retry };
enum class Answer { OK, Cancel, Yes, No, Abort, Retry, Ignore };

class Prompter {
public:
    virtual ~Prompter() = default;
    virtual Answer Ask(std::string_view text, MessageKind kind, Buttons buttons) = 0;
    void Tell(std::string_view text, MessageKind kind, Buttons buttons = Buttons::OK) {
        Ask(text, kind, buttons);
    }
};

} // namespace kv
