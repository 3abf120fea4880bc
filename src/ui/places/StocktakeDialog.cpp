/*
 * Builds the stocktake dialog for one place and every place inside it. It shows a date and one
 * checkable row for each article placed anywhere in that subtree, plus buttons to tick all rows or
 * none. A row starts ticked only when the article's earlier stocktake mark is Present, and each
 * row stores the article id in its data. Date and Marks read the result, and Marks gives every
 * listed article a mark.
 */
#include "ui/places/StocktakeDialog.h"

#include <QDate>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/history/CollectionStep.h"
#include "ui/places/PlaceItems.h"
#include "ui/platform/QtText.h"

namespace kv {

StocktakeDialog::StocktakeDialog(const Collection& c, const PlaceTree& tree, PlaceId place, QWidget* parent)
    : QDialog(parent), places_(tree.Subtree(place)) {
    setObjectName(QStringLiteral("StocktakeDialog"));
    setWindowTitle(QStringLiteral("Stocktake"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(
        QStringLiteral("Stocktake of %1%2. Tick every article you find there; the others are marked missing.")
            .arg(PlaceText(tree.Path(place)),
                 places_.size() > 1 ? QStringLiteral(" and the places inside it") : QString()),
        this);
    label->setObjectName(QStringLiteral("StocktakePlace"));
    label->setWordWrap(true);
    layout->addWidget(label);

    auto* form = new QFormLayout;
    date_ = new QDateEdit(QDate::currentDate(), this);
    date_->setObjectName(QStringLiteral("StocktakeDate"));
    date_->setCalendarPopup(true);
    form->addRow(QStringLiteral("Checked &on:"), date_);
    layout->addLayout(form);

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("StocktakeList"));
    const PlacedArticles placed(c);
    const auto marks = StocktakeMarks(c);
    for (ArticleView a : placed.InAny(places_)) {
        QString text = ToQt(a->Inventarnummer.view()) + QStringLiteral("  ") + ToQt(ArticleLabel(*a));
        const PlaceId at = placed.PlaceOf(*a);
        // Articles in a deeper place get that place's name in brackets after their label.
        if (at != place) text += QStringLiteral("  (%1)").arg(PlaceText(tree.Find(at)->name));
        auto* item = new QListWidgetItem(text, list_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        const auto mark = marks.find(a);
        // An article without a mark, or with any mark other than Present, starts unticked.
        item->setCheckState(mark != marks.end() && mark->second == StocktakeState::Present ? Qt::Checked
                                                                                           : Qt::Unchecked);
        // The id is stored as qulonglong; Marks casts it back to ArticleId.
        item->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(a->id));
    }
    layout->addWidget(list_, 1);

    auto* row = new QHBoxLayout;
    auto* all = new QPushButton(QStringLiteral("&All found"), this);
    all->setObjectName(QStringLiteral("StocktakeAll"));
    all->setAutoDefault(false);
    auto* none = new QPushButton(QStringLiteral("&None found"), this);
    none->setObjectName(QStringLiteral("StocktakeNone"));
    none->setAutoDefault(false);
    row->addWidget(all);
    row->addWidget(none);
    row->addStretch();
    layout->addLayout(row);
    auto tick = [this](Qt::CheckState state) {
        for (int i = 0; i < list_->count(); ++i) list_->item(i)->setCheckState(state);
    };
    connect(all, &QPushButton::clicked, this, [tick] { tick(Qt::Checked); });
    connect(none, &QPushButton::clicked, this, [tick] { tick(Qt::Unchecked); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("StocktakeOk"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("StocktakeCancel"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(460, 520);
}

std::string StocktakeDialog::Date() const {
    // The date comes in ISO form, yyyy-MM-dd.
    return date_->date().toString(Qt::ISODate).toStdString();
}

std::vector<StocktakeMark> StocktakeDialog::Marks() const {
    std::vector<StocktakeMark> marks;
    for (int i = 0; i < list_->count(); ++i) {
        const QListWidgetItem* item = list_->item(i);
        // Every row yields a mark, so unticked articles are reported as Missing rather than left
        // out.
        marks.push_back(
            {static_cast<ArticleId>(item->data(Qt::UserRole).toULongLong()),
             item->checkState() == Qt::Checked ? StocktakeState::Present : StocktakeState::Missing});
    }
    return marks;
}

} // namespace kv
