/*
 * Shows one picture in a top-level window beside its owner, sized from the settings and kept on
 * the screen. ShowPicture sets up a single picture and ShowPictureOf a picture from a list;
 * ShowPictureOf also remembers its arguments so that Step and the Left and Right keys can show the
 * neighbours again. Both end in Show, which loads the file, picks the client size, places the
 * window with Place, shrinks it to the room left on the screen and then shows it. The nested Area
 * widget paints the kept picture into the rectangle DrawnRect computes. Every move and resize
 * while the window is visible is written straight into the settings fields that `first_` selects.
 */
#include "ui/article/TBildfenster.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "core/article/PictureWindowLayout.h"
#include "core/article/TPCXBitmap.h"
#include "ui/article/PictureLoader.h"

namespace kv {

namespace {
// The window's size until Show sizes it from the settings or the picture.
constexpr QSize kDesignSize(413, 396);
constexpr int kMissingFontPixels = 19;

// The screen under the centre of the owner's bounds; when that point lies on no screen, the
// primary screen is used, so the result is only null if Qt reports no screen at all.
QScreen* ScreenFor(const QRect& dataWindow) {
    QScreen* s = QGuiApplication::screenAt(dataWindow.center());
    return s ? s : QGuiApplication::primaryScreen();
}
} // namespace

// The image `Bild`: the kept picture, fitted into the area and centred on the window's colour.
class TBildfenster::Area : public QWidget {
public:
    explicit Area(TBildfenster& owner) : QWidget(&owner), owner_(owner) {}

protected:
    // The whole area is filled with the window colour first, so the margins around a fitted
    // picture and an area with no picture both show that colour.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        if (owner_.picture_.isNull()) return;
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(owner_.DrawnRect(), owner_.picture_);
    }

private:
    TBildfenster& owner_;
};

