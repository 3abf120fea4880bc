/*
 * Asks for the borrower, the dates and a note of a loan and returns them as LoanFields. Every
 * input is connected to UpdateOk. UpdateOk keeps the Lend button disabled until a borrower is
 * named and, when a due date is set, the due date is not before the date out. Fields() reads the
 * widgets and formats the dates as ISO text.
 */
#include "ui/loans/LendDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "ui/dialogs/DialogButtons.h"

namespace kv {

namespace {

// Gives yyyy-MM-dd, the same form the date boxes display.
std::string Iso(const QDate& d) {
    return d.toString(Qt::ISODate).toStdString();
}

QDateEdit* DateBox(const QDate& date, const char* name, QWidget* parent) {
    auto* box = new QDateEdit(date, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setCalendarPopup(true);
    box->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return box;
}

} // namespace

LendDialog::LendDialog(const QStringList& borrowers, const QString& what, const QDate& today, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("LendDialog"));
    setWindowTitle(QStringLiteral("Lend"));
    auto* main = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Lend %1 to:").arg(what), this);
    heading->setObjectName(QStringLiteral("LendWhat"));
    // Plain text keeps markup characters in the item's description from being interpreted.
    heading->setTextFormat(Qt::PlainText);
    main->addWidget(heading);

    auto* form = new QFormLayout;
    borrower_ = new QComboBox(this);
    borrower_->setObjectName(QStringLiteral("Borrower"));
    borrower_->setEditable(true);
    borrower_->setInsertPolicy(QComboBox::NoInsert);
    borrower_->addItems(borrowers);
    // No borrower is preselected: the edit starts empty, so Lend stays disabled until a name is
    // typed or chosen.
    borrower_->setCurrentIndex(-1);
    borrower_->setEditText(QString());
    // Typed text matches anywhere in a borrower's name, ignoring case.
    borrower_->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    borrower_->completer()->setFilterMode(Qt::MatchContains);
    borrower_->setMinimumContentsLength(28);
    form->addRow(QStringLiteral("&Borrower:"), borrower_);
    dateOut_ = DateBox(today, "DateOut", this);
    form->addRow(QStringLiteral("&Date out:"), dateOut_);
    hasDue_ = new QCheckBox(QStringLiteral("D&ue back on:"), this);
    hasDue_->setObjectName(QStringLiteral("HasDue"));
    hasDue_->setChecked(true);
    // The due date defaults to two weeks after today. Unticking the box disables it, and Fields()
    // then leaves due unset.
    due_ = DateBox(today.addDays(14), "Due", this);
    form->addRow(hasDue_, due_);
    note_ = new QLineEdit(this);
    note_->setObjectName(QStringLiteral("LoanNote"));
    form->addRow(QStringLiteral("&Note:"), note_);
    main->addLayout(form);

    const DialogButtons closing = AddOkCancelRow(*this, *main, "LendOk", QStringLiteral("Lend"), "LendCancel",
                                                 QStringLiteral("Cancel"));
    ok_ = closing.ok;
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(closing.cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(hasDue_, &QCheckBox::toggled, due_, &QWidget::setEnabled);
    connect(borrower_, &QComboBox::editTextChanged, this, &LendDialog::UpdateOk);
    connect(dateOut_, &QDateEdit::dateChanged, this, &LendDialog::UpdateOk);
    connect(due_, &QDateEdit::dateChanged, this, &LendDialog::UpdateOk);
    connect(hasDue_, &QCheckBox::toggled, this, &LendDialog::UpdateOk);
    // Run once so that the starting state, with an empty borrower, disables Lend.
    UpdateOk();
}

void LendDialog::UpdateOk() {
    const bool named = !borrower_->currentText().trimmed().isEmpty();
    // A due date equal to the date out is accepted; one a day earlier disables Lend. Without a due
    // date the order is not checked.
    const bool datesInOrder = !hasDue_->isChecked() || due_->date() >= dateOut_->date();
    ok_->setEnabled(named && datesInOrder);
}

LoanFields LendDialog::Fields() const {
    LoanFields f;
    // Only the borrower is trimmed; the note is stored as typed.
    f.borrower = borrower_->currentText().trimmed().toStdString();
    f.dateOut = Iso(dateOut_->date());
    if (hasDue_->isChecked()) f.due = Iso(due_->date());
    f.note = note_->text().toStdString();
    return f;
}

} // namespace kv
