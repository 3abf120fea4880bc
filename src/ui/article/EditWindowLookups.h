#pragma once
// The edit window's lookups and picture fields: a drop-down on every lookup edit fed from the
// lookup lists (learning a new value when the edit is left), the manufacturer, dealer and railway
// boxes fed from the address book and the railway list with their long names kept in step, new
// manufacturers, dealers and railway companies entered through their dialogs, the picture-file
// choice and the online picture search. The window creates one of these and calls it when it is
// shown, when OK leaves the boxes, and when it is asked to close.
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>

#include "core/article/EditLookups.h"
#include "core/online/DownloadedPictures.h"

class QAction;
class QComboBox;
class QCompleter;
class QLineEdit;
class QStringListModel;
class QTimer;

namespace kv {

class TFensterEingabeFenster;
struct EditWindowContext;
struct EditWindowHooks;

class EditWindowLookups : public QObject {
    Q_OBJECT
public:
    EditWindowLookups(TFensterEingabeFenster& window, const EditWindowContext& context,
                      const EditWindowHooks& hooks);
    ~EditWindowLookups() override;

    // Each showing: the boxes are filled again and the long names shown for the record.
    void Showing();
    // OK and "Weiterer Artikel": the edit with the focus is left (it learns) and the manufacturer
    // box is left. False when the window must stay open.
    bool LeaveForOk();
    // A picture search runs: the window cannot be left.
    bool SearchRunning() const { return search_.Running(); }

    // What the drop-down of a lookup edit offers now.
    QStringList Offered(const QString& editName) const;
    LookupContext Context() const;

    // Starts a search for picture 1, picture 2 or the automatic one; false when it did not start.
    bool StartSearch(PictureSearchTarget target);
    // The edit ends: stored (`kept`: the downloads the picture fields name stay) or cancelled
    // (every download of this edit goes). Downloads another article names always stay.
    void EditEnds(bool kept);
    // The pictures the searches of this edit downloaded and that are not dealt with yet.
    const DownloadedPictures& Downloads() const { return downloads_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Attach(QLineEdit* edit);
    void Fill(QLineEdit* edit);
    void Learn(QLineEdit* edit);
    void FillAddressBoxes();
    void FillRailwayBoxes();
    void ShowLongNames();
    void ManufacturerTyped(const QString& text);
    void RailwayLongChosen();
    bool LeaveManufacturer();
    void LeaveDealer();
    void LeaveRailway();
    void ChoosePicture(int field);
    void ConsiderAutoSearch(QObject* entered);
    // Before the first automatic search: asks whether it may go online; true when it may.
    bool AutomaticSearchAgreed();
    // The small picture beside a picture field follows the field's text.
    void ShowPreview(int field);
    void SearchEnded(const EditPictureSearch::Result& result);
    void SetLeaveButtons(bool enabled);
    QComboBox* Box(const char* name) const;

    TFensterEingabeFenster& w_;
    const EditWindowContext& ctx_;
    const EditWindowHooks& hooks_;
    QHash<QLineEdit*, QCompleter*> completers_;
    QHash<QLineEdit*, QStringListModel*> models_;
    EditPictureSearch search_;
    DownloadedPictures downloads_;
    QTimer* previewTimer_[2] = {nullptr, nullptr};
    QString previewShown_[2]; // what the preview shows: the file and its time and size
    bool searchDone_ = false;
    bool busy_ = false; // a dialog of a leaving runs
    QTimer* noPicTimer_ = nullptr;
    QAction* pictureTitle_ = nullptr;
};

} // namespace kv
