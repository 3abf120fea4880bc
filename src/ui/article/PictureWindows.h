#pragma once
// The two picture windows of an owner window, as one pair: the main window owns one pair for the
// life of the program; a detail view borrows it while it is open, so that the windows are its
// children (and stay usable while it is modal), and gives it back when it closes.
//
// Use from a window that shows an article (the detail view):
//   PictureWindows& pics = mainWindow.pictureWindows();
//   PictureWindows::Lending lent(pics, this);  // both windows re-created as children of this view
//   pics.ShowPicture(1, article.Bild1, windowTitle(), frameGeometry(), pictureFolder);   // button "Bild 1"
//   pics.Close(2);                                                                       // button released
//   connect(&pics, &PictureWindows::WindowClosed, this, [](int which) { /* release its button */ });
//   ...when `lent` goes out of scope the pair is re-created for the main window, closed; the main
//   window then calls ShowSelectedPictures() to show the selected row's pictures again when the
//   options say so.
// When the view is shown, DetailViewOpensPictures(settings) (core/article/PictureWindowLayout.h)
// says whether it opens both windows by itself ("when an article's data are displayed" and
// "always"); the main window follows its selection with PicturesFollowSelection(settings).
// Settings: the windows read "Graphik_Autoformat" and "Graphik_Pos" each time they are shown and
// write their positions and sizes into the settings object's window positions.
#include <QObject>
#include <QPointer>
#include <QRect>
#include <filesystem>
#include <optional>
#include <string>

#include "core/records/TDaten.h"
#include "core/settings/Settings.h"
#include "ui/article/TBildfenster.h"

namespace kv {

class PictureWindows : public QObject {
    Q_OBJECT
public:
    PictureWindows(Settings& settings, QWidget* owner);
    ~PictureWindows() override;

    // Shows picture `which` (1 or 2) in its window, see TBildfenster::ShowPicture: `dataWindow` is
    // the outer bounds of the window the pictures belong to. The second window is placed beside the
    // first while that is open; showing picture 1 while the second window is open places the second
    // anew. False only for an empty name (the window is closed then).
    bool ShowPicture(int which, const std::string& name, const QString& caption, const QRect& dataWindow,
                     const std::filesystem::path& pictureFolder);
    // Picture `index` of an article's list in window `which`; Left and Right step through the
    // list there (TBildfenster::ShowPictureOf). False for an index outside the list (the window
    // is closed then).
    bool ShowPictureOf(int which, const PictureList& pictures, std::size_t index, const QString& caption,
                       const QRect& dataWindow, const std::filesystem::path& pictureFolder);
    // Both pictures of an article, titled railway company, class and description.
    void ShowArticle(const TDaten& article, const QRect& dataWindow,
                     const std::filesystem::path& pictureFolder);
    // The same with all its pictures (PicturesOf): the first window shows picture 1, the second
    // picture 2, and each steps through all of them.
    void ShowArticle(const TDaten& article, const PictureList& pictures, const QRect& dataWindow,
                     const std::filesystem::path& pictureFolder);
    // Where the record's picture 1 or 2 stands in the article's list (nothing without one).
    static std::optional<std::size_t> PlaceOfRecordPicture(const TDaten& article, int which);
    static QString CaptionOf(const TDaten& article);

    void Close(int which);
    void CloseAll();
    bool IsOpen(int which) const;
    // The window of picture 1 or 2 (null only while no owner exists).
    TBildfenster* Window(int which) const;
    QWidget* Owner() const { return owner_; }

    // Closes both windows and makes them anew as children of `owner`, which then owns them
    // (they close and are freed with it).
    void RecreateFor(QWidget* owner);
    // Copies the positions and sizes of the open windows into the settings.
    void StorePositions();

    // Lends the pair to another window for the lending's lifetime, then re-creates it for the
    // previous owner (closed).
    class Lending {
    public:
        Lending(PictureWindows& windows, QWidget* borrower);
        ~Lending();
        Lending(const Lending&) = delete;
        Lending& operator=(const Lending&) = delete;

    private:
        PictureWindows& windows_;
        QPointer<QWidget> previous_;
    };

signals:
    // A window was closed (its close box, or the program): `which` is 1 or 2.
    void WindowClosed(int which);

private:
    void Destroy();

    Settings& settings_;
    QPointer<QWidget> owner_;
    QPointer<TBildfenster> windows_[2];
};

} // namespace kv
