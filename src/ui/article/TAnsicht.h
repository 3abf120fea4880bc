#pragma once
// The article detail view: one article read-only on three pages, a thumbnail that turns between
// the two pictures, buttons that open the pictures in their own windows, and the accompanying
// text. In view mode the main window steps through its list with "<" and ">"; in text mode the
// edit window lets the user type the text in the memo.
#include <QDialog>
#include <QImage>
#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/article/DetailTexts.h"
#include "core/article/EditLayout.h"
#include "core/companion/ArticlePictures.h"
#include "core/records/TDaten.h"
#include "core/records/TKategorie.h"
#include "core/settings/Settings.h"
#include "core/text/LocaleFormats.h"
#include "ui/article/DetailPictureWindows.h"
#include "ui/platform/QtFileChooser.h"

class QAction;
class QHBoxLayout;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QTimer;

namespace kv {

class FileChooser;
class PrintRunner;
class Prompter;
class QtPrintCanvas;
class Shell;
struct ArticleSheetInput;
class TAddressLists;
class THilfsDBLists;

class TAnsicht : public QDialog {
    Q_OBJECT
public:
    // `settings` is the process's settings object: the view reads its options and writes its
    // position and the picture windows' positions back into it when it closes.
    // `languageFile` translates the designed German texts (empty: the program folder's file).
    TAnsicht(Settings& settings, const LocaleFormats& locale, Prompter& prompter, Shell& shell,
             QWidget* parent = nullptr, const QString& languageFile = {});
    ~TAnsicht() override;

    // Collection values the texts need: its currency and its two switches.
    void SetCollection(const std::string& currency, const CollectionSwitches& switches);
    // The pictures of the article to show next; relative names lie in `pictureFolder`.
    void SetPictures(const std::string& bild1, const std::string& bild2,
                     const std::filesystem::path& pictureFolder);
    // After SetPictures: all of the article's pictures with their captions (PicturesOf). The
    // thumbnail and the picture windows step through them (Left and Right); the first two are
    // still the record's, which the buttons "Bild 1" and "Bild 2" show.
    void SetPictureList(const PictureList& pictures);
    void SetCategoryNumber(int number) { categoryNumber_ = number; }
    int CategoryNumber() const { return categoryNumber_; }
    // The view takes the pair of picture windows for its lifetime.
    void SetPictureWindows(std::unique_ptr<DetailPictureWindows> windows);

    // Fills every label and the memo from `article`, shows the pairs its category uses, resets
    // the picture buttons and empties the thumbnail.
    void ShowArticle(const TDaten& article, const TKategorie& category, const TAddressLists& addresses,
                     const THilfsDBLists& lookups);

    // View mode: "<" and ">", the print buttons and the menu; no Cancel.
    void SetViewMode();
    // Text mode: the memo is editable and starts with `text` (lines end in CR LF).
    void SetTextMode(const std::string& text);
    bool ViewMode() const { return viewMode_; }
    // The memo's text with CR LF line ends.
    std::string Text() const;

    bool NextRequested() const { return next_; }
    bool PreviousRequested() const { return previous_; }
    // Which picture the thumbnail shows (its place among the article's pictures: 1 is the first),
    // or nothing.
    std::optional<int> ThumbnailPicture() const { return thumbnail_; }
    // The line below the thumbnail: the picture's place and caption ("3/5: side view"); empty
    // while it is hidden (no caption, at most two pictures).
    QString ThumbnailCaption() const;

    // Turns the thumbnail to the next picture (a click on it, a slideshow tick, the Right key).
    void AdvanceThumbnail();
    // Turns the thumbnail to the previous picture (the Left key).
    void StepThumbnailBack();

    // The article printout (view mode): the print dialog, then the sheet with or without the
    // pictures; the preview and the PDF export take the pictures along.
    void PrintSheet(bool withPictures);
    void PreviewSheet();
    void ExportSheetPdf();
    // The sheet into a PDF file without asking for the name.
    bool PrintSheetToPdf(const std::filesystem::path& target, bool withPictures);
    // The save dialog the PDF export asks (the view's own file dialog when none is given).
    void SetFileChooser(FileChooser* chooser);
    // What the printout shows: the view's label pairs, captions and texts.
    ArticleSheetInput SheetInput(bool withPictures, QtPrintCanvas* canvas);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    QWidget* BuildGeneralPage();
    QWidget* BuildMorePage();
    QWidget* BuildSparePartsPage();
    QWidget* BuildPanel(const char* name, std::initializer_list<const char*> labels);
    QLabel* BuildThumbnail(const char* name);
    QHBoxLayout* BuildButtonsAndMenu();
    QLabel* Value(const char* name) const;
    // Shows `image` in the thumbnail boxes; without one, `unreadable` says that the named pictures
    // could not be read.
    void SetThumbnail(const QImage* image, bool unreadable = false);
    // Loads picture `which` (1 is the first of the list) once per article; null when it has no
    // name or cannot be read.
    const QImage* Picture(int which);
    // Shows picture `which` of the list in the thumbnail, or the first readable one from there
    // on in `direction` (1 or -1); nothing readable: the box says so.
    void TurnThumbnail(int from, int direction);
    void PictureButtonToggled(int which, bool down);
    void AddressClicked(int list, const QLabel* label);
    void FitToScreen();
    void StorePositions();

    Settings& settings_;
    LocaleFormats locale_;
    Prompter& prompter_;
    Shell& shell_;
    std::string currency_;
    CollectionSwitches switches_;
    std::array<std::string, 2> pictureNames_; // the record's two, for the buttons
    std::filesystem::path pictureFolder_;
    PictureList list_;                            // every picture, in order
    std::vector<std::optional<QImage>> pictures_; // loaded (possibly null) per article
    std::unique_ptr<DetailPictureWindows> windows_;
    const TAddressLists* addresses_ = nullptr;
    int categoryNumber_ = 0;
    bool viewMode_ = false;
    bool next_ = false;
    bool previous_ = false;
    bool screenFitted_ = false;
    int lastThumbnail_ = 0;
    std::optional<int> thumbnail_;
    QString caption_;
    std::vector<DetailPair> pairs_; // what the labels show, for the printout
    std::string categoryName_;
    QtFileChooser ownChooser_;
    FileChooser* chooser_ = nullptr;
    std::unique_ptr<PrintRunner> runner_;

    QScrollArea* scroll_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    QLabel* thumb1_ = nullptr;
    QLabel* thumb2_ = nullptr;
    QLabel* thumbCaption_ = nullptr;
    QPushButton* abbruch_ = nullptr;
    QPushButton* druckenOhne_ = nullptr;
    QPushButton* druckenMit_ = nullptr;
    QPushButton* bild1_ = nullptr;
    QPushButton* bild2_ = nullptr;
    QPushButton* alle_ = nullptr;
    QPushButton* keines_ = nullptr;
    QPushButton* prev_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* nextButton_ = nullptr;
    QMenu* dateiMenu_ = nullptr;
    QTimer* kontrollTimer_ = nullptr;
    QTimer* slideshowTimer_ = nullptr;
};

} // namespace kv
