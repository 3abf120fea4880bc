#pragma once
// The import's question when a text file's dates read with day and month the other way round than
// the date format in force: which order the file uses. It names the column, the format in force
// and example values with what each answer would make of them; Cancel imports nothing.
#include <QDialog>
#include <optional>

#include "core/platform/ImportDialogs.h"

namespace kv {

class DateOrderDialog : public QDialog {
    Q_OBJECT
public:
    explicit DateOrderDialog(const DateOrderQuestion& question, QWidget* parent = nullptr);
    // The chosen order; nothing when the dialog was cancelled.
    std::optional<DateOrder> Order() const { return order_; }

private:
    std::optional<DateOrder> order_;
};

} // namespace kv
