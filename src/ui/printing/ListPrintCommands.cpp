/*
 * Connects the main window's print menu item and quick-print button to a PrintRunner and adds
 * preview and PDF items beside them. Each command asks mayPrint_ where it is set, takes a fresh
 * ListPrintInput from the input callback into a shared pointer, wraps it in a PrintLayout through
 * Layout and hands that to the runner, then runs printed_. Sharing the input lets the print
 * dialog's selection choice swap in the selected rows before anything is drawn.
 */
#include "ui/printing/ListPrintCommands.h"

#include <QAction>
#include <QMenu>
#include <QPrinter>
#include <QWidget>

#include "ui/mainwindow/CommandIcons.h"
#include "ui/platform/CommandBoundary.h"
#include "ui/platform/QtPrintCanvas.h"

namespace kv {

// The runner and its printer live as long as these commands, so paper and orientation chosen once
// carry over to later list printouts.
ListPrintCommands::ListPrintCommands(QWidget* window, Prompter& prompter, FileChooser& chooser,
                                     ProgressSink* progress, std::function<ListPrintInput()> input,
                                     std::function<void()> printed)
    : QObject(window), window_(window), prompter_(prompter), runner_(window, prompter, chooser),
      progress_(progress), input_(std::move(input)), printed_(std::move(printed)) {}

ListPrintCommands::~ListPrintCommands() = default;

void ListPrintCommands::Install(QMenu* menu, QAction* drucken, QAction* speedDruck) {
    // Every command runs inside the command boundary, an escaping error told in a message box.
    auto guard = [this](void (ListPrintCommands::*command)()) {
        return Guarded(
            this, [this]() -> Prompter& { return prompter_; }, command);
    };
    connect(drucken, &QAction::triggered, this, guard(&ListPrintCommands::MenuDateiDruckenClick));
    if (speedDruck)
        connect(speedDruck, &QAction::triggered, this, guard(&ListPrintCommands::SpeedDruckClick));
    // Both new actions belong to the window and are created even when menu is null, reachable then
    // only through their connections.
    auto* preview = new QAction(CommandIcon(QStringLiteral("MenuDateiDruckvorschau")),
                                QStringLiteral("Druck&vorschau..."), window_);
    preview->setObjectName(QStringLiteral("MenuDateiDruckvorschau"));
    auto* pdf = new QAction(CommandIcon(QStringLiteral("MenuDateiPdf")),
                            QStringLiteral("Als &PDF exportieren..."), window_);
    pdf->setObjectName(QStringLiteral("MenuDateiPdf"));
    if (menu) {
        const QList<QAction*> items = menu->actions();
        const qsizetype at = items.indexOf(drucken);
        // The items go right after drucken: a menu [drucken, X] becomes [drucken, preview, pdf,
        // X]; when drucken is last or not in the menu, before is null and both are appended at the
        // end.
        QAction* before = at >= 0 && at + 1 < items.size() ? items[at + 1] : nullptr;
        menu->insertAction(before, preview);
        menu->insertAction(before, pdf);
    }
    connect(preview, &QAction::triggered, this, guard(&ListPrintCommands::MenuDateiDruckvorschauClick));
    connect(pdf, &QAction::triggered, this, guard(&ListPrintCommands::MenuDateiPdfClick));
    // Keeps preview and PDF enabled exactly when drucken is, now and on each later change of
    // drucken.
    auto follow = [drucken, preview, pdf] {
        preview->setEnabled(drucken->isEnabled());
        pdf->setEnabled(drucken->isEnabled());
    };
    connect(drucken, &QAction::changed, this, follow);
    follow();
}

PrintLayout ListPrintCommands::Layout(std::shared_ptr<ListPrintInput> in) {
    PrintLayout l;
    ProgressSink* progress = progress_;
    // An aborted printout counts as zero pages, which Run reports as not printed.
    l.draw = [in, progress](QtPrintCanvas& canvas) {
        const ListPrintResult r = PrintArticleList(canvas, *in, progress);
        return r.aborted ? 0 : r.pages;
    };
    Prompter* prompter = &prompter_;
    // A missing column list counts as zero columns.
    const std::size_t columns = in->columns ? in->columns->size() : 0;
    // Asked once per job, only when a wide list would go on portrait paper; "Yes" turns the kept
    // printer as well (a PDF export prints on a printer of its own), so the next job matches.
    l.prepare = [this, prompter, columns](QPrinter& printer) {
        if (AskForLandscape(*prompter, columns,
                            printer.pageLayout().orientation() == QPageLayout::Landscape)) {
            printer.setPageOrientation(QPageLayout::Landscape);
            runner_.Printer().setPageOrientation(QPageLayout::Landscape);
        }
    };
    l.pdfName = "list.pdf";
    return l;
}

void ListPrintCommands::MenuDateiDruckenClick() {
    if (mayPrint_ && !mayPrint_()) return;
    auto in = std::make_shared<ListPrintInput>(input_());
    PrintLayout l = Layout(in);
    // Without a selection callback the list is empty and no selection is offered.
    auto selected = std::make_shared<const std::vector<ArticleView>>(selection_ ? selection_()
                                                                                : std::vector<ArticleView>());
    // Only two or more selected rows are offered; onlySelection writes them into the shared input
    // that draw reads, so the narrowing takes effect when the dialog returns with Selection
    // chosen.
    if (selected->size() > 1) l.onlySelection = [in, selected] { in->rows = *selected; };
    runner_.PrintWithDialog(l);
    // printed_ runs once the runner returns, whatever the dialog's outcome.
    if (printed_) printed_();
}

void ListPrintCommands::SpeedDruckClick() {
    if (mayPrint_ && !mayPrint_()) return;
    auto in = std::make_shared<ListPrintInput>(input_());
    // Prints on the kept printer without a dialog.
    runner_.PrintNow(Layout(in));
    if (printed_) printed_();
}

void ListPrintCommands::MenuDateiDruckvorschauClick() {
    auto in = std::make_shared<ListPrintInput>(input_());
    PrintLayout l = Layout(in);
    // The preview draws without the progress sink and takes the page count as is; it neither asks
    // mayPrint_ nor runs printed_.
    l.draw = [in](QtPrintCanvas& canvas) { return PrintArticleList(canvas, *in).pages; };
    runner_.Preview(l);
}

void ListPrintCommands::MenuDateiPdfClick() {
    if (mayPrint_ && !mayPrint_()) return;
    auto in = std::make_shared<ListPrintInput>(input_());
    runner_.ExportPdf(Layout(in));
    if (printed_) printed_();
}

// Returns the runner's result; printed_ runs either way.
bool ListPrintCommands::PrintToPdf(const std::filesystem::path& target) {
    if (mayPrint_ && !mayPrint_()) return false;
    auto in = std::make_shared<ListPrintInput>(input_());
    const bool ok = runner_.PrintToPdf(Layout(in), target);
    if (printed_) printed_();
    return ok;
}

} // namespace kv
