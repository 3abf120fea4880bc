#pragma once
// The price changes of single articles: the quick price run (one article after the other in the
// price window) and the options' currency conversion, as commands the document runs
// (Document::Run). The window asks first and hands the answers over; no step is open while it asks.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/document/EditCommand.h"
#include "core/platform/Progress.h"

namespace kv {

// The prices typed in one quick price run, by article; an article the run left (deleted meanwhile)
// is passed over. The articles are sorted again (the price may be a sort key). `last` is the
// article the run ended at, selected after the change.
class QuickPriceCommand : public EditCommand {
public:
    QuickPriceCommand(std::vector<std::pair<ArticleId, double>> prices, ArticleId last,
                      std::function<void()> onKey = {})
        : prices_(std::move(prices)), last_(last), onKey_(std::move(onKey)) {}
    void Watch(StepRecorder& step) override;
    void Apply(Collection& c, StepRecorder& step) override;
    std::string Name() const override;
    ArticleId Selected() const override { return last_; }

private:
    std::vector<std::pair<ArticleId, double>> prices_;
    ArticleId last_;
    std::function<void()> onKey_;
    std::size_t changed_ = 0;
};

// The collection's currency becomes `currency`; every price, purchase price and estimate is
// converted from rate `from` to rate `to` (ConvertCurrency).
class CurrencyConversionCommand : public EditCommand {
public:
    CurrencyConversionCommand(std::string currency, double from, double to, ProgressSink* progress = nullptr)
        : currency_(std::move(currency)), from_(from), to_(to), progress_(progress) {}
    void Watch(StepRecorder& step) override;
    void Apply(Collection& c, StepRecorder& step) override;
    std::string Name() const override { return "currency conversion"; }

private:
    std::string currency_;
    double from_, to_;
    ProgressSink* progress_;
};

} // namespace kv
