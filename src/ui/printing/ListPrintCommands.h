#pragma once
// The main window's print commands: print with the dialog, print at once, the print preview and
// the export of the list as a PDF file. The main window hands over what the grid shows.
#include <QObject>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "core/printing/ListPrintout.h"
#include "ui/printing/PrintRunner.h"

class QAction;
class QMenu;
class QWidget;

namespace kv {

class ListPrintCommands : public QObject {
    Q_OBJECT
public:
    // `input` describes the list as the grid shows it now; `printed` runs after a printout.
    ListPrintCommands(QWidget* window, Prompter& prompter, FileChooser& chooser, ProgressSink* progress,
                      std::function<ListPrintInput()> input, std::function<void()> printed);
    ~ListPrintCommands() override;

    // Wires the menu item and the tool button and adds the preview and PDF items after the
    // menu item; they are enabled together with it.
    void Install(QMenu* menu, QAction* drucken, QAction* speedDruck);
    // The selected rows when more than one is selected (the print dialog then offers them).
    void SetSelection(std::function<std::vector<ArticleView>()> selection) {
        selection_ = std::move(selection);
    }

    void MenuDateiDruckenClick();
    void SpeedDruckClick();
    void MenuDateiDruckvorschauClick();
    void MenuDateiPdfClick();
    // The list into a PDF file without asking for the name.
    bool PrintToPdf(const std::filesystem::path& target);
    PrintRunner& Runner() { return runner_; }
    // Asked before a printout or PDF file is made (false: nothing is printed).
    void SetMayPrint(std::function<bool()> mayPrint) { mayPrint_ = std::move(mayPrint); }

private:
    PrintLayout Layout(std::shared_ptr<ListPrintInput> in);

    QWidget* window_;
    Prompter& prompter_;
    PrintRunner runner_;
    ProgressSink* progress_;
    std::function<ListPrintInput()> input_;
    std::function<bool()> mayPrint_;
    std::function<void()> printed_;
    std::function<std::vector<ArticleView>()> selection_;
};

} // namespace kv
