#pragma once
// The dialog of the maintenance view: the articles not serviced within a number of days, the
// same limit as a date in a calendar (the two move together), and whether the all-articles view
// shows only vehicles. OK keeps the days and the vehicle choice in the settings.
#include <QDialog>
#include <QString>
#include <cstdint>

#include "core/settings/Settings.h"
#include "core/text/LocaleFormats.h"
#include "ui/settings/LocaleApplier.h"

class QCalendarWidget;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

class TWartungForm : public QDialog {
    Q_OBJECT
public:
    // `today` is the current date (days since 1899-12-30, no time part).
    TWartungForm(Settings& settings, double today, const LocaleFormats& locale, QWidget* parent = nullptr,
                 const QString& languageFile = DefaultLanguageFile());

    // What the controls show: the days as the maintenance view takes them, and the vehicle choice.
    int64_t Days() const;
    bool OnlyVehicles() const;

    void accept() override;

private:
    void DaysEdited();
    void DatePicked();
    void ShowLimit(double date);

    Settings& settings_;
    double today_;
    LocaleFormats locale_;
    QLineEdit* anzahlTage_ = nullptr;
    QCheckBox* nurFahrzeuge_ = nullptr;
    QCalendarWidget* grenzDatum_ = nullptr;
    QLabel* label6_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* abbrechen_ = nullptr;
};

} // namespace kv
