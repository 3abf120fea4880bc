#pragma once
// The address dialog: edits a private copy of one address of the address book. Leaving an e-mail
// field validates it, leaving the web field normalises it; the envelope and globe buttons write
// a mail or open the web page. A caller may ask for a short code of a minimum length, and the
// detail view shows an address in view-only mode.
#include <QDialog>
#include <array>

#include "core/subsidiary/TAddress.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QGroupBox;

namespace kv {

class Prompter;
class Shell;

class TAddressformular : public QDialog {
    Q_OBJECT
public:
    TAddressformular(Prompter& prompter, Shell& shell, QWidget* parent = nullptr);

    // Takes a copy of `address` into the dialog.
    void Prepare(const TAddress& address);
    // The copy as edited so far.
    const TAddress& Address() const { return copy_; }
    // Assigns the copy to the caller's address (after OK).
    void HandBack(TAddress& target) const { target.Assign(copy_); }

    // OK is enabled only while the short code has at least `n` characters (0 to 3).
    void SetMinKuerzelLength(int n);
    // Caption = display name, Cancel and Help hidden, OK in Help's place; nothing can be typed.
    void SetViewOnly(bool on);
    bool IsViewOnly() const { return viewOnly_; }

    // Shows the dialog for `address`; on OK the edited copy is assigned back. True on OK.
    static bool Edit(TAddress& address, Prompter& prompter, Shell& shell, QWidget* parent = nullptr,
                     int minKuerzelLength = 0, bool viewOnly = false);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Fields 0 to 17 of the address have an edit; the reserve field has none.
    static constexpr int kEdits = TAddress::kFieldCount - 1;
    static constexpr int kEmail = 15, kEmail2 = 16, kWebseite = 17;

    QLineEdit* AddEdit(int field, const char* name);
    QLabel* AddLabel(const char* name, const QString& text, QWidget* buddy);
    int FieldOf(const QObject* edit) const;
    void ShowAddress();
    // Stores the edit's text into the copy as leaving it does; false when an e-mail was rejected
    // (the message was shown and the focus is back in the edit).
    bool LeaveEdit(int field);
    bool IsStored(int field) const;
    void UpdateOk();
    void ApplyMode();
    void OkClicked();
    void HelpClicked();
    void MailClicked(EmailField which);
    void WebClicked();

    Prompter& prompter_;
    Shell& shell_;
    TAddress copy_;
    int minKuerzel_ = 0;
    bool viewOnly_ = false;
    bool leaving_ = false;
    QString designedCaption_;
    std::array<QLineEdit*, kEdits> edits_{};
    QToolButton* openEmail1_ = nullptr;
    QToolButton* openEmail2_ = nullptr;
    QToolButton* openWebsite_ = nullptr;
    QPushButton* buttonOk_ = nullptr;
    QPushButton* buttonCancel_ = nullptr;
    QPushButton* buttonHelp_ = nullptr;
};

} // namespace kv
