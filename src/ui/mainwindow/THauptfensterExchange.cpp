// THauptfenster: text export and import, the quick price change and the options dialog, each a
// command family of its own; the window creates them and wires its menu items.
#include <QAction>
#include <QTableView>
#include <QUrl>

#include "core/settings/AutoSaveTimer.h"
#include "core/settings/DateFormatSetup.h"
#include "core/subsidiary/SubsidiaryDatabase.h"
#include "core/text/Ascii.h"
#include "core/text/Cp1252.h"
#include "core/text/MoneyFormat.h"
#include "ui/mainwindow/THauptfenster.h"
#include "ui/mainwindow/TextExchangeCommands.h"
#include "ui/platform/QtLocaleFormats.h"
#include "ui/prices/PriceCommands.h"
#include "ui/settings/OptionsCommand.h"

namespace kv {

void THauptfenster::BuildExchangeCommands() {
    TextExchangeHost ex;
    // An export of "only the selection" takes the selected articles instead of the view's rows.
    ex.isRow = [this](const TDaten& a) { return exportOnly_ ? exportOnly_(a) : IsRow(a); };
    ex.extraCaption = [this](int n) {
        const CellFormatter* f = model_->Formatter();
        return f ? f->ExtraCaption(n) : "Extra " + std::to_string(n);
    };
    ex.locale = [this] { return locale_; };
    ex.sortSpin = [this] { return SortSpin(); };
    ex.imported = [this] {
        BuildCategoryCommands();
        SelectAllArticles();
        UpdateCommands();
    };
    exchange_ = std::make_unique<TextExchangeCommands>(*doc_, *prompt_, this, std::move(ex));

    PriceHost ph;
    ph.selected = [this] { return SelectedArticle(); };
    ph.rows = [this] {
        const std::span<const ArticleView> rows = model_->Rows();
        return std::vector<ArticleView>(rows.begin(), rows.end());
    };
    ph.rebuildAndSelect = [this](ArticleView a) {
        RebuildList();
        SelectArticle(a);
    };
    ph.currencySymbol = [this] { return MoneyFormat(locale_, doc_->collection.currency).Symbol(); };
    ph.locale = [this] { return locale_; };
    prices_ = std::make_unique<PriceCommands>(*doc_, *prompt_, this, std::move(ph));

    OptionsHost oh;
    oh.programFolder = start_.programFolder;
    oh.progress = progress_.get();
    oh.progressView = static_cast<ProgressView*>(this);
    oh.settingsChanged = [this] { ApplyChangedSettings(); };
    oh.subsidiaryPathChanged = [this](const std::string& oldPath) {
        const bool replaced = ApplySubsidiaryPathChange(
            oldPath, settings_.Hilfsdatenbanken, start_.documentsFolder, addresses_, lookups_, *prompt_);
        subsidiaryPath_ = ResolveSubsidiaryPath(settings_.Hilfsdatenbanken, start_.documentsFolder);
        // A file there that cannot be read is never written over either.
        subsidiaryUnreadable_ =
            !replaced && PathTaken(subsidiaryPath_) && !SubsidiaryFileReads(subsidiaryPath_);
    };
    oh.refresh = [this] {
        BuildCategoryCommands();
        SelectView(kRefreshView);
        UpdateCommands();
    };
    oh.help = [this] {
        QUrl url = QUrl::fromLocalFile(
            QString::fromStdString((start_.programFolder / "help" / "index.html").string()));
        url.setFragment(QStringLiteral("options"));
        shell_.OpenUrl(url.toEncoded().toStdString());
    };
    options_ = std::make_unique<OptionsCommand>(settings_, store_, secrets_, *doc_, *prompt_, *choose_, this,
                                                std::move(oh));
}

void THauptfenster::ApplyChangedSettings() {
    ApplySettings(doc_->options, settings_);
    locale_ = ApplyDateFormat(settings_, SystemLocaleFormats());
    doc_->options.shortDateFormat = locale_.shortDateFormat;
    session_->ChangeAutosave(AutoSaveTimerAfterOptions(settings_));
}

void THauptfenster::ImportText(const std::filesystem::path& file) {
    exchange_->Import(file);
}

void THauptfenster::ExportText(const std::filesystem::path& file, ExchangeFormat format) {
    exchange_->Export(file, format);
}

void THauptfenster::MenuDateiExportierenClick() {
    // The save dialog with its tab-separated entry chosen; a text entry exports straight away, a
    // collection format chosen here saves the collection as Save As does.
    dialogs_->PresetSaveFormat(SaveFormat::TextTab);
    dialogs_->OfferSelection(SeveralSelected().size());
    if (!doc_->FileName().empty()) dialogs_->PresetSaveName(Utf8ToCp1252(doc_->FileName().stem().string()));
    std::optional<SaveChoice> choice = dialogs_->ChooseSaveTarget(doc_->DialogFolder());
    if (!choice) return;
    if (std::optional<ExchangeFormat> format = ExchangeFormatOf(choice->format)) {
        struct Forget {
            std::function<bool(const TDaten&)>& only;
            ~Forget() { only = nullptr; }
        } forget{exportOnly_};
        if (choice->onlySelection && articleGrid_->Selection().Count() > 1)
            exportOnly_ = articleGrid_->Selection().Membership();
        exchange_->Export(choice->file, *format);
        return;
    }
    doc_->SaveAsChosen(*choice);
}

void THauptfenster::MenuDateiImportierenClick() {
    // The open dialog with its text entry chosen. A text file is added to the open collection, so
    // nothing is asked about replacing it; a collection file chosen here is opened as usual.
    dialogs_->PresetOpenText();
    std::optional<OpenChoice> choice = dialogs_->ChooseCollectionToOpen(doc_->DialogFolder());
    if (!choice) return;
    const std::string ext = AsciiLowerCase(choice->file.extension().string());
    if (ext == ".txt" || ext == ".csv") {
        exchange_->Import(choice->file);
        return;
    }
    if (!doc_->MayDiscard()) return;
    ResetPseudoCategory();
    doc_->OpenFile(choice->file, choice->readOnly);
}

void THauptfenster::MenuBearbeitenPreisaendernClick() {
    prices_->Run();
}
void THauptfenster::MenuExtrasOptionenClick() {
    options_->Run();
}

} // namespace kv
