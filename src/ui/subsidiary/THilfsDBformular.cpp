/*
 * Edits one lookup entry in a modal dialog. Prepare copies the entry into copy_ and fills the name
 * and short-form boxes. Store writes the box texts back into copy_; it runs when either box
 * finishes editing and when OK is clicked. UpdateOk runs on every text change and at the end of
 * Prepare, and enables OK only while the name, and the short form when it is asked for, are
 * non-empty. Edit runs the whole cycle on a dialog of its own (Prepare, exec, Store, HandBack) and
 * hands the values back whatever the result, so Prepare must come before the dialog is shown.
 */
#include "ui/subsidiary/THilfsDBformular.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/platform/Prompter.h"
#include "ui/platform/QtPrompter.h"
#include "ui/platform/QtText.h"
#include "ui/settings/LocaleApplier.h"

namespace kv {

namespace {
constexpr const char* kHelpText =
    "Geben Sie hier den gew\xFCnschten Datensatz ein. Je nach Art des Hilfsdatensatzes gibt es auch noch "
    "eine "
    "Kurzform (z. B. bei den Bahngesellschaften: Lang: Deutsche Bahn AG, Kurz: DB";
}

THilfsDBformular::THilfsDBformular(Prompter* prompter, QWidget* parent)
    : QDialog(parent), prompter_(prompter) {
    setObjectName(QStringLiteral("HilfsDBformular"));
    setWindowTitle(ToQt("Eintrag Hilfsdatenbank editieren"));
    setModal(true);
    auto* grid = new QGridLayout(this);
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("Name"));
    name_->setMinimumWidth(260);
    kuerzel_ = new QLineEdit(this);
    kuerzel_->setObjectName(QStringLiteral("Kuerzel"));
    auto* nameLabel = new QLabel(ToQt("Name / Eintrag"), this);
    nameLabel->setObjectName(QStringLiteral("NameText"));
    nameLabel->setBuddy(name_);
    kuerzelLabel_ = new QLabel(ToQt("Kurzbezeichnung"), this);
    kuerzelLabel_->setObjectName(QStringLiteral("KuerzelText"));
    kuerzelLabel_->setBuddy(kuerzel_);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(name_, 0, 1);
    grid->addWidget(kuerzelLabel_, 1, 0);
    grid->addWidget(kuerzel_, 1, 1);

    auto* buttons = new QHBoxLayout;
    ok_ = new QPushButton(ToQt("OK"), this);
    ok_->setObjectName(QStringLiteral("ButtonOk"));
    ok_->setDefault(true);
    // Disabled until Prepare calls UpdateOk, so a dialog that was never prepared cannot be
    // accepted.
    ok_->setEnabled(false);
    auto* cancel = new QPushButton(ToQt("Abbrechen"), this);
    cancel->setObjectName(QStringLiteral("ButtonAbbrechen"));
    auto* help = new QPushButton(ToQt("Hilfe"), this);
    help->setObjectName(QStringLiteral("ButtonHilfe"));
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    grid->addLayout(buttons, 2, 0, 1, 2);

    connect(name_, &QLineEdit::textChanged, this, &THilfsDBformular::UpdateOk);
    connect(kuerzel_, &QLineEdit::textChanged, this, &THilfsDBformular::UpdateOk);
    // Storing on editingFinished keeps copy_ current even when the dialog is left without OK,
    // which Edit relies on before HandBack.
    connect(name_, &QLineEdit::editingFinished, this, &THilfsDBformular::Store);
    connect(kuerzel_, &QLineEdit::editingFinished, this, &THilfsDBformular::Store);
    // Store runs before accept so the last text typed reaches copy_ even when editingFinished has
    // not yet fired for the focused box.
    connect(ok_, &QPushButton::clicked, this, [this] {
        Store();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] {
        // With no Prompter from the caller, a QtPrompter parented to this dialog shows the help
        // text; it lives only for this click.
        QtPrompter fallback(this);
        (prompter_ ? *prompter_ : static_cast<Prompter&>(fallback)).Tell(kHelpText, MessageKind::Information);
    });
    (void)TranslateWindow(*this);
}

void THilfsDBformular::Prepare(const THilfsDB& entry, bool withKuerzel) {
    copy_.Assign(entry);
    withKuerzel_ = withKuerzel;
    name_->setText(ToQt(copy_.Name));
    kuerzel_->setText(ToQt(copy_.Kuerzel));
    // The short form is hidden, not cleared: its text still passes through Store and HandBack when
    // it is not asked for.
    kuerzel_->setVisible(withKuerzel);
    kuerzelLabel_->setVisible(withKuerzel);
    // Called here because withKuerzel_ may have changed without any text change that would trigger
    // UpdateOk.
    UpdateOk();
}

void THilfsDBformular::UpdateOk() {
    // Example: name "DB" with an empty short form enables OK when withKuerzel_ is false and
    // disables it when it is true.
    ok_->setEnabled(!name_->text().isEmpty() && (!withKuerzel_ || !kuerzel_->text().isEmpty()));
}

void THilfsDBformular::Store() {
    copy_.Name = FromQt(name_->text());
    copy_.Kuerzel = FromQt(kuerzel_->text());
}

bool THilfsDBformular::Edit(THilfsDB& entry, bool withKuerzel, Prompter* prompter, QWidget* parent) {
    THilfsDBformular d(prompter, parent);
    d.Prepare(entry, withKuerzel);
    const bool ok = d.exec() == QDialog::Accepted;
    // Runs after exec on every outcome, so on Cancel the typed values are handed back as well;
    // only the returned flag tells the caller whether to keep them.
    d.Store();
    d.HandBack(entry);
    return ok;
}

} // namespace kv
