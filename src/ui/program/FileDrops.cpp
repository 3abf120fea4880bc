/*
 * Lets a window take file drops. An event filter installed on the window answers drag enter and
 * drag move with a copy action only when Accepted finds a file in the drag. On a drop it hands
 * that file to the open callback later, through the event loop. Accepted turns the drag's URLs
 * into paths and leaves the choice of file to AcceptedDrop.
 */
#include "ui/program/FileDrops.h"

#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <vector>

#include "core/program/DroppedFile.h"

namespace kv {

// The filter is a child of the window, so it lives as long as the window does. Without
// setAcceptDrops the window gets no drag events for the filter to see.
FileDrops::FileDrops(QWidget* window, Open open) : QObject(window), open_(std::move(open)) {
    window->setAcceptDrops(true);
    window->installEventFilter(this);
}

std::optional<std::filesystem::path> FileDrops::Accepted(const QMimeData* data) {
    if (!data || !data->hasUrls()) return std::nullopt;
    std::vector<std::filesystem::path> files;
    for (const QUrl& url : data->urls()) {
        // One URL that is not a local file rejects the whole drag, even when the other URLs are
        // local files.
        if (!url.isLocalFile()) return std::nullopt;
        files.emplace_back(QFile::encodeName(url.toLocalFile()).toStdString());
    }
    return AcceptedDrop(files);
}

bool FileDrops::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* e = static_cast<QDropEvent*>(event);
        if (Accepted(e->mimeData()) && (e->possibleActions() & Qt::CopyAction)) {
            e->setDropAction(Qt::CopyAction);
            e->accept();
        } else {
            e->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        std::optional<std::filesystem::path> file = Accepted(e->mimeData());
        if (!file || !(e->possibleActions() & Qt::CopyAction)) {
            e->ignore();
            return true;
        }
        e->setDropAction(Qt::CopyAction);
        e->accept();
        // A zero timer lets the drop event return before opening starts. The path is copied into
        // the lambda because `file` is gone by then. Tying the timer to this object keeps it from
        // firing once the filter is destroyed.
        QTimer::singleShot(0, this, [this, f = *file] { open_(f); });
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace kv
