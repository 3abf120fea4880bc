/*
 * Shows the decoder CV values of the given locomotives side by side and writes them to CSV on
 * request. The comparison is computed once, in the initializer list, into table_; the table widget
 * and the export both read that same object, so what is shown is what gets written. The widget has
 * two leading columns, CV and name, then one per locomotive column of table_, and rows flagged as
 * differing are tinted and bold. Export asks for a file through the injected chooser when there is
 * one, else through a Qt save dialog, and reports success or the exception's text through the
 * prompter.
 */
#include "ui/decoder/DecoderCompareDialog.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/fileio/FileIo.h"
#include "core/platform/FileChooser.h"
#include "core/platform/Prompter.h"
#include "core/text/Cp1252.h"

namespace kv {

namespace {

QString Q(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// The background of a differing row's values.
const QColor kDiffers(255, 225, 150);

} // namespace

DecoderCompareDialog::DecoderCompareDialog(const Collection& c, const std::vector<const TDaten*>& articles,
                                           FileChooser* chooser, Prompter& prompter, QWidget* parent)
    : QDialog(parent), table_(CompareDecoderSettings(c, articles)), chooser_(chooser), prompt_(prompter) {
    setObjectName(QStringLiteral("DecoderCompareDialog"));
    setWindowTitle(QStringLiteral("Compare decoder settings"));
    auto* layout = new QVBoxLayout(this);
    // A locomotive counts as having settings when its column carries a date; with three columns of
    // which one has an empty date, the label reads 2 of 3.
    int withSettings = 0, differing = 0;
    for (const auto& col : table_.columns) withSettings += !col.date.empty();
    for (const auto& row : table_.rows) differing += row.differs;
    auto* info =
        new QLabel(QStringLiteral("%1 of %2 locomotives have decoder settings; %3 of %4 CVs differ (marked).")
                       .arg(withSettings)
                       .arg(table_.columns.size())
                       .arg(differing)
                       .arg(table_.rows.size()),
                   this);
    info->setObjectName(QStringLiteral("DecoderCompareInfo"));
    layout->addWidget(info);

    const int columns = static_cast<int>(table_.columns.size());
    // Two extra columns in front hold the CV and its name, so locomotive column col lands in
    // widget column col + 2.
    auto* t = new QTableWidget(static_cast<int>(table_.rows.size()), columns + 2, this);
    t->setObjectName(QStringLiteral("DecoderCompareTable"));
    QStringList headers = {QStringLiteral("CV"), QStringLiteral("Name")};
    for (const auto& col : table_.columns)
        headers << Q(col.label) + "\n" + (col.date.empty() ? QStringLiteral("(none)") : Q(col.date));
    t->setHorizontalHeaderLabels(headers);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->hide();
    for (int r = 0; r < static_cast<int>(table_.rows.size()); ++r) {
        const DecoderComparison::Row& row = table_.rows[static_cast<std::size_t>(r)];
        t->setItem(r, 0, new QTableWidgetItem(Q(row.cv)));
        t->setItem(r, 1, new QTableWidgetItem(Q(row.name)));
        for (int col = 0; col < columns; ++col) {
            // Each row's values are read by column index, so every row must carry one entry per
            // column of table_.
            const auto& v = row.values[static_cast<std::size_t>(col)];
            // A locomotive without a value for this CV gets an empty cell.
            auto* item = new QTableWidgetItem(v ? QString::number(*v) : QString());
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            t->setItem(r, col + 2, item);
        }
        // Every cell of the row was set above, so item() returns a cell here for all columns + 2
        // positions.
        if (row.differs)
            for (int col = 0; col < columns + 2; ++col) {
                QTableWidgetItem* item = t->item(r, col);
                item->setBackground(kDiffers);
                QFont f = item->font();
                f.setBold(true);
                item->setFont(f);
                item->setToolTip(QStringLiteral("The locomotives differ in this CV."));
            }
    }
    t->resizeColumnsToContents();
    layout->addWidget(t, 1);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* exportButton = buttons->addButton(QStringLiteral("Export..."), QDialogButtonBox::ActionRole);
    exportButton->setObjectName(QStringLiteral("ButtonExport"));
    // With no rows there is nothing to write, so Export stays disabled.
    exportButton->setEnabled(!table_.rows.empty());
    QPushButton* close = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("ButtonClose"));
    connect(exportButton, &QPushButton::clicked, this, &DecoderCompareDialog::Export);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(760, 520);
}

void DecoderCompareDialog::Export() {
    FileDialogOptions o;
    o.title = "Export decoder settings";
    o.fileName = "decoder-settings.csv";
    // The chooser takes the filter as label|pattern; the Qt fallback below builds its own filter
    // text instead.
    o.filter = "CSV (*.csv)|*.csv";
    o.defaultExtension = "csv";
    std::optional<std::filesystem::path> file;
    if (chooser_) {
        file = chooser_->ChooseSave(o);
    } else {
        const QString name =
            QFileDialog::getSaveFileName(this, QString::fromStdString(o.title),
                                         QString::fromStdString(o.fileName), QStringLiteral("CSV (*.csv)"));
        if (!name.isEmpty()) file = std::filesystem::path(name.toStdString());
    }
    // A cancelled choice ends the export without a message.
    if (!file) return;
    try {
        WriteFileAtomically(*file, ComparisonCsv(table_));
        // The path is appended to the message and the whole text converted to Windows-1252 before
        // the prompter gets it; write errors land in the catch below with their exception text.
        prompt_.Tell(Utf8ToCp1252("The comparison was written to " + file->string() + "."),
                     MessageKind::Information);
    } catch (const std::exception& e) {
        prompt_.Tell(e.what(), MessageKind::Error);
    }
}

} // namespace kv
