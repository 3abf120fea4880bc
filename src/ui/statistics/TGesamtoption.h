#pragma once
// The statistics options: which columns the statistics window shows and whether it hides the
// categories without articles. OK is enabled while at least one column is chosen.
#include <QDialog>

#include "core/settings/Settings.h"

class QCheckBox;
class QPushButton;

namespace kv {

class TGesamtoption : public QDialog {
    Q_OBJECT
public:
    explicit TGesamtoption(const Settings& current, QWidget* parent = nullptr,
                           const QString& languageFile = {});
    // Writes the boxes into `s`.
    void Store(Settings& s) const;

private:
    void UpdateOk();

    QCheckBox* stueck_;
    QCheckBox* preis_;
    QCheckBox* schaetzwert_;
    QCheckBox* kaufpreis_;
    QCheckBox* wertsteigerung_;
    QCheckBox* laenge_;
    QCheckBox* modellzustand_;
    QCheckBox* ausblenden_;
    QPushButton* ok_;
};

} // namespace kv
