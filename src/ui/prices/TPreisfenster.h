#pragma once
// "Preis ändern": the quick price change's small window, one article at a time.
#include <QDialog>
#include <optional>
#include <string>

#include "core/platform/Prompter.h"
#include "core/records/TDaten.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

class TPreisfenster : public QDialog {
    Q_OBJECT
public:
    enum Outcome { Cancelled = 0, Confirmed = 1, NextArticle = 2 };

    TPreisfenster(Prompter& prompter, QWidget* parent = nullptr);
    // Fills the window for one article; `priceText` is its price as shown, `currency` the symbol.
    void ShowArticle(const TDaten& a, const std::string& priceText, const std::string& currency);
    void DisableNext();
    // After OK or Next: the price to store, nothing when it stays as it was.
    std::optional<double> NewPrice() const { return newPrice_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Finish(Outcome outcome);

    Prompter& prompt_;
    QLabel* hersteller_ = nullptr;
    QLabel* art_ = nullptr;
    QLabel* kurz_ = nullptr;
    QLineEdit* preis_ = nullptr;
    QLabel* preisC_ = nullptr;
    QPushButton* naechste_ = nullptr;
    std::string shown_;
    double current_ = 0;
    std::optional<double> newPrice_;
};

} // namespace kv
