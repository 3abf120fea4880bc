/*
 * Builds the modal address dialog and keeps a private TAddress copy in step with its edits, one
 * per field index 0 to 17. When an edit loses focus, eventFilter sees it and runs LeaveEdit.
 * LeaveEdit stores the text into the copy and writes the kept form back for the web field and
 * accepted e-mails; a rejected e-mail shows a message and takes the focus back. The leaving_ flag
 * stops focus changes caused inside that work from running it again. OK stores the focused field
 * and every field whose text differs from the copy, and accepts only if all pass and the short
 * code is long enough; Edit then assigns the copy back to the caller.
 */
#include "ui/subsidiary/TAddressformular.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/platform/Prompter.h"
#include "core/subsidiary/SubsidiaryErrors.h"
#include "ui/platform/QtText.h"
#include "ui/settings/LocaleApplier.h"

namespace kv {

namespace {

// Windows-1252, as every text core shows.
constexpr const char* kHelpText =
    "Hier finden Sie die Kontaktinformationen zu einem Hersteller oder H\xE4ndler. Durch Klick auf die "
    "Briefumschl\xE4ge bei den Emailadressen bzw. die Weltkugel bei der Internetadresse wird automatisch "
    "eine "
    "Email an die angegebene Adresse aufgesetzt bzw. die Internetadresse aufgerufen.";

// Index of the short-code edit in edits_ and kPlainFields. The edit's maximum length below equals
// the upper clamp in SetMinKuerzelLength, so any minimum a caller asks for can be reached.
constexpr int kKuerzel = 2;
constexpr int kMaxKuerzel = 3;

// The plain text fields 0 to 14 in file order.
const std::array<std::string TAddress::*, 15> kPlainFields = {
    &TAddress::Name,         &TAddress::Anzeigename, &TAddress::Kuerzel,    &TAddress::Ansprechpartner,
    &TAddress::Postfach,     &TAddress::Strasse,     &TAddress::Hausnummer, &TAddress::Land,
    &TAddress::PLZ_Postfach, &TAddress::PLZ,         &TAddress::Ort,        &TAddress::Telefon,
    &TAddress::Telefon_2,    &TAddress::Mobilfunk,   &TAddress::Fax,
};

// Uses the theme icon when the theme supplies one, else the fallback text ("@" or "www"), so the
// button is never blank. With no focus, a click does not make a field lose focus, so the click
// handlers call LeaveEdit themselves.
QToolButton* SpeedButton(QWidget* parent, const char* name, const char* themeIcon, const QString& fallback,
                         const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    QIcon icon = QIcon::fromTheme(QString::fromLatin1(themeIcon));
    if (icon.isNull())
        b->setText(fallback);
    else
        b->setIcon(icon);
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::NoFocus); // clicking it leaves the focus in the field
    return b;
}

} // namespace

