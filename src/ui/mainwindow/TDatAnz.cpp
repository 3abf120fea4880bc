/*
 * Field chooser dialog with one check box per ChooserBoxes entry, laid out down five columns and
 * checked when the current layout holds the field. The OK button is enabled only while at least
 * one box is checked. Result passes the checked ids, with the layout the dialog opened with, to
 * ChosenLayout.
 */
#include "ui/mainwindow/TDatAnz.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <span>

#include "core/view/ColumnChooser.h"
#include "ui/dialogs/DialogButtons.h"
#include "ui/platform/QtText.h"

namespace kv {

namespace {

constexpr int kColumns = 5;

// Ids 6 and 101 to 111 take their caption from runtimeCaption when it gives a non-empty text; all
// others keep the designed or translated caption.
bool HasRuntimeCaption(int id) {
    return id == 6 || (id >= 101 && id <= 111);
}

} // namespace

TDatAnz::TDatAnz(const ColumnLayout& current, CaptionFunction runtimeCaption, QWidget* parent,
                 const QString& languageFile)
    : QDialog(parent), old_(current) {
    setObjectName(QStringLiteral("DatAnz"));
    setWindowTitle(QStringLiteral("Bitte w\u00e4hlen Sie die anzuzeigenden Felder aus"));

    auto* main = new QVBoxLayout(this);
    main->setSizeConstraint(QLayout::SetFixedSize);

    // The boxes run down the columns in the dialog's order, so neighbouring fields stay together.
    std::span<const ChooserBox> table = ChooserBoxes();
    // Rows are rounded up so five columns hold every box; e.g. 23 boxes give 5 rows, the last
    // column holding 3.
    const int rows = static_cast<int>((table.size() + kColumns - 1) / kColumns);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(2);
    int index = 0;
    for (const ChooserBox& b : table) {
        auto* box = new QCheckBox(ToQt(b.caption), this);
        box->setObjectName(
            QString::fromLatin1(b.objectName.data(), static_cast<qsizetype>(b.objectName.size())));
        box->setChecked(LayoutContains(current, b.id));
        // Filling goes down each column first: index 7 with 5 rows lands in row 2, column 1.
        grid->addWidget(box, index % rows, index / rows);
        boxes_.push_back({b.id, box});
        ++index;
    }
    main->addLayout(grid);

    const DialogButtons closing =
        AddOkCancelRow(*this, *main, "Ok", QStringLiteral("Ok"), "Abbrechen", QStringLiteral("Abbrechen"));
    ok_ = closing.ok;
    abbrechen_ = closing.cancel;

    // The language file may replace the designed texts; a missing file or section keeps them.
    (void)TranslateWindow(*this, languageFile);

    // Captions that depend on the collection come after the translation.
    if (runtimeCaption)
        for (const Box& b : boxes_)
            if (HasRuntimeCaption(b.id))
                if (std::string text = runtimeCaption(b.id); !text.empty())
                    b.box->setText(ToQt(text).replace(QLatin1Char('&'), QLatin1String("&&"))); // no mnemonic

    for (const Box& b : boxes_) connect(b.box, &QCheckBox::toggled, this, &TDatAnz::UpdateOk);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(abbrechen_, &QPushButton::clicked, this, &QDialog::reject);
    // Sets the OK button for the initial check state, in which no box may be checked.
    UpdateOk();
}

void TDatAnz::UpdateOk() {
    bool any = false;
    for (const Box& b : boxes_) any = any || b.box->isChecked();
    ok_->setEnabled(any);
}

ColumnLayout TDatAnz::Result() const {
    std::vector<int> checked;
    for (const Box& b : boxes_)
        if (b.box->isChecked()) checked.push_back(b.id);
    // Collects the checked ids in dialog order and lets ChosenLayout combine them with the layout
    // the dialog opened with.
    return ChosenLayout(old_, checked);
}

} // namespace kv
