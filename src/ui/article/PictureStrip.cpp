/*
 * Shows an article's pictures as a row of thumbnails with a caption box and command buttons.
 * PictureStripList is the icon list itself; it handles drags and drops and forwards them as queued
 * signals. PictureStrip keeps slots_: the first two slots are the two picture fields, which may be
 * blank, and the further pictures follow. shownSlots_ maps each list row to the slot it shows.
 * Each command copies Shown(), changes the copy with a helper and passes it to Apply, which
 * replaces slots_, rebuilds the list and emits the signals. TakeList reports the result, and
 * EditEnds deletes pasted files that were not kept.
 */
#include "ui/article/PictureStrip.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <system_error>

#include "core/article/EditLookups.h"
#include "core/fileio/FileErrors.h"
#include "core/fileio/FileIo.h"
#include "core/platform/FileChooser.h"
#include "core/platform/Prompter.h"
#include "core/records/PictureNames.h"
#include "core/settings/Settings.h"
#include "core/text/Ascii.h"
#include "core/text/Cp1252.h"
#include "ui/article/PictureLoader.h"
#include "ui/online/MainWindowOnline.h"
#include "ui/platform/QtFileChooser.h"
#include "ui/platform/QtPrompter.h"
#include "ui/platform/QtText.h"

namespace fs = std::filesystem;

