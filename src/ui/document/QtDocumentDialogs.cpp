/*
 * Provides the document-level dialogs on Qt: opening, saving or exporting a collection, choosing a
 * gauge, asking for a password or passphrase, and pausing. Open and save read one-shot presets set
 * beforehand (import mode, an export format, a file name, a selection size) and clear them during
 * the call whatever the user then does, so each preset affects only the next dialog. Passphrases
 * used for opening can be remembered in the secrets store, when one is present, under an entry
 * named after the file's full path.
 */
#include "ui/document/QtDocumentDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QSortFilterProxyModel>
#include <QThread>

#include "core/crypto/EncryptedCollection.h"
#include "core/exchange/ExchangeFormat.h"
#include "core/text/Cp1252.h"
#include "ui/document/TPassphrase.h"
#include "ui/document/TPasswort.h"
#include "ui/document/TSpurwahl.h"
#include "ui/platform/QtLocaleFormats.h"
#include "ui/platform/QtText.h"
#include "ui/settings/LocaleApplier.h"

namespace kv {

namespace {

// These texts are compared for equality further down, so hiding backups and the save-type lookup
// depend on them matching exactly as listed.
const QString kCollectionFilter = QStringLiteral("KV Rolvenda 4.0.0 (*.fvd)");
const QString kEncryptedFilter = QStringLiteral("Encrypted collection (*.fvdx)");
const QString kBackupFilter = QStringLiteral("Backup copies (*.sicherungskopie.fvd)");
const QString kOldFilter = QStringLiteral("KV-Wagona/Wagona 99 (*.fvd)");
const QString kTextFilter = QStringLiteral("Text File (*.txt)");
const QString kCsvFilter = QStringLiteral("CSV (UTF-8) (*.csv)");
const QString kTabFilter = QStringLiteral("Text file, tab-separated (*.txt)");
const QString kCommaFilter = QStringLiteral("Text file, comma-separated (*.txt)");
const QString kSemicolonFilter = QStringLiteral("Text file, semicolon-separated (*.txt)");

QString Folder(const std::filesystem::path& p) {
    QString folder = QString::fromStdString(p.string());
    QDir().mkpath(folder); // the data folder is created on first use
    return folder;
}

// The collection entry's "*.fvd" also matches the backup copies ("Loks.sicherungskopie.fvd"):
// while it is chosen they are left out of the list; their own entry shows them.
class BackupCopiesHidden : public QSortFilterProxyModel {
public:
    explicit BackupCopiesHidden(QObject* parent) : QSortFilterProxyModel(parent) {}
    // Refilters only when the mode actually changes.
    void SetHiding(bool hiding) {
        if (hiding == hiding_) return;
        hiding_ = hiding;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        if (!hiding_) return true;
        const QModelIndex index = sourceModel()->index(row, 0, parent);
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        // Folders stay visible so the user can still browse into them.
        if (files && files->isDir(index)) return true;
        // The suffix test ignores case, so .SICHERUNGSKOPIE.FVD is hidden too.
        return !index.data().toString().endsWith(QStringLiteral(".sicherungskopie.fvd"), Qt::CaseInsensitive);
    }

private:
    bool hiding_ = true;
};

void HideBackupCopies(QFileDialog& dialog) {
    auto* proxy = new BackupCopiesHidden(&dialog);
    dialog.setProxyModel(proxy);
    // The starting filter decides the initial mode; choosing another filter later switches it
    // through the connection below.
    proxy->SetHiding(dialog.selectedNameFilter() == kCollectionFilter);
    QObject::connect(&dialog, &QFileDialog::filterSelected, proxy,
                     [proxy](const QString& filter) { proxy->SetHiding(filter == kCollectionFilter); });
}

} // namespace

std::optional<OpenChoice>
QtDocumentDialogs::ChooseCollectionToOpen(const std::filesystem::path& initialFolder) {
    // File > Import uses this dialog as well: titled so, with its text entry chosen and nothing
    // to open read-only.
    const bool import = presetOpenText_;
    // Cleared before the dialog runs, so the next call opens normally even if this one is
    // cancelled.
    presetOpenText_ = false;
    QFileDialog dialog(parent_, import ? QStringLiteral("Import") : QString::fromUtf8("Öffnen"),
                       Folder(initialFolder));
    dialog.setObjectName(import ? QStringLiteral("DialogImportieren") : QStringLiteral("DialogDateiOeffnen"));
    dialog.setOption(QFileDialog::DontUseNativeDialog); // it carries the read-only box and hides backups
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters({kCollectionFilter, kEncryptedFilter, kBackupFilter, kTextFilter, kCsvFilter});
    dialog.setDefaultSuffix(QStringLiteral("fvd"));
    if (import) dialog.selectNameFilter(kTextFilter);
    HideBackupCopies(dialog);
    QCheckBox* readOnly = nullptr;
    if (!import) {
        readOnly = new QCheckBox(QStringLiteral("Schreibgeschützt öffnen"), &dialog);
        readOnly->setObjectName(QStringLiteral("OpenReadOnly"));
        // The Qt dialog's own grid layout gets one more row, spanning all columns, for the box; if
        // the layout is not a grid the box is not placed.
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
            grid->addWidget(readOnly, grid->rowCount(), 0, 1, -1);
    }
    TranslateWindow(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    // Only the first selected file is used; read-only holds only when the box exists and is
    // ticked, so an import is never read-only.
    return OpenChoice{std::filesystem::path(dialog.selectedFiles().front().toStdString()),
                      readOnly && readOnly->isChecked()};
}

std::optional<SaveChoice> QtDocumentDialogs::ChooseSaveTarget(const std::filesystem::path& initialFolder) {
    // File > Export uses this dialog as well (with its type preset): titled so.
    const bool exporting = presetSave_ && ExchangeFormatOf(*presetSave_).has_value();
    QFileDialog dialog(parent_, exporting ? QStringLiteral("Export") : QStringLiteral("Speichern unter"),
                       Folder(initialFolder));
    dialog.setObjectName(exporting ? QStringLiteral("DialogExportieren")
                                   : QStringLiteral("DialogDateiSpeichern"));
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // In the order of SaveFormat.
    const QStringList filters = {kCollectionFilter, kOldFilter, kTabFilter,      kCommaFilter,
                                 kSemicolonFilter,  kCsvFilter, kEncryptedFilter};
    dialog.setNameFilters(filters);
    // A typed name without extension gets the one of the chosen type.
    auto suffixOf = [](const QString& filter) {
        if (filter == kCsvFilter) return QStringLiteral("csv");
        if (filter == kEncryptedFilter) return QStringLiteral("fvdx");
        return filter.endsWith(QStringLiteral("(*.txt)")) ? QStringLiteral("txt") : QStringLiteral("fvd");
    };
    if (presetSave_)
        dialog.selectNameFilter(filters.value(static_cast<int>(*presetSave_) - 1, kCollectionFilter));
    presetSave_.reset();
    dialog.setDefaultSuffix(suffixOf(dialog.selectedNameFilter()));
    // The preset name, if any, fills the name box once and is cleared like the other presets.
    if (!presetName_.empty()) dialog.selectFile(ToQt(presetName_));
    presetName_.clear();
    // Several articles selected: a box below the file list exports only them when it is ticked
    // (the program's own file dialog, which has room for it). The export takes all articles
    // unless the user asks for fewer.
    QCheckBox* onlySelection = nullptr;
    if (offeredSelection_ > 1) {
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
            onlySelection = new QCheckBox(
                QStringLiteral("&Only the %1 selected articles").arg(offeredSelection_), &dialog);
            onlySelection->setObjectName(QStringLiteral("NurAuswahl"));
            onlySelection->setChecked(false);
            grid->addWidget(onlySelection, grid->rowCount(), 0, 1, grid->columnCount());
        }
    }
    // Reset even when no box was shown, so a later dialog offers the box only if asked again.
    offeredSelection_ = 0;
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, suffixOf](const QString& f) { dialog.setDefaultSuffix(suffixOf(f)); });
    TranslateWindow(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    SaveChoice c;
    c.file = std::filesystem::path(dialog.selectedFiles().front().toStdString());
    const int index = static_cast<int>(filters.indexOf(dialog.selectedNameFilter()));
    // Filter index i maps back to SaveFormat i + 1; a filter not in the list yields
    // SaveFormat::Current.
    c.format = index < 0 ? SaveFormat::Current : static_cast<SaveFormat>(index + 1);
    c.onlySelection = onlySelection && onlySelection->isChecked();
    return c;
}

