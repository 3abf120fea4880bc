#pragma once
// The statistics window: the value of the collection per category, the drill-down of a category
// or of the whole collection by manufacturer or dealer, charts of the same numbers, the options
// and the printout. It changes no data.
#include <QDialog>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/records/Collection.h"
#include "core/settings/Settings.h"
#include "core/statistics/CollectionStatistics.h"
#include "core/statistics/StatisticsTable.h"
#include "core/text/LocaleFormats.h"
#include "ui/printing/PrintRunner.h"

class QChartView;
class QLabel;
class QPushButton;
class QTableWidget;
class QTabWidget;

namespace kv {

class FileChooser;
class Prompter;
class TAddressLists;
class ValueOverTimePage;

struct StatisticsStart {
    const Collection* collection = nullptr;
    const TAddressLists* addresses = nullptr;
    Settings* settings = nullptr; // options and window position are written back here
    LocaleFormats locale;
    std::string fileName;                // without folder and extension
    std::optional<std::size_t> category; // start in this category's drill-down
    Prompter* prompter = nullptr;
    FileChooser* chooser = nullptr;
    QString languageFile;
};

class TGesamtfenster : public QDialog {
    Q_OBJECT
public:
    explicit TGesamtfenster(StatisticsStart start, QWidget* parent = nullptr);
    ~TGesamtfenster() override;

    // First activation: the sums, the labels and the start view (runs by itself when shown).
    void FormActivate();
    void GesamtGridClick(int row);
    void FirmenLabelClick();
    void Label1Click();
    void AllesLabelClick();
    void ButtonOptionClick();
    void ButtonDruckenClick();
    void ButtonVorschauClick();
    void ButtonPdfClick();
    // The table into a PDF file without asking for the name.
    bool PrintToPdf(const std::filesystem::path& target);

    const StatTable& Table() const { return table_; }
    const StatPlace& Place() const { return place_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;

private:
    void Show(const StatPlace& place);
    void FillGrids();
    void FillCharts();
    // The page "Value over time" of the articles the table counts.
    void FillValueOverTime();
    void SizeColumns();
    // Once, when the window opens: large enough (within the screen) for its tables' texts and
    // for a line per name beside the bars.
    void FitToContent();
    PrintLayout MakeLayout();

    StatisticsStart start_;
    std::unique_ptr<CollectionStatistics> stats_;
    std::unique_ptr<StatisticsTexts> texts_;
    StatTable table_;
    StatLabels labels_;
    StatPlace place_;
    bool activated_ = false;
    int columnUnit_ = 0; // the width of a value column that shows every text whole
    std::unique_ptr<PrintRunner> runner_;

    QTabWidget* pages_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QTableWidget* summe_ = nullptr;
    QChartView* valueChart_ = nullptr;
    QChartView* shareChart_ = nullptr;
    ValueOverTimePage* valueOverTime_ = nullptr;
    QLabel* fahrzeuge_ = nullptr;
    QLabel* elektrifizierung_ = nullptr;
    QLabel* firmen_ = nullptr;
    QLabel* positionen_ = nullptr;
    QLabel* wertsteigerung_ = nullptr;
    QLabel* alles_ = nullptr;
    QLabel* haendler_ = nullptr;
};

} // namespace kv
