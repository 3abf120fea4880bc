#pragma once
// The two full-size picture windows as the detail view drives them. While a detail view is open
// it owns its own pair, made by whatever the main window was given to make them (see
// THauptfenster::SetDetailPictureWindowFactory); without one the picture buttons keep their
// state and nothing else is shown.
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/companion/ArticlePictures.h"
#include "core/settings/WindowPositions.h"

class QWidget;

namespace kv {

class DetailPictureWindows {
public:
    virtual ~DetailPictureWindows() = default;
    // Shows picture `which` (1 or 2), a stored picture name (relative names lie in
    // `pictureFolder`), with `caption`, placed relative to `dataWindow`. False only when the name
    // is empty (the window is then closed); a file that cannot be read still counts as shown.
    virtual bool Show(int which, const std::string& name, const std::filesystem::path& pictureFolder,
                      const QString& caption, QWidget& dataWindow) = 0;
    // The same for picture `index` of the article's list; the window steps through the list with
    // Left and Right where it can.
    virtual bool ShowOf(int which, const PictureList& pictures, std::size_t index,
                        const std::filesystem::path& pictureFolder, const QString& caption,
                        QWidget& dataWindow) {
        return index < pictures.size() &&
               Show(which, pictures[index].file, pictureFolder, caption, dataWindow);
    }
    virtual void Close(int which) = 0;
    virtual bool IsVisible(int which) const = 0;
    // Copies the windows' current positions and sizes into `positions`.
    virtual void StorePositions(WindowPositions& positions) const = 0;
};

// Makes the pair for a detail view; `owner` is the view (the windows' parent).
using DetailPictureWindowFactory = std::function<std::unique_ptr<DetailPictureWindows>(QWidget& owner)>;

} // namespace kv
