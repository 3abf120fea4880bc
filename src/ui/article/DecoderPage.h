#pragma once
// The edit window's "Decoder" page: the CV values of the article's newest decoder snapshot (kept by
// the JMRI roster import) and what changed since the snapshot before it. The values come from the
// decoder, not from typing: they are only shown. A snapshot can be removed; the removal is part of
// the article's change at OK.
#include <QWidget>
#include <cstdint>
#include <vector>

#include "core/companion/DecoderSettings.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace kv {

class DecoderPage : public QWidget {
    Q_OBJECT
public:
    explicit DecoderPage(QWidget* parent = nullptr);
    // Shows the snapshots of `article` (an article of `c`); none for a new article or null. Forgets
    // removals not taken.
    void Load(const Collection* c, const TDaten* article);
    // The snapshots removed since Load (companion row ids).
    const std::vector<int64_t>& Removed() const { return removed_; }

private:
    void Show();
    void RemoveNewest();

    std::vector<DecoderSnapshot> snapshots_; // newest first, those removed left out
    std::vector<int64_t> removed_;
    QLabel* info_;
    QTableWidget* cvs_;
    QLabel* changesInfo_;
    QTableWidget* changes_;
    QPushButton* remove_;
};

} // namespace kv
