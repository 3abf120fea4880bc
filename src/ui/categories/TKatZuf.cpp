/*
 * Lets the user tick which of the given category names to add. The constructor fills one
 * checkable, unticked row per name in the given order, and Ticked reads the rows back in that same
 * order, so its result lines up index by index with the names passed in. Only OK accepts the
 * dialog, and the caller reads Ticked afterwards.
 */
#include "ui/categories/TKatZuf.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/platform/QtText.h"
#include "ui/settings/LocaleApplier.h"

namespace kv {

TKatZuf::TKatZuf(const std::vector<std::string>& names, const QString& languageFile, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("KatZuf"));
    setWindowTitle(QStringLiteral("Kategorien zufügen"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Bitte wählen Sie die hinzuzufügenden Kategorien aus:"), this);
    label->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(label);
    liste_ = new QListWidget(this);
    liste_->setObjectName(QStringLiteral("Liste"));
    for (const std::string& name : names) {
        auto* item = new QListWidgetItem(ToQt(name), liste_);
        // Without ItemIsUserCheckable the box could not be ticked; setting the Unchecked state on
        // the next line is what gives each row its box.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    layout->addWidget(liste_, 1);
    auto* row = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    ok->setDefault(true);
    row->addStretch(1);
    row->addWidget(ok);
    layout->addLayout(row);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    TranslateWindow(*this, languageFile);
    resize(360, 320);
}

std::vector<bool> TKatZuf::Ticked() const {
    std::vector<bool> ticked;
    for (int i = 0; i < liste_->count(); ++i) ticked.push_back(liste_->item(i)->checkState() == Qt::Checked);
    return ticked;
}

} // namespace kv