// The settings are held by reference; the Stored accessors below write into them directly, so the
// process's settings object must outlive the window.
TBildfenster::TBildfenster(bool first, Settings& settings, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      first_(first), settings_(settings) {
    setObjectName(first ? QStringLiteral("Bildfenster") : QStringLiteral("Bildfenster_1"));
    setWindowTitle(QStringLiteral("Bildfenster"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    bild_ = new Area(*this);
    bild_->setObjectName(QStringLiteral("Bild"));
    // With the Ignored policy the picture never sets the window's size: the area simply takes
    // whatever the layout leaves it.
    bild_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    layout->addWidget(bild_, 1);
    missing_ = new QLabel(QString::fromLatin1(kMsgPictureNotFound), this);
    missing_->setObjectName(QStringLiteral("Bildnichtgefunden"));
    QFont font = missing_->font();
    font.setPixelSize(kMissingFontPixels);
    missing_->setFont(font);
    missing_->setAlignment(Qt::AlignCenter);
    missing_->setWordWrap(true);
    // Ignored here as well, so a long wrapped note cannot widen the window; the note and the
    // picture area share the same stretch and Show keeps only one of them visible.
    missing_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    missing_->hide();
    layout->addWidget(missing_, 1);
    pictureCaption_ = new QLabel(this);
    pictureCaption_->setObjectName(QStringLiteral("Bildunterschrift"));
    pictureCaption_->setAlignment(Qt::AlignCenter);
    pictureCaption_->setTextFormat(Qt::PlainText);
    pictureCaption_->setContentsMargins(4, 2, 4, 2);
    // The caption line keeps its own height but never widens the window with a long text.
    pictureCaption_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    pictureCaption_->hide();
    layout->addWidget(pictureCaption_);
    resize(kDesignSize);
}

// Each accessor returns a reference into the settings, so an assignment to it changes the stored
// value itself.
int& TBildfenster::StoredLeft() {
    return first_ ? settings_.Positions.GraphikLinks : settings_.Positions.Graphik2Links;
}
int& TBildfenster::StoredTop() {
    return first_ ? settings_.Positions.GraphikOben : settings_.Positions.Graphik2Oben;
}
int& TBildfenster::StoredWidth() {
    return first_ ? settings_.Positions.GraphikBreite : settings_.Positions.Graphik2Breite;
}
int& TBildfenster::StoredHeight() {
    return first_ ? settings_.Positions.GraphikHoehe : settings_.Positions.Graphik2Hoehe;
}

// Outer frame size minus client size: for a frame of 1300x740 around a client of 1280x700 this
// gives 20x40; a negative difference is clamped to 0.
QSize TBildfenster::FrameMargins() const {
    // Known once the window has been shown with its frame; before that the frame counts as none.
    const QSize d = frameGeometry().size() - geometry().size();
    return {std::max(0, d.width()), std::max(0, d.height())};
}

QRect TBildfenster::DrawnRect() const {
    if (picture_.isNull()) return {};
    // The picture is fitted into the current size of the area, so the rectangle changes with every
    // resize and is in the area's own coordinates.
    PictureBox b = FitPicture({picture_.width(), picture_.height()}, {bild_->width(), bild_->height()});
    return {b.left, b.top, b.width, b.height};
}

bool TBildfenster::ShowPicture(const std::string& name, const QString& caption, const TBildfenster* reference,
                               const QRect& dataWindow, const std::filesystem::path& pictureFolder) {
    // A single picture leaves no list behind, so Step and the arrow keys do nothing until
    // ShowPictureOf is called again.
    sequence_.clear();
    index_ = 0;
    pictureCaption_->hide();
    return Show(name, caption, reference, dataWindow, pictureFolder);
}

bool TBildfenster::ShowPictureOf(const PictureList& pictures, std::size_t index, const QString& caption,
                                 const TBildfenster* reference, const QRect& dataWindow,
                                 const std::filesystem::path& pictureFolder) {
    // An index outside the list is handled like an empty name: the window closes, which emits
    // Closed.
    if (index >= pictures.size()) {
        close();
        return false;
    }
    // Kept so that Step can call ShowPictureOf again with the same caption, reference window,
    // owner bounds and folder.
    sequence_ = pictures;
    index_ = index;
    caption_ = caption;
    reference_ = reference;
    dataWindow_ = dataWindow;
    folder_ = pictureFolder;
    const ArticlePicture& p = sequence_[index_];
    // The line shows when the picture has a caption or the list has three or more pictures: two
    // pictures without captions show no line, the second of three shows "2/3".
    const bool line = !p.caption.empty() || sequence_.size() > 2;
    QString text = QStringLiteral("%1/%2").arg(index_ + 1).arg(sequence_.size());
    if (!p.caption.empty()) text += QStringLiteral(": ") + QString::fromStdString(p.caption);
    pictureCaption_->setText(text);
    pictureCaption_->setVisible(line);
    return Show(p.file, caption, reference, dataWindow, pictureFolder);
}

void TBildfenster::Step(int delta) {
    const auto n = static_cast<long long>(sequence_.size());
    if (n < 2) return;
    // The added `n` makes a negative remainder wrap: index 0, delta -1 and five pictures give (-1
    // % 5 + 5) % 5 = 4, the last picture.
    const long long next = ((static_cast<long long>(index_) + delta) % n + n) % n;
    // ShowPictureOf assigns `sequence_` from its argument, so the argument is a copy kept apart
    // from the member it replaces.
    const PictureList pictures = sequence_;
    // `reference_` is a QPointer, so this passes null once the first window has been destroyed.
    ShowPictureOf(pictures, static_cast<std::size_t>(next), caption_, reference_.data(), dataWindow_,
                  folder_);
}

QString TBildfenster::PictureCaption() const {
    return pictureCaption_->isHidden() ? QString() : pictureCaption_->text();
}

void TBildfenster::keyPressEvent(QKeyEvent* event) {
    // Only unmodified Left and Right step, and only with at least two pictures; every other key
    // goes to QWidget's default handling.
    if (event->modifiers() == Qt::NoModifier &&
        (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) && sequence_.size() > 1) {
        Step(event->key() == Qt::Key_Right ? 1 : -1);
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TBildfenster::Show(const std::string& name, const QString& caption, const TBildfenster* reference,
                        const QRect& dataWindow, const std::filesystem::path& pictureFolder) {
    if (name.empty()) {
        close();
        return false;
    }
    missing_->hide();
    QImage image;
    // Only EPictureError turns into a null image, which shows the note; any other exception leaves
    // Show before the window changes its size or place.
    try {
        image = LoadPicture(name, pictureFolder);
    } catch (const EPictureError&) {
        image = QImage();
    }
    // The caption names the article also when its picture is missing.
    setWindowTitle(caption);

    // A window never grows beyond the screen; a stored size from elsewhere is kept within it.
    const QRect screen = ScreenFor(dataWindow)->availableGeometry();
    const QSize margins = FrameMargins();
    // The largest client size is the screen minus the frame, but never below
    // kPictureWindowMinimum, even on a smaller screen.
    const QSize largest(std::max(kPictureWindowMinimum, screen.width() - margins.width()),
                        std::max(kPictureWindowMinimum, screen.height() - margins.height()));
    // The stored size is the starting point; with the automatic size option a readable picture
    // replaces it with a size derived from the picture's own dimensions.
    QSize client(StoredWidth(), StoredHeight());
    if (image.isNull()) {
        picture_ = QImage();
        bild_->hide();
        missing_->show();
    } else {
        picture_ = std::move(image);
        missing_->hide();
        bild_->show();
        if (settings_.GraphikAnzAutoGroesse) {
            PictureSize s = AutoPictureWindowSize({picture_.width(), picture_.height()});
            client = QSize(s.width, s.height);
        }
    }
    // A size below the minimum grows to it, one beyond the screen shrinks to `largest`.
    client = client.expandedTo(QSize(kPictureWindowMinimum, kPictureWindowMinimum)).boundedTo(largest);
    resize(client);
    // Place measures `size()`, so the window must be resized before it is placed.
    Place(reference, dataWindow);
    // Where it stands the window ends at the screen's edge; the picture is fitted into what is left.
    const QSize room(screen.right() + 1 - pos().x() - margins.width(),
                     screen.bottom() + 1 - pos().y() - margins.height());
    if (client.width() > room.width() || client.height() > room.height()) {
        // The minimum is applied last, so when less room is left than the minimum the window keeps
        // the minimum and reaches beyond the edge.
        client = client.boundedTo(room).expandedTo(QSize(kPictureWindowMinimum, kPictureWindowMinimum));
        if (settings_.GraphikAnzAutoGroesse && !picture_.isNull()) {
            // A window that follows the picture's size keeps following its shape.
            PictureBox b =
                FitPicture({picture_.width(), picture_.height()}, {client.width(), client.height()});
            // The picture is fitted into the reduced size and the automatic size is taken from
            // that fitted box, so the window keeps the picture's proportions.
            PictureSize s = AutoPictureWindowSize({b.width, b.height});
            client = QSize(s.width, s.height);
        }
        resize(client);
    }
    show();
    raise();
    // The area is repainted even when the size did not change, so a new picture of the same size
    // replaces the old one.
    bild_->update();
    return true;
}

void TBildfenster::Place(const TBildfenster* reference, const QRect& dataWindow) {
    const PictureBox d{dataWindow.x(), dataWindow.y(), dataWindow.width(), dataWindow.height()};
    PictureBox f;
    const PictureBox* first = nullptr;
    // The first window only counts as a reference while it is a different window and is visible.
    if (reference && reference != this && reference->isVisible()) {
        const QRect r = reference->frameGeometry();
        f = {r.x(), r.y(), r.width(), r.height()};
        first = &f;
    }
    // The placement works with the outer size, frame included.
    const QSize own = size() + FrameMargins();
    PicturePoint p = PlacePictureWindow(settings_.GraphikPos, d, first, {own.width(), own.height()},
                                        {StoredLeft(), StoredTop()});
    // Whatever the option gives, the window's top left corner with its title bar stays on the
    // screen, so the window can always be reached; it may reach beyond the right or bottom edge.
    const QRect screen = ScreenFor(dataWindow)->availableGeometry();
    // The std::max keeps the upper bound of std::clamp at or above its lower bound on a screen
    // narrower than kPictureWindowMinimum.
    p.left = std::clamp(p.left, screen.left(),
                        std::max(screen.left(), screen.right() + 1 - kPictureWindowMinimum));
    p.top =
        std::clamp(p.top, screen.top(), std::max(screen.top(), screen.bottom() + 1 - kPictureWindowMinimum));
    move(p.left, p.top);
}

void TBildfenster::StoreGeometry() {
    // A hidden window would store a position it is not shown at, so nothing is written then.
    if (!isVisible()) return;
    StoredLeft() = pos().x();
    StoredTop() = pos().y();
    StoredWidth() = width();
    StoredHeight() = height();
}

void TBildfenster::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Sizes are stored only while the window is visible, which includes the resizes Show makes
    // when the window is already open.
    if (isVisible()) {
        StoredWidth() = width();
        StoredHeight() = height();
    }
}

void TBildfenster::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (isVisible()) {
        StoredLeft() = pos().x();
        StoredTop() = pos().y();
    }
}

void TBildfenster::closeEvent(QCloseEvent* event) {
    // Closed follows the base handling, both for the close box and for close() called from Show or
    // ShowPictureOf.
    QWidget::closeEvent(event);
    emit Closed();
}

} // namespace kv
