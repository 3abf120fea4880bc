// Every kind of number the program shows or writes (money, plain numbers, percentages, lengths),
// under the regional formats Qt reports for the locales our users run, with the C library's
// locale set to the same one as Qt sets it at start-up.
#include <QLocale>
#include <QtTest>
#include <clocale>
#include <string>

#include "core/text/MoneyFormat.h"
#include "core/text/NumberFormat.h"
#include "ui/platform/QtLocaleFormats.h"
#include "ui/platform/QtText.h"

using namespace kv;

namespace {

// Sets the C library's locale for the life of the object (where the system has it).
class CLibraryLocale {
public:
    explicit CLibraryLocale(const QString& name) : before_(std::setlocale(LC_ALL, nullptr)) {
        const QByteArray utf8 = (name + QStringLiteral(".UTF-8")).toLatin1();
        set_ = name == QLatin1String("C") || std::setlocale(LC_ALL, utf8.constData()) != nullptr;
    }
    ~CLibraryLocale() { std::setlocale(LC_ALL, before_.c_str()); }
    bool Set() const { return set_; }

private:
    std::string before_;
    bool set_ = false;
};

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

} // namespace

class TestNumberFormats : public QObject {
    Q_OBJECT

private slots:
    void everyKindOfNumber_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("money");    // 1234.5 with the system's symbol
        QTest::addColumn<QString>("zero");     // -0.001 with the system's symbol
        QTest::addColumn<QString>("negative"); // -78212.675 in a collection kept in "EUR"
        QTest::addColumn<QString>("number");   // 1234567.891, "%.2n"
        QTest::addColumn<QString>("percent");  // 27.2, "%.2n %"
        QTest::addColumn<QString>("length");   // 1504 mm
        QTest::addColumn<QString>("metres");   // the statistics' 1504 mm
        QTest::addColumn<QString>("count");    // 1504, "%.0n"

        QTest::newRow("de_DE") << U("de_DE") << U("1.234,50 €") << U("0,00 €") << U("-78.212,68 EUR")
                               << U("1.234.567,89") << U("27,20 %") << U("1.504,00 mm") << U("1,504 m")
                               << U("1.504");
        QTest::newRow("de_CH") << U("de_CH") << U("1’234.50 CHF") << U("0.00 CHF") << U("-78’212.68 EUR")
                               << U("1’234’567.89") << U("27.20 %") << U("1’504.00 mm") << U("1.504 m")
                               << U("1’504");
        QTest::newRow("en_US") << U("en_US") << U("$1,234.50") << U("$0.00") << U("EUR-78,212.68")
                               << U("1,234,567.89") << U("27.20 %") << U("1,504.00 mm") << U("1.504 m")
                               << U("1,504");
        QTest::newRow("en_GB") << U("en_GB") << U("£1,234.50") << U("£0.00") << U("EUR-78,212.68")
                               << U("1,234,567.89") << U("27.20 %") << U("1,504.00 mm") << U("1.504 m")
                               << U("1,504");
        QTest::newRow("fr_FR") << U("fr_FR") << U("1 234,50 €") << U("0,00 €") << U("-78 212,68 EUR")
                               << U("1 234 567,89") << U("27,20 %") << U("1 504,00 mm") << U("1,504 m")
                               << U("1 504");
        QTest::newRow("C") << U("C") << U("1,234.50 €") << U("0.00 €") << U("-78,212.68 EUR")
                           << U("1,234,567.89") << U("27.20 %") << U("1,504.00 mm") << U("1.504 m")
                           << U("1,504");
    }

    void everyKindOfNumber() {
        QFETCH(QString, locale);
        const LocaleFormats f = SystemLocaleFormats(QLocale(locale));
        const CLibraryLocale c(locale);
        if (!c.Set()) qWarning("the C library has no locale %s.UTF-8 (locale-gen)", qPrintable(locale));

        QTEST(ToQt(MoneyFormat(f, "").Format(1234.5)), "money");
        QTEST(ToQt(MoneyFormat(f, "").Format(-0.001)), "zero");
        QTEST(ToQt(MoneyFormat(f, "EUR").Format(-78212.675)), "negative");
        QTEST(ToQt(FormatNumber(1234567.891, 2, f)), "number");
        QTEST(ToQt(FormatNumber(27.2, 2, f) + " %"), "percent");
        QTEST(ToQt(FormatLength(1504, Laengen::Metrisch, f)), "length");
        QTEST(ToQt(FormatNumber(1504 / 1000.0, 3, f) + " m"), "metres");
        QTEST(ToQt(FormatNumber(1504, 0, f)), "count");
    }

    // Whatever locale the tests run under, a plain number reads as Qt itself writes it there.
    void systemLocaleAgreesWithQt() {
        const QLocale system = QLocale::system();
        const LocaleFormats f = SystemLocaleFormats(system);
        const QString group = system.groupSeparator();
        if (group.size() != 1 || group.front().isSpace() || group.front().unicode() > 0xFF)
            QSKIP("the system groups with a character the program shows otherwise");
        for (double v : {0.0, 6.05, -1234.5, 78212.68, 1234567.891})
            QCOMPARE(ToQt(FormatNumber(v, 2, f)), system.toString(v, 'f', 2));
    }
};

QTEST_MAIN(TestNumberFormats)
#include "TestNumberFormats.moc"