void QtDocumentDialogs::ChooseGauge(GaugeChoice& choice) {
    // A beep announces the dialog; the choice is then replaced by the dialog's, whether or not it
    // was accepted.
    QApplication::beep();
    TSpurwahl dialog(choice, SystemLocaleFormats().currencySymbol, parent_);
    dialog.exec();
    choice = dialog.Choice();
}

PasswordResult QtDocumentDialogs::AskPassword(PasswordUse use, int16_t mode) {
    TPasswort dialog(use, mode, parent_);
    // The result is read from the dialog however it was closed; TPasswort decides what a cancel
    // means.
    dialog.exec();
    return dialog.Result();
}

namespace {
// The keychain holds a remembered passphrase under the collection's full name, as hexadecimal
// digits of its UTF-8 bytes (the store takes Windows-1252 texts, which cannot hold every byte).
std::string PassphraseEntry(const std::filesystem::path& file) {
    std::error_code ec;
    // When the absolute path cannot be formed, the path as given names the entry.
    const std::filesystem::path full = std::filesystem::absolute(file, ec);
    return Utf8ToCp1252("Passphrase of " + (ec ? file : full).string());
}
} // namespace

std::optional<std::string> QtDocumentDialogs::AskPassphrase(PassphraseUse use,
                                                            const std::filesystem::path& file) {
    TPassphrase dialog(use, QString::fromStdString(file.filename().string()), parent_);
    const std::string entry = PassphraseEntry(file);
    bool remembered = false;
    if (use == PassphraseUse::Opening && secrets_) {
        // Only an existing, non-empty entry counts as remembered, so the empty value written below
        // when forgetting reads as none.
        if (const std::optional<std::string> hex = secrets_->ReadSecret(entry); hex && !hex->empty()) {
            // The stored hex digits are turned back into bytes and read as UTF-8 to fill the box.
            const QByteArray bytes = QByteArray::fromHex(QByteArray::fromStdString(*hex));
            dialog.Prefill(QString::fromUtf8(bytes));
            remembered = true;
        }
    }
    dialog.exec();
    std::optional<std::string> passphrase = dialog.Passphrase();
    // The store changes only when a passphrase comes back for opening; saving, or a dialog that
    // returns none, leaves it untouched.
    if (passphrase && use == PassphraseUse::Opening && secrets_) {
        if (dialog.Remember())
            secrets_->WriteSecret(entry, QByteArray::fromStdString(*passphrase).toHex().toStdString());
        else if (remembered)
            secrets_->WriteSecret(entry, ""); // unticked: forgotten
    }
    return passphrase;
}

void QtDocumentDialogs::Pause(int milliseconds) {
    // Sleeps the calling thread without processing events, so a call from the GUI thread freezes
    // the windows for that time.
    QThread::msleep(static_cast<unsigned long>(milliseconds));
}

} // namespace kv
