/*
 * Collects the settings for writing an estate pack: the target folder, the owner's name, the
 * contacts ticked in the address book, and two flags for what to include. The constructor fills a
 * checkable list from every address list. For each row it keeps, in offered_, the contact behind
 * it in the same order, and Contacts() relies on that order to map ticked rows back to contacts.
 * Browse() only updates the folder field. The getters read the widgets as they stand, so callers
 * read them after the dialog has been accepted.
 */
#include "ui/estate/EstatePackDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/subsidiary/TAddressLists.h"
#include "ui/settings/LocaleApplier.h"

namespace kv {

EstatePackDialog::EstatePackDialog(const std::filesystem::path& folder, const std::string& owner,
                                   const TAddressLists* addresses, QWidget* parent,
                                   const QString& languageFile)
    : QDialog(parent) {
    setObjectName(QStringLiteral("EstatePackDialog"));
    setWindowTitle(QString::fromUtf8("Nachlass-Mappe"));
    folder_ = new QLineEdit(QString::fromStdString(folder.string()), this);
    folder_->setObjectName(QStringLiteral("Folder"));
    auto* browse = new QPushButton(QStringLiteral("&Durchsuchen..."), this);
    browse->setObjectName(QStringLiteral("Browse"));
    owner_ = new QLineEdit(QString::fromStdString(owner), this);
    owner_->setObjectName(QStringLiteral("Owner"));
    owner_->setMaxLength(200);
    contacts_ = new QListWidget(this);
    contacts_->setObjectName(QStringLiteral("Contacts"));
    // Without address lists the contact list stays empty and Contacts() returns nothing.
    if (addresses)
        for (int l = 0; l < addresses->Count(); ++l) {
            const TAddressList& list = addresses->Items(l);
            for (int i = 0; i < list.Count(); ++i) {
                const EstateContact contact = ContactOf(list.Items(i));
                // A contact without a name is skipped both in the list and in offered_, so row i
                // still matches offered_[i].
                if (contact.name.empty()) continue;
                offered_.push_back(contact);
                auto* item = new QListWidgetItem(QString::fromStdString(contact.name), contacts_);
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(Qt::Unchecked);
                // The tooltip joins phone and email with one space.
                item->setToolTip(QString::fromStdString(contact.phone + " " + contact.email));
            }
        }
    dealers_ = new QCheckBox(QString::fromUtf8("&Händler"), this);
    dealers_->setObjectName(QStringLiteral("WithDealers"));
    purchase_ = new QCheckBox(QString::fromUtf8("&Kaufpreise"), this);
    purchase_->setObjectName(QStringLiteral("WithPurchasePrices"));

    auto label = [this](const char* name, const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setBuddy(buddy);
        return l;
    };
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folder_, 1);
    folderRow->addWidget(browse);
    auto* form = new QFormLayout;
    form->addRow(label("LabelFolder", QStringLiteral("&Ordner:"), folder_), folderRow);
    form->addRow(label("LabelOwner", QString::fromUtf8("&Sammler:"), owner_), owner_);
    form->addRow(label("LabelContacts", QString::fromUtf8("&Ansprechpartner aus dem Adressbuch:"), contacts_),
                 contacts_);
    auto* also = new QHBoxLayout;
    also->addWidget(dealers_);
    also->addWidget(purchase_);
    also->addStretch(1);
    auto* alsoLabel = new QLabel(QString::fromUtf8("Auch zeigen:"), this);
    alsoLabel->setObjectName(QStringLiteral("LabelAlso"));
    form->addRow(alsoLabel, also);
    auto* hint =
        new QLabel(QString::fromUtf8("Die Mappe enthält Werte und Verkaufspreise. Sie ist nicht durch ein "
                                     "Passwort geschützt."),
                   this);
    hint->setObjectName(QStringLiteral("Hinweis"));
    hint->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("Buttons"));
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addWidget(hint);
    v->addWidget(buttons);
    connect(browse, &QPushButton::clicked, this, &EstatePackDialog::Browse);
    // OK accepts without any check here; the caller turns an empty folder into a cancelled
    // command.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    (void)TranslateWindow(*this, languageFile.isEmpty() ? DefaultLanguageFile() : languageFile);
}

// The chooser starts from the folder currently typed. Cancelling it returns an empty string, and
// the field then stays unchanged.
void EstatePackDialog::Browse() {
    const QString dir = QFileDialog::getExistingDirectory(this, windowTitle(), folder_->text());
    if (!dir.isEmpty()) folder_->setText(dir);
}

std::filesystem::path EstatePackDialog::Folder() const {
    // Surrounding spaces are dropped, so a blank field gives an empty path.
    return std::filesystem::path(folder_->text().trimmed().toStdString());
}

std::string EstatePackDialog::Owner() const {
    // simplified() also collapses inner runs of whitespace to one space, so " x  y " becomes "x
    // y".
    return owner_->text().simplified().toStdString();
}

std::vector<EstateContact> EstatePackDialog::Contacts() const {
    std::vector<EstateContact> out;
    // The loop stops at the shorter of the list and offered_, so no row is mapped to a contact
    // that is not stored.
    for (int i = 0; i < contacts_->count() && static_cast<std::size_t>(i) < offered_.size(); ++i)
        if (contacts_->item(i)->checkState() == Qt::Checked)
            out.push_back(offered_[static_cast<std::size_t>(i)]);
    return out;
}

bool EstatePackDialog::Dealers() const {
    return dealers_->isChecked();
}

bool EstatePackDialog::PurchasePrices() const {
    return purchase_->isChecked();
}

} // namespace kv
