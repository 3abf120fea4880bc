#pragma once
// "Unbekanntes Element": which element an unknown column of a text file stands for. Beside the
// column's name it shows the column's first values, so the user sees what is being mapped.
#include <QDialog>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace kv {

class TErsatzfenster : public QDialog {
    Q_OBJECT
public:
    TErsatzfenster(const std::string& columnName, const std::vector<std::string>& firstValues,
                   QWidget* parent = nullptr);
    // The chosen element (position in the list), -1 when none was chosen.
    int Element() const;

private:
    QListWidget* list_ = nullptr;
    QPushButton* ok_ = nullptr;
};

} // namespace kv
