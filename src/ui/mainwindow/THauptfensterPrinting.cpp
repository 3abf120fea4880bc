// THauptfenster: the print commands of the list and the statistics window.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>

#include "core/document/PlainOutput.h"
#include "core/text/DateTime.h"
#include "core/view/ViewState.h"
#include "ui/mainwindow/THauptfenster.h"
#include "ui/platform/QtText.h"
#include "ui/printing/ListPrintCommands.h"
#include "ui/statistics/TGesamtfenster.h"

namespace kv {

void THauptfenster::BuildPrintCommands() {
    // Each call builds a fresh ListPrintInput, so a print reads the columns, rows, filter, title
    // and date of the moment it starts.
    auto input = [this] {
        ListPrintInput in;
        in.columns = &model_->Layout();
        in.rows = model_->Rows();
        in.cells = model_->Formatter();
        in.locale = locale_;
        in.viewTitle = ViewTitle();
        in.filtered = filter_.Active();
        in.today = FormatDate(Today(), locale_.shortDateFormat);
        in.fileName = doc_->FileName().string();
        in.jobTitle = FromQt(windowTitle());
        in.fontUnit = settings_.DruckerSchrift;
        // With Bildschrift set the print uses the grid's screen font family; otherwise fontName
        // stays as ListPrintInput leaves it.
        if (settings_.Bildschrift) in.fontName = FromQt(grid_->font().family());
        return in;
    };
    printCommands_ = new ListPrintCommands(this, *prompt_, *choose_, progress_.get(), input,
                                           [this] { SelectView(kRefreshView); });
    // The menu item and its tool button (the button prints at once).
    const QList<QAction*>& print = commands_->Actions(CommandId::FilePrint);
    // The first action is the menu item and the second the tool button; value(1) gives nullptr
    // when only one action exists.
    printCommands_->Install(commands_->Menu(MenuId::File), print.front(), print.value(1));
    printCommands_->SetSelection([this] { return SeveralSelected(); });
    // Every print first passes MayWritePlainOutput, which is told the output is "the printout".
    printCommands_->SetMayPrint([this] { return MayWritePlainOutput(*doc_, *prompt_, "the printout"); });
}

void THauptfenster::OpenStatistics(bool currentCategory) {
    if (!doc_->Loaded()) return;
    const Collection& c = doc_->collection;
    StatisticsStart s;
    s.collection = &c;
    s.addresses = &addresses_;
    s.settings = &settings_;
    s.locale = locale_;
    s.fileName = doc_->FileName().stem().string();
    // Category views number categories from 1, the statistics from 0: currentCategory 3 gives
    // category 2; outside a category view the field is left unset.
    if (currentCategory && IsCategoryView(c, c.currentCategory))
        s.category = static_cast<std::size_t>(c.currentCategory) - 1;
    s.prompter = prompt_;
    s.chooser = choose_;
    s.languageFile = QString::fromStdString((start_.programFolder / "english.lng").string());
    TGesamtfenster window(std::move(s), this);
    window.exec();
}

} // namespace kv
