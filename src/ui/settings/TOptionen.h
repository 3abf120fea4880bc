#pragma once
// "Einstellungen": the options dialog with its seven pages. It edits a copy of the settings; the
// caller takes the copy back only when the dialog was confirmed, so Cancel drops exactly what was
// changed here. The currency page edits the open collection's currency.
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "core/platform/FileChooser.h"
#include "core/platform/Prompter.h"
#include "core/settings/CurrencyTable.h"
#include "core/settings/Settings.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace kv {

class TOptionen : public QDialog {
    Q_OBJECT
public:
    TOptionen(const Settings& settings, const std::string& currency, std::vector<CurrencyEntry> currencies,
              Prompter& prompter, FileChooser& chooser, QWidget* parent = nullptr);

    // After OK: the settings as edited (with the currency request).
    const Settings& Result() const { return s_; }
    // After OK with a currency change: the new currency text.
    std::string NewCurrency() const;
    void SetHelp(std::function<void()> help) { help_ = std::move(help); }
    // A write-protected or missing collection keeps its currency.
    void SetCurrencyEditable(bool editable);

private:
    void BuildGeneral(QTabWidget* tabs);
    void BuildRecord(QTabWidget* tabs);
    void BuildPictures(QTabWidget* tabs);
    void BuildExtras(QTabWidget* tabs);
    void BuildCombinations(QTabWidget* tabs);
    void BuildCurrency(QTabWidget* tabs);
    void BuildOnline(QTabWidget* tabs);
    void Load();
    void UpdateConversion();
    void OkBtnClick();

    QCheckBox* Check(QWidget* parent, const char* name, const QString& text);
    QRadioButton* Radio(QWidget* parent, const char* name, const QString& text);
    QLineEdit* Edit(QWidget* parent, const char* name, int maxLength = 0);

    Settings s_;
    std::string currency_;
    std::vector<CurrencyEntry> currencies_;
    Prompter& prompt_;
    FileChooser& chooser_;
    std::function<void()> help_;

    QCheckBox *autoSaveEnd_{}, *autoSave_{}, *sicherungsdatei_{}, *anfrage_{}, *katGleich_{},
        *katGleichFrage_{};
    QSpinBox* autoSaveTime_{};
    QComboBox *hersteller_{}, *epoche_{}, *sammlerkatalog_{};
    QLineEdit* bahn_{};
    QRadioButton *europa_{}, *amerika_{}, *metrisch_{}, *angloSaxon_{};
    QCheckBox *slideshow_{}, *autoGroesse_{}, *focus_{};
    QLineEdit* maxHoehe_{};
    QRadioButton *zeigeManuell_{}, *zeigeAuto_{}, *zeigeImmer_{};
    QRadioButton *kopImmer_{}, *kopFrage_{}, *kopNie_{};
    QRadioButton *posOben_{}, *posUnten_{}, *posLinks_{}, *posRechts_{}, *posObenLinks_{}, *posFrei_{};
    QCheckBox *dateiAuto_{}, *datumAuto_{}, *bildschrift_{}, *druckOben_{}, *tipp_{};
    QLineEdit *dateiname_{}, *hilfsdb_{};
    QWidget* dateiWahl_{};
    QComboBox* datumFormat_{};
    QSpinBox* druckerSchrift_{};
    QCheckBox *bahnInText_{}, *brInText_{}, *typeInText_{}, *farbeInText_{}, *wappenInText_{}, *nameInText_{};
    QComboBox *alteWaehrung_{}, *waehrung_{};
    QGroupBox* umrechnung_{};
    QLineEdit *umrAlt_{}, *umrNeu_{};
    QLabel *umrAltWaehrung_{}, *umrNeuWaehrung_{};
    QCheckBox *updates_{}, *beta_{}, *bildNeu_{}, *bildAendern_{}, *nichtPruefen_{};
    QLineEdit *proxy_{}, *port_{}, *user_{}, *passwort_{};
};

} // namespace kv
