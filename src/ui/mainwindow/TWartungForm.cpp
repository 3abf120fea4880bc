/*
 * Lets the user give the maintenance limit either as a number of days or as a date in a calendar,
 * each updating the other and the date shown in the sentence below the calendar. Dates are day
 * serials counted from 1899-12-30, turned into QDate and back by the two helpers. The constructor
 * loads the days and the vehicle choice from the settings and syncs the calendar once before
 * connecting the signals; accept writes both back, while Cancel leaves the settings untouched.
 */
#include "ui/mainwindow/TWartungForm.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>

#include "core/search/MaintenanceRules.h"
#include "core/text/DateTime.h"
#include "ui/dialogs/DialogButtons.h"
#include "ui/platform/NamedWidgets.h"
#include "ui/platform/QtText.h"

namespace kv {

namespace {

const QDate kDayZero(1899, 12, 30);

// The time part is dropped with floor: serial 2.5 becomes 1900-01-01, two days after day zero.
QDate ToQDate(double serial) {
    return kDayZero.addDays(static_cast<qint64>(std::floor(serial)));
}
double FromQDate(const QDate& d) {
    // Gives whole day serials, the inverse of ToQDate for dates without a time part.
    return static_cast<double>(kDayZero.daysTo(d));
}

} // namespace

TWartungForm::TWartungForm(Settings& settings, double today, const LocaleFormats& locale, QWidget* parent,
                           const QString& languageFile)
    : QDialog(parent), settings_(settings), today_(std::floor(today)), locale_(locale) {
    setObjectName(QStringLiteral("WartungForm"));
    setWindowTitle(QStringLiteral("Zu wartende Artikel anzeigen"));

    auto* main = new QVBoxLayout(this);
    main->setSizeConstraint(QLayout::SetFixedSize);

    QLabel* label1 =
        NamedLabel(this, "Label1",
                   QStringLiteral("Hier k\u00f6nnen Sie alle Artikel anzeigen lassen, deren letzte "
                                  "Wartung l\u00e4nger zur\u00fcckliegt als die angegebene Anzahl Tage. "
                                  "Angezeigt werden nur Artikel aus Kategorien mit dem Feld "
                                  "\u201eLetzte Wartung\u201c."));
    label1->setWordWrap(true);
    label1->setMinimumWidth(360);
    main->addWidget(label1);

    auto* daysRow = new QHBoxLayout;
    daysRow->addWidget(NamedLabel(this, "Label2", QStringLiteral("Alle Artikel, die in den letzten")));
    anzahlTage_ = new QLineEdit(this);
    anzahlTage_->setObjectName(QStringLiteral("AnzahlTage"));
    anzahlTage_->setMaxLength(12);
    anzahlTage_->setFixedWidth(70);
    daysRow->addWidget(anzahlTage_);
    daysRow->addWidget(NamedLabel(this, "Label3", QStringLiteral("Tagen nicht gewartet wurden")));
    daysRow->addStretch(1);
    main->addLayout(daysRow);

    grenzDatum_ = new QCalendarWidget(this);
    grenzDatum_->setObjectName(QStringLiteral("GrenzDatum"));
    grenzDatum_->setMaximumDate(ToQDate(today_));
    // The calendar only offers dates from the oldest limit kMaxMaintenanceDays allows up to today.
    grenzDatum_->setMinimumDate(ToQDate(MaintenanceLimitDate(today_, kMaxMaintenanceDays)));
    grenzDatum_->setGridVisible(true);
    main->addWidget(grenzDatum_);

    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(
        NamedLabel(this, "Label4", QStringLiteral("dieses entspricht den Artikeln, die nicht oder vor dem")));
    label6_ = NamedLabel(this, "Label6", QString());
    dateRow->addWidget(label6_);
    dateRow->addWidget(NamedLabel(this, "Label5", QStringLiteral("gewartet wurden.")));
    dateRow->addStretch(1);
    main->addLayout(dateRow);

    nurFahrzeuge_ = new QCheckBox(
        QStringLiteral("In der Ansicht \u201eAlle Artikel\u201c nur Fahrzeuge (Loks und Wagen) anzeigen"),
        this);
    nurFahrzeuge_->setObjectName(QStringLiteral("NurFahrzeuge"));
    main->addWidget(nurFahrzeuge_);

    const DialogButtons closing =
        AddOkCancelRow(*this, *main, "Ok", QStringLiteral("&Ok"), "Abbrechen", QStringLiteral("&Abbrechen"));
    ok_ = closing.ok;
    abbrechen_ = closing.cancel;

    (void)TranslateWindow(*this, languageFile);

    anzahlTage_->setText(ToQt(settings_.Intervall));
    nurFahrzeuge_->setChecked(settings_.ChkFzg);
    // Called directly because the signals are not yet connected; it puts the calendar and the
    // label on the limit for the stored days.
    DaysEdited();

    // textEdited fires only for typing, not for setText, so the text written by DatePicked does
    // not call DaysEdited again.
    connect(anzahlTage_, &QLineEdit::textEdited, this, &TWartungForm::DaysEdited);
    connect(grenzDatum_, &QCalendarWidget::selectionChanged, this, &TWartungForm::DatePicked);
    connect(ok_, &QPushButton::clicked, this, &TWartungForm::accept);
    connect(abbrechen_, &QPushButton::clicked, this, &QDialog::reject);
}

int64_t TWartungForm::Days() const {
    // The text is parsed with the locale's number format, so what counts as a valid day count
    // follows that format.
    return MaintenanceDays(FromQt(anzahlTage_->text()), locale_);
}

bool TWartungForm::OnlyVehicles() const {
    return nurFahrzeuge_->isChecked();
}

void TWartungForm::ShowLimit(double date) {
    label6_->setText(ToQt(FormatDate(date, locale_.shortDateFormat)));
}

void TWartungForm::DaysEdited() {
    const double limit = MaintenanceLimitDate(today_, Days());
    {
        // Blocks selectionChanged while the date is set here, so DatePicked does not rewrite the
        // text the user is typing.
        const QSignalBlocker block(grenzDatum_);
        grenzDatum_->setSelectedDate(ToQDate(limit));
    }
    ShowLimit(limit);
}

void TWartungForm::DatePicked() {
    const double picked = FromQDate(grenzDatum_->selectedDate());
    // The text is made from the picked date, and the label shows that date itself rather than one
    // recomputed from the text.
    anzahlTage_->setText(ToQt(MaintenanceDaysText(today_, picked, locale_)));
    ShowLimit(picked);
}

void TWartungForm::accept() {
    // The raw text is kept, not Days(), so the settings hold exactly what the user typed.
    settings_.Intervall = FromQt(anzahlTage_->text());
    settings_.ChkFzg = nurFahrzeuge_->isChecked();
    QDialog::accept();
}

} // namespace kv
