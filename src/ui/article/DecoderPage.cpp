/*
 * Shows an article's decoder snapshots in two read-only tables. Load fetches them newest first and
 * resets pending removals, RemoveNewest drops the front snapshot and records its id, and Show
 * redraws everything from snapshots_ and removed_. The upper table lists the newest snapshot's
 * CVs, and the lower one compares it with the snapshot right after it in the list. Removed ids
 * stay in removed_ until they are read through Removed().
 */
#include "ui/article/DecoderPage.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kv {

namespace {

// The table starts with no rows and one column per header; rows are selected whole and cells
// cannot be edited.
QTableWidget* Table(QWidget* parent, const char* name, const QStringList& headers) {
    auto* t = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setHorizontalHeaderLabels(headers);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

// Sets the row count first, then fills only as many cells in each row as that row has strings.
void Fill(QTableWidget* t, const std::vector<QStringList>& rows) {
    t->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int col = 0; col < rows[static_cast<std::size_t>(r)].size(); ++col)
            t->setItem(r, col, new QTableWidgetItem(rows[static_cast<std::size_t>(r)][col]));
    t->resizeColumnsToContents();
    t->horizontalHeader()->setStretchLastSection(true);
}

QString Q(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// An empty value shows as "-".
QString Value(const std::optional<int>& v) {
    return v ? QString::number(*v) : QStringLiteral("-");
}

} // namespace

DecoderPage::DecoderPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DecoderPage"));
    auto* layout = new QVBoxLayout(this);
    info_ = new QLabel(this);
    info_->setObjectName(QStringLiteral("DecoderSnapshotInfo"));
    info_->setWordWrap(true);
    layout->addWidget(info_);
    cvs_ = Table(this, "DecoderCvTable",
                 {QStringLiteral("CV"), QStringLiteral("Name"), QStringLiteral("Value")});
    // The CV table gets stretch 3 and the changes table stretch 2 of the spare height.
    layout->addWidget(cvs_, 3);
    changesInfo_ = new QLabel(this);
    changesInfo_->setObjectName(QStringLiteral("DecoderChangesInfo"));
    changesInfo_->setWordWrap(true);
    layout->addWidget(changesInfo_);
    changes_ = Table(
        this, "DecoderChangesTable",
        {QStringLiteral("CV"), QStringLiteral("Name"), QStringLiteral("Before"), QStringLiteral("After")});
    layout->addWidget(changes_, 2);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    remove_ = new QPushButton(QStringLiteral("Remove snapshot"), this);
    remove_->setObjectName(QStringLiteral("DecoderRemoveSnapshot"));
    remove_->setToolTip(
        QStringLiteral("Removes the snapshot shown (at OK); the one before it is shown then."));
    connect(remove_, &QPushButton::clicked, this, &DecoderPage::RemoveNewest);
    row->addWidget(remove_);
    layout->addLayout(row);
    // The page starts in the empty state, with the remove button disabled and the comparison
    // hidden.
    Load(nullptr, nullptr);
}

void DecoderPage::Load(const Collection* c, const TDaten* article) {
    // A null collection or article, as for a new article, means no snapshots.
    snapshots_ = c && article ? DecoderSnapshotsOf(*c, *article) : std::vector<DecoderSnapshot>{};
    // Removals not yet taken are forgotten along with the old list.
    removed_.clear();
    Show();
}

void DecoderPage::RemoveNewest() {
    if (snapshots_.empty()) return;
    // snapshots_ is newest first, so the front is the one shown; only its id is kept for
    // Removed(), and the next snapshot becomes the one shown.
    removed_.push_back(snapshots_.front().id);
    snapshots_.erase(snapshots_.begin());
    Show();
}

void DecoderPage::Show() {
    const std::vector<DecoderSnapshot>& snapshots = snapshots_;
    remove_->setEnabled(!snapshots.empty());
    // The text tells apart an article that never had snapshots from one whose snapshots were all
    // removed on this page.
    if (snapshots.empty()) {
        info_->setText(
            removed_.empty()
                ? QStringLiteral("No decoder settings are kept for this article. A locomotive's CV "
                                 "values come with the import from a JMRI roster (File > "
                                 "Locomotives from JMRI/Rocrail...).")
                : QStringLiteral("Every decoder snapshot is removed when you click OK."));
        Fill(cvs_, {});
        changesInfo_->clear();
        Fill(changes_, {});
        changesInfo_->setVisible(false);
        changes_->setVisible(false);
        return;
    }
    const DecoderSnapshot& newest = snapshots.front();
    const CvList cvs = ParseCvText(newest.cvs);
    // %1 and %2 take the date and source, %3 the CV count and %4 the kept count; 3 snapshots read
    // "3 snapshots", and 1 reads "1 snapshot".
    info_->setText(QStringLiteral("Decoder settings of %1 from %2: %3 CVs (%4 kept).")
                       .arg(Q(newest.date), Q(newest.source))
                       .arg(cvs.size())
                       .arg(snapshots.size() == 1 ? QStringLiteral("1 snapshot")
                                                  : QStringLiteral("%1 snapshots").arg(snapshots.size())));
    std::vector<QStringList> rows;
    for (const CvValue& v : cvs)
        rows.push_back({Q(v.name), Q(StandardCvName(v.name)), QString::number(v.value)});
    Fill(cvs_, rows);
    changesInfo_->setVisible(true);
    changes_->setVisible(true);
    // A single snapshot leaves nothing to compare, so the changes table is emptied but stays
    // visible with a note.
    if (snapshots.size() < 2) {
        changesInfo_->setText(QStringLiteral("There is no earlier snapshot to compare with."));
        Fill(changes_, {});
        return;
    }
    // snapshots[1] is the one before the newest and is passed as the old side, so the Before and
    // After columns read from old to new.
    const std::vector<CvChange> diff = CvDifferences(ParseCvText(snapshots[1].cvs), cvs);
    changesInfo_->setText(diff.empty() ? QStringLiteral("No changes since %1.").arg(Q(snapshots[1].date))
                                       : QStringLiteral("Changes since %1:").arg(Q(snapshots[1].date)));
    rows.clear();
    for (const CvChange& ch : diff)
        rows.push_back({Q(ch.cv), Q(StandardCvName(ch.cv)), Value(ch.before), Value(ch.after)});
    Fill(changes_, rows);
}

} // namespace kv
