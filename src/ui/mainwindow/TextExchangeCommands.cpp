/*
 * Connects the main window to text export and import. Export checks encryption or protection with
 * the user first, fills the export settings from the host's callbacks and writes the file under a
 * wait cursor. Import hands the document and the import dialogs to the import routine and calls
 * the host back once a result arrives. QtImportDialogs answers the import's questions with modal
 * windows.
 */
#include "ui/mainwindow/TextExchangeCommands.h"

#include <QApplication>
#include <QWidget>

#include "core/document/PlainOutput.h"
#include "core/exchange/TextImport.h"
#include "core/exchange/TextImportCommand.h"
#include "core/fileio/FileErrors.h"
#include "ui/mainwindow/DateOrderDialog.h"
#include "ui/mainwindow/TErsatzfenster.h"
#include "ui/mainwindow/TKategoriefenster.h"

namespace kv {

QtImportDialogs::QtImportDialogs(QWidget* parent) : parent_(parent) {}
QtImportDialogs::~QtImportDialogs() = default;

int QtImportDialogs::ChooseElement(const std::string& columnName,
                                   const std::vector<std::string>& firstValues) {
    TErsatzfenster dialog(columnName, firstValues, parent_);
    dialog.exec();
    return dialog.Element();
}

std::optional<DateOrder> QtImportDialogs::ChooseDateOrder(const DateOrderQuestion& question) {
    QApplication::beep();
    DateOrderDialog dialog(question, parent_);
    // exec's result is not checked; the dialog's own Order() tells whether a choice was made.
    dialog.exec();
    return dialog.Order();
}

CategoryAnswer QtImportDialogs::ChooseCategory(const CategoryQuestion& question) {
    // Made on the first category question and reused after that, so the ignore box keeps its state
    // for the rest of the import; it goes with this object.
    if (!categories_) categories_ = std::make_unique<TKategoriefenster>(parent_);
    return categories_->Ask(question);
}

TextExchangeCommands::TextExchangeCommands(Document& doc, Prompter& prompter, QWidget* parent,
                                           TextExchangeHost host)
    : doc_(doc), prompt_(prompter), parent_(parent), host_(std::move(host)) {}

void TextExchangeCommands::Export(const std::filesystem::path& file, ExchangeFormat format) {
    const Collection& c = doc_.collection;
    // An encrypted collection asks through MayWritePlainOutput; an unencrypted but protected one
    // asks a yes/no question, and any answer but Yes cancels.
    if (doc_.Encrypted()) {
        if (!MayWritePlainOutput(doc_, prompt_, "the text file")) return;
    } else if (c.protectionMode != kNoProtection &&
               prompt_.Ask(kExportProtectedWarning, MessageKind::Question, Buttons::YesNo) != Answer::Yes)
        return;
    ExportSettings s;
    s.format = format;
    s.loc = host_.locale();
    s.pictureFolder = doc_.PictureFolder();
    // Extra field n goes to index n - 1, so fields 1..11 fill indexes 0..10.
    for (int n = 1; n <= 11; ++n) s.extraCaptions[static_cast<std::size_t>(n - 1)] = host_.extraCaption(n);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        ExportArticlesToFile(file, c, host_.isRow, s);
        QApplication::restoreOverrideCursor();
    } catch (const EWriteError& e) {
        QApplication::restoreOverrideCursor();
        prompt_.Tell("The text file could not be written (" + e.detail() +
                         "). An existing file was left as it was.",
                     MessageKind::Error);
    }
}

void TextExchangeCommands::Import(const std::filesystem::path& file) {
    // The dialogs live until the import has ended, also when a large file is read in the
    // background and the questions come later.
    auto dialogs = std::make_shared<QtImportDialogs>(parent_);
    ImportSettings s;
    s.shortDateFormat = host_.locale().shortDateFormat;
    // An empty sortSpin callback is passed on as nullptr.
    ImportTextFile(doc_, file, prompt_, *dialogs, s, host_.sortSpin ? host_.sortSpin() : nullptr,
                   [this, dialogs](const std::optional<ImportResult>& r) {
                       // The lambda holds the shared dialogs until it is destroyed; an empty
                       // result skips the host's rebuild.
                       if (r) host_.imported();
                   });
}

} // namespace kv
