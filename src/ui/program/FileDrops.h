#pragma once
// Files dropped on the main window: one local collection file is opened, one text file starts
// the text import; any other drag is not taken, so the pointer shows that nothing can be dropped.
// The opening runs after the drop has finished, so the source of the drag is never kept waiting
// by the questions of opening.
#include <QObject>
#include <filesystem>
#include <functional>
#include <optional>

class QMimeData;
class QWidget;

namespace kv {

class FileDrops : public QObject {
    Q_OBJECT
public:
    using Open = std::function<void(const std::filesystem::path&)>;
    // Takes drops on `window` and hands each accepted file to `open`.
    FileDrops(QWidget* window, Open open);

    // The file a drag carries when it would be taken.
    static std::optional<std::filesystem::path> Accepted(const QMimeData* data);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Open open_;
};

} // namespace kv