namespace kv {

namespace {

// The thumbnail side length in pixels; the list's grid size and fixed height are derived from it.
constexpr int kThumbnail = 48;
constexpr const char* kMsgPastedNotWritten = "The pasted picture could not be stored: ";
constexpr const char* kMsgNoImageToPaste = "The clipboard holds no picture.";

// A name that is only whitespace counts as no picture, so that slot gets no thumbnail.
bool Blank(const std::string& file) {
    return Trim(file).empty();
}

// The file names a pasted picture tries, one after the other: "pasted_1.png", "pasted_2.png", ...
std::optional<std::string> PastedName(int attempt) {
    // Attempt 0 gives "pasted_1.png" and attempt 9999 gives "pasted_10000.png". From attempt 10000
    // on, no name is offered, which ends the search.
    if (attempt >= 10000) return std::nullopt;
    return "pasted_" + std::to_string(attempt + 1) + ".png";
}

} // namespace

// --- the list ---------------------------------------------------------------------------------------

PictureStripList::PictureStripList(QWidget* parent) : QListWidget(parent) {
    setObjectName(QStringLiteral("PictureStrip"));
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(false);
    setMovement(QListView::Snap);
    setResizeMode(QListView::Adjust);
    setIconSize(QSize(kThumbnail, kThumbnail));
    setGridSize(QSize(kThumbnail + 24, kThumbnail + 20));
    setTextElideMode(Qt::ElideRight);
    setWordWrap(false);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The height is the icon plus 20 for the text, the frame on both sides, a horizontal scroll
    // bar and 2 more, so a scroll bar never covers the thumbnails. For example, with a 1-pixel
    // frame and a 16-pixel scroll bar this gives 48+20+2+16+2 = 88.
    setFixedHeight(kThumbnail + 20 + 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2);
}

// The strip's own type is used for reordering within the list; file URLs and images come from
// outside.
QStringList PictureStripList::mimeTypes() const {
    return {QString::fromLatin1(kMimeType), QStringLiteral("text/uri-list"),
            QStringLiteral("application/x-qt-image")};
}

QMimeData* PictureStripList::mimeData(const QList<QListWidgetItem*>& items) const {
    if (items.isEmpty()) return nullptr;
    auto* data = new QMimeData;
    // Only the row number of the first dragged item travels, as decimal text; the list allows a
    // single selection.
    data->setData(QString::fromLatin1(kMimeType), QByteArray::number(row(items.front())));
    return data;
}

// An internal drag is taken only while drag and drop is on, which SetReadOnly turns off. Outside
// data also needs acceptDrops and either URLs or an image.
bool PictureStripList::Takes(const QMimeData* data) const {
    if (!data) return false;
    if (data->hasFormat(QString::fromLatin1(kMimeType)))
        return dragDropMode() != QAbstractItemView::NoDragDrop;
    return acceptDrops() && (data->hasUrls() || data->hasImage());
}

void PictureStripList::dragEnterEvent(QDragEnterEvent* event) {
    if (!Takes(event->mimeData())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void PictureStripList::dragMoveEvent(QDragMoveEvent* event) {
    // Qt's own handling would move the icons about on their grid; the strip keeps the order.
    if (!Takes(event->mimeData())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void PictureStripList::dropEvent(QDropEvent* event) {
    const QMimeData* data = event->mimeData();
    if (!Takes(data)) {
        event->ignore();
        return;
    }
    // Copy, never move: a move would have Qt take the dragged item out of the list after the drop.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // A drop on empty space after the last icon gives count(), meaning "at the end".
    const QModelIndex at = indexAt(event->position().toPoint());
    const int before = at.isValid() ? at.row() : count();
    if (data->hasFormat(QString::fromLatin1(kMimeType))) {
        bool ok = false;
        // Text that is not a number leaves `ok` false, and the drop then does nothing.
        const int from = data->data(QString::fromLatin1(kMimeType)).toInt(&ok);
        // The strip rebuilds the list: not while Qt's drag still holds its items.
        if (ok)
            QMetaObject::invokeMethod(
                this, [this, from, before] { emit MovedTo(from, before); }, Qt::QueuedConnection);
        return;
    }
    if (data->hasUrls()) {
        std::vector<fs::path> files;
        // Non-local URLs are skipped. If none of the URLs is local, the drop falls through to any
        // image data.
        for (const QUrl& url : data->urls())
            if (url.isLocalFile()) files.emplace_back(url.toLocalFile().toStdString());
        if (!files.empty()) {
            QMetaObject::invokeMethod(
                this, [this, files] { emit FilesDropped(files); }, Qt::QueuedConnection);
            return;
        }
    }
    if (data->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        QMetaObject::invokeMethod(
            this, [this, image] { emit ImageDropped(image); }, Qt::QueuedConnection);
    }
}

void PictureStripList::paintEvent(QPaintEvent* event) {
    QListWidget::paintEvent(event);
    // The hint is drawn only over an empty list, and its wording depends on whether drops are
    // accepted.
    if (count() > 0) return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    painter.drawText(viewport()->rect().adjusted(6, 0, -6, 0), Qt::AlignCenter | Qt::TextWordWrap,
                     acceptDrops()
                         ? QStringLiteral("No pictures. Add them, drop picture files here or paste one.")
                         : QStringLiteral("No pictures."));
}

// --- the strip --------------------------------------------------------------------------------------

PictureStrip::PictureStrip(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PictureStripPanel"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(3);
    list_ = new PictureStripList(this);
    // The filter catches the paste and delete keys on the list (see eventFilter).
    list_->installEventFilter(this);
    v->addWidget(list_);

    auto* captionRow = new QHBoxLayout;
    captionRow->setSpacing(4);
    auto* label = new QLabel(QStringLiteral("Caption:"), this);
    label->setObjectName(QStringLiteral("PictureCaptionText"));
    caption_ = new QLineEdit(this);
    caption_->setObjectName(QStringLiteral("PictureCaption"));
    caption_->setToolTip(QStringLiteral("The caption of the selected picture"));
    label->setBuddy(caption_);
    captionRow->addWidget(label);
    captionRow->addWidget(caption_, 1);
    v->addLayout(captionRow);
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    auto button = [&](const char* name, const char* text, const char* hint) {
        auto* b = new QToolButton(this);
        b->setText(QString::fromUtf8(text));
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(QString::fromUtf8(hint));
        // The tool buttons take focus by Tab only, not by mouse click.
        b->setFocusPolicy(Qt::TabFocus);
        row->addWidget(b);
        return b;
    };
    add_ = button("PictureAdd", "Add...", "Add a picture file to the item's pictures");
    paste_ = button("PicturePaste", "Paste", "Add the picture on the clipboard (stored as a PNG file)");
    left_ = button("PictureLeft", "<", "Move the selected picture one place to the front");
    right_ = button("PictureRight", ">", "Move the selected picture one place to the back");
    main_ = button("PictureMain", "Make main picture", "Make the selected picture the first one");
    remove_ = button("PictureRemove", "Remove", "Remove the selected picture from the item (the file stays)");
    row->addStretch(1);
    v->addLayout(row);

    connect(add_, &QToolButton::clicked, this, &PictureStrip::Add);
    connect(paste_, &QToolButton::clicked, this, &PictureStrip::Paste);
    connect(remove_, &QToolButton::clicked, this, &PictureStrip::RemoveSelected);
    connect(left_, &QToolButton::clicked, this, [this] { MoveSelected(-1); });
    connect(right_, &QToolButton::clicked, this, [this] { MoveSelected(1); });
    connect(main_, &QToolButton::clicked, this, &PictureStrip::MakeSelectedMain);
    connect(caption_, &QLineEdit::textEdited, this, &PictureStrip::SetSelectedCaption);
    connect(list_, &QListWidget::itemSelectionChanged, this, &PictureStrip::SelectionChanged);
    connect(list_, &QListWidget::itemChanged, this, &PictureStrip::CaptionEdited);
    connect(list_, &PictureStripList::MovedTo, this, [this](int from, int before) {
        // The `from` check also guarantees that the shown list is not empty, so the clamp range
        // below is valid.
        if (readOnly_ || from < 0 || from >= static_cast<int>(shownSlots_.size())) return;
        PictureList shown = Shown();
        // Dropped on a picture: it takes that picture's place.
        const int to = std::clamp(before, 0, static_cast<int>(shown.size()) - 1);
        if (to == from) return;
        MovePictureTo(shown, static_cast<std::size_t>(from), static_cast<std::size_t>(to));
        Apply(std::move(shown), to);
    });
    connect(list_, &PictureStripList::FilesDropped, this, &PictureStrip::AddFiles);
    connect(list_, &PictureStripList::ImageDropped, this, [this](const QImage& image) { AddImage(image); });
    // The two field slots exist from the start, so slots_[0] and slots_[1] can be indexed before
    // any Load.
    slots_.resize(2);
    Rebuild(-1);
}

PictureStrip::~PictureStrip() = default;

void PictureStrip::Load(const PictureList& pictures, const std::string& bild1, const std::string& bild2) {
    loaded_ = pictures;
    // The fields' pictures with their captions, then the further ones.
    slots_.assign(2, ArticlePicture{});
    std::size_t next = 0;
    for (int field : {0, 1}) {
        ArticlePicture& slot = slots_[static_cast<std::size_t>(field)];
        slot.file = field == 0 ? bild1 : bild2;
        // The list is expected to begin with the fields' pictures, in order. For example, with
        // bild1 "a.jpg", bild2 blank and pictures [a.jpg "front", c.jpg "side"], slot 0 gets
        // caption "front", slot 1 stays blank, and c.jpg follows as a further picture.
        if (!Blank(slot.file) && next < pictures.size() && pictures[next].file == slot.file)
            slot.caption = pictures[next++].caption;
    }
    slots_.insert(slots_.end(), pictures.begin() + static_cast<std::ptrdiff_t>(next), pictures.end());
    // Resets change tracking, so TakeList starts again from this list.
    changed_ = false;
    pasted_.clear();
    Rebuild(slots_.empty() ? -1 : 0);
}

void PictureStrip::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    list_->setDragDropMode(readOnly ? QAbstractItemView::NoDragDrop : QAbstractItemView::DragDrop);
    list_->setAcceptDrops(!readOnly);
    list_->setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                                    : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    caption_->setReadOnly(readOnly);
    // Only Add and Paste are switched here; SelectionChanged sets the other buttons, since it also
    // checks readOnly_.
    for (QToolButton* b : {add_, paste_}) b->setEnabled(!readOnly);
    SelectionChanged();
}

void PictureStrip::FieldChanged(int field, const std::string& file) {
    // Only field 1 or 2 is taken, and not during a rebuild. Unlike Apply, this emits nothing and
    // leaves changed_ alone: it is the "fields alone changed" case in TakeList.
    if (field < 1 || field > 2 || rebuilding_) return;
    if (slots_[field - 1].file == file) return;
    slots_[field - 1].file = file;
    const int selected = Selected();
    // The selection is restored by row number, and Rebuild clamps it if a field became blank and
    // the list got shorter.
    Rebuild(selected);
}

std::vector<QWidget*> PictureStrip::FocusChain() const {
    // The order in which these widgets take focus.
    return {list_, caption_, add_, paste_, left_, right_, main_, remove_};
}

PictureList PictureStrip::Shown() const {
    PictureList out;
    // Blank slots are left out, so row i of the list is element i of the result.
    for (int slot : shownSlots_) out.push_back(slots_[static_cast<std::size_t>(slot)]);
    return out;
}

std::optional<PictureList> PictureStrip::TakeList() const {
    const PictureList shown = Shown();
    if (shown == loaded_) return std::nullopt;
    // The fields alone changed: the record takes them as they were typed.
    if (!changed_ && !NeedsCompanion(loaded_) && !NeedsCompanion(shown)) return std::nullopt;
    return shown;
}

int PictureStrip::Selected() const {
    const QList<QListWidgetItem*> items = list_->selectedItems();
    return items.isEmpty() ? -1 : list_->row(items.front());
}

void PictureStrip::Select(int index) {
    if (index < 0 || index >= list_->count()) {
        list_->clearSelection();
        list_->setCurrentRow(-1);
    } else {
        list_->setCurrentRow(index);
        list_->item(index)->setSelected(true);
    }
    SelectionChanged();
}

bool PictureStrip::MayUseCompanion(const PictureList& after) {
    // Asks only when the change is what makes NeedsCompanion true, i.e. the current list did not
    // need it. Without a callback the change is allowed.
    if (!NeedsCompanion(after) || NeedsCompanion(Shown())) return true;
    return !services_.mayUseCompanion || services_.mayUseCompanion();
}

void PictureStrip::Apply(PictureList shown, int select) {
    // The old field files are kept so FieldsChanged is emitted only when one of them actually
    // changed.
    const std::string before1 = slots_[0].file, before2 = slots_[1].file;
    // The fields' captions go with their pictures; a field left empty before keeps nothing.
    slots_ = std::move(shown);
    // Padding with blank slots keeps both field slots present even when fewer than two pictures
    // remain.
    if (slots_.size() < 2) slots_.resize(2);
    // Makes TakeList report the list even when no companion storage is involved.
    changed_ = true;
    Rebuild(select);
    if (slots_[0].file != before1 || slots_[1].file != before2)
        emit FieldsChanged(slots_[0].file, slots_[1].file);
    emit Edited();
}

void PictureStrip::Rebuild(int select) {
    rebuilding_ = true;
    // Signals from the list are blocked while it is refilled. rebuilding_ also makes FieldChanged
    // and CaptionEdited ignore calls during the refill.
    const QSignalBlocker block(list_);
    list_->clear();
    shownSlots_.clear();
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        const ArticlePicture& p = slots_[i];
        // Blank field slots get no item, so a row number is not a slot number; shownSlots_ records
        // the mapping.
        if (Blank(p.file)) continue;
        auto* item = new QListWidgetItem(Thumbnail(p.file), QString::fromStdString(p.caption));
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled |
                       (readOnly_ ? Qt::ItemFlags() : Qt::ItemIsEditable));
        QString tip = ToQt(p.file);
        if (!p.caption.empty()) tip += QStringLiteral("\n") + QString::fromStdString(p.caption);
        if (shownSlots_.empty()) tip += QStringLiteral("\n(main picture)");
        item->setToolTip(tip);
        list_->addItem(item);
        shownSlots_.push_back(static_cast<int>(i));
    }
    // This is cleared before Select, so the buttons and caption box are updated for the new list.
    rebuilding_ = false;
    // Clamps to the last row. An empty list gives -1, which selects nothing.
    if (select >= list_->count()) select = list_->count() - 1;
    Select(select);
}

QIcon PictureStrip::Thumbnail(const std::string& file) {
    std::string key = file;
    // A plain name with no picture folder cannot be located. The empty QFileInfo then is no file,
    // and the thumbnail becomes the "?" placeholder.
    const bool unnamed = !HasFolderPart(file) && folder_.empty();
    const QFileInfo info(unnamed ? QString()
                                 : QString::fromStdString(ResolvePicture(file, folder_).string()));
    // The cache key includes the file's path, modification time and size, so a replaced file gets
    // a new thumbnail.
    if (info.isFile())
        key = info.absoluteFilePath().toStdString() + "|" +
              std::to_string(info.lastModified().toMSecsSinceEpoch()) + "|" + std::to_string(info.size());
    for (const auto& [k, icon] : icons_)
        if (k == key) return icon;
    QImage image;
    if (info.isFile()) {
        try {
            image = LoadPicture(file, folder_);
        } catch (const std::exception&) {
            // A picture that fails to load also gets the "?" placeholder instead of stopping the
            // rebuild.
            image = QImage();
        }
    }
    QPixmap pixmap(kThumbnail, kThumbnail);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    if (image.isNull()) {
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(0, 0, kThumbnail - 1, kThumbnail - 1);
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("?"));
    } else {
        const QImage small =
            image.scaled(kThumbnail, kThumbnail, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // The scaled picture is centred in the square thumbnail.
        painter.drawImage((kThumbnail - small.width()) / 2, (kThumbnail - small.height()) / 2, small);
    }
    painter.end();
    QIcon icon(pixmap);
    // The cache is searched linearly and dropped completely once it holds more than 200 icons.
    if (icons_.size() > 200) icons_.clear();
    icons_.emplace_back(key, icon);
    return icon;
}

void PictureStrip::SelectionChanged() {
    const int at = Selected();
    const int n = list_->count();
    caption_->setEnabled(at >= 0);
    // The box is not overwritten while it has focus and a picture is selected, so typing a caption
    // is not disturbed.
    if (!caption_->hasFocus() || at < 0)
        caption_->setText(
            at >= 0 ? QString::fromStdString(slots_[static_cast<std::size_t>(shownSlots_[at])].caption)
                    : QString());
    remove_->setEnabled(!readOnly_ && at >= 0);
    // The first picture is already the main one and cannot move further to the front.
    main_->setEnabled(!readOnly_ && at > 0);
    left_->setEnabled(!readOnly_ && at > 0);
    right_->setEnabled(!readOnly_ && at >= 0 && at < n - 1);
}

void PictureStrip::Tell(const std::string& text) {
    QtPrompter fallback(this);
    (services_.prompter ? *services_.prompter : static_cast<Prompter&>(fallback))
        .Tell(text, MessageKind::Warning);
}

// --- the commands ---------------------------------------------------------------------------------

void PictureStrip::Add() {
    if (readOnly_) return;
    const fs::path last = services_.settings ? fs::path(services_.settings->LastPictureFolder) : fs::path();
    const PictureDialogStart start = PictureDialogStartFor("", folder_, last);
    FileDialogOptions o;
    o.title = services_.chooserTitle ? services_.chooserTitle() : std::string("Bild ausw\xE4hlen");
    o.filter = kPictureFilter;
    o.initialDir = start.folder;
    o.defaultExtension = "bmp";
    QtFileChooser fallback(this);
    FileChooser& chooser = services_.chooser ? *services_.chooser : fallback;
    std::optional<fs::path> picked = chooser.ChooseOpen(o);
    if (!picked) return;
    // The chosen file's folder is remembered in the settings, and settingsChanged is called only
    // when the folder actually differs.
    if (services_.settings && services_.settings->LastPictureFolder != picked->parent_path().string()) {
        services_.settings->LastPictureFolder = picked->parent_path().string();
        if (services_.settingsChanged) services_.settingsChanged();
    }
    AddFiles({*picked});
}

void PictureStrip::AddFiles(const std::vector<fs::path>& files) {
    if (readOnly_ || files.empty()) return;
    PictureList shown = Shown();
    // Each file is stored as the field value PictureFieldValue makes of it for the picture folder,
    // converted to Windows-1252, with no caption.
    for (const fs::path& f : files) shown.push_back({Utf8ToCp1252(PictureFieldValue(f, folder_)), {}});
    // A refusal drops the whole batch of files, not only some of them.
    if (!MayUseCompanion(shown)) return;
    const int last = static_cast<int>(shown.size()) - 1;
    Apply(std::move(shown), last);
}

bool PictureStrip::AddImage(const QImage& image) {
    if (readOnly_ || image.isNull()) return false;
    if (folder_.empty()) {
        // Without a picture folder there is nowhere to write the PNG; the user is told with that
        // message.
        Tell(kSaveBeforePictureSearch);
        return false;
    }
    PictureList shown = Shown();
    shown.push_back({"pasted.png", {}});
    if (!MayUseCompanion(shown)) return false;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        Tell(std::string(kMsgPastedNotWritten) + "PNG");
        return false;
    }
    std::optional<std::string> name;
    try {
        std::error_code ec;
        // A failure to create the folder is ignored here; writing the file then reports it.
        fs::create_directories(folder_, ec);
        name = WriteNewFileAtomically(
            folder_, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), PastedName);
    } catch (const EWriteError& e) {
        Tell(std::string(kMsgPastedNotWritten) + e.what());
        return false;
    }
    if (!name) {
        Tell(std::string(kMsgPastedNotWritten) + "no free file name");
        return false;
    }
    // The name is remembered so EditEnds can delete the file if the edit does not keep it.
    pasted_.push_back(*name);
    shown.back().file = Utf8ToCp1252(*name);
    const int last = static_cast<int>(shown.size()) - 1;
    Apply(std::move(shown), last);
    return true;
}

