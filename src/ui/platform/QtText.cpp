/*
 * Converts between Windows-1252 byte strings and QString by way of UTF-8.
 */
#include "ui/platform/QtText.h"

#include "core/text/Cp1252.h"

namespace kv {

QString ToQt(std::string_view cp1252) {
    return QString::fromStdString(Cp1252ToUtf8(cp1252));
}

std::string FromQt(const QString& s) {
    return Utf8ToCp1252(s.toStdString());
}

} // namespace kv
