#pragma once
// The plain controls every dialog builds, each with its objectName (the name its window, its
// tests and the language file know it by).
#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;

namespace kv {

QLabel* NamedLabel(QWidget* parent, const char* name, const QString& text = {});
// A button that never becomes the default button by taking the focus.
QPushButton* NamedButton(QWidget* parent, const char* name, const QString& text);
QCheckBox* NamedCheck(QWidget* parent, const QString& name, const QString& text);

} // namespace kv
