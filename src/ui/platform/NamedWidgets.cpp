/*
 * Creates a label, button or check box with its parent and objectName set. The label and button
 * take the name as Latin-1 text, the check box as a QString, and only the button has autoDefault
 * turned off.
 */
#include "ui/platform/NamedWidgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace kv {

QLabel* NamedLabel(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QPushButton* NamedButton(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

QCheckBox* NamedCheck(QWidget* parent, const QString& name, const QString& text) {
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(name);
    return c;
}

} // namespace kv
