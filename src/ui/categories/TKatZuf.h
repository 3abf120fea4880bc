#pragma once
// The small dialog that offers the standard categories a collection lacks: one checkable line
// per candidate, all unticked at first, and OK. Closing it by its close box adopts nothing.
#include <QDialog>
#include <string>
#include <vector>

class QListWidget;

namespace kv {

class TKatZuf : public QDialog {
    Q_OBJECT
public:
    TKatZuf(const std::vector<std::string>& names, const QString& languageFile, QWidget* parent = nullptr);

    // One entry per name given: whether it is ticked.
    std::vector<bool> Ticked() const;
    QListWidget* Liste() const { return liste_; }

private:
    QListWidget* liste_ = nullptr;
};

} // namespace kv
