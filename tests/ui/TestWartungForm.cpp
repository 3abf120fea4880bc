// The maintenance view's dialog, driven through its controls' names.
#include <QCalendarWidget>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "core/settings/Settings.h"
#include "core/text/DateTime.h"
#include "ui/mainwindow/TWartungForm.h"

using namespace kv;

namespace {

// The path names no file, so the dialog keeps its built-in German texts, as the title check shows.
const QString kNoLanguageFile = QStringLiteral("/nonexistent/english.lng");
// A fixed today keeps every expected date independent of the clock.
const double kToday = EncodeDate(2026, 12, 13);

template <typename T> T* Child(QWidget& w, const char* name) {
    auto* c = w.findChild<T*>(QString::fromLatin1(name));
    if (!c) qFatal("no control %s", name);
    return c;
}

} // namespace

class TestWartungForm : public QObject {
    Q_OBJECT
private slots:
    void StartsFromTheSettings() {
        Settings s; // "180", not only vehicles
        LocaleFormats loc;
        TWartungForm f(s, kToday, loc, nullptr, kNoLanguageFile);
        QCOMPARE(f.windowTitle(), QStringLiteral("Zu wartende Artikel anzeigen"));
        QCOMPARE(Child<QLineEdit>(f, "AnzahlTage")->text(), QStringLiteral("180"));
        QVERIFY(!Child<QCheckBox>(f, "NurFahrzeuge")->isChecked());
        auto* cal = Child<QCalendarWidget>(f, "GrenzDatum");
        // 180 days before 13 December 2026 is 16 June 2026, the date the calendar and Label6 must
        // show.
        QCOMPARE(cal->selectedDate(), QDate(2026, 12, 13).addDays(-180));
        QCOMPARE(cal->maximumDate(), QDate(2026, 12, 13));
        QCOMPARE(Child<QLabel>(f, "Label6")->text(), QStringLiteral("16.06.2026"));
        QVERIFY(Child<QLabel>(f, "Label1")->text().size() > 20);
    }

    void DaysAndCalendarMoveTogether() {
        Settings s;
        LocaleFormats loc;
        TWartungForm f(s, kToday, loc, nullptr, kNoLanguageFile);
        auto* days = Child<QLineEdit>(f, "AnzahlTage");
        auto* cal = Child<QCalendarWidget>(f, "GrenzDatum");
        auto* label6 = Child<QLabel>(f, "Label6");

        days->selectAll();
        // The leading minus is dropped: the calendar goes 30 days back to 13 November and Days()
        // returns 30.
        QTest::keyClicks(days, QStringLiteral("-30"));
        QCOMPARE(cal->selectedDate(), QDate(2026, 11, 13));
        QCOMPARE(label6->text(), QStringLiteral("13.11.2026"));
        QCOMPARE(f.Days(), int64_t(30));

        days->selectAll();
        QTest::keyClicks(days, QStringLiteral("x"));
        QCOMPARE(cal->selectedDate(), QDate(2026, 12, 13)); // a non-number counts as 0

        // From 2023-12-13 to 2026-12-13 is 366 + 365 + 365 = 1096 days, written with a dot as
        // thousands separator.
        cal->setSelectedDate(QDate(2023, 12, 13)); // picked in the calendar
        QCOMPARE(days->text(), QStringLiteral("1.096"));
        QCOMPARE(f.Days(), int64_t(1096)); // the thousands separator the dialog writes is read back
        QCOMPARE(label6->text(), QStringLiteral("13.12.2023"));

        cal->setSelectedDate(QDate(2027, 1, 1)); // after today: the calendar keeps today at most
        QVERIFY(cal->selectedDate() <= QDate(2026, 12, 13));
    }

    void OkStoresTheSettingsCancelDoesNot() {
        Settings s;
        LocaleFormats loc;
        {
            TWartungForm f(s, kToday, loc, nullptr, kNoLanguageFile);
            auto* days = Child<QLineEdit>(f, "AnzahlTage");
            days->selectAll();
            QTest::keyClicks(days, QStringLiteral("45"));
            Child<QCheckBox>(f, "NurFahrzeuge")->setChecked(true);
            Child<QPushButton>(f, "Abbrechen")->click();
            QCOMPARE(f.result(), int(QDialog::Rejected));
        }
        // Cancel leaves the settings at their defaults despite the edits.
        QCOMPARE(s.Intervall, std::string("180"));
        QVERIFY(!s.ChkFzg);
        {
            TWartungForm f(s, kToday, loc, nullptr, kNoLanguageFile);
            auto* days = Child<QLineEdit>(f, "AnzahlTage");
            days->selectAll();
            QTest::keyClicks(days, QStringLiteral("-45"));
            Child<QCheckBox>(f, "NurFahrzeuge")->setChecked(true);
            Child<QPushButton>(f, "Ok")->click();
            QCOMPARE(f.result(), int(QDialog::Accepted));
        }
        // Ok stores the text exactly as typed, minus sign included, while a new dialog reads it
        // back as 45 days.
        QCOMPARE(s.Intervall, std::string("-45"));
        QVERIFY(s.ChkFzg);
        TWartungForm again(s, kToday, loc, nullptr, kNoLanguageFile);
        QCOMPARE(again.Days(), int64_t(45));
        QVERIFY(Child<QCheckBox>(again, "NurFahrzeuge")->isChecked());
    }

    void EnglishSection() {
        Settings s;
        LocaleFormats loc;
        // With the English language file, the title and button texts come from it instead of the
        // built-in German.
        TWartungForm f(s, kToday, loc, nullptr, QStringLiteral(KV_DATA_DIR "/english.lng"));
        QCOMPARE(f.windowTitle(), QStringLiteral("Show articles to be serviced"));
        QCOMPARE(Child<QPushButton>(f, "Abbrechen")->text(), QStringLiteral("&Cancel"));
        if (const char* dir = std::getenv("KV_SHOT_DIR")) {
            f.show();
            QVERIFY(QTest::qWaitForWindowExposed(&f));
            f.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/wartungform.png"));
        }
    }
};

QTEST_MAIN(TestWartungForm)
#include "TestWartungForm.moc"
