#pragma once
// The edit window's page "Value": the article's dated valuations in a table (date, value,
// source with the sources in use offered, note), added and removed here, and a small chart of
// its value over time beside its purchase and catalogue prices. Nothing reaches the collection
// before the window's OK: the article commands take the list (TakeList) and write it in the
// same step as the record.
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/companion/Valuations.h"
#include "core/text/LocaleFormats.h"

class QChartView;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace kv {

class ValuationPage : public QWidget {
    Q_OBJECT
public:
    explicit ValuationPage(QWidget* parent = nullptr);

    // Columns of the table.
    enum Column { kDate = 0, kValue = 1, kSource = 2, kNote = 3 };

    // Dates and amounts as the window shows them; `today` is the latest date a valuation may have.
    void SetFormats(const LocaleFormats& locale, double today);
    const LocaleFormats& Formats() const { return locale_; }
    // The sources offered in the source column (LearnedSources).
    void SetSources(std::vector<std::string> sources);
    // Before an addition: true when the article has a number of its own (or was just given one).
    // Not set: it always has.
    void SetMayUseCompanion(std::function<bool()> may) { mayUseCompanion_ = std::move(may); }
    // The article's valuations as stored: shown, and what TakeList compares with.
    void Load(const ValuationList& list);
    // The prices the chart shows beside the value (from the window's fields).
    void SetPrices(double purchasePrice, double purchaseDate, double cataloguePrice);
    // Confirm mode: shown, but nothing can be changed.
    void SetReadOnly(bool readOnly);

    // The list as the table holds it (oldest first), or why a row cannot be kept.
    struct Read {
        ValuationList list;
        std::string problem;
        int row = -1; // the row with the problem
    };
    Read ReadTable() const;
    // After OK: the list when it differs from the one loaded; nothing when it is the same.
    std::optional<ValuationList> TakeList() const;

    // A row dated today with the newest value (0 without valuations), its value cell selected.
    void AddRow();
    // Removes the selected rows.
    void RemoveSelected();

signals:
    // The newest value of the table changed (the window shows it in the estimate field).
    void NewestChanged(double value);
    void Edited();

private:
    void InsertRow(const Valuation& v);
    void TableChanged();
    void UpdateChart();

    QTableWidget* table_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* remove_ = nullptr;
    QChartView* chart_ = nullptr;
    LocaleFormats locale_;
    double today_ = 0;
    std::vector<std::string> sources_;
    std::function<bool()> mayUseCompanion_;
    ValuationList loaded_;
    double purchasePrice_ = 0, purchaseDate_ = 0, cataloguePrice_ = 0;
    bool filling_ = false;
    bool readOnly_ = false;
};

} // namespace kv
