#pragma once
// A printout of the main window (the loan slip, the service history): a line that says what it
// holds, "Print...", "Save as PDF..." and "Close".
#include <QDialog>
#include <filesystem>
#include <memory>
#include <optional>

#include "ui/printing/PrintRunner.h"

class QPushButton;

namespace kv {

class PrintoutDialog : public QDialog {
    Q_OBJECT
public:
    PrintoutDialog(const QString& objectName, const QString& title, const QString& text, PrintLayout layout,
                   Prompter& prompter, FileChooser& chooser, QWidget* parent = nullptr);
    ~PrintoutDialog() override;

    void PrintClick();
    std::optional<std::filesystem::path> PdfClick();

private:
    PrintLayout layout_;
    Prompter& prompter_;
    std::unique_ptr<PrintRunner> runner_;
};

} // namespace kv