void PictureStrip::Paste() {
    if (readOnly_) return;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // Image data takes precedence over file URLs on the clipboard.
    if (data && data->hasImage()) {
        AddImage(qvariant_cast<QImage>(data->imageData()));
        return;
    }
    if (data && data->hasUrls()) {
        std::vector<fs::path> files;
        for (const QUrl& url : data->urls())
            if (url.isLocalFile()) files.emplace_back(url.toLocalFile().toStdString());
        if (!files.empty()) {
            AddFiles(files);
            return;
        }
    }
    Tell(kMsgNoImageToPaste);
}

void PictureStrip::RemoveSelected() {
    const int at = Selected();
    if (readOnly_ || at < 0) return;
    PictureList shown = Shown();
    RemovePictureAt(shown, static_cast<std::size_t>(at));
    // The selection stays at the same place, or moves to the new last picture. For example,
    // removing index 2 of 3 selects index 1, and removing the only picture gives -1 (nothing
    // selected).
    Apply(std::move(shown), std::min(at, static_cast<int>(shown.size()) - 1));
}

void PictureStrip::MoveSelected(int delta) {
    const int at = Selected();
    const int to = at + delta;
    // Bounds are checked against the list, so the first picture cannot move left and the last
    // cannot move right.
    if (readOnly_ || at < 0 || to < 0 || to >= list_->count()) return;
    PictureList shown = Shown();
    MovePictureTo(shown, static_cast<std::size_t>(at), static_cast<std::size_t>(to));
    Apply(std::move(shown), to);
}

