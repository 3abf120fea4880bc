#include "ui/mainwindow/ArticleTableModel.h"

#include <cstdio>

#include "core/data/FieldTable.h"
#include "core/text/DateTime.h"
#include "ui/platform/QtText.h"

namespace kv {

namespace {

std::string Number(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

std::string DateText(double d, const char* pattern) { return d == kNoDate ? std::string() : FormatDate(d, pattern); }

// The cell text of a field id for an article; the category decides whether the field is shown.
std::string CellText(const Collection& c, const TDaten& d, int id) {
    const ListField* lf = FindListField(id);
    if (!lf) return {};
    const TKategorie& k = c.CategoryOf(d);
    if (lf->field == nullptr) {
        const ListField* flagField = FindListField(lf->flagOf);
        if (flagField && flagField->field && !flagField->field->UsedBy(k)) return {};
        switch (lf->computed) {
        case Computed::TotalPrice: return Number(d.TotalValue());
        case Computed::IncreaseInValue: return d.HasIncreaseInValue() ? Number(d.IncreaseInValue()) + " %" : "---";
        case Computed::TotalPurchasePrice: return Number(d.TotalPurchasePrice());
        case Computed::TotalEstimate: return Number(d.TotalEstimate());
        case Computed::TotalLength: return Number(d.Laenge * d.Stueck);
        case Computed::TotalWeight: return Number(d.Gewicht * d.Stueck);
        case Computed::None: return {};
        }
        return {};
    }
    const ArticleField& f = *lf->field;
    if (!f.UsedBy(k)) return {};
    switch (f.type) {
    case FieldType::Text: return f.Text(d);
    case FieldType::Int: return std::to_string(f.Int(d));
    case FieldType::Bool: return f.Bool(d) ? (id == 5 ? "K" : "x") : "";
    case FieldType::Real: return Number(f.Real(d));
    case FieldType::Date: return DateText(f.Real(d), (id == 81 || id == 82) ? "mm/dd/yyyy hh:MM" : "dd.mm.yyyy");
    }
    return {};
}

const ColumnLayout kEmptyLayout;

} // namespace

void ArticleTableModel::Rebuild(const Collection* c) {
    beginResetModel();
    collection_ = c;
    rows_.clear();
    if (c) {
        const bool all = c->currentCategory == kAllCategories || c->currentCategory <= 0 ||
                         static_cast<std::size_t>(c->currentCategory) > c->categories.size();
        for (ArticleHandle a = c->articles.DisplayFirst(); a; a = a->AnzeigeNaechster)
            if (all || a->Kategorie == c->currentCategory) rows_.push_back(a);
    }
    endResetModel();
}

ArticleHandle ArticleTableModel::ArticleAt(int row) const {
    return row >= 0 && static_cast<std::size_t>(row) < rows_.size() ? rows_[static_cast<std::size_t>(row)] : nullptr;
}

const ColumnLayout& ArticleTableModel::Layout() const {
    if (!collection_) return kEmptyLayout;
    const Collection& c = *collection_;
    if (c.currentCategory >= 1 && static_cast<std::size_t>(c.currentCategory) <= c.categories.size())
        return c.categories[static_cast<std::size_t>(c.currentCategory) - 1].Zellen;
    return c.allArticlesLayout;
}

int ArticleTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ArticleTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(Layout().size());
}

QVariant ArticleTableModel::data(const QModelIndex& index, int role) const {
    if (!collection_ || !index.isValid()) return {};
    const TZelle& z = Layout()[static_cast<std::size_t>(index.column())];
    if (role == Qt::DisplayRole) return ToQt(CellText(*collection_, *rows_[static_cast<std::size_t>(index.row())], z.Feld));
    if (role == Qt::TextAlignmentRole) {
        Qt::Alignment h = z.Ausrichtung == kRechtsbuendig ? Qt::AlignRight : z.Ausrichtung == kZentriert ? Qt::AlignHCenter : Qt::AlignLeft;
        return QVariant::fromValue(h | Qt::AlignVCenter);
    }
    return {};
}

QVariant ArticleTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    const ColumnLayout& l = Layout();
    if (section < 0 || static_cast<std::size_t>(section) >= l.size()) return {};
    int id = l[static_cast<std::size_t>(section)].Feld;
    if (id >= 101 && id <= 111) {
        std::size_t n = static_cast<std::size_t>(id - 101);
        std::string caption = collection_ && !collection_->categories.empty() ? collection_->categories[0].ZusatzB[n] : "";
        return caption.empty() ? QStringLiteral("Extra %1").arg(id - 100) : ToQt(caption);
    }
    const ListField* f = FindListField(id);
    return f ? ToQt(f->header) : QString();
}

} // namespace kv
