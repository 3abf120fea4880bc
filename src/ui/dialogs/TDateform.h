#pragma once
// The date picker: a month calendar with OK and Cancel, opened from a date box. It starts on the
// box's date when the box holds one, else on today, and offers no date after today.
#include <QDialog>
#include <optional>
#include <string_view>

class QCalendarWidget;

namespace kv {

class TDateform : public QDialog {
    Q_OBJECT
public:
    explicit TDateform(QWidget* owner = nullptr);

    // `fieldText` is what the date box holds; dates are days since 1899-12-30.
    void Prepare(std::string_view fieldText, std::string_view shortDateFormat, double today);
    double ChosenDate() const;
    QCalendarWidget* Calendar() const { return calendar_; }

    // Runs the dialog; the chosen date on OK, nothing on Cancel.
    static std::optional<double> Pick(QWidget* owner, std::string_view fieldText,
                                      std::string_view shortDateFormat, double today);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCalendarWidget* calendar_ = nullptr;
};

} // namespace kv
