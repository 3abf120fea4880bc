#pragma once
// The passphrase dialog of encrypted collections: typed once to open one (with a box that keeps
// it in the computer's keychain), or chosen twice for a new one, with a hint on its strength and
// the note that the picture folder stays unencrypted. The caller reads Passphrase() after exec().
#include <QDialog>
#include <QString>
#include <optional>
#include <string>

#include "core/platform/DocumentDialogs.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

class TPassphrase : public QDialog {
    Q_OBJECT
public:
    // `name` is the collection's file name, shown in the question.
    TPassphrase(PassphraseUse use, const QString& name, QWidget* parent = nullptr);

    // Opening: starts with a passphrase the keychain remembered (the box ticked).
    void Prefill(const QString& passphrase);
    // The typed passphrase (UTF-8) when OK closed the dialog.
    std::optional<std::string> Passphrase() const;
    // Opening: the box to keep it in the keychain is ticked.
    bool Remember() const;

private:
    void Update();

    PassphraseUse use_;
    QLineEdit* passphrase_ = nullptr;
    QLineEdit* again_ = nullptr;
    QLabel* strength_ = nullptr;
    QCheckBox* remember_ = nullptr;
    QPushButton* ok_ = nullptr;
};

} // namespace kv
