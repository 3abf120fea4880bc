#pragma once
// A Prompter without a window, for runs nobody watches (the start check of the program):
// every message goes as a line to a stream and gets the answer that changes nothing: Cancel, No
// or Abort where the box offers it, otherwise its only button.
#include <ostream>

#include "core/platform/Prompter.h"

namespace kv {

class StreamPrompter : public Prompter {
public:
    explicit StreamPrompter(std::ostream& out) : out_(out) {}
    Answer Ask(std::string_view text, MessageKind kind, Buttons buttons) override;
    // How many error and warning messages were shown.
    int Problems() const { return problems_; }

private:
    std::ostream& out_;
    int problems_ = 0;
};

// The answer that leaves everything as it is.
Answer CautiousAnswer(Buttons buttons);

} // namespace kv
