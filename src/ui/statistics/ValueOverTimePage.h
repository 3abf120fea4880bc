#pragma once
// The statistics window's page "Value over time": a line chart of the total estimated value of
// the articles the window shows (the whole collection, or the category it breaks down) beside
// what was paid for them, and "Export..." of the series as CSV.
#include <QWidget>
#include <string>
#include <vector>

#include "core/records/Collection.h"
#include "core/statistics/ValueOverTime.h"

class QChartView;
class QPushButton;

namespace kv {

class FileChooser;
class Prompter;

class ValueOverTimePage : public QWidget {
    Q_OBJECT
public:
    ValueOverTimePage(FileChooser& chooser, Prompter& prompter, QWidget* parent = nullptr);

    // The series of `articles` up to `today`, under the title `scope` (Windows-1252).
    void Show(const Collection& c, const std::vector<ArticleView>& articles, const std::string& scope,
              double today);
    const std::vector<ValuePoint>& Series() const { return series_; }
    // Asks for a file and writes the series into it as CSV; false when cancelled or not written.
    bool Export();

private:
    FileChooser& chooser_;
    Prompter& prompter_;
    QChartView* chart_ = nullptr;
    QPushButton* export_ = nullptr;
    std::vector<ValuePoint> series_;
    std::string scope_;
};

} // namespace kv