void PictureStrip::MakeSelectedMain() {
    const int at = Selected();
    if (readOnly_ || at <= 0) return;
    PictureList shown = Shown();
    MakeMainPictureAt(shown, static_cast<std::size_t>(at));
    Apply(std::move(shown), 0);
}

void PictureStrip::SetSelectedCaption(const QString& caption) {
    const int at = Selected();
    if (readOnly_ || at < 0) return;
    PictureList shown = Shown();
    SetPictureCaptionAt(shown, static_cast<std::size_t>(at), caption.toStdString());
    // Changing a caption can also require companion storage. If that is refused, the box shows the
    // caption that was kept.
    if (!MayUseCompanion(shown)) {
        caption_->setText(QString::fromStdString(Shown()[static_cast<std::size_t>(at)].caption));
        return;
    }
    // Typing keeps the focus in the box: only the item's text follows.
    ArticlePicture& p = slots_[static_cast<std::size_t>(shownSlots_[at])];
    p.caption = caption.toStdString();
    changed_ = true;
    // Blocked so the item's setText does not come back through itemChanged into CaptionEdited.
    const QSignalBlocker block(list_);
    if (QListWidgetItem* item = list_->item(at)) item->setText(caption);
    emit Edited();
}

void PictureStrip::CaptionEdited(QListWidgetItem* item) {
    if (rebuilding_ || !item) return;
    const int at = list_->row(item);
    if (at < 0 || at >= static_cast<int>(shownSlots_.size())) return;
    const QString text = item->text();
    // Text equal to the kept caption is ignored; this also covers the echo of the strip's own
    // setText.
    if (text.toStdString() == slots_[static_cast<std::size_t>(shownSlots_[at])].caption) return;
    // Selecting the item first makes SetSelectedCaption act on it.
    Select(at);
    SetSelectedCaption(text);
    // Refused: the item shows the caption kept.
    const QSignalBlocker block(list_);
    item->setText(QString::fromStdString(slots_[static_cast<std::size_t>(shownSlots_[at])].caption));
    caption_->setText(item->text());
}

