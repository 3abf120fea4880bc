#pragma once
// Edit > Estate details: who gets the selected articles, the way they are meant to go, the price
// range they will realistically fetch and whether box and papers are complete. For several
// articles a value they do not share shows as "(different)" and stays as each has it unless it
// is changed here.
#include <QDialog>
#include <string>
#include <vector>

#include "core/companion/Estate.h"
#include "core/text/LocaleFormats.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace kv {

class EstateDialog : public QDialog {
    Q_OBJECT
public:
    // `articles`: one or many; `recipients`: the names offered (UTF-8).
    EstateDialog(const Collection& c, std::vector<ArticleView> articles, std::vector<std::string> recipients,
                 QWidget* parent = nullptr, const QString& languageFile = {});

    // What OK sets: only the fields given a value here (for one article every field).
    EstateChange Change() const;
    // False (and says why) when a price cannot be read or the range is upside down.
    bool Valid();
    void accept() override;

private:
    std::vector<ArticleView> articles_;
    std::vector<EstateDetails> before_;
    QComboBox* recipient_;
    QComboBox* way_;
    QLineEdit* low_;
    QLineEdit* high_;
    QComboBox* complete_;
    QLabel* problem_;
    bool mixedRecipient_ = false, mixedWay_ = false, mixedLow_ = false, mixedHigh_ = false,
         mixedComplete_ = false;
};

// A price as typed in the system's number format; nothing for an empty text; false when it
// cannot be read.
bool ReadPrice(const QString& text, std::optional<double>& price);

} // namespace kv
