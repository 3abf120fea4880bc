#pragma once
// The password dialog, for the password command (a new password typed twice, or removing it)
// and for opening a protected collection (the password typed once; for a write-protected file
// also the choice to open it read-only). The caller reads Result() after exec().
#include <QDialog>
#include <cstdint>

#include "core/platform/DocumentDialogs.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

class TPasswort : public QDialog {
    Q_OBJECT
public:
    // `protectionMode` is the protection mode of the file being opened (255 offers read-only);
    // the password command passes 0.
    TPasswort(PasswordUse use, int16_t protectionMode, QWidget* parent = nullptr);

    // The button that closed the dialog (Cancel when it was closed otherwise) and, for OK and
    // read-only, the typed password in Windows-1252.
    PasswordResult Result() const;

private:
    void UpdateOk();
    void OkClicked();
    void Finish(PasswordAnswer answer);

    bool confirmationShown_ = true;
    PasswordAnswer answer_ = PasswordAnswer::Cancel;
    QLabel* label2_ = nullptr;
    QLabel* schutzHinweis_ = nullptr;
    QFrame* panel1_ = nullptr;
    QLineEdit* passwort_ = nullptr;
    QLabel* bestaetigungT_ = nullptr;
    QLineEdit* bestaetigung_ = nullptr;
    QCheckBox* nurSchreibschutz_ = nullptr;
    QPushButton* loeschen_ = nullptr;
    QPushButton* abbruch_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* schreibschutz_ = nullptr;
};

} // namespace kv
