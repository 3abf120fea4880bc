#pragma once
// A picture window: shows one picture of an article at full size, or scaled down to fit its
// stored size, or the note that the picture file cannot be read. There are two of them, the first
// for picture 1 and the second for picture 2; PictureWindows (PictureWindows.h) owns the pair and
// is what other windows use.
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <filesystem>
#include <string>

#include "core/companion/ArticlePictures.h"
#include "core/settings/Settings.h"

namespace kv {

class TBildfenster : public QWidget {
    Q_OBJECT
public:
    // `first` picks the settings fields of position and size ("Graphik_..." or "Graphik2_...").
    // `owner` is the window the pictures belong to (the main window or a detail view); the
    // picture window is a window of its own that closes with its owner.
    TBildfenster(bool first, Settings& settings, QWidget* owner);

    // Shows the picture `name` (a stored picture name, Windows-1252, relative to `pictureFolder`
    // unless it has a folder part) with `caption`, placed by the placement option relative to
    // `dataWindow` (the outer bounds of the owner) and, for the second window, to `reference` (the
    // first window while it is open, else null). An empty name closes the window and gives false;
    // otherwise the window is shown and the result is true, also when the file cannot be read
    // (the window then says so). Errors other than an unreadable picture are thrown.
    bool ShowPicture(const std::string& name, const QString& caption, const TBildfenster* reference,
                     const QRect& dataWindow, const std::filesystem::path& pictureFolder);
    // The same for picture `index` of an article's list: Left and Right then step through the
    // whole list in this window, and a line below the picture gives its place and caption (when
    // it has one, or the article more than two pictures). False for an index outside the list.
    bool ShowPictureOf(const PictureList& pictures, std::size_t index, const QString& caption,
                       const TBildfenster* reference, const QRect& dataWindow,
                       const std::filesystem::path& pictureFolder);
    // The next (1) or previous (-1) picture of the list, from the last to the first and back.
    void Step(int delta);
    // Which picture of the list is shown (0 for a single picture).
    std::size_t Index() const { return index_; }
    // The line below the picture ("3/5: side view"), empty when hidden.
    QString PictureCaption() const;
    // Places the window anew (the second one after the first has moved or changed its size).
    void Place(const TBildfenster* reference, const QRect& dataWindow);
    // Copies the window's current position and size into its settings fields.
    void StoreGeometry();

    bool First() const { return first_; }
    const QImage& Picture() const { return picture_; }
    bool PictureMissing() const { return missing_->isVisible(); }
    // Where the picture is drawn inside the image area, in its coordinates.
    QRect DrawnRect() const;

signals:
    // The window was closed, by its close box or by the program.
    void Closed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool Show(const std::string& name, const QString& caption, const TBildfenster* reference,
              const QRect& dataWindow, const std::filesystem::path& pictureFolder);
    class Area;
    int& StoredLeft();
    int& StoredTop();
    int& StoredWidth();
    int& StoredHeight();
    QSize FrameMargins() const;

    bool first_;
    Settings& settings_;
    QImage picture_;
    Area* bild_ = nullptr;
    QLabel* missing_ = nullptr;
    QLabel* pictureCaption_ = nullptr;
    // The list stepped through, and what it was shown with.
    PictureList sequence_;
    std::size_t index_ = 0;
    QString caption_;
    QPointer<const TBildfenster> reference_;
    QRect dataWindow_;
    std::filesystem::path folder_;
};

} // namespace kv
