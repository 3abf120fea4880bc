#pragma once
// "Unbekannte Kategorie": which category an imported article with an unknown category goes to.
// One window serves a whole import, so "Kategorien ignorieren" stays as the user left it.
#include <QDialog>

#include "core/platform/ImportDialogs.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace kv {

class TKategoriefenster : public QDialog {
    Q_OBJECT
public:
    explicit TKategoriefenster(QWidget* parent = nullptr);
    // Shows the question for one article and returns the answer.
    CategoryAnswer Ask(const CategoryQuestion& q);

private:
    void UpdateOk();
    int SelectedRow() const;

    QLabel* kat_ = nullptr;
    QLabel* bahn_ = nullptr;
    QLabel* kurz_ = nullptr;
    QListWidget* list_ = nullptr;
    QCheckBox* ignore_ = nullptr;
    QPushButton* ok_ = nullptr;
};

} // namespace kv
