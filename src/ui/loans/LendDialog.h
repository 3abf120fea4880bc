#pragma once
// "Lend...": to whom the selected articles go (a name from the address book or the names lent to
// before, or any other), the date they go out, when they are due back (optional) and a note.
#include <QDialog>
#include <QStringList>

#include "core/companion/Loans.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

class LendDialog : public QDialog {
    Q_OBJECT
public:
    // `borrowers`: the names to suggest; `what`: "3 articles", "M 100 Lok 1"; `today` starts both
    // dates (the due date two weeks later).
    LendDialog(const QStringList& borrowers, const QString& what, const QDate& today,
               QWidget* parent = nullptr);
    // The values as the loan stores them (UTF-8, ISO dates).
    LoanFields Fields() const;

private:
    void UpdateOk();

    QComboBox* borrower_;
    QDateEdit* dateOut_;
    QCheckBox* hasDue_;
    QDateEdit* due_;
    QLineEdit* note_;
    QPushButton* ok_;
};

} // namespace kv
