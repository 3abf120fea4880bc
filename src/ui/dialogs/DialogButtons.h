#pragma once
// The row of a dialog's two closing buttons at its bottom right: the default button and the
// cancel button, each with its name and designed text (the language file may replace the texts).
#include <QBoxLayout>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QString>

namespace kv {

struct DialogButtons {
    QPushButton* ok;
    QPushButton* cancel;
};

inline DialogButtons AddOkCancelRow(QDialog& dialog, QBoxLayout& layout, const char* okName,
                                    const QString& okText, const char* cancelName,
                                    const QString& cancelText) {
    auto* row = new QHBoxLayout;
    DialogButtons b{new QPushButton(okText, &dialog), new QPushButton(cancelText, &dialog)};
    b.ok->setObjectName(QString::fromLatin1(okName));
    b.ok->setDefault(true);
    b.cancel->setObjectName(QString::fromLatin1(cancelName));
    row->addStretch(1);
    row->addWidget(b.ok);
    row->addWidget(b.cancel);
    layout.addLayout(row);
    return b;
}

} // namespace kv
