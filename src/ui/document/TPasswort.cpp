/*
 * Builds the password dialog for two uses: the password command shows the warning, the note and
 * two fields, while opening shows only the panel with a single field. Each button ends in Finish,
 * which records the answer and accepts the dialog, or rejects it for Cancel; Result() then reports
 * that answer. UpdateOk and OkClicked pass both texts, converted to Windows-1252, together with
 * confirmationShown_ to PasswordOkEnabled and PasswordOkCheck, which decide when OK is enabled and
 * whether it may close the dialog.
 */
#include "ui/document/TPasswort.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValidator>

#include "core/document/Document.h"
#include "ui/platform/NamedWidgets.h"
#include "ui/platform/QtText.h"
#include "ui/settings/LocaleApplier.h"

namespace kv {

namespace {

// The collection file holds the password as Windows-1252 bytes, at most 255 of them: a
// character that code page cannot hold would be stored as '?' and so match any other such
// character. Such characters are refused while typing.
class Cp1252Validator : public QValidator {
public:
    using QValidator::QValidator;
    // The input is converted to Windows-1252 and back; a character the code page lacks does not
    // come back unchanged, so the edit refuses the keystroke that typed it.
    State validate(QString& input, int&) const override {
        return ToQt(FromQt(input)) == input ? Acceptable : Invalid;
    }
};

// Every Windows-1252 character is one byte and one UTF-16 unit, so 255 characters in the edit are
// 255 bytes in the file.
constexpr int kMaxPasswordLength = 255;
constexpr int kTextWidth = 340;

QLineEdit* PasswordEdit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setEchoMode(QLineEdit::Password);
    e->setMaxLength(kMaxPasswordLength);
    // The validator is a child of the edit and is deleted with it.
    e->setValidator(new Cp1252Validator(e));
    return e;
}

} // namespace

