#pragma once
// The edit window's page "Loans and service": the article's loan history (a loan can be removed),
// its service log (entries added and removed) and its own service rules (the category's shown
// beside them). The page collects the changes; the command takes them at OK (TakeEdits) and
// applies them in the article's step. An article without a number of its own shows the page
// without its controls.
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "core/companion/LoanServiceEdits.h"
#include "core/companion/Loans.h"
#include "core/records/Collection.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kv {

class LoanServicePage : public QWidget {
    Q_OBJECT
public:
    explicit LoanServicePage(QWidget* parent = nullptr);

    // Shows the article's rows as `c` holds them; forgets earlier changes.
    void Load(const Collection& c, const TDaten& article);
    // Nothing to show (a new article, a template).
    void Clear();
    // The changes since Load; nothing when there are none.
    std::optional<LoanServiceEdits> TakeEdits() const;

signals:
    void Edited();
    // The newest date of the log changed (ISO): the record's last maintenance follows it.
    void NewestServiceDate(const QString& iso);

private:
    void AddEntry();
    void RemoveEntry();
    void RemoveLoan();
    void FillLog();
    void Enable(bool on);

    QLabel* note_;
    QTableWidget* loans_;
    QPushButton* removeLoan_;
    QTableWidget* log_;
    QDateEdit* date_;
    QComboBox* kind_;
    QLineEdit* hours_;
    QLineEdit* km_;
    QLineEdit* cost_;
    QLineEdit* entryNote_;
    QPushButton* add_;
    QPushButton* removeEntry_;
    QTableWidget* rules_;
    QLabel* categoryRules_;

    std::vector<LoanEntry> loanRows_;
    std::vector<ServiceEntry> entries_; // as shown, newest first (added ones have id 0)
    std::vector<int64_t> removedLoans_, removedEntries_;
    std::vector<ServiceRule> rulesLoaded_;
    bool loaded_ = false;
};

} // namespace kv
