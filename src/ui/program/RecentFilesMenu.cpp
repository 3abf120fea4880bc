/*
 * Puts kRecentFilesLimit hidden actions and a separator into the File menu once. Each Refresh then
 * shows as many of them as the recent list holds, labelled with their number and file name.
 * Choosing an entry passes its slot index through guard to the recent list.
 */
#include "ui/program/RecentFilesMenu.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>

#include "core/program/RecentFiles.h"

namespace kv {

RecentFilesMenu::RecentFilesMenu(QMenu* menu, QAction* before, RecentCollections& recent, QObject* parent)
    : QObject(parent), recent_(recent) {
    menu->setToolTipsVisible(true);
    for (std::size_t i = 0; i < kRecentFilesLimit; ++i) {
        auto* a = new QAction(this);
        a->setObjectName(QStringLiteral("MenuDateiZuletzt%1").arg(i + 1));
        a->setVisible(false);
        menu->insertAction(before, a);
        // Each slot captures its own index, so an entry chooses by its position in the list at the
        // moment it is clicked.
        connect(a, &QAction::triggered, this, [this, i] { guard([&] { recent_.Choose(i); }); });
        entries_.append(a);
    }
    separator_ = new QAction(this);
    separator_->setSeparator(true);
    separator_->setVisible(false);
    menu->insertAction(before, separator_);
    Refresh();
}

void RecentFilesMenu::Refresh() {
    const auto& files = recent_.List().Entries();
    for (qsizetype i = 0; i < entries_.size(); ++i) {
        QAction* a = entries_[i];
        const bool used = static_cast<std::size_t>(i) < files.size();
        a->setVisible(used);
        if (!used) continue;
        const QString path =
            QFile::decodeName(QByteArray::fromStdString(files[static_cast<std::size_t>(i)].string()));
        QString name = path.section(QLatin1Char('/'), -1);
        // A single & in a file name would become a mnemonic, so it is doubled and shows as
        // written. The leading &%1 makes the number the shortcut, e.g. "&3 a&&b.fvd".
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        a->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(name));
        const QString folder = QDir::toNativeSeparators(path.section(QLatin1Char('/'), 0, -2));
        a->setToolTip(folder.isEmpty() ? QDir::toNativeSeparators(path) : folder);
        a->setStatusTip(QDir::toNativeSeparators(path));
    }
    separator_->setVisible(!files.empty());
}

} // namespace kv