TPasswort::TPasswort(PasswordUse use, int16_t protectionMode, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint),
      confirmationShown_(use == PasswordUse::Command) {
    setObjectName(QStringLiteral("Passwort"));
    setWindowTitle(QStringLiteral("Passwort"));

    auto* main = new QVBoxLayout(this);
    // With a fixed size, hiding the warning and the second field below makes the dialog shrink to
    // the remaining panel.
    main->setSizeConstraint(QLayout::SetFixedSize);

    label2_ =
        new QLabel(QStringLiteral("Bitte beachten Sie: Wenn Sie die Datei mit einem Passwort sch\u00fctzen, "
                                  "d\u00fcrfen Sie dieses nicht ver- gessen, da Sie die Datei sonst nicht "
                                  "mehr \u00f6ffnen k\u00f6nnen!"),
                   this);
    label2_->setObjectName(QStringLiteral("Label2"));
    label2_->setWordWrap(true);
    label2_->setMinimumWidth(kTextWidth);
    main->addWidget(label2_);
    // What the password is and is not: said plainly beside the designed text.
    schutzHinweis_ = new QLabel(QString::fromLatin1(kPasswordIsNoEncryption), this);
    schutzHinweis_->setObjectName(QStringLiteral("SchutzHinweis"));
    schutzHinweis_->setWordWrap(true);
    schutzHinweis_->setMinimumWidth(kTextWidth);
    main->addWidget(schutzHinweis_);

    panel1_ = new QFrame(this);
    panel1_->setObjectName(QStringLiteral("Panel1"));
    main->addWidget(panel1_);
    auto* panel = new QVBoxLayout(panel1_);
    panel->setContentsMargins(0, 0, 0, 0);

    auto* fields = new QGridLayout;
    passwort_ = PasswordEdit(panel1_, "Passwort");
    auto* label1 = new QLabel(QStringLiteral("Bitte geben Sie das &Pa\u00dfwort ein:"), panel1_);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setBuddy(passwort_);
    bestaetigung_ = PasswordEdit(panel1_, "Bestaetigung");
    bestaetigungT_ = new QLabel(QStringLiteral("Bitte nochmal best\u00e4tigen:"), panel1_);
    bestaetigungT_->setObjectName(QStringLiteral("BestaetigungT"));
    bestaetigungT_->setBuddy(bestaetigung_);
    fields->addWidget(label1, 0, 0);
    fields->addWidget(passwort_, 0, 1);
    fields->addWidget(bestaetigungT_, 1, 0);
    fields->addWidget(bestaetigung_, 1, 1);
    fields->setColumnStretch(1, 1);
    panel->addLayout(fields);

    nurSchreibschutz_ = new QCheckBox(QStringLiteral("Nur &Schreibschutz"), panel1_);
    nurSchreibschutz_->setObjectName(QStringLiteral("NurSchreibschutz"));
    nurSchreibschutz_->hide();
    panel->addWidget(nurSchreibschutz_);

    auto* buttons = new QHBoxLayout;
    loeschen_ = NamedButton(panel1_, "Loeschen", QStringLiteral("&L\u00f6schen"));
    schreibschutz_ = NamedButton(panel1_, "Schreibschutz", QStringLiteral("Schreib&gesch\u00fctzt"));
    ok_ = NamedButton(panel1_, "OK", QStringLiteral("OK"));
    // Return presses OK, which stays disabled until UpdateOk enables it.
    ok_->setDefault(true);
    ok_->setEnabled(false);
    abbruch_ = NamedButton(panel1_, "Abbruch", QStringLiteral("Abbruch"));
    buttons->addWidget(loeschen_);
    buttons->addWidget(schreibschutz_);
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(abbruch_);
    panel->addLayout(buttons);

    // The language file may replace the designed texts. The window and the first edit share
    // the name "Passwort", so the caption's entry must not end up in the edit: both edits start
    // empty whatever the file says.
    (void)TranslateWindow(*this);
    passwort_->clear();
    bestaetigung_->clear();

    // Delete appears only for the command. Read-only appears only when opening a file of mode 255;
    // the command passes 0 and never shows it.
    loeschen_->setVisible(use == PasswordUse::Command);
    schreibschutz_->setVisible(use == PasswordUse::Opening && protectionMode == 255);
    if (!confirmationShown_) {
        // Opening: only the panel with one field; the dialog shrinks to it.
        label2_->hide();
        schutzHinweis_->hide();
        bestaetigungT_->hide();
        bestaetigung_->hide();
    }

    // The second edit is connected even while hidden; when opening it stays empty, and
    // confirmationShown_ tells the check which form is shown.
    connect(passwort_, &QLineEdit::textChanged, this, &TPasswort::UpdateOk);
    connect(bestaetigung_, &QLineEdit::textChanged, this, &TPasswort::UpdateOk);
    connect(ok_, &QPushButton::clicked, this, &TPasswort::OkClicked);
    connect(loeschen_, &QPushButton::clicked, this, [this] { Finish(PasswordAnswer::Delete); });
    connect(schreibschutz_, &QPushButton::clicked, this, [this] { Finish(PasswordAnswer::ReadOnly); });
    connect(abbruch_, &QPushButton::clicked, this, [this] { Finish(PasswordAnswer::Cancel); });
    passwort_->setFocus(Qt::OtherFocusReason);
}

void TPasswort::UpdateOk() {
    ok_->setEnabled(
        PasswordOkEnabled(FromQt(passwort_->text()), FromQt(bestaetigung_->text()), confirmationShown_));
}

void TPasswort::OkClicked() {
    // Returns early if OK is disabled, so the check never runs while OK is off.
    if (!ok_->isEnabled()) return;
    // A message from the check is shown with a beep and a Retry button; the dialog stays open with
    // the typed text kept.
    if (std::optional<std::string> message =
            PasswordOkCheck(FromQt(passwort_->text()), FromQt(bestaetigung_->text()), confirmationShown_)) {
        QApplication::beep();
        QMessageBox::critical(this, QStringLiteral("KV Rolvenda"), ToQt(*message), QMessageBox::Retry);
        return;
    }
    Finish(PasswordAnswer::OK);
}

void TPasswort::Finish(PasswordAnswer answer) {
    // answer_ is stored before accept or reject so that Result reads it after exec returns.
    answer_ = answer;
    if (answer == PasswordAnswer::Cancel)
        reject();
    else
        accept();
}

PasswordResult TPasswort::Result() const {
    PasswordResult r;
    // Escape and the close button reject without calling Finish, and any result other than
    // Accepted counts as Cancel.
    r.answer = result() == QDialog::Accepted ? answer_ : PasswordAnswer::Cancel;
    // Delete and Cancel carry no password; OK and read-only carry the typed text in Windows-1252.
    if (r.answer == PasswordAnswer::OK || r.answer == PasswordAnswer::ReadOnly)
        r.password = FromQt(passwort_->text());
    return r;
}

} // namespace kv
