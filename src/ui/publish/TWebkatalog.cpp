/*
 * Builds the publish dialog in code: a folder field with a Browse button, four privacy check
 * boxes, an address field and OK/Cancel. The getters read the fields at the time they are called,
 * so they give the user's choice after exec returns, with Folder and Address trimmed of blanks.
 * The widgets are translated last, through their object names, which is why every control gets
 * one.
 */
#include "ui/publish/TWebkatalog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/platform/QtText.h"
#include "ui/settings/LocaleApplier.h"

namespace kv {

TWebkatalog::TWebkatalog(const std::filesystem::path& folder, QWidget* parent, const QString& languageFile,
                         const std::string& address)
    : QDialog(parent) {
    // This object name selects the window's section in the language file, and the control names
    // below are the keys of their texts there.
    setObjectName(QStringLiteral("Webkatalog"));
    setWindowTitle(QString::fromUtf8("Als Webkatalog veröffentlichen"));
    auto* v = new QVBoxLayout(this);

    auto* intro = new QLabel(QString::fromUtf8(
        "Schreibt einen Ordner mit einer Webseite der Sammlung, die ohne Programm in jedem Browser läuft, "
        "auch auf dem Telefon und von einem Webspace."));
    intro->setObjectName(QStringLiteral("WebkatalogHinweis"));
    intro->setWordWrap(true);
    v->addWidget(intro);

    auto* folderLabel = new QLabel(QStringLiteral("&Ordner:"));
    folderLabel->setObjectName(QStringLiteral("WebkatalogOrdnerT"));
    v->addWidget(folderLabel);
    auto* row = new QHBoxLayout;
    folder_ = new QLineEdit(QString::fromStdString(folder.string()));
    folder_->setObjectName(QStringLiteral("WebkatalogOrdner"));
    folderLabel->setBuddy(folder_);
    row->addWidget(folder_, 1);
    auto* browse = new QPushButton(QStringLiteral("&Durchsuchen..."));
    browse->setObjectName(QStringLiteral("WebkatalogDurchsuchen"));
    // Browse is not auto-default, so Enter in a field triggers the OK button instead of Browse.
    browse->setAutoDefault(false);
    row->addWidget(browse);
    v->addLayout(row);

    auto* box = new QGroupBox(QStringLiteral("Auch zeigen"));
    box->setObjectName(QStringLiteral("WebkatalogPrivat"));
    auto* bv = new QVBoxLayout(box);
    // Every box starts unticked; nothing from an earlier run is restored here.
    auto check = [bv](const char* name, const QString& text) {
        auto* c = new QCheckBox(text);
        c->setObjectName(QString::fromLatin1(name));
        c->setChecked(false);
        bv->addWidget(c);
        return c;
    };
    prices_ = check("WebkatalogPreise",
                    QString::fromUtf8("&Preise und Werte (Katalogwert, Kaufpreis, Schätzwert, Summen)"));
    dealers_ = check("WebkatalogHaendler", QString::fromUtf8("&Händler"));
    storage_ = check("WebkatalogLagerort", QStringLiteral("&Lagerorte"));
    texts_ = check("WebkatalogTexte", QStringLiteral("Begleit&texte"));
    v->addWidget(box);

    // Where the folder goes on the web: the QR codes of the storage places' labels lead there.
    auto* addressLabel =
        new QLabel(QString::fromUtf8("&Adresse im Web (für die QR-Codes der Lagerort-Etiketten):"));
    addressLabel->setObjectName(QStringLiteral("WebkatalogAdresseT"));
    addressLabel->setWordWrap(true);
    v->addWidget(addressLabel);
    // The stored address is shown so that leaving the field alone keeps it, because PublishCommand
    // writes whatever Address returns back into the settings.
    address_ = new QLineEdit(ToQt(address));
    address_->setObjectName(QStringLiteral("WebkatalogAdresse"));
    address_->setPlaceholderText(QStringLiteral("https://example.org/sammlung/"));
    addressLabel->setBuddy(address_);
    v->addWidget(address_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->setObjectName(QStringLiteral("WebkatalogKnoepfe"));
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setObjectName(QStringLiteral("WebkatalogOk"));
    ok_->setText(QString::fromUtf8("&Veröffentlichen"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("WebkatalogAbbruch"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    v->addWidget(buttons);

    connect(browse, &QPushButton::clicked, this, &TWebkatalog::Browse);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // OK stays disabled while the folder is empty or only blanks, e.g. "  ". The same check runs
    // once below for the initial text, since textChanged does not fire for it.
    connect(folder_, &QLineEdit::textChanged, this,
            [this](const QString& t) { ok_->setEnabled(!t.trimmed().isEmpty()); });
    ok_->setEnabled(!folder_->text().trimmed().isEmpty());

    (void)TranslateWindow(*this, languageFile.isEmpty() ? DefaultLanguageFile() : languageFile);
    // The width is 520 and the height is what the layout needs.
    resize(520, sizeHint().height());
}

void TWebkatalog::Browse() {
    // The chooser starts at the current field text. A cancelled chooser returns an empty string,
    // which leaves the field unchanged.
    const QString dir = QFileDialog::getExistingDirectory(this, windowTitle(), folder_->text());
    if (!dir.isEmpty()) folder_->setText(dir);
}

std::filesystem::path TWebkatalog::Folder() const {
    return std::filesystem::path(folder_->text().trimmed().toStdString());
}

std::string TWebkatalog::Address() const {
    return FromQt(address_->text().trimmed());
}

CataloguePrivacy TWebkatalog::Privacy() const {
    CataloguePrivacy p;
    p.prices = prices_->isChecked();
    p.dealers = dealers_->isChecked();
    p.storage = storage_->isChecked();
    p.texts = texts_->isChecked();
    return p;
}

} // namespace kv