// Every field index 0 to 17 gets its edit through AddEdit in this constructor before ShowAddress,
// ApplyMode and IsStored walk edits_, which would otherwise meet an empty slot.
TAddressformular::TAddressformular(Prompter& prompter, Shell& shell, QWidget* parent)
    : QDialog(parent), prompter_(prompter), shell_(shell) {
    setObjectName(QStringLiteral("Addressformular"));
    setWindowTitle(QStringLiteral("Adressen pflegen"));

    auto* main = new QVBoxLayout(this);

    auto* top = new QGridLayout;
    const struct {
        int field;
        const char* name;
        const char* label;
    } topRows[] = {{0, "Name", "Name / Firma"},
                   {1, "Anzeigename", "Anzeigename"},
                   {2, "Kuerzel", "Kürzel (maximal 3 Stellen)"},
                   {3, "Ansprechpartner", "Ansprechpartner"}};
    for (int r = 0; r < 4; ++r) {
        QLineEdit* e = AddEdit(topRows[r].field, topRows[r].name);
        top->addWidget(AddLabel(topRows[r].name, QString::fromUtf8(topRows[r].label), e), r, 0);
        top->addWidget(e, r, 1);
    }
    // The short code takes at most three characters; the width of four wide letters plus 16 pixels
    // leaves room for them and the frame.
    edits_[kKuerzel]->setMaxLength(kMaxKuerzel);
    edits_[kKuerzel]->setMaximumWidth(
        edits_[kKuerzel]->fontMetrics().horizontalAdvance(QStringLiteral("MMMM")) + 16);
    main->addLayout(top);

    auto* post = new QGroupBox(QStringLiteral("Postanschrift"), this);
    post->setObjectName(QStringLiteral("GroupPostanschrift"));
    auto* postGrid = new QGridLayout(post);
    // Puts two edits after one label whose buddy is the first edit; the stretch factors split the
    // row 3:1 toward the first edit, or 1:3 when firstIsShort, as for PLZ and Ort.
    auto pairRow = [&](int row, const char* label, int first, const char* firstName, int second,
                       const char* secondName, bool firstIsShort) {
        QLineEdit* a = AddEdit(first, firstName);
        QLineEdit* b = AddEdit(second, secondName);
        auto* h = new QHBoxLayout;
        h->addWidget(a, firstIsShort ? 1 : 3);
        h->addWidget(b, firstIsShort ? 3 : 1);
        postGrid->addWidget(AddLabel(firstName, QString::fromUtf8(label), a), row, 0);
        postGrid->addLayout(h, row, 1);
    };
    // Field numbers follow file order, not screen order: PLZ_Postfach (8) sits beside Postfach
    // (4).
    pairRow(0, "Postfach/Postleitzahl des Postfachs", 4, "Postfach", 8, "PLZ_Postfach", false);
    pairRow(1, "Straße/Hausnummer", 5, "Strasse", 6, "Hausnummer", false);
    QLineEdit* land = AddEdit(7, "Land");
    postGrid->addWidget(AddLabel("Land", QStringLiteral("Land"), land), 2, 0);
    postGrid->addWidget(land, 2, 1);
    pairRow(3, "Postleitzahl Hausadresse/Ort", 9, "PLZ", 10, "Ort", true);
    main->addWidget(post);

    auto* tele = new QGroupBox(QStringLiteral("Telekommunikation"), this);
    tele->setObjectName(QStringLiteral("GroupTelekommunikation"));
    auto* teleGrid = new QGridLayout(tele);
    const struct {
        int field;
        const char* name;
        const char* label;
    } teleRows[] = {{11, "Telefon", "Telefon"},
                    {12, "Telefon_2", "Telefon Kundendienst"},
                    {13, "Mobilfunk", "Mobiltelefon"},
                    {14, "Fax", "Fax"}};
    for (int r = 0; r < 4; ++r) {
        QLineEdit* e = AddEdit(teleRows[r].field, teleRows[r].name);
        teleGrid->addWidget(AddLabel(teleRows[r].name, QString::fromUtf8(teleRows[r].label), e), r, 0);
        teleGrid->addWidget(e, r, 1);
    }
    main->addWidget(tele);

    auto* online = new QGroupBox(QStringLiteral("Online"), this);
    online->setObjectName(QStringLiteral("GroupOnline"));
    auto* onlineGrid = new QGridLayout(online);
    const QString mailHint = QStringLiteral("Email schreiben");
    // Both e-mail buttons share icon and hint; the lambdas connected below tell them apart by
    // EmailField.
    openEmail1_ = SpeedButton(online, "OpenEmail1", "mail-message-new", QStringLiteral("@"), mailHint);
    openEmail2_ = SpeedButton(online, "OpenEmail2", "mail-message-new", QStringLiteral("@"), mailHint);
    openWebsite_ = SpeedButton(online, "OpenWebsite", "internet-web-browser", QStringLiteral("www"),
                               QStringLiteral("Webseite aufrufen"));
    const struct {
        int field;
        const char* name;
        const char* label;
        QToolButton* button;
    } onlineRows[] = {{kEmail, "Email", "Email", openEmail1_},
                      {kEmail2, "Email_2", "Email Kundendienst", openEmail2_},
                      {kWebseite, "Webseite", "Webseite", openWebsite_}};
    for (int r = 0; r < 3; ++r) {
        QLineEdit* e = AddEdit(onlineRows[r].field, onlineRows[r].name);
        onlineGrid->addWidget(AddLabel(onlineRows[r].name, QString::fromUtf8(onlineRows[r].label), e), r, 0);
        onlineGrid->addWidget(e, r, 1);
        onlineGrid->addWidget(onlineRows[r].button, r, 2);
    }
    main->addWidget(online);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttonOk_ = new QPushButton(QStringLiteral("OK"), this);
    buttonOk_->setObjectName(QStringLiteral("ButtonOK"));
    buttonOk_->setDefault(true);
    buttonCancel_ = new QPushButton(QStringLiteral("Abbrechen"), this);
    buttonCancel_->setObjectName(QStringLiteral("ButtonAbbrechen"));
    buttonHelp_ = new QPushButton(QStringLiteral("Hilfe"), this);
    buttonHelp_->setObjectName(QStringLiteral("ButtonHilfe"));
    for (QPushButton* b : {buttonOk_, buttonCancel_, buttonHelp_}) {
        // A click does not take the focus from a field: OK stores the field itself, and Cancel
        // and Help must not validate what is being typed.
        b->setFocusPolicy(Qt::TabFocus);
        // Only OK stays auto-default, so Enter in a field triggers OK rather than Cancel or Help.
        if (b != buttonOk_) b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    main->addLayout(buttons);

    connect(buttonOk_, &QPushButton::clicked, this, &TAddressformular::OkClicked);
    connect(buttonCancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(buttonHelp_, &QPushButton::clicked, this, &TAddressformular::HelpClicked);
    connect(openEmail1_, &QToolButton::clicked, this, [this] { MailClicked(EmailField::Email); });
    connect(openEmail2_, &QToolButton::clicked, this, [this] { MailClicked(EmailField::Email_2); });
    connect(openWebsite_, &QToolButton::clicked, this, &TAddressformular::WebClicked);
    // Any change of the short code, typed or set by ShowAddress, re-evaluates whether OK is
    // enabled.
    connect(edits_[kKuerzel], &QLineEdit::textChanged, this, &TAddressformular::UpdateOk);
    // The short code is typed in lower case.
    connect(edits_[kKuerzel], &QLineEdit::textEdited, this, [this](const QString& text) {
        // textEdited fires only for typing, so the setText below does not rerun this lambda, while
        // its textChanged still updates OK. setText puts the cursor at the end, so the old
        // position is restored.
        QString lower = text.toLower();
        if (lower == text) return;
        int cursor = edits_[kKuerzel]->cursorPosition();
        edits_[kKuerzel]->setText(lower);
        edits_[kKuerzel]->setCursorPosition(cursor);
    });

    // Without a language file the dialog keeps its designed texts.
    (void)TranslateWindow(*this);
    // Taken after translation, so leaving view-only restores the translated caption rather than
    // the display name.
    designedCaption_ = windowTitle();
    // Fills the edits from the still-empty copy and sets OK's state; Prepare repeats this with
    // real data.
    ShowAddress();
}

QLineEdit* TAddressformular::AddEdit(int field, const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    // The dialog filters each edit's events to see its focus changes.
    e->installEventFilter(this);
    edits_[static_cast<std::size_t>(field)] = e;
    return e;
}

QLabel* TAddressformular::AddLabel(const char* name, const QString& text, QWidget* buddy) {
    auto* l = new QLabel(text, this);
    l->setObjectName(QStringLiteral("Label") + QString::fromLatin1(name));
    l->setBuddy(buddy);
    return l;
}

// Returns -1 for anything that is not an edit, including a null focus widget and the buttons, so
// callers test for >= 0.
int TAddressformular::FieldOf(const QObject* edit) const {
    for (int i = 0; i < kEdits; ++i)
        if (edits_[static_cast<std::size_t>(i)] == edit) return i;
    return -1;
}

void TAddressformular::Prepare(const TAddress& address) {
    copy_.Assign(address);
    ShowAddress();
    // ApplyMode follows ShowAddress so a view-only caption uses the new display name.
    ApplyMode();
}

void TAddressformular::ShowAddress() {
    for (int i = 0; i < kEdits; ++i) edits_[static_cast<std::size_t>(i)]->setText(ToQt(copy_.Field(i)));
    UpdateOk();
}

void TAddressformular::SetMinKuerzelLength(int n) {
    // Clamps to 0 to 3: 5 becomes 3, -2 becomes 0.
    minKuerzel_ = n < 0 ? 0 : (n > kMaxKuerzel ? kMaxKuerzel : n);
    UpdateOk();
}

void TAddressformular::SetViewOnly(bool on) {
    viewOnly_ = on;
    ApplyMode();
}

void TAddressformular::ApplyMode() {
    setWindowTitle(viewOnly_ ? ToQt(copy_.Anzeigename) : designedCaption_);
    buttonCancel_->setVisible(!viewOnly_);
    buttonHelp_->setVisible(!viewOnly_);
    for (QLineEdit* e : edits_) e->setReadOnly(viewOnly_);
    if (viewOnly_) buttonOk_->setFocus(Qt::OtherFocusReason);
    UpdateOk();
}

void TAddressformular::UpdateOk() {
    // View-only always enables OK; otherwise the short code's length is compared with the minimum,
    // e.g. with minimum 2, "ab" enables and "a" disables.
    buttonOk_->setEnabled(viewOnly_ || edits_[kKuerzel]->text().size() >= minKuerzel_);
}

bool TAddressformular::IsStored(int field) const {
    // After LeaveEdit has stored a field, any rewritten e-mail or web text sits in the edit as
    // well, so this compares equal.
    return FromQt(edits_[static_cast<std::size_t>(field)]->text()) == copy_.Field(field);
}

bool TAddressformular::LeaveEdit(int field) {
    // Nothing can be typed in view-only mode, so nothing is stored.
    if (viewOnly_) return true;
    // Held until return: the setText, setFocus and message box below may send focus events, and
    // eventFilter ignores focus-outs while this is set.
    QScopedValueRollback<bool> guard(leaving_, true);
    QLineEdit* edit = edits_[static_cast<std::size_t>(field)];
    std::string text = FromQt(edit->text());
    // Fields 0 to 14 are stored as typed through the member pointers in kPlainFields.
    if (field < static_cast<int>(kPlainFields.size())) {
        copy_.*kPlainFields[static_cast<std::size_t>(field)] = std::move(text);
        return true;
    }
    // The web address is always accepted; the edit then shows the form SetWebseite kept.
    if (field == kWebseite) {
        copy_.SetWebseite(text);
        edit->setText(ToQt(copy_.Webseite()));
        return true;
    }
    // Any field reaching here is 15 or 16.
    EmailField which = field == kEmail ? EmailField::Email : EmailField::Email_2;
    try {
        // SetEmail throws EAddressException for a rejected address; the edit keeps the typed text
        // and gets the focus back for correction.
        copy_.SetEmail(which, text);
        edit->setText(ToQt(copy_.EmailOf(which)));
        return true;
    } catch (const EAddressException& e) {
        prompter_.Tell(e.what(), MessageKind::Error);
        edit->setFocus(Qt::OtherFocusReason);
        return false;
    }
}

bool TAddressformular::eventFilter(QObject* watched, QEvent* event) {
    // Focus-outs while leaving_ is set come from LeaveEdit or from OK taking the focus, not from
    // the user leaving a field.
    if (event->type() == QEvent::FocusOut && !leaving_) {
        int field = FieldOf(watched);
        Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Switching to another window (our own message boxes included) is not leaving the field.
        if (field >= 0 && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            LeaveEdit(field);
    } else if (event->type() == QEvent::FocusIn && viewOnly_ && FieldOf(watched) >= 0) {
        // In view-only mode a click into an edit sends the focus back to OK.
        buttonOk_->setFocus(Qt::OtherFocusReason);
    }
    return QDialog::eventFilter(watched, event);
}

void TAddressformular::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Reapplied once shown, so caption, hidden buttons and the focus on OK in view-only mode hold
    // on the visible window.
    ApplyMode();
}

void TAddressformular::OkClicked() {
    if (!viewOnly_) {
        // The field being edited is left, and so is any other whose text was not stored yet.
        int focused = FieldOf(focusWidget());
        // A rejected e-mail stops here with the dialog open; its message was already shown.
        if (focused >= 0 && !LeaveEdit(focused)) return;
        // Any other field whose text differs from the copy is stored too, and a rejection again
        // keeps the dialog open.
        for (int i = 0; i < kEdits; ++i)
            if (!IsStored(i) && !LeaveEdit(i)) return;
        // The short code may still be shorter than the minimum; then OK does nothing.
        if (!buttonOk_->isEnabled()) return;
    }
    {
        // Moving focus to OK makes the focused edit lose focus; the flag keeps that from storing
        // the field a second time.
        QScopedValueRollback<bool> guard(leaving_, true);
        buttonOk_->setFocus(Qt::OtherFocusReason);
    }
    accept();
}

void TAddressformular::HelpClicked() {
    prompter_.Tell(kHelpText, MessageKind::Information);
}

void TAddressformular::MailClicked(EmailField which) {
    // The e-mail is stored and validated first, so MailTo uses the address as shown; a rejected
    // one sends nothing.
    if (!LeaveEdit(which == EmailField::Email ? kEmail : kEmail2)) return;
    try {
        copy_.MailTo(which, shell_);
    } catch (const EAddressException& e) {
        prompter_.Tell(e.what(), MessageKind::Error);
    }
}

void TAddressformular::WebClicked() {
    // The web field is always accepted, so the result is not checked.
    LeaveEdit(kWebseite);
    try {
        copy_.OpenWebseite(shell_);
    } catch (const EAddressException& e) {
        prompter_.Tell(e.what(), MessageKind::Error);
    }
}

bool TAddressformular::Edit(TAddress& address, Prompter& prompter, Shell& shell, QWidget* parent,
                            int minKuerzelLength, bool viewOnly) {
    TAddressformular dialog(prompter, shell, parent);
    dialog.Prepare(address);
    dialog.SetMinKuerzelLength(minKuerzelLength);
    // Set last so ApplyMode runs with the prepared copy and the minimum in place.
    dialog.SetViewOnly(viewOnly);
    if (dialog.exec() != QDialog::Accepted) return false;
    // In view-only mode nothing could be typed, so the caller's address is left untouched.
    if (!viewOnly) dialog.HandBack(address);
    return true;
}

} // namespace kv
