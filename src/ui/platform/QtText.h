#pragma once
// The one crossing between core's Windows-1252 bytes and Qt's Unicode strings.
#include <QString>
#include <string>
#include <string_view>

namespace kv {

QString ToQt(std::string_view cp1252);
std::string FromQt(const QString& s);

} // namespace kv
