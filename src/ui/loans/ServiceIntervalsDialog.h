#pragma once
// Extras > "Service intervals...": the service rules of each category ("oil every 20 running hours
// or 12 months"), one row per kind with its running hours and months (both empty: no rule). The
// rules of a category are written, as one step, when another category is chosen and at OK.
#include <QDialog>
#include <string>

class QComboBox;
class QTableWidget;

namespace kv {

class Document;
class Prompter;

class ServiceIntervalsDialog : public QDialog {
    Q_OBJECT
public:
    ServiceIntervalsDialog(Document& doc, Prompter& prompter, QWidget* parent = nullptr);
    QTableWidget* Table() const { return table_; }
    QComboBox* Category() const { return category_; }
    // Writes the rows of the category shown; false (after telling why) when a row is no rule.
    bool Apply();

private:
    void Fill();

    Document& doc_;
    Prompter& prompter_;
    QComboBox* category_;
    QTableWidget* table_;
    std::string shown_; // the category whose rules the table shows (Windows-1252)
};

} // namespace kv
