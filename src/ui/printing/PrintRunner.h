#pragma once
// Runs a print layout on a printer, in the print preview or into a PDF file. The printer and
// its dialog are made once and keep what the user chose. Printer failures are error messages;
// with no printer installed the printout can go to a PDF file instead. While a printout runs,
// the status bar shows its progress and a small window offers Cancel.
#include <QPageLayout>
#include <QPointer>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/platform/PrintCanvas.h"

class QPrinter;
class QPrintDialog;
class QWidget;

namespace kv {

class FileChooser;
class Prompter;
class QtPrintCanvas;

inline constexpr const char* kMsgNoPrinter =
    "No printer is installed. Do you want to save the printout as a PDF file instead?";

struct PrintLayout {
    // Draws the printout; returns the number of pages, 0 when it was cancelled. May throw
    // EPrintError. The canvas can take pictures before anything is drawn.
    std::function<int(QtPrintCanvas&)> draw;
    // Asked before the layout runs on a real printer or into a PDF (the orientation question).
    std::function<void(QPrinter&)> prepare;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    bool forceOrientation = false; // the layout always prints in `orientation`
    std::string pdfName;           // the name the PDF save dialog proposes
    // Set when the print dialog offers "Selection": the printout then takes only the selected
    // articles (this is called before it draws).
    std::function<void()> onlySelection;
};

class PrintRunner {
public:
    PrintRunner(QWidget* parent, Prompter& prompter, FileChooser& chooser);
    ~PrintRunner();

    // The print dialog first; prints on OK.
    void PrintWithDialog(const PrintLayout& layout);
    // At once on the current printer.
    void PrintNow(const PrintLayout& layout);
    // The print preview; printing from it goes to the printer it shows.
    void Preview(const PrintLayout& layout);
    // Asks for a PDF file and prints into it; the file appears only when the printout is whole.
    // Returns the file written.
    std::optional<std::filesystem::path> ExportPdf(const PrintLayout& layout);
    // Prints into `target` without asking (the PDF export after the file was chosen).
    bool PrintToPdf(const PrintLayout& layout, const std::filesystem::path& target);

    QPrinter& Printer();
    // True when a printer is installed.
    static bool HavePrinter();

private:
    bool Run(QPrinter& printer, const PrintLayout& layout, bool interactive);

    QPointer<QWidget> parent_;
    Prompter& prompter_;
    FileChooser& chooser_;
    std::unique_ptr<QPrinter> printer_;
    QPointer<QPrintDialog> dialog_; // goes before the printer it refers to
};

} // namespace kv
