#pragma once
// The edit window's picture strip: every picture of the article as a thumbnail with its caption,
// in order; the first two are the window's picture fields "Bild 1" and "Bild 2" and follow them.
// Pictures are added through the picture-file chooser, by dropping image files or pasting an
// image (saved as a new PNG file in the picture folder), reordered by dragging or with the arrow
// buttons, captioned (double-click or the caption box), removed and made the main picture.
// Nothing reaches the collection before the window's OK: the article commands take the list.
#include <QListWidget>
#include <QPointer>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/companion/ArticlePictures.h"

class QImage;
class QLineEdit;
class QMimeData;
class QToolButton;

namespace kv {

class FileChooser;
class Prompter;
struct Settings;

// The list itself: it tells the strip about drops and keeps Qt from moving its items around.
class PictureStripList : public QListWidget {
    Q_OBJECT
public:
    explicit PictureStripList(QWidget* parent);
    // The format of a picture dragged inside the strip: its place in the list.
    static constexpr const char* kMimeType = "application/x-kvrolvenda-picture";

signals:
    // Dropped on the list: `before` is the place of the picture it was dropped on (the end when
    // none).
    void MovedTo(int from, int before);
    void FilesDropped(const std::vector<std::filesystem::path>& files);
    void ImageDropped(const QImage& image);

protected:
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
    QStringList mimeTypes() const override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool Takes(const QMimeData* data) const;
};

class PictureStrip : public QWidget {
    Q_OBJECT
public:
    struct Services {
        FileChooser* chooser = nullptr;            // Qt's own dialog when null
        Prompter* prompter = nullptr;              // message boxes when null
        Settings* settings = nullptr;              // the folder pictures were chosen from last
        std::function<void()> settingsChanged;     // that folder changed
        std::function<std::string()> chooserTitle; // "Bild auswählen" as the window is translated
        // Before a change that needs the companion (a third picture, a caption): true when the
        // article has a number of its own (or was just given one). Not set: it always has.
        std::function<bool()> mayUseCompanion;
    };
    explicit PictureStrip(QWidget* parent = nullptr);
    ~PictureStrip() override;

    void SetServices(Services services) { services_ = std::move(services); }
    void SetPictureFolder(const std::filesystem::path& folder) { folder_ = folder; }
    // The article's list as it is stored (PicturesOf): shown, and what TakeList compares with.
    // `bild1` and `bild2` are the record's picture fields (an empty first field leaves the
    // second picture in the second field).
    void Load(const PictureList& pictures, const std::string& bild1, const std::string& bild2);
    // Confirm mode: shown, but nothing can be changed.
    void SetReadOnly(bool readOnly);

    // The picture field `field` (1 or 2) holds `file` now (Windows-1252): the strip follows.
    void FieldChanged(int field, const std::string& file);
    // The list to store: when it differs from the loaded one beyond what the two picture fields
    // tell (order changed here, captions, further pictures); nothing otherwise.
    std::optional<PictureList> TakeList() const;
    // The pictures shown, in order (those of empty fields left out).
    PictureList Shown() const;
    // The strip's controls in the order Tab visits them.
    std::vector<QWidget*> FocusChain() const;
    // Something was changed here since Load.
    bool Changed() const { return changed_; }

    // The commands of the buttons (also for tests).
    void Add();
    void AddFiles(const std::vector<std::filesystem::path>& files);
    // An image from the clipboard or a drop: a new PNG file in the picture folder. False when it
    // was not added (no picture folder, the file could not be written, no number of its own).
    bool AddImage(const QImage& image);
    void Paste();
    void RemoveSelected();
    void MoveSelected(int delta);
    void MakeSelectedMain();
    void SetSelectedCaption(const QString& caption);
    int Selected() const; // the place of the selected picture in Shown(), or -1
    void Select(int index);

    // The edit ends: stored (pasted pictures the list no longer names go) or cancelled (every
    // picture pasted in this edit goes).
    void EditEnds(bool stored);

signals:
    // A change here gave the picture fields new texts (Windows-1252).
    void FieldsChanged(const std::string& bild1, const std::string& bild2);
    void Edited();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The list after a change of the shown pictures: the first two go to the fields.
    void Apply(PictureList shown, int select);
    bool MayUseCompanion(const PictureList& after);
    void Rebuild(int select);
    void SelectionChanged();
    void CaptionEdited(QListWidgetItem* item);
    QIcon Thumbnail(const std::string& file);
    void Tell(const std::string& text);

    Services services_;
    std::filesystem::path folder_;
    // Places 0 and 1 are the two picture fields (a file may be empty there); then the further
    // pictures.
    PictureList slots_;
    PictureList loaded_;
    std::vector<int> shownSlots_;     // the slot of each item of the list
    std::vector<std::string> pasted_; // bare names of the files pasted in this edit
    bool changed_ = false;
    bool readOnly_ = false;
    bool rebuilding_ = false;

    PictureStripList* list_ = nullptr;
    QLineEdit* caption_ = nullptr;
    QToolButton* add_ = nullptr;
    QToolButton* paste_ = nullptr;
    QToolButton* remove_ = nullptr;
    QToolButton* left_ = nullptr;
    QToolButton* right_ = nullptr;
    QToolButton* main_ = nullptr;
    std::vector<std::pair<std::string, QIcon>> icons_; // by resolved file and its time
};

} // namespace kv
