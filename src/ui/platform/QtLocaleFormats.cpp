#include "ui/platform/QtLocaleFormats.h"

#include <algorithm>

#include "ui/platform/QtText.h"

namespace kv {
namespace {

// One character of Windows-1252 for a separator; spaces of any width become a plain blank.
char SingleByte(const QString& s, char fallback) {
    if (s.isEmpty()) return fallback;
    QChar c = s.front();
    if (c.isSpace()) return c == QChar(0xA0) ? '\xA0' : ' ';
    std::string b = FromQt(QString(c));
    return b.size() == 1 && b[0] != '?' ? b[0] : fallback;
}

} // namespace

std::string ProgramDatePattern(const QString& qt) {
    std::string out;
    for (qsizetype i = 0; i < qt.size();) {
        QChar c = qt[i];
        if (c == QLatin1Char('\'')) {
            // Quoted literal; '' is a quote.
            ++i;
            while (i < qt.size()) {
                if (qt[i] == QLatin1Char('\'')) {
                    if (i + 1 < qt.size() && qt[i + 1] == QLatin1Char('\'')) {
                        out += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                out += FromQt(QString(qt[i]));
                ++i;
            }
            continue;
        }
        qsizetype n = 1;
        while (i + n < qt.size() && qt[i + n] == c) ++n;
        // Day and month names keep three or more letters, which no numeric date has.
        if (c == QLatin1Char('d'))
            out += std::string(static_cast<std::size_t>(std::min<qsizetype>(n, 4)), 'd');
        else if (c == QLatin1Char('M'))
            out += std::string(static_cast<std::size_t>(std::min<qsizetype>(n, 4)), 'm');
        else if (c == QLatin1Char('y'))
            out += n >= 3 ? "yyyy" : "yy";
        else
            out += FromQt(QString(n, c));
        i += n;
    }
    return out;
}

LocaleFormats SystemLocaleFormats(const QLocale& locale) {
    LocaleFormats f;
    // The C locale ("C", "POSIX") has no short date of its own, only a neutral one with month
    // names.
    f.shortDateFormat = locale.language() == QLocale::C
                            ? std::string()
                            : ProgramDatePattern(locale.dateFormat(QLocale::ShortFormat));
    for (std::size_t i = f.shortDateFormat.size(); i-- > 0;) {
        char c = f.shortDateFormat[i];
        if (c != 'd' && c != 'm' && c != 'y') {
            f.dateSeparator = c;
            break;
        }
    }
    f.decimalSeparator = SingleByte(locale.decimalPoint(), '.');
    f.thousandSeparator = SingleByte(locale.groupSeparator(), ',');
    std::string symbol = FromQt(locale.currencySymbol(QLocale::CurrencySymbol));
    if (!symbol.empty()) f.currencySymbol = symbol;
    // Where the symbol stands, from how one unit is written.
    QString one = locale.toCurrencyString(1.0);
    QString sym = locale.currencySymbol(QLocale::CurrencySymbol);
    qsizetype at = sym.isEmpty() ? -1 : one.indexOf(sym);
    if (at >= 0) {
        qsizetype firstDigit = 0;
        while (firstDigit < one.size() && !one[firstDigit].isDigit()) ++firstDigit;
        bool before = at < firstDigit;
        bool spaced = before ? (at + sym.size() < one.size() && one[at + sym.size()].isSpace())
                             : (at > 0 && one[at - 1].isSpace());
        f.currencyFormat = before ? (spaced ? 2 : 0) : (spaced ? 3 : 1);
    }
    return f;
}

} // namespace kv
