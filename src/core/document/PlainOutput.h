#pragma once
// What leaves an encrypted collection unencrypted (a text export, a printout or PDF file, the web
// catalogue, a locomotive list) is asked about first: the encryption does not reach it.
#include <string>
#include <string_view>

#include "core/document/Document.h"
#include "core/platform/Prompter.h"

namespace kv {

// The question; `what` names the output ("the text file").
inline std::string PlainOutputQuestion(std::string_view what) {
    return "This collection is encrypted, but " + std::string(what) +
           " will not be: anyone who gets it can read what it holds. Go on?";
}

// True when the output may be written: the collection is no encrypted one, or the user agrees.
inline bool MayWritePlainOutput(const Document& doc, Prompter& prompter, std::string_view what) {
    return !doc.Encrypted() ||
           prompter.Ask(PlainOutputQuestion(what), MessageKind::Warning, Buttons::YesNo) == Answer::Yes;
}

} // namespace kv
