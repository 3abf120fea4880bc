/*
 * Walks a SOAP reply with QXmlStreamReader and counts the open elements. It returns the text of
 * the first element at depth 4 inside the Body, and nothing for a DTD, a Fault, a wrong root or
 * broken XML.
 */
#include "ui/online/SoapResult.h"

#include <QXmlStreamReader>

namespace kv {

namespace {
const QString kEnvelopeNamespace = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
}

std::optional<std::string> ReadSoapResult(const std::string& xml) {
    QXmlStreamReader r(QByteArray::fromStdString(xml));
    // Envelope > Body > response > result; depth counts the open elements.
    int depth = 0;
    bool inBody = false;
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::DTD:
            return std::nullopt; // SOAP has no DTDs; no entity of one is ever expanded
        case QXmlStreamReader::StartElement: {
            ++depth;
            const bool soap = r.namespaceUri() == kEnvelopeNamespace;
            // The root must be Envelope in the SOAP envelope namespace; any other root ends the
            // reading at once.
            if (depth == 1 && !(soap && r.name() == QLatin1String("Envelope"))) return std::nullopt;
            if (depth == 2 && soap && r.name() == QLatin1String("Body")) inBody = true;
            if (depth == 3 && inBody && r.name() == QLatin1String("Fault")) return std::nullopt;
            // Depth 4 is e.g. Envelope(1) > Body(2) > response(3) > result(4); readElementText
            // reads up to the end tag and fails if the element has child elements.
            if (depth == 4 && inBody) {
                const QString text = r.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
                if (r.hasError()) return std::nullopt;
                return text.toStdString();
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            // Leaving the Body clears inBody, so a later sibling of the Body at depth 2 is not
            // searched.
            if (depth == 2) inBody = false;
            --depth;
            break;
        default:
            break;
        }
    }
    // Reached at the end of the input and also after an XML error, because atEnd is true once an
    // error has occurred.
    return std::nullopt;
}

} // namespace kv
