#pragma once
// The detail view's picture windows are the main window's pair, lent to the view while it is
// open: this drives that pair through the view's interface.
#include <QPointer>

#include "ui/article/DetailPictureWindows.h"
#include "ui/article/PictureWindows.h"

namespace kv {

class BorrowedPictureWindows : public DetailPictureWindows {
public:
    explicit BorrowedPictureWindows(PictureWindows& windows) : windows_(windows) {}

    bool Show(int which, const std::string& name, const std::filesystem::path& pictureFolder,
              const QString& caption, QWidget& dataWindow) override {
        return windows_.ShowPicture(which, name, caption, dataWindow.frameGeometry(), pictureFolder);
    }
    bool ShowOf(int which, const PictureList& pictures, std::size_t index,
                const std::filesystem::path& pictureFolder, const QString& caption,
                QWidget& dataWindow) override {
        return windows_.ShowPictureOf(which, pictures, index, caption, dataWindow.frameGeometry(),
                                      pictureFolder);
    }
    void Close(int which) override { windows_.Close(which); }
    bool IsVisible(int which) const override { return windows_.IsOpen(which); }
    // The windows write their places into the settings the positions belong to.
    void StorePositions(WindowPositions&) const override { windows_.StorePositions(); }

private:
    PictureWindows& windows_;
};

} // namespace kv
