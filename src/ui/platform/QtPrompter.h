#pragma once
// The Prompter port on QMessageBox: the beep first, then a modal box with the icon of its kind.
#include <QPointer>
#include <QString>
#include <QWidget>

#include "core/platform/Prompter.h"

namespace kv {

class QtPrompter : public Prompter {
public:
    explicit QtPrompter(QWidget* parent = nullptr, QString caption = QStringLiteral("KV Rolvenda"))
        : parent_(parent), caption_(std::move(caption)) {}
    void SetParent(QWidget* parent) { parent_ = parent; }
    Answer Ask(std::string_view text, MessageKind kind, Buttons buttons) override;

private:
    QPointer<QWidget> parent_;
    QString caption_;
};

} // namespace kv