bool PictureStrip::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Paste and Delete on the list are consumed here; both commands check readOnly_
        // themselves.
        if (key->matches(QKeySequence::Paste)) {
            Paste();
            return true;
        }
        if (key->matches(QKeySequence::Delete)) {
            RemoveSelected();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PictureStrip::EditEnds(bool stored) {
    // `stored` tells whether the record was saved. A pasted file that is still referenced by a
    // slot after saving is kept; any other is deleted.
    if (pasted_.empty() || folder_.empty()) return;
    for (const std::string& name : pasted_) {
        // Slot file names are stored in Windows-1252, so the pasted name is converted before
        // comparing.
        const std::string stored1252 = Utf8ToCp1252(name);
        if (stored && std::any_of(slots_.begin(), slots_.end(),
                                  [&](const ArticlePicture& p) { return p.file == stored1252; }))
            continue;
        // Only the file this edit wrote: a plain name in the picture folder, a regular file.
        std::error_code ec;
        const fs::path file = folder_ / name;
        // symlink_status does not follow links, so a symbolic link at that name is not a regular
        // file and is left alone.
        if (fs::is_regular_file(fs::symlink_status(file, ec))) fs::remove(file, ec);
    }
    // The list is emptied, so a second call deletes nothing.
    pasted_.clear();
}

} // namespace kv
