/*
 * Runs three estate commands on the open document: the insurance inventory dialog, the estate
 * details editor and the writing of an estate pack. Each command checks that a document is loaded.
 * Where the output is not protected, it asks about password protection first. It then builds its
 * dialog from the document and the host callbacks, and acts only after that. When the host's run
 * hooks are set, they replace exec(). owner_ and lastPack_ carry the last owner name and pack
 * folder from one call to the next.
 */
#include "ui/estate/InventoryCommands.h"

#include <QApplication>
#include <QDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <fstream>

#include "core/companion/Estate.h"
#include "core/companion/StoragePlaces.h"
#include "core/publish/CatalogueFolder.h"
#include "core/publish/EstatePack.h"
#include "core/settings/TLocale.h"
#include "core/subsidiary/TAddressLists.h"
#include "core/text/Cp1252.h"
#include "core/text/DateTime.h"
#include "ui/estate/EstateDialog.h"
#include "ui/estate/EstatePackDialog.h"
#include "ui/platform/QtPrintCanvas.h"
#include "ui/printing/InsuranceInventoryDialog.h"
#include "ui/publish/QtCataloguePictureReader.h"

namespace kv {

InventoryCommands::InventoryCommands(Document& doc, Settings& settings, Prompter& prompter,
                                     FileChooser& chooser, QWidget* parent,
                                     std::filesystem::path programFolder, InventoryHost host)
    : doc_(doc), settings_(settings), prompt_(prompter), choose_(chooser), parent_(parent),
      programFolder_(std::move(programFolder)), host_(std::move(host)) {}

QString InventoryCommands::LanguageFile() const {
    // The language file is expected in the program folder.
    return QString::fromStdString((programFolder_ / "english.lng").string());
}

// Returns true whether the dialog was accepted or cancelled; only a missing document or a declined
// protection question gives false. The owner typed in the dialog is kept for the next call either
// way.
bool InventoryCommands::InsuranceInventory() {
    if (!doc_.Loaded()) return false;
    const Collection& c = doc_.collection;
    if (c.protectionMode == kPasswordProtection &&
        prompt_.Ask(kMsgInventoryProtected, MessageKind::Warning, Buttons::YesNo) != Answer::Yes)
        return false;
    InventoryDialogStart start;
    start.view = host_.viewRows();
    start.selection = host_.selection();
    start.owner = owner_;
    start.locale = host_.locale();
    start.pictureFolder = doc_.PictureFolder();
    start.fileName = doc_.FileName().string();
    // Formatted with the host's short date format, from the same locale handed to the dialog.
    start.today = FormatDate(Today(), start.locale.shortDateFormat);
    InsuranceInventoryDialog dialog(c, std::move(start), prompt_, choose_, parent_, LanguageFile());
    dialog.exec();
    owner_ = dialog.Owner();
    return true;
}

bool InventoryCommands::EstateDetails() {
    // Estate details change the collection, so a document that cannot be written is refused before
    // anything is shown.
    if (!doc_.Loaded() || !doc_.Writable()) return false;
    const std::vector<ArticleView> articles = host_.chosen ? host_.chosen() : std::vector<ArticleView>();
    if (articles.empty()) return false;
    const Collection& c = doc_.collection;
    // Used when the host has no address lists, so KnownRecipients always gets a list to read.
    static const TAddressLists kNoAddresses;
    EstateDialog dialog(c, articles, KnownRecipients(c, host_.addresses ? *host_.addresses : kNoAddresses),
                        parent_, LanguageFile());
    const bool ok =
        host_.runEstateDialog ? host_.runEstateDialog(dialog) : dialog.exec() == QDialog::Accepted;
    if (!ok) return false;
    const EstateChange change = dialog.Change();
    std::vector<ArticleId> ids;
    for (ArticleView a : articles) ids.push_back(a->id);
    bool numbers = false;
    // Collects the articles whose number is empty or shared. If there are none, no question is
    // asked and numbers stays false.
    if (const std::vector<ArticleId> without = WithoutOwnNumber(c, ids); !without.empty()) {
        // With 3 such articles among 5 selected, the question starts "3 articles have"; with a
        // single selected article it starts "The article has".
        const std::string count =
            without.size() == 1 ? std::string("1 article") : std::to_string(without.size()) + " articles";
        const Answer a = prompt_.Ask(
            (articles.size() == 1 ? std::string("The article has")
                                  : count + (without.size() == 1 ? " has" : " have")) +
                " no inventory number of its own (it is empty, or another article has it too) and cannot "
                "keep "
                "estate details without one. Give " +
                (without.size() == 1 ? "it the next free number?" : "them the next free numbers?"),
            MessageKind::Question, Buttons::YesNoCancel);
        if (a == Answer::Cancel) return false;
        // No still goes ahead with numbers false; only Cancel stops before SetEstate.
        numbers = a == Answer::Yes;
    }
    try {
        const EstateResult r = SetEstate(doc_, ids, change, numbers);
        // The host is told after every SetEstate that returns, even when no article changed, while
        // the return value reports only real changes.
        if (host_.changed) host_.changed();
        return r.changed > 0;
    } catch (const EEstateError& e) {
        // Estate errors are shown to the user and count as nothing changed; other exceptions are
        // not caught here.
        prompt_.Tell(e.what(), MessageKind::Error);
        return false;
    }
}

// For a collection file "coll/Watches.db" this gives "coll/Watches estate". A document without a
// file name gives an empty path.
std::filesystem::path InventoryCommands::ProposedPackFolder(const std::filesystem::path& collectionFile) {
    if (collectionFile.empty()) return {};
    return collectionFile.parent_path() / (collectionFile.stem().string() + " estate");
}

namespace {

// The paper copy as a PDF file's bytes, printed through Qt into a temporary file.
std::string EstatePdf(const EstateSummary& s, const EstatePackOptions& o) {
    // The directory and the PDF in it are removed when dir goes out of scope, so the bytes are
    // read into memory before returning.
    QTemporaryDir dir;
    if (!dir.isValid()) return {};
    const QString file = dir.filePath(QStringLiteral("estate.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        QtPrintCanvas canvas(printer);
        // A result of 0 from PrintEstatePack yields empty bytes.
        if (PrintEstatePack(canvas, s, o) == 0) return {};
    }
    std::ifstream in(file.toStdString(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

bool InventoryCommands::EstatePack() {
    if (!doc_.Loaded()) return false;
    const Collection& c = doc_.collection;
    if (c.protectionMode == kPasswordProtection &&
        prompt_.Ask(kMsgEstateProtected, MessageKind::Warning, Buttons::YesNo) != Answer::Yes)
        return false;
    // The first pack of a session is proposed beside the collection; later ones start from the
    // folder chosen last time. owner_ is kept in Windows-1252 and converted for the UTF-8 dialog.
    EstatePackDialog dialog(lastPack_.empty() ? ProposedPackFolder(doc_.FileName()) : lastPack_,
                            Cp1252ToUtf8(owner_), host_.addresses, parent_, LanguageFile());
    const bool ok = host_.runPackDialog ? host_.runPackDialog(dialog) : dialog.exec() == QDialog::Accepted;
    // A cancelled dialog or an empty folder writes nothing.
    if (!ok || dialog.Folder().empty()) return false;
    owner_ = Utf8ToCp1252(dialog.Owner());
    std::filesystem::path target = dialog.Folder();
    // The filesystem overloads that take this error code report failures through it instead of
    // throwing.
    std::error_code ec;
    // A folder of other files is never written into: the pack goes into a new folder inside it.
    if (std::filesystem::is_directory(target, ec) && !std::filesystem::is_empty(target, ec) &&
        !std::filesystem::exists(target / std::string(kCatalogueManifest), ec)) {
        const std::filesystem::path inside = target / "Estate pack";
        if (prompt_.Ask(Utf8ToCp1252("The folder \"" + target.string() +
                                     "\" holds other files. Write the estate pack into the folder \"" +
                                     inside.filename().string() + "\" inside it?"),
                        MessageKind::Question, Buttons::YesNo) != Answer::Yes)
            return false;
        // A link of that name could lead anywhere: the pack is written only into a real folder here.
        if (std::filesystem::is_symlink(std::filesystem::symlink_status(inside, ec))) {
            prompt_.Tell(
                Utf8ToCp1252("\"" + inside.string() +
                             "\" is a link to another place. Choose another folder for the estate pack."),
                MessageKind::Error);
            return false;
        }
        // From here on the pack goes into the subfolder, while lastPack_ below still records the
        // folder the user chose.
        target = inside;
    } else if (std::filesystem::exists(target / std::string(kCatalogueManifest), ec) &&
               prompt_.Ask(Utf8ToCp1252("The folder \"" + target.string() +
                                        "\" holds an earlier estate pack or web catalogue. Replace it?"),
                           MessageKind::Question, Buttons::YesNo) != Answer::Yes) {
        return false;
    }
    // Stored only once the folder questions were answered, so declining one does not change the
    // next proposal.
    lastPack_ = dialog.Folder();

    EstatePackOptions o;
    // A collection without a file name is titled "Collection"; otherwise the title is the file
    // name without its extension.
    o.title = doc_.FileName().empty() ? std::string("Collection") : doc_.FileName().stem().string();
    o.owner = dialog.Owner();
    o.locale = host_.locale();
    o.today = Cp1252ToUtf8(FormatDate(Today(), o.locale.shortDateFormat));
    o.currency = c.currency;
    o.contacts = dialog.Contacts();
    o.dealers = dialog.Dealers();
    o.purchasePrices = dialog.PurchasePrices();
    // Declared in this scope because o.language points to it while WriteEstatePack runs.
    TLocale language;
    language.LocaleFile = programFolder_ / "english.lng";
    try {
        language.Load();
        language.SelectSection("Ansicht");
        o.language = &language;
    } catch (const std::exception&) { // the designed captions then
    }
    QtCataloguePictureReader pictures;
    NullProgress progress;
    // The busy cursor is restored on both the success path and the exception path.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    try {
        const EstatePackResult r =
            WriteEstatePack(c, doc_.PictureFolder(), target, settings_, o, pictures, progress,
                            [&o](const EstateSummary& s) { return EstatePdf(s, o); });
        QApplication::restoreOverrideCursor();
        std::string text = "The estate pack is in \"" + r.folder.string() +
                           "\": " + std::to_string(r.articles) + " items, " + std::to_string(r.recipients) +
                           " recipients. Open " + kEstateStartPage +
                           " first. It is not protected by a password.";
        // Each message from the writer goes on its own line, and any message turns the report into
        // a warning.
        for (const std::string& m : r.messages) text += "\n" + m;
        prompt_.Tell(Utf8ToCp1252(text),
                     r.messages.empty() ? MessageKind::Information : MessageKind::Warning);
        return true;
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        prompt_.Tell(Utf8ToCp1252(e.what()), MessageKind::Error);
        return false;
    }
}

} // namespace kv
