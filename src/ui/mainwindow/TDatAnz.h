#pragma once
// The column chooser: one check box per field id that can be a column of the article list.
// Boxes of the current layout start checked; Result() is the layout the checked boxes give,
// the old columns first in their order with their widths, then the newly checked ones.
#include <QDialog>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "core/records/TZelle.h"
#include "ui/settings/LocaleApplier.h"

class QCheckBox;
class QPushButton;

namespace kv {

class TDatAnz : public QDialog {
    Q_OBJECT
public:
    // `runtimeCaption` gives the captions (Windows-1252) of the boxes whose text depends on the
    // collection: id 6 (collector catalogue number) and ids 101..111 (the extra fields). An empty
    // text, or no function, keeps the designed or translated caption.
    using CaptionFunction = std::function<std::string(int id)>;

    TDatAnz(const ColumnLayout& current, CaptionFunction runtimeCaption, QWidget* parent = nullptr,
            const QString& languageFile = DefaultLanguageFile());

    // The new layout: what the boxes show now, however the dialog was closed.
    ColumnLayout Result() const;

private:
    void UpdateOk();

    struct Box {
        int id;
        QCheckBox* box;
    };
    ColumnLayout old_;
    std::vector<Box> boxes_; // in component order
    QPushButton* ok_ = nullptr;
    QPushButton* abbrechen_ = nullptr;
};

} // namespace kv
