#pragma once
// Reading the result of a SOAP 1.1 reply with QXmlStreamReader: the text of the first element
// inside the operation's response element in the Body.
#include <optional>
#include <string>

namespace kv {

// The result text (UTF-8), or nothing for a SOAP fault, a document with a DTD, broken XML or
// a reply without Envelope, Body and response element.
std::optional<std::string> ReadSoapResult(const std::string& xml);

} // namespace kv
