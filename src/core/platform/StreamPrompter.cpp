/*
 * Writes each message as one labelled line, converted to UTF-8, counts the errors and warnings
 * among them, and answers with the choice that changes nothing.
 */
#include "core/platform/StreamPrompter.h"

#include "core/text/Cp1252.h"

namespace kv {

Answer CautiousAnswer(Buttons buttons) {
    switch (buttons) {
    case Buttons::OK:
        return Answer::OK;
    case Buttons::OKCancel:
    case Buttons::YesNoCancel:
    case Buttons::RetryCancel:
        return Answer::Cancel;
    case Buttons::YesNo:
        return Answer::No;
    case Buttons::AbortRetryIgnore:
    case Buttons::Abort:
        return Answer::Abort;
    case Buttons::Retry:
        return Answer::Retry;
    }
    // Reached only by a value outside the enumerators; it gets Cancel.
    return Answer::Cancel;
}

Answer StreamPrompter::Ask(std::string_view text, MessageKind kind, Buttons buttons) {
    const char* label = "message";
    switch (kind) {
    case MessageKind::Error:
        label = "error";
        break;
    case MessageKind::Warning:
        label = "warning";
        break;
    case MessageKind::Question:
        label = "question";
        break;
    case MessageKind::Information:
        label = "information";
        break;
    case MessageKind::Plain:
        break;
    }
    // Only errors and warnings count as problems; questions and information do not.
    if (kind == MessageKind::Error || kind == MessageKind::Warning) ++problems_;
    // Core texts are Windows-1252, so they are converted before they reach the stream.
    out_ << label << ": " << Cp1252ToUtf8(text) << "\n";
    out_.flush();
    return CautiousAnswer(buttons);
}

} // namespace kv
