#pragma once
// The lookup entry dialog: edits a private copy of one entry of a lookup list, its name and, in
// lists that use them, its short form. OK is possible only with a name (and a short form where
// one is asked for).
#include <QDialog>

#include "core/subsidiary/THilfsDB.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

class Prompter;

class THilfsDBformular : public QDialog {
    Q_OBJECT
public:
    explicit THilfsDBformular(Prompter* prompter = nullptr, QWidget* parent = nullptr);

    // Copies `entry` in; the short form is asked for only when `withKuerzel`.
    void Prepare(const THilfsDB& entry, bool withKuerzel);
    const THilfsDB& Entry() const { return copy_; }
    void HandBack(THilfsDB& target) const { target.Assign(copy_); }

    // Shows the dialog for `entry`; the values typed are assigned back in any case (callers
    // decide by the result). True on OK.
    static bool Edit(THilfsDB& entry, bool withKuerzel, Prompter* prompter = nullptr,
                     QWidget* parent = nullptr);

private:
    void UpdateOk();
    void Store();

    Prompter* prompter_;
    THilfsDB copy_;
    bool withKuerzel_ = false;
    QLineEdit* name_ = nullptr;
    QLineEdit* kuerzel_ = nullptr;
    QLabel* kuerzelLabel_ = nullptr;
    QPushButton* ok_ = nullptr;
};

} // namespace kv
