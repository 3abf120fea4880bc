#pragma once
// "Insurance inventory": the owner named on it, which articles (the list shown or the
// selection), grouped by category or by storage place, from which value on, with or without the
// pictures; a line says how many articles that makes and what they are worth. The inventory is
// printed (through the print dialog) or saved as a PDF file.
#include <QDialog>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/printing/InsuranceInventory.h"
#include "ui/printing/PrintRunner.h"

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kv {

class FileChooser;
class Prompter;

struct InventoryDialogStart {
    std::vector<ArticleView> view;      // the list's rows, in order
    std::vector<ArticleView> selection; // the selected rows (empty: no selection to offer)
    std::string owner;                  // Windows-1252
    LocaleFormats locale;
    std::filesystem::path pictureFolder;
    std::string fileName;
    std::string today; // in the short date format
};

// A picture of the core as Qt draws it.
QImage ToQImage(const RgbImage& image);

class InsuranceInventoryDialog : public QDialog {
    Q_OBJECT
public:
    InsuranceInventoryDialog(const Collection& c, InventoryDialogStart start, Prompter& prompter,
                             FileChooser& chooser, QWidget* parent = nullptr,
                             const QString& languageFile = {});
    ~InsuranceInventoryDialog() override;

    // The inventory as the choices stand now.
    Inventory Build() const;
    std::string Owner() const;
    PrintLayout Printout() const;

    void PrintClick();
    // Asks for a PDF file and writes the inventory into it; returns the file written.
    std::optional<std::filesystem::path> PdfClick();
    PrintRunner& Runner() { return *runner_; }

private:
    void UpdateSummary();

    const Collection& c_;
    InventoryDialogStart start_;
    Prompter& prompter_;
    std::unique_ptr<PrintRunner> runner_;
    QLineEdit* owner_;
    QRadioButton* view_;
    QRadioButton* selection_;
    QRadioButton* byCategory_;
    QRadioButton* byPlace_;
    QDoubleSpinBox* minimum_;
    QCheckBox* pictures_;
    QLabel* summary_;
    QPushButton* print_;
    QPushButton* pdf_;
};

} // namespace kv
