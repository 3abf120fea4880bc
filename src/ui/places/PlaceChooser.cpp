/*
 * A dialog for picking one storage place, or for ticking several, from the place tree. The
 * constructor fills the tree with FillPlaceItems and disables excluded places. In the
 * several-place mode it adds check boxes and tick-all and tick-none buttons; in the one-place mode
 * it preselects choice_.current. UpdateOk enables OK only while a usable choice exists, and Chosen
 * or ChosenMany read the result.
 */
#include "ui/places/PlaceChooser.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <tuple>

#include "ui/places/PlaceItems.h"

namespace kv {

PlaceChooserDialog::PlaceChooserDialog(const PlaceTree& tree, const QString& title, const QString& prompt,
                                       PlaceChoice choice, QWidget* parent)
    : QDialog(parent), choice_(std::move(choice)) {
    setObjectName(QStringLiteral("PlaceChooserDialog"));
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(prompt, this);
    label->setObjectName(QStringLiteral("PlaceChooserText"));
    label->setWordWrap(true);
    layout->addWidget(label);

    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("PlaceChooserTree"));
    tree_->setHeaderHidden(true);
    tree_->setColumnCount(1);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The "No storage place" row exists only for a one-place choice; it carries kNoPlace as its
    // data, so Chosen returns kNoPlace for it.
    if (choice_.offerNone && !choice_.many) {
        none_ = new QTreeWidgetItem(tree_);
        none_->setText(0, QStringLiteral("No storage place"));
        QFont italic = none_->font(0);
        italic.setItalic(true);
        none_->setFont(0, italic);
        SetPlaceOfItem(*none_, kNoPlace);
    }
    // The places are added after the none row, so that row stays first.
    items_ = FillPlaceItems(*tree_, tree);
    for (auto it = items_.cbegin(); it != items_.cend(); ++it) {
        QTreeWidgetItem* item = it.value();
        if (choice_.excluded.count(it.key())) {
            // Excluded places stay visible but lose the selectable and enabled flags, and the
            // continue skips their check box.
            item->setFlags(item->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
            continue;
        }
        if (choice_.many) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, choice_.current == it.key() ? Qt::Checked : Qt::Unchecked);
        }
    }
    tree_->expandAll();
    layout->addWidget(tree_, 1);

    if (choice_.many) {
        auto* row = new QHBoxLayout;
        auto tick = [this](Qt::CheckState state) {
            // Only checkable items change, so excluded places stay unticked.
            for (QTreeWidgetItemIterator it(tree_); *it; ++it)
                if ((*it)->flags() & Qt::ItemIsUserCheckable) (*it)->setCheckState(0, state);
        };
        for (auto [name, text, state] : {std::tuple{"PlaceChooserAll", "Tick &all", Qt::Checked},
                                         std::tuple{"PlaceChooserNone", "Tick &none", Qt::Unchecked}}) {
            auto* b = new QPushButton(QString::fromLatin1(text), this);
            b->setObjectName(QString::fromLatin1(name));
            b->setAutoDefault(false);
            // The state is copied into a new capture name because C++17 lambdas cannot capture
            // structured bindings.
            connect(b, &QPushButton::clicked, this, [tick, state = state] { tick(state); });
            row->addWidget(b);
        }
        row->addStretch();
        layout->addLayout(row);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("PlaceChooserButtons"));
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setObjectName(QStringLiteral("PlaceChooserOk"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("PlaceChooserCancel"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this] { UpdateOk(); });
    // itemChanged fires on ticking, so OK follows how many places are checked.
    connect(tree_, &QTreeWidget::itemChanged, this, [this] { UpdateOk(); });
    // A double-click accepts only in a one-place choice, and only on an enabled item.
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (!choice_.many && item && (item->flags() & Qt::ItemIsEnabled)) accept();
    });

    if (!choice_.many) {
        // If current is not in items_, value() returns null, no item becomes current, and OK stays
        // disabled.
        if (QTreeWidgetItem* start = choice_.current == kNoPlace ? none_ : items_.value(choice_.current))
            tree_->setCurrentItem(start);
    }
    UpdateOk();
    resize(420, 480);
}

void PlaceChooserDialog::UpdateOk() {
    if (choice_.many) {
        // With nothing ticked, e.g. after "Tick none", OK is disabled.
        ok_->setEnabled(!ChosenMany().empty());
        return;
    }
    QTreeWidgetItem* item = tree_->currentItem();
    ok_->setEnabled(item && (item->flags() & Qt::ItemIsEnabled));
}

PlaceId PlaceChooserDialog::Chosen() const {
    // With no current item, PlaceOfItem returns kNoPlace.
    return PlaceOfItem(tree_->currentItem());
}

std::vector<PlaceId> PlaceChooserDialog::ChosenMany() const {
    std::vector<PlaceId> chosen;
    // QTreeWidgetItemIterator walks every item from top to bottom, which gives tree order.
    for (QTreeWidgetItemIterator it(tree_); *it; ++it)
        if ((*it)->checkState(0) == Qt::Checked) chosen.push_back(PlaceOfItem(*it));
    return chosen;
}

} // namespace kv
