#pragma once
// "Change prices...": the dialog that raises or lowers one amount of many articles by a percentage
// or an amount. It shows the new prices of the first rows and the totals before and after as the
// user types; OK leaves the plan to the caller, who applies it (ApplyPriceChange).
#include <QDialog>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/bulk/BulkPrice.h"
#include "core/text/LocaleFormats.h"
#include "core/text/MoneyFormat.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace kv {

class PriceChangeDialog : public QDialog {
    Q_OBJECT
public:
    // `articles` (alive while the dialog is) are the ones the change is for; `what` names them in
    // the window ("3 selected articles", "the 120 articles of the view").
    // `sources`: those offered for the valuations new estimated values become (LearnedSources).
    PriceChangeDialog(std::span<const ArticleView> articles, const std::string& what,
                      const MoneyFormat& money, const LocaleFormats& locale, QWidget* parent = nullptr,
                      const std::vector<std::string>& sources = {});

    // The plan of the values shown, or nothing while they make no change that can be made.
    const std::optional<PricePlan>& Plan() const { return plan_; }

private:
    void Recompute();

    std::span<const ArticleView> articles_;
    const MoneyFormat& money_;
    LocaleFormats locale_;
    std::optional<PricePlan> plan_;
    QComboBox* field_ = nullptr;
    QCheckBox* asValuation_ = nullptr;
    QComboBox* source_ = nullptr;
    QButtonGroup* step_ = nullptr;
    QLineEdit* value_ = nullptr;
    QTableWidget* preview_ = nullptr;
    QLabel* totals_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
};

} // namespace kv
