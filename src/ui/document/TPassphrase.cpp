/*
 * Builds the passphrase dialog in one of two forms chosen by PassphraseUse: Opening asks for the
 * passphrase once and adds a keychain box, while any other use asks for it twice and shows two
 * notes and a strength line. Update is connected to the edits' textChanged and is the only place
 * OK is enabled or disabled. A caller may call Prefill before exec() and reads Passphrase() and
 * Remember() afterwards.
 */
#include "ui/document/TPassphrase.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/crypto/PassphraseStrength.h"
#include "ui/settings/LocaleApplier.h"

namespace kv {

namespace {

// Minimum width of wrapped notes; without it a fixed-size layout could wrap them into a narrow
// column.
constexpr int kTextWidth = 380;

QLabel* Note(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setWordWrap(true);
    l->setMinimumWidth(kTextWidth);
    return l;
}

// A masked edit holding at most 1024 characters.
QLineEdit* Hidden(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setEchoMode(QLineEdit::Password);
    e->setMaxLength(1024);
    return e;
}

} // namespace

TPassphrase::TPassphrase(PassphraseUse use, const QString& name, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      use_(use) {
    setObjectName(QStringLiteral("Passphrase"));
    auto* main = new QVBoxLayout(this);
    // The dialog takes its layout's size and cannot be resized.
    main->setSizeConstraint(QLayout::SetFixedSize);
    auto* fields = new QFormLayout;
    passphrase_ = Hidden(this, "PassphraseEdit");
    if (use == PassphraseUse::Opening) {
        setWindowTitle(QStringLiteral("Encrypted collection"));
        main->addWidget(
            Note(this, "PassphraseQuestion",
                 QStringLiteral("\"%1\" is an encrypted collection. Type its passphrase:").arg(name)));
        fields->addRow(QStringLiteral("&Passphrase:"), passphrase_);
        main->addLayout(fields);
        // remember_ exists only in the Opening form, so Prefill and Remember test it for null.
        remember_ = new QCheckBox(QStringLiteral("&Remember it in this computer's keychain"), this);
        remember_->setObjectName(QStringLiteral("RememberPassphrase"));
        main->addWidget(remember_);
    } else {
        setWindowTitle(QStringLiteral("New passphrase"));
        main->addWidget(
            Note(this, "PassphraseNote",
                 QStringLiteral(
                     "The collection \"%1\" and everything of it kept with it (more pictures' captions, "
                     "storage places, valuations) are encrypted with this passphrase. Without it nobody can "
                     "open the collection, you included, and nobody can recover it for you.")
                     .arg(name)));
        main->addWidget(Note(this, "PictureFolderNote",
                             QStringLiteral("The picture folder is NOT encrypted: the pictures stay readable "
                                            "as they are. Exports, printouts and the web catalogue are not "
                                            "encrypted either.")));
        // again_ and strength_ exist only in this form; Update returns before touching them when
        // opening.
        again_ = Hidden(this, "PassphraseAgain");
        fields->addRow(QStringLiteral("&Passphrase:"), passphrase_);
        fields->addRow(QStringLiteral("&Again:"), again_);
        main->addLayout(fields);
        strength_ = Note(this, "PassphraseStrength", QString());
        main->addWidget(strength_);
        connect(again_, &QLineEdit::textChanged, this, &TPassphrase::Update);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("Buttons"));
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setObjectName(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("Abbruch"));
    main->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(passphrase_, &QLineEdit::textChanged, this, &TPassphrase::Update);
    (void)TranslateWindow(*this);
    // Runs once with both edits empty, so OK starts disabled in both forms.
    Update();
    passphrase_->setFocus(Qt::OtherFocusReason);
}

void TPassphrase::Prefill(const QString& passphrase) {
    // setText emits textChanged, so Update runs and enables OK for a non-empty remembered
    // passphrase.
    passphrase_->setText(passphrase);
    if (remember_) remember_->setChecked(true);
}

void TPassphrase::Update() {
    const QString text = passphrase_->text();
    if (use_ == PassphraseUse::Opening) {
        ok_->setEnabled(!text.isEmpty());
        return;
    }
    // The typed text is rated as UTF-8. With "abc" typed and "abd" repeated, the line shows the
    // rating followed by the mismatch sentence, and OK stays disabled.
    const PassphraseHint hint = RatePassphrase(text.toStdString());
    QString shown = QString::fromStdString(hint.text);
    if (!again_->text().isEmpty() && again_->text() != text)
        shown += (shown.isEmpty() ? QString() : QStringLiteral(" ")) +
                 QStringLiteral("The two passphrases are not the same.");
    strength_->setText(shown);
    // OK needs a non-empty passphrase typed the same twice; an empty second edit never matches a
    // non-empty first.
    ok_->setEnabled(!text.isEmpty() && again_->text() == text);
}

std::optional<std::string> TPassphrase::Passphrase() const {
    // Cancel, the close button or an empty edit all give no passphrase.
    if (result() != QDialog::Accepted || passphrase_->text().isEmpty()) return std::nullopt;
    return passphrase_->text().toStdString();
}

bool TPassphrase::Remember() const {
    // Always false in the new-passphrase form, which has no box.
    return remember_ && remember_->isChecked();
}

} // namespace kv
