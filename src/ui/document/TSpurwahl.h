#pragma once
// The gauge and currency dialog of a new collection: the gauge the collection is made for, the
// switches for centre-rail systems and collector's catalogues, and how the currency is written.
// The caller reads Choice() after the dialog closes; it is what the controls show, however the
// dialog was closed.
#include <QDialog>
#include <string>

#include "core/platform/DocumentDialogs.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;

namespace kv {

class TSpurwahl : public QDialog {
    Q_OBJECT
public:
    // `windowsCurrency` is the system's currency symbol (Windows-1252), the caption of the first
    // currency choice.
    TSpurwahl(const GaugeChoice& start, const std::string& windowsCurrency, QWidget* parent = nullptr);

    GaugeChoice Choice() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void GaugeChanged();

    GaugeChoice start_;
    QComboBox* spurweite_ = nullptr;
    QCheckBox* puko_ = nullptr;
    QCheckBox* sammlerkatalog_ = nullptr;
    QRadioButton* waeWindows_ = nullptr;
    QRadioButton* waeEuroSym_ = nullptr;
    QRadioButton* waeEuroIso_ = nullptr;
    QPushButton* ok_ = nullptr;
};

} // namespace kv
