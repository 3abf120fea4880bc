#pragma once
// Extras > Compare decoder settings: the newest decoder snapshot of each chosen locomotive side by
// side, one row per CV, the rows where they differ marked; "Export..." writes the table as CSV.
#include <QDialog>
#include <vector>

#include "core/companion/DecoderSettings.h"

class QLabel;
class QTableWidget;

namespace kv {

class FileChooser;
class Prompter;

class DecoderCompareDialog : public QDialog {
    Q_OBJECT
public:
    DecoderCompareDialog(const Collection& c, const std::vector<const TDaten*>& articles,
                         FileChooser* chooser, Prompter& prompter, QWidget* parent = nullptr);
    const DecoderComparison& Table() const { return table_; }

private:
    void Export();

    DecoderComparison table_;
    FileChooser* chooser_;
    Prompter& prompt_;
};

} // namespace kv
