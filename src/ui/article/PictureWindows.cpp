/*
 * Keeps the two picture windows of one owner widget as a pair, made anew for each owner.
 * RecreateFor stores the current windows' geometry, deletes them and makes both as children of the
 * new owner; Lending uses it to hand the pair to a borrower and back. ShowPicture and
 * ShowPictureOf give the second window the first as its anchor and re-place the second whenever
 * picture 1 is shown again. Each window's Closed signal is forwarded as WindowClosed with its
 * number 1 or 2.
 */
#include "ui/article/PictureWindows.h"

#include "core/text/Ascii.h"
#include "ui/platform/QtText.h"

namespace kv {

// The pair has no QObject parent: only the windows belong to the owner widget, so the pair
// outlives each owner it is lent to.
PictureWindows::PictureWindows(Settings& settings, QWidget* owner) : QObject(nullptr), settings_(settings) {
    RecreateFor(owner);
}

PictureWindows::~PictureWindows() {
    Destroy();
}

void PictureWindows::Destroy() {
    for (QPointer<TBildfenster>& w : windows_) {
        if (!w) continue;
        // Disconnected before deletion, so that deleting a window sends no WindowClosed through
        // this object.
        disconnect(w, nullptr, this, nullptr);
        delete w.data();
        w = nullptr;
    }
}

void PictureWindows::RecreateFor(QWidget* owner) {
    // Positions are saved before Destroy deletes the windows, so the sizes chosen under the old
    // owner are kept.
    StorePositions();
    Destroy();
    owner_ = owner;
    // With no owner both slots stay null and Window returns null.
    if (!owner) return;
    for (int i = 0; i < 2; ++i) {
        windows_[i] = new TBildfenster(i == 0, settings_, owner);
        // `i` is captured by value so each window reports its own number (0 gives 1, 1 gives 2).
        connect(windows_[i], &TBildfenster::Closed, this, [this, i] { emit WindowClosed(i + 1); });
    }
}

TBildfenster* PictureWindows::Window(int which) const {
    // Any number other than 1 or 2 gives null.
    return which == 1 || which == 2 ? windows_[which - 1].data() : nullptr;
}

bool PictureWindows::IsOpen(int which) const {
    TBildfenster* w = Window(which);
    return w && w->isVisible();
}

bool PictureWindows::ShowPicture(int which, const std::string& name, const QString& caption,
                                 const QRect& dataWindow, const std::filesystem::path& pictureFolder) {
    TBildfenster* w = Window(which);
    if (!w) return false;
    TBildfenster* first = Window(1);
    const bool shown = w->ShowPicture(name, caption, which == 2 ? first : nullptr, dataWindow, pictureFolder);
    // The first window may have moved or changed size, so an open second window is placed beside
    // it again.
    if (shown && which == 1 && IsOpen(2)) Window(2)->Place(first, dataWindow);
    return shown;
}

bool PictureWindows::ShowPictureOf(int which, const PictureList& pictures, std::size_t index,
                                   const QString& caption, const QRect& dataWindow,
                                   const std::filesystem::path& pictureFolder) {
    TBildfenster* w = Window(which);
    if (!w) return false;
    TBildfenster* first = Window(1);
    const bool shown =
        w->ShowPictureOf(pictures, index, caption, which == 2 ? first : nullptr, dataWindow, pictureFolder);
    if (shown && which == 1 && IsOpen(2)) Window(2)->Place(first, dataWindow);
    return shown;
}

std::optional<std::size_t> PictureWindows::PlaceOfRecordPicture(const TDaten& a, int which) {
    // The list leaves out an empty first picture: the second is then the list's first.
    const bool first = !Trim(a.Bild1.view()).empty();
    if (which == 1) return first ? std::optional<std::size_t>(0) : std::nullopt;
    // Example: empty Bild1 and Bild2 "b.jpg" give 0; both set give 1; an empty Bild2 gives
    // nothing.
    if (which == 2 && !Trim(a.Bild2.view()).empty()) return first ? 1 : 0;
    return std::nullopt;
}

void PictureWindows::ShowArticle(const TDaten& article, const PictureList& pictures, const QRect& dataWindow,
                                 const std::filesystem::path& pictureFolder) {
    const QString caption = CaptionOf(article);
    for (int which : {1, 2}) {
        const std::optional<std::size_t> at = PlaceOfRecordPicture(article, which);
        // A missing place or one past the list's end falls back to an empty name, which closes
        // that window.
        if (at && *at < pictures.size())
            ShowPictureOf(which, pictures, *at, caption, dataWindow, pictureFolder);
        else
            ShowPicture(which, "", caption, dataWindow, pictureFolder);
    }
}

QString PictureWindows::CaptionOf(const TDaten& a) {
    // Joined with single spaces; an empty field leaves two spaces in a row.
    return ToQt(a.Bahngesell + " " + a.Baureihe + " " + a.Beschreibung);
}

void PictureWindows::ShowArticle(const TDaten& article, const QRect& dataWindow,
                                 const std::filesystem::path& pictureFolder) {
    const QString caption = CaptionOf(article);
    ShowPicture(1, article.Bild1, caption, dataWindow, pictureFolder);
    ShowPicture(2, article.Bild2, caption, dataWindow, pictureFolder);
}

void PictureWindows::Close(int which) {
    // Windows that are already hidden are left alone.
    if (TBildfenster* w = Window(which); w && w->isVisible()) w->close();
}

void PictureWindows::CloseAll() {
    Close(1);
    Close(2);
}

void PictureWindows::StorePositions() {
    for (const QPointer<TBildfenster>& w : windows_)
        if (w) w->StoreGeometry();
}

PictureWindows::Lending::Lending(PictureWindows& windows, QWidget* borrower)
    : windows_(windows), previous_(windows.Owner()) {
    windows_.RecreateFor(borrower);
}

PictureWindows::Lending::~Lending() {
    windows_.RecreateFor(previous_.data());
}

} // namespace kv
