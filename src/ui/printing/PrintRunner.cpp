/*
 * Runs a PrintLayout on a printer through the print dialog, directly, in the preview or into a PDF
 * file. One QPrinter is created on first use and kept with its settings across jobs, and the print
 * dialog is created once and reused; PDF files go through a separate printer that copies the kept
 * page layout. The paths other than the preview draw through Run, which applies the forced
 * orientation and the layout's prepare step, then calls draw with a cancel window that appears for
 * long jobs. KeptOrientation restores the kept printer's orientation when a layout forces one.
 */
#include "ui/printing/PrintRunner.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <cstring>

#include "core/fileio/FileIo.h"
#include "core/platform/FileChooser.h"
#include "core/platform/Prompter.h"
#include "core/printing/PrintText.h"
#include "ui/platform/QtPrintCanvas.h"
#include "ui/platform/QtText.h"

namespace kv {

namespace {
// A printout of a fixed orientation (an article, the statistics) leaves the kept printer turned
// as the user had it, so that the next list printout is not asked about the paper again.
class KeptOrientation {
public:
    // Records the orientation at construction, so it must be built before the orientation is
    // forced; nothing is restored unless forced.
    KeptOrientation(QPrinter& printer, bool forced)
        : printer_(printer), orientation_(printer.pageLayout().orientation()), forced_(forced) {}
    ~KeptOrientation() {
        if (forced_) printer_.setPageOrientation(orientation_);
    }
    KeptOrientation(const KeptOrientation&) = delete;
    KeptOrientation& operator=(const KeptOrientation&) = delete;

private:
    QPrinter& printer_;
    QPageLayout::Orientation orientation_;
    bool forced_;
};
} // namespace

PrintRunner::PrintRunner(QWidget* parent, Prompter& prompter, FileChooser& chooser)
    : parent_(parent), prompter_(prompter), chooser_(chooser) {}

// Deletes the print dialog that is reused between jobs.
PrintRunner::~PrintRunner() {
    delete dialog_.data();
}

QPrinter& PrintRunner::Printer() {
    // Created on first use in high resolution and kept, so settings chosen in the dialog apply to
    // later jobs.
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

bool PrintRunner::HavePrinter() {
    // True when the system lists at least one printer.
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

bool PrintRunner::Run(QPrinter& printer, const PrintLayout& layout, bool interactive) {
    // Forced orientation first, then prepare, so prepare sees the orientation the job will print
    // with.
    if (layout.forceOrientation) printer.setPageOrientation(layout.orientation);
    if (layout.prepare) layout.prepare(printer);
    QtPrintCanvas canvas(printer);
    // A cancel window for long printouts; it shows itself only after a moment.
    std::unique_ptr<QProgressDialog> cancel;
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    if (interactive) {
        // A range of 0 to 0 shows a busy indicator instead of a percentage; with autoReset off the
        // window does not reset itself.
        cancel = std::make_unique<QProgressDialog>(QStringLiteral("Printing..."), QStringLiteral("Cancel"), 0,
                                                   0, parent_);
        cancel->setObjectName(QStringLiteral("PrintCancelDialog"));
        cancel->setWindowModality(Qt::WindowModal);
        cancel->setMinimumDuration(500);
        cancel->setAutoReset(false);
        cancel->setValue(0);
        QElapsedTimer running;
        running.start();
        // Called by the canvas while drawing: within 50 ms of the last event pass it only reads
        // the cancel state, so checks at 10 and 40 ms return at once, while one at 60 ms processes
        // events and restarts the clock; after 500 ms the window is shown if still hidden.
        canvas.SetCancelled([&cancel, &sinceEvents, running] {
            if (sinceEvents.elapsed() < 50) return cancel->wasCanceled();
            sinceEvents.restart();
            if (running.elapsed() > 500 && !cancel->isVisible()) cancel->show();
            // Until the cancel window stands (it keeps input from the main window), no click or key
            // may reach the window: it could start a command while the printout reads the collection.
            QCoreApplication::processEvents(cancel->isVisible() ? QEventLoop::AllEvents
                                                                : QEventLoop::ExcludeUserInputEvents);
            return cancel->wasCanceled();
        });
    }
    try {
        const int pages = layout.draw(canvas);
        // Zero pages counts as failure, as does an EPrintError, which is told to the user; other
        // exceptions leave Run.
        return pages > 0;
    } catch (const EPrintError& e) {
        prompter_.Tell(e.what(), MessageKind::Error);
    }
    return false;
}

void PrintRunner::PrintWithDialog(const PrintLayout& layout) {
    // Without any printer the user may take a PDF file instead.
    if (!HavePrinter()) {
        if (prompter_.Ask(kMsgNoPrinter, MessageKind::Warning, Buttons::YesNo) == Answer::Yes)
            ExportPdf(layout);
        return;
    }
    QPrinter& printer = Printer();
    // Built before the forced orientation is set, so it records the user's orientation and
    // restores it on every return, a cancelled dialog included.
    const KeptOrientation kept(printer, layout.forceOrientation);
    if (layout.forceOrientation) printer.setPageOrientation(layout.orientation);
    // One dialog serves all jobs, so its choices stay between them.
    if (!dialog_) {
        dialog_ = new QPrintDialog(&printer, parent_);
        dialog_->setObjectName(QStringLiteral("DialogDrucker"));
    }
    // The selection choice is offered only when the layout can narrow to it; a Selection range
    // left from an earlier job is set back to all pages when it cannot.
    dialog_->setOption(QAbstractPrintDialog::PrintSelection, static_cast<bool>(layout.onlySelection));
    if (layout.onlySelection)
        printer.setPrintRange(QPrinter::Selection);
    else if (printer.printRange() == QPrinter::Selection)
        printer.setPrintRange(QPrinter::AllPages);
    if (dialog_->exec() != QDialog::Accepted) return;
    // onlySelection runs only if the user kept the Selection range, so the rows are narrowed
    // before Run draws.
    if (layout.onlySelection && printer.printRange() == QPrinter::Selection) layout.onlySelection();
    Run(printer, layout, true);
}

void PrintRunner::PrintNow(const PrintLayout& layout) {
    if (!HavePrinter()) {
        if (prompter_.Ask(kMsgNoPrinter, MessageKind::Warning, Buttons::YesNo) == Answer::Yes)
            ExportPdf(layout);
        return;
    }
    // Run sets the forced orientation; the guard undoes it when this returns.
    const KeptOrientation kept(Printer(), layout.forceOrientation);
    Run(Printer(), layout, true);
}

void PrintRunner::Preview(const PrintLayout& layout) {
    QPrinter& printer = Printer();
    const KeptOrientation kept(printer, layout.forceOrientation);
    if (layout.forceOrientation) printer.setPageOrientation(layout.orientation);
    // The preview does not go through Run, so orientation and prepare are applied here.
    if (layout.prepare) layout.prepare(printer);
    QPrintPreviewDialog preview(&printer, parent_);
    preview.setObjectName(QStringLiteral("DruckVorschau"));
    preview.setWindowTitle(QStringLiteral("Print preview"));
    std::string error;
    // paintRequested may come several times as the preview renders again; the last error caught is
    // kept and told after the dialog closes.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&](QPrinter* p) {
        QtPrintCanvas canvas(*p);
        try {
            layout.draw(canvas);
        } catch (const EPrintError& e) {
            error = e.what();
        }
    });
    preview.resize(900, 700);
    preview.exec();
    if (!error.empty()) prompter_.Tell(error, MessageKind::Error);
}

std::optional<std::filesystem::path> PrintRunner::ExportPdf(const PrintLayout& layout) {
    FileDialogOptions o;
    o.title = "Export as PDF";
    // Falls back to printout.pdf when the layout names no file.
    o.fileName = layout.pdfName.empty() ? std::string("printout.pdf") : layout.pdfName;
    o.filter = "PDF files (*.pdf)|*.pdf";
    o.defaultExtension = "pdf";
    const std::optional<std::filesystem::path> target = chooser_.ChooseSave(o);
    // nullopt both for a cancelled file choice and for a failed printout.
    if (!target) return std::nullopt;
    if (!PrintToPdf(layout, *target)) return std::nullopt;
    return target;
}

bool PrintRunner::PrintToPdf(const PrintLayout& layout, const std::filesystem::path& target) {
    // Through the one writer: the printout goes into its temporary file beside the target, which
    // replaces the target only when it is whole (a link stays a link, permissions and owner kept).
    AtomicFile file(target);
    if (!file.Open()) {
        prompter_.Tell("The PDF file " + target.string() + " could not be written.", MessageKind::Error);
        return false;
    }
    // A printer of its own, so the kept printer stays a paper printer; it takes the kept page
    // layout when one exists, else the QPrinter defaults.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QFile::decodeName(QByteArray::fromStdString(file.TemporaryName().string())));
    if (printer_) {
        printer.setPageLayout(printer_->pageLayout());
    }
    // On failure Commit is never reached, so the target is not replaced.
    if (!Run(printer, layout, true)) return false;
    if (!file.Commit()) {
        // file.Error() is read as an errno value for strerror.
        prompter_.Tell("The PDF file " + target.string() +
                           " could not be written: " + std::strerror(file.Error()),
                       MessageKind::Error);
        return false;
    }
    return true;
}

} // namespace kv
