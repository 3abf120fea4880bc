/*
 * Gives the edit window's controls their behaviour: completer lists on the lookup edits, the
 * paired short and long boxes for manufacturer and railway, dialogs that add a new address or
 * railway when the focus leaves its box, picture choosing with a live preview, and the online
 * picture search. The constructor wires the signals and installs the object as event filter;
 * eventFilter then sends focus entry to Fill and ConsiderAutoSearch, and focus exit to Learn or to
 * a deferred Leave* dialog. The busy_ flag keeps those dialogs from starting one another,
 * searchDone_ lets the automatic search run once per catalogue number, and downloads_ collects
 * found pictures until EditEnds removes the ones not kept.
 */
#include "ui/article/EditWindowLookups.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QStringListModel>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include "core/online/OnlineService.h"
#include "core/platform/FileChooser.h"
#include "core/platform/Prompter.h"
#include "core/records/PictureNames.h"
#include "core/subsidiary/TAddressLists.h"
#include "core/subsidiary/THilfsDBLists.h"
#include "core/text/Ascii.h"
#include "ui/article/PictureLoader.h"
#include "ui/article/TFensterEingabeFenster.h"
#include "ui/online/MainWindowOnline.h"
#include "ui/platform/PopupClicks.h"
#include "ui/platform/QtFileChooser.h"
#include "ui/platform/QtPrompter.h"
#include "ui/platform/QtShell.h"
#include "ui/platform/QtText.h"
#include "ui/subsidiary/TAddressformular.h"
#include "ui/subsidiary/THilfsDBformular.h"

namespace kv {

namespace {

// Converts each string with ToQt, keeping the order.
QStringList ToQtList(const std::vector<std::string>& v) {
    QStringList out;
    out.reserve(static_cast<qsizetype>(v.size()));
    for (const std::string& s : v) out.append(ToQt(s));
    return out;
}

// Replaces a box's items and keeps what it shows.
void SetItems(QComboBox* box, const std::vector<std::string>& items) {
    if (!box) return;
    // The shown text is saved first, since clear() empties it; blocking signals keeps handlers of
    // index and text changes from reacting to the refill.
    const QString text = box->currentText();
    const QSignalBlocker block(box);
    box->clear();
    box->addItems(ToQtList(items));
    // No row is selected, so the restored text stands alone and does not pick an item by chance.
    box->setCurrentIndex(-1);
    box->setEditText(text);
}

// Shows `text` from its beginning, as a narrow box cuts a long name at its end.
void ShowText(QComboBox* box, const QString& text) {
    const QSignalBlocker block(box);
    box->setEditText(text);
    // The cursor is put at 0, so a long name shows its start in the narrow box.
    if (box->lineEdit()) box->lineEdit()->setCursorPosition(0);
}

// Keeps a paired box on the same row as its partner: both lists are filled from one PairedItems,
// so row i matches row i. An index out of range, including -1, clears the box's text instead.
void Select(QComboBox* box, int index) {
    if (!box) return;
    const QSignalBlocker block(box);
    if (index >= 0 && index < box->count())
        box->setCurrentIndex(index);
    else
        box->setEditText(QString());
}

} // namespace

EditWindowLookups::EditWindowLookups(TFensterEingabeFenster& window, const EditWindowContext& context,
                                     const EditWindowHooks& hooks)
    : QObject(&window), w_(window), ctx_(context), hooks_(hooks) {
    // Only the listed names that are line edits get a completer; any other control under such a
    // name is skipped.
    for (std::string_view name : LookupEdits())
        if (auto* e = qobject_cast<QLineEdit*>(w_.Control(ToQt(name)))) Attach(e);

    if (QComboBox* firma = Box("EingabeFirma")) {
        // textEdited fires only on typing, not on setEditText, so the blocked updates elsewhere do
        // not come back here.
        connect(firma->lineEdit(), &QLineEdit::textEdited, this, &EditWindowLookups::ManufacturerTyped);
        // Picking a row in either manufacturer box selects the same row in the other.
        connect(firma, qOverload<int>(&QComboBox::activated), this,
                [this](int i) { Select(Box("EingabeFirmaLang"), i); });
    }
    if (QComboBox* lang = Box("EingabeFirmaLang")) {
        connect(lang, qOverload<int>(&QComboBox::activated), this,
                [this](int i) { Select(Box("EingabeFirma"), i); });
        // Typing a long name clears the short code, as the typed name may match none of the rows.
        connect(lang->lineEdit(), &QLineEdit::textEdited, this, [this] { Select(Box("EingabeFirma"), -1); });
    }
    if (QComboBox* bahn = Box("EingabeBahngesell"))
        connect(bahn, qOverload<int>(&QComboBox::activated), this,
                [this](int i) { Select(Box("EingabeBahnGesellLang"), i); });
    // Unlike the short box, the long railway box is matched by name through RailwayLongChosen, not
    // by row.
    if (QComboBox* lang = Box("EingabeBahnGesellLang"))
        connect(lang, qOverload<int>(&QComboBox::activated), this, &EditWindowLookups::RailwayLongChosen);
    // These controls, and the line edits of the combo boxes among them, report focus entry and
    // exit to eventFilter, which starts the leave dialogs and the automatic picture search.
    for (const char* n :
         {"EingabeFirma", "EingabeFirmaLang", "EingabeHaendler", "EingabeBahngesell", "EingabeBahnGesellLang",
          "EingabeStueck", "EingabeDigitaladresse", "EingabeBeschreibung"})
        if (QWidget* c = w_.Control(QString::fromLatin1(n))) {
            c->installEventFilter(this);
            // An editable box takes the focus in its line edit.
            if (auto* box = qobject_cast<QComboBox*>(c); box && box->lineEdit())
                box->lineEdit()->installEventFilter(this);
        }
    // Any change to a part of the catalogue number makes ConsiderAutoSearch weigh a search again.
    for (const char* n : {"EingabeNummer", "EingabeNummerPraefix", "EingabeNummerSuffix"})
        if (auto* e = qobject_cast<QLineEdit*>(w_.Control(QString::fromLatin1(n))))
            connect(e, &QLineEdit::textChanged, this, [this] { searchDone_ = false; });

    for (int field : {1, 2}) {
        const QString n = QString::number(field);
        if (auto* b = qobject_cast<QToolButton*>(w_.Control("BildOeffnen" + n))) {
            connect(b, &QToolButton::clicked, this, [this, field] { ChoosePicture(field); });
        }
        if (auto* b = qobject_cast<QToolButton*>(w_.Control("BildSuchen" + n))) {
            connect(b, &QToolButton::clicked, this, [this, field] {
                StartSearch(field == 1 ? PictureSearchTarget::Picture1 : PictureSearchTarget::Picture2);
            });
        }
    }
    // The previews follow their fields a moment after the typing stops.
    for (int field : {1, 2}) {
        // One single-shot timer per field, restarted on each change, so ShowPreview runs 250 ms
        // after the last keystroke: typing five letters within 200 ms reads the picture once.
        QTimer*& timer = previewTimer_[field - 1];
        timer = new QTimer(this);
        timer->setSingleShot(true);
        timer->setInterval(250);
        connect(timer, &QTimer::timeout, this, [this, field] { ShowPreview(field); });
        if (auto* e = qobject_cast<QLineEdit*>(w_.Control("EingabeBild" + QString::number(field))))
            connect(e, &QLineEdit::textChanged, timer, qOverload<>(&QTimer::start));
    }
    // The title of the picture-file dialog, translated with the window.
    pictureTitle_ = new QAction(ToQt("Bild ausw\xE4hlen"), this);
    pictureTitle_->setObjectName(QStringLiteral("BildWahlDialog"));
    // A ten-second single shot that hides the "no picture" note again; SearchEnded starts it.
    noPicTimer_ = new QTimer(this);
    noPicTimer_->setObjectName(QStringLiteral("NoPicTimer"));
    noPicTimer_->setSingleShot(true);
    noPicTimer_->setInterval(10000);
    connect(noPicTimer_, &QTimer::timeout, this, [this] {
        if (QWidget* l = w_.Control(QStringLiteral("TxtNoPicFound"))) l->hide();
    });
}

EditWindowLookups::~EditWindowLookups() {
    // A window that goes without being closed keeps none of its downloads.
    EditEnds(false);
}

// Null when the name is unknown or the control is no combo box.
QComboBox* EditWindowLookups::Box(const char* name) const {
    return qobject_cast<QComboBox*>(w_.Control(QString::fromLatin1(name)));
}

// Without settings the continent defaults to Europa; mode and category come from the window each
// time, so the context follows changes made while the window is open.
LookupContext EditWindowLookups::Context() const {
    return LookupContextFor(w_.Mode(), ctx_.gaugeIndex,
                            ctx_.settings ? ctx_.settings->Kontinent : Bahnen::Europa, w_.CurrentCategory());
}

// --- the lookup edits -------------------------------------------------------------------------

void EditWindowLookups::Attach(QLineEdit* edit) {
    // The model and the completer are owned by the edit; the model stays empty until Fill runs on
    // focus entry.
    auto* model = new QStringListModel(edit);
    auto* completer = new QCompleter(model, edit);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setMaxVisibleItems(12);
    edit->setCompleter(completer);
    // A click beside the suggestions closes them and lands where it was aimed.
    PassClicksThroughPopup(completer->popup(), edit);
    // The arrow drops the whole list down; so do Alt+Down and F4.
    QAction* drop = edit->addAction(QApplication::style()->standardIcon(QStyle::SP_ArrowDown),
                                    QLineEdit::TrailingPosition);
    drop->setObjectName(edit->objectName() + "DropDown");
    connect(drop, &QAction::triggered, this, [edit, completer] {
        // A read-only edit opens no list; otherwise the edit takes the focus first, so the list
        // opens under the field the arrow belongs to.
        if (edit->isReadOnly()) return;
        edit->setFocus(Qt::OtherFocusReason);
        // An empty prefix makes the completer offer every entry rather than those matching the
        // typed text.
        completer->setCompletionPrefix(QString());
        completer->complete();
    });
    // The edit itself reports focus entry, focus exit and keys to eventFilter.
    edit->installEventFilter(this);
    completers_.insert(edit, completer);
    models_.insert(edit, model);
}

// Runs on each focus entry, so the list reflects the current mode and category; without lookups
// the list is left as it was.
void EditWindowLookups::Fill(QLineEdit* edit) {
    if (!ctx_.lookups) return;
    // models_ holds only attached edits; eventFilter calls this only for those.
    models_.value(edit)->setStringList(Offered(edit->objectName()));
}

QStringList EditWindowLookups::Offered(const QString& editName) const {
    if (!ctx_.lookups) return {};
    return ToQtList(LookupItems(*ctx_.lookups, FromQt(editName), Context()));
}

// Hands the edit's text to LearnLookupValue under the edit's name and the current context;
// read-only edits and a missing lookup store are skipped.
void EditWindowLookups::Learn(QLineEdit* edit) {
    if (!ctx_.lookups || edit->isReadOnly()) return;
    LearnLookupValue(*ctx_.lookups, FromQt(edit->objectName()), Context(), FromQt(edit->text()));
}

// Returns true only for F4 and Alt+Down in a lookup edit, which it consumes; every other event
// goes on to its target.
bool EditWindowLookups::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    const bool lookup = edit && completers_.contains(edit);
    if (event->type() == QEvent::FocusIn) {
        if (lookup) Fill(edit);
        // Called for every watched control on focus entry; ConsiderAutoSearch itself picks out the
        // three fields it cares about.
        ConsiderAutoSearch(watched);
    } else if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Focus lost to a popup such as the completer list, to another window, or while a leave
        // dialog runs is no real leave, so nothing happens.
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason || busy_) return false;
        if (lookup) {
            // A lookup edit learns its text whatever takes the focus next.
            Learn(edit);
        } else if (!w_.isVisible()) {
            // A window that is closing leaves nothing.
        } else {
            // Leaving the focus to OK, "Weiterer Artikel" or "Abbruch": the buttons leave the boxes
            // themselves (or discard them); a dialog now would come before the button's click.
            QWidget* to = QApplication::focusWidget();
            // Focus going to these three buttons returns without a dialog: the deferred dialog
            // would otherwise run before the button's click.
            for (const char* b : {"EingabeOk", "EingabeNaechster", "EingabeAbbruch"})
                if (to && to == w_.Control(QString::fromLatin1(b))) return false;
            // The line edit of a box stands for the box; moving between the two leaves nothing.
            QObject* left = watched;
            // A box's line edit stands for its box, so the name and the focus checks below use the
            // box.
            if (auto* box = qobject_cast<QComboBox*>(watched->parent()); box && box->lineEdit() == watched)
                left = box;
            // Focus moving into the same box or one of its children, such as its line edit, is no
            // leave.
            if (to && (to == left || to->parent() == left)) return false;
            // Each dialog is started with a zero-delay timer, after the focus change has finished.
            const QString name = left->objectName();
            // The dialogs run after the focus has settled.
            if (name == QLatin1String("EingabeFirma") || name == QLatin1String("EingabeFirmaLang"))
                QTimer::singleShot(0, this, [this] { LeaveManufacturer(); });
            else if (name == QLatin1String("EingabeHaendler"))
                QTimer::singleShot(0, this, [this] { LeaveDealer(); });
            else if (name == QLatin1String("EingabeBahngesell") ||
                     name == QLatin1String("EingabeBahnGesellLang"))
                QTimer::singleShot(0, this, [this] { LeaveRailway(); });
        }
    } else if (event->type() == QEvent::KeyPress && lookup) {
        auto* k = static_cast<QKeyEvent*>(event);
        // F4 or Alt+Down opens the full list, as the arrow action does.
        if (k->key() == Qt::Key_F4 || (k->key() == Qt::Key_Down && (k->modifiers() & Qt::AltModifier))) {
            completers_.value(edit)->setCompletionPrefix(QString());
            completers_.value(edit)->complete();
            return true;
        }
    }
    return false;
}

// --- showing ----------------------------------------------------------------------------------

void EditWindowLookups::Showing() {
    // The boxes are filled before ShowLongNames derives the long names from the short codes they
    // show.
    FillAddressBoxes();
    FillRailwayBoxes();
    ShowLongNames();
    // Confirm mode disables choosing and searching pictures; template modes and a running search
    // disable searching only.
    const bool confirm = w_.Mode() == EditMode::Confirm;
    const bool tmpl = IsTemplateMode(w_.Mode());
    for (const char* n : {"BildOeffnen1", "BildOeffnen2"})
        if (QWidget* b = w_.Control(QString::fromLatin1(n))) b->setEnabled(!confirm);
    for (const char* n : {"BildSuchen1", "BildSuchen2"})
        if (QWidget* b = w_.Control(QString::fromLatin1(n)))
            b->setEnabled(!confirm && !tmpl && !search_.Running());
    if (QWidget* l = w_.Control(QStringLiteral("TxtNoPicFound"))) l->hide();
    for (int field : {1, 2}) {
        // Clearing the remembered key makes ShowPreview read the picture again even if it is
        // unchanged.
        previewShown_[field - 1].clear();
        ShowPreview(field);
    }
}

// Both manufacturer boxes come from one PairedItems, so their rows line up for Select; the dealer
// box gets its own list.
void EditWindowLookups::FillAddressBoxes() {
    if (!ctx_.addresses) return;
    PairedItems m = ManufacturerItems(*ctx_.addresses);
    SetItems(Box("EingabeFirma"), m.shortTexts);
    SetItems(Box("EingabeFirmaLang"), m.longTexts);
    SetItems(Box("EingabeHaendler"), DealerItems(*ctx_.addresses));
}

void EditWindowLookups::FillRailwayBoxes() {
    if (!ctx_.lookups) return;
    // The railway list is the one the current context selects.
    PairedItems r = RailwayItems(*ctx_.lookups, Context().railwayList);
    SetItems(Box("EingabeBahngesell"), r.shortTexts);
    SetItems(Box("EingabeBahnGesellLang"), r.longTexts);
}

// The long manufacturer name follows the short code; the long railway name also depends on the
// epoch text.
void EditWindowLookups::ShowLongNames() {
    if (ctx_.addresses)
        if (QComboBox* lang = Box("EingabeFirmaLang"))
            ShowText(lang,
                     ToQt(ManufacturerLongName(*ctx_.addresses, FromQt(w_.ControlText("EingabeFirma")))));
    if (ctx_.lookups)
        if (QComboBox* lang = Box("EingabeBahnGesellLang"))
            ShowText(lang, ToQt(RailwayLongName(*ctx_.lookups, Context().railwayList,
                                                FromQt(w_.ControlText("EingabeBahngesell")),
                                                FromQt(w_.ControlText("EingabeEpoche")))));
}

// Index -1 keeps any selected row from disagreeing with the derived name.
void EditWindowLookups::ManufacturerTyped(const QString& text) {
    if (!ctx_.addresses) return;
    if (QComboBox* lang = Box("EingabeFirmaLang")) {
        const QSignalBlocker block(lang);
        lang->setCurrentIndex(-1);
        lang->setEditText(ToQt(ManufacturerLongName(*ctx_.addresses, FromQt(text))));
    }
}

// Looks for the row of the context's railway list whose Name equals the chosen long text, ignoring
// case, and selects that row in both boxes; with no match or an invalid list index nothing
// changes.
void EditWindowLookups::RailwayLongChosen() {
    QComboBox* lang = Box("EingabeBahnGesellLang");
    if (!lang || !ctx_.lookups) return;
    const int r = Context().railwayList;
    if (r < 0 || r >= ctx_.lookups->Count()) return;
    const THilfsDBList& list = ctx_.lookups->Items(r);
    // Stops at the shorter of the list and the box, so an index past either is never selected.
    for (int i = 0; i < list.Count() && i < lang->count(); ++i)
        if (EqualsIgnoringCase(list.Items(i).Name, FromQt(lang->currentText()))) {
            Select(lang, i);
            Select(Box("EingabeBahngesell"), i);
            return;
        }
}

// --- new addresses and railway companies ------------------------------------------------------

namespace {

// Shows the address dialog until the short code is free or the user cancels.
bool EditNewAddress(TAddress& address, const TAddressList& list, int minKuerzel, Prompter& prompter,
                    Shell& shell, QWidget* parent) {
    // Shows the form again until it is cancelled (false) or the code no longer clashes with
    // another address (true); each clash shows its warning first.
    for (;;) {
        if (!TAddressformular::Edit(address, prompter, shell, parent, minKuerzel)) return false;
        std::optional<std::string> dup = DuplicateKuerzelMessage(list, address.Kuerzel, &address);
        if (!dup) return true;
        prompter.Tell(*dup, MessageKind::Warning);
    }
}

} // namespace

// Adds a new manufacturer when the long name is not yet in address list 0. It does nothing while
// busy, hidden, in Confirm or template mode, or with no address lists, and returns true on every
// path.
bool EditWindowLookups::LeaveManufacturer() {
    if (busy_ || !w_.isVisible() || !ctx_.addresses || ctx_.addresses->Count() < 1 ||
        w_.Mode() == EditMode::Confirm || IsTemplateMode(w_.Mode()))
        return true;
    QComboBox* firma = Box("EingabeFirma");
    QComboBox* lang = Box("EingabeFirmaLang");
    if (!firma || !lang) return true;
    {
        const QSignalBlocker block(firma);
        // The code is lowered with AsciiLowerCase before anything else, even when no new address
        // follows.
        firma->setEditText(ToQt(AsciiLowerCase(FromQt(firma->currentText()))));
    }
    const std::string longName = FromQt(lang->currentText());
    TAddressList& list = ctx_.addresses->Items(0);
    // An empty long name or one already present needs no new entry.
    if (longName.empty() || list.ContainsAnzeigename(longName)) return true;

    // busy_ makes eventFilter and the other Leave* methods ignore the focus changes the dialog
    // causes.
    busy_ = true;
    TAddress& a = list.AddNew();
    a.Kuerzel = FromQt(firma->currentText());
    a.Anzeigename = longName;
    QtPrompter fallback(&w_);
    QtShell shellFallback;
    // Manufacturers pass 2 for minKuerzel where dealers pass 0; the window's own prompter and
    // shell stand in when the context has none.
    const bool kept = EditNewAddress(a, list, 2, ctx_.prompter ? *ctx_.prompter : fallback,
                                     ctx_.shell ? *ctx_.shell : shellFallback, &w_);
    // The texts are copied before Remove and Sort, so they don't depend on where `a` ends up
    // afterwards.
    std::string kuerzel = a.Kuerzel, name = a.Anzeigename;
    if (!kept) list.Remove(&a);
    list.Sort();
    // The refill keeps the old texts, so they are overwritten with the kept entry or cleared when
    // the dialog was cancelled.
    FillAddressBoxes();
    {
        const QSignalBlocker b1(firma), b2(lang);
        firma->setEditText(kept ? ToQt(kuerzel) : QString());
        lang->setEditText(kept ? ToQt(name) : QString());
    }
    busy_ = false;
    return true;
}

// The same for dealers in address list 1, which needs at least two lists; a cancelled dialog
// clears the dealer box.
void EditWindowLookups::LeaveDealer() {
    if (busy_ || !w_.isVisible() || !ctx_.addresses || ctx_.addresses->Count() < 2 ||
        w_.Mode() == EditMode::Confirm || IsTemplateMode(w_.Mode()))
        return;
    QComboBox* box = Box("EingabeHaendler");
    // A missing box gives an empty name and so returns below before the box is used.
    const std::string name = box ? FromQt(box->currentText()) : std::string();
    TAddressList& list = ctx_.addresses->Items(1);
    if (name.empty() || list.ContainsAnzeigename(name)) return;
    busy_ = true;
    TAddress& a = list.AddNew();
    a.Anzeigename = name;
    QtPrompter fallback(&w_);
    QtShell shellFallback;
    const bool kept = EditNewAddress(a, list, 0, ctx_.prompter ? *ctx_.prompter : fallback,
                                     ctx_.shell ? *ctx_.shell : shellFallback, &w_);
    if (!kept) list.Remove(&a);
    list.Sort();
    if (kept)
        FillAddressBoxes();
    else {
        const QSignalBlocker block(box);
        box->setEditText(QString());
    }
    busy_ = false;
}

// Adds a railway when the long name is not in the context's list; names are compared exactly here,
// case included, unlike in RailwayLongChosen.
void EditWindowLookups::LeaveRailway() {
    if (busy_ || !w_.isVisible() || !ctx_.lookups || w_.Mode() == EditMode::Confirm ||
        IsTemplateMode(w_.Mode()))
        return;
    const int r = Context().railwayList;
    if (r < 0 || r >= ctx_.lookups->Count()) return;
    QComboBox* bahn = Box("EingabeBahngesell");
    QComboBox* lang = Box("EingabeBahnGesellLang");
    if (!bahn || !lang) return;
    const std::string name = FromQt(lang->currentText());
    THilfsDBList& list = ctx_.lookups->Items(r);
    for (int i = 0; i < list.Count(); ++i)
        if (list.Items(i).Name == name) return;
    if (name.empty()) return;
    busy_ = true;
    THilfsDB& e = list.AddNew();
    e.Kuerzel = FromQt(bahn->currentText());
    e.Name = name;
    const bool ok = THilfsDBformular::Edit(e, true, ctx_.prompter, &w_);
    // The displayed code and the name are read before the entry may be removed.
    const std::string kuerzel(e.DisplayKuerzel()), longName = e.Name;
    if (ok) {
        // On OK the list is sorted and refilled and both boxes show the new entry; a cancelled
        // entry is removed and the boxes keep their texts.
        list.Sort();
        FillRailwayBoxes();
        const QSignalBlocker b1(bahn), b2(lang);
        bahn->setEditText(ToQt(kuerzel));
        lang->setEditText(ToQt(longName));
    } else {
        list.Remove(&e);
    }
    busy_ = false;
}

// When the window is left with OK, the focused lookup edit may not have lost the focus, so it
// learns here; then the manufacturer step runs, which eventFilter skips when the focus goes to OK.
bool EditWindowLookups::LeaveForOk() {
    if (auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget()); e && completers_.contains(e))
        Learn(e);
    return LeaveManufacturer();
}

// --- pictures ---------------------------------------------------------------------------------

void EditWindowLookups::ChoosePicture(int field) {
    // A missing or read-only picture field opens no dialog.
    auto* edit = qobject_cast<QLineEdit*>(w_.Control("EingabeBild" + QString::number(field)));
    if (!edit || edit->isReadOnly()) return;
    const std::filesystem::path last =
        ctx_.settings ? std::filesystem::path(ctx_.settings->LastPictureFolder) : std::filesystem::path();
    // Where the dialog opens comes from the field's current text, the collection's picture folder
    // and the last folder used.
    PictureDialogStart start = PictureDialogStartFor(FromQt(edit->text()), ctx_.pictureFolder, last);
    FileDialogOptions o;
    o.title = FromQt(pictureTitle_->text());
    o.fileName = start.fileName;
    o.filter = kPictureFilter;
    o.initialDir = start.folder;
    o.defaultExtension = "bmp";
    QtFileChooser fallback(&w_);
    // The context's chooser is used when present; otherwise the window's own file dialog.
    FileChooser& chooser = ctx_.chooser ? *ctx_.chooser : fallback;
    std::optional<std::filesystem::path> picked = chooser.ChooseOpen(o);
    if (!picked) return;
    // Setting the text restarts the field's preview timer, so the preview follows.
    edit->setText(ToQt(PictureFieldValue(*picked, ctx_.pictureFolder)));
    // The next choice starts where this one was made.
    if (ctx_.settings && ctx_.settings->LastPictureFolder != picked->parent_path().string()) {
        ctx_.settings->LastPictureFolder = picked->parent_path().string();
        if (hooks_.settingsChanged) hooks_.settingsChanged();
    }
}

// Shows a scaled copy of the field's picture, "?" with a hint for a name that loads nothing, or
// nothing for an empty field.
void EditWindowLookups::ShowPreview(int field) {
    auto* label = qobject_cast<QLabel*>(w_.Control("BildVorschau" + QString::number(field)));
    const QString text = w_.ControlText("EingabeBild" + QString::number(field));
    if (!label) return;
    const std::string name = FromQt(text);
    // A bare file name with no picture folder has nowhere to be looked up, so no file is resolved.
    const bool unnamed = !HasFolderPart(name) && ctx_.pictureFolder.empty();
    const QFileInfo file(unnamed ? QString()
                                 : QString::fromStdString(ResolvePicture(name, ctx_.pictureFolder).string()));
    // The same file unchanged is not read again.
    const QString key = name.empty() || unnamed || !file.isFile()
                            ? text
                            : file.absoluteFilePath() + QLatin1Char('|') +
                                  QString::number(file.lastModified().toMSecsSinceEpoch()) +
                                  QLatin1Char('|') + QString::number(file.size());
    // The key names the file with its modification time and size, e.g.
    // "C:/pics/a.bmp|1700000000000|5120", so a rewritten file shows anew; for a missing file the
    // typed text is the key.
    QString& shown = previewShown_[field - 1];
    // An empty remembered key never matches, which is how Showing forces a reread.
    if (!shown.isEmpty() && shown == key) return;
    // An empty key is stored as "|", never as empty.
    shown = key.isEmpty() ? QStringLiteral("|") : key;
    QImage image;
    // The picture is read only when the file exists; a load that throws ends as a null image,
    // shown as "?".
    if (!name.empty() && file.isFile()) {
        try {
            image = LoadPicture(name, ctx_.pictureFolder);
        } catch (const std::exception&) {
            image = QImage();
        }
    }
    if (image.isNull()) {
        label->setPixmap(QPixmap());
        label->setText(name.empty() ? QString() : QStringLiteral("?"));
        label->setToolTip(name.empty() ? QString() : QString::fromLatin1(kMsgPictureNotFound));
        return;
    }
    label->setText(QString());
    // Scaled to the label's contents rectangle, keeping the aspect ratio.
    label->setPixmap(QPixmap::fromImage(
        image.scaled(label->contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    label->setToolTip(file.absoluteFilePath());
}

// Confirm mode keeps "Weiterer Artikel" disabled even when the rest are enabled.
void EditWindowLookups::SetLeaveButtons(bool enabled) {
    for (const char* n : {"EingabeOk", "EingabeAbbruch"})
        if (QWidget* b = w_.Control(QString::fromLatin1(n))) b->setEnabled(enabled);
    if (QWidget* b = w_.Control(QStringLiteral("EingabeNaechster")))
        b->setEnabled(enabled && w_.Mode() != EditMode::Confirm);
    for (const char* n : {"BildSuchen1", "BildSuchen2"})
        if (QWidget* b = w_.Control(QString::fromLatin1(n))) b->setEnabled(enabled);
}

// Returns false when a search already runs or there is no picture folder; only a search asked for
// by a button explains the missing folder, the automatic one stays silent.
bool EditWindowLookups::StartSearch(PictureSearchTarget target) {
    if (search_.Running()) return false;
    // A found picture is stored in the picture folder, which an unnamed collection lacks.
    if (ctx_.pictureFolder.empty()) {
        if (target != PictureSearchTarget::Automatic) {
            QtPrompter fallback(&w_);
            (ctx_.prompter ? *ctx_.prompter : static_cast<Prompter&>(fallback))
                .Tell(kSaveBeforePictureSearch, MessageKind::Information);
        }
        return false;
    }
    PictureSearchTexts texts;
    texts.id = FromQt(w_.ControlText(QStringLiteral("EingabeFirmaLang")));
    // The prefix, number and suffix are joined and then trimmed, e.g. "", "3012" and "A" give
    // "3012A".
    texts.item = Trim(FromQt(w_.ControlText(QStringLiteral("EingabeNummerPraefix")) +
                             w_.ControlText(QStringLiteral("EingabeNummer")) +
                             w_.ControlText(QStringLiteral("EingabeNummerSuffix"))));
    PictureSearchEvents ev;
    // The callbacks hold a QPointer, so a search ending after this object is gone does nothing.
    QPointer<EditWindowLookups> self(this);
    ev.OnNotFound = [self] {
        if (!self) return;
        if (auto r = self->search_.NotFound()) self->SearchEnded(*r);
    };
    ev.OnFinished = [self](const std::string& name, ArticleView) {
        if (!self) return;
        if (auto r = self->search_.Finished(name)) self->SearchEnded(*r);
    };
    // The search is started first: the buttons are disabled only for a search that really runs.
    search_.Start(target);
    bool started = false;
    try {
        if (hooks_.startPictureSearch) started = hooks_.startPictureSearch(texts, ev);
    } catch (const std::exception& e) {
        QtPrompter fallback(&w_);
        (ctx_.prompter ? *ctx_.prompter : static_cast<Prompter&>(fallback))
            .Tell(e.what(), MessageKind::Error);
        started = false;
    }
    // A search may have ended while it was being started.
    if (!started || !search_.Running()) {
        // A search that never started is abandoned; one that started and ended at once has already
        // passed through SearchEnded, so only the buttons are enabled again.
        if (!started) search_.Abandon();
        SetLeaveButtons(true);
        return started;
    }
    SetLeaveButtons(false);
    // The caption suffix marks the running search; SearchEnded removes it with
    // CaptionWithoutOnline.
    w_.setWindowTitle(w_.windowTitle() + ToQt(std::string(kOnlineCaptionSuffix)));
    return true;
}

// A found picture is recorded in downloads_ so EditEnds can remove it if it is not kept;
// PictureFieldForResult picks the field, and with no field the name is not shown. A failed search
// shows the note for ten seconds.
void EditWindowLookups::SearchEnded(const EditPictureSearch::Result& result) {
    SetLeaveButtons(true);
    w_.setWindowTitle(ToQt(CaptionWithoutOnline(FromQt(w_.windowTitle()))));
    if (result.found) {
        downloads_.Add(result.name);
        auto* b1 = qobject_cast<QLineEdit*>(w_.Control(QStringLiteral("EingabeBild1")));
        auto* b2 = qobject_cast<QLineEdit*>(w_.Control(QStringLiteral("EingabeBild2")));
        // Without both picture fields the result is not shown, though the download stays recorded.
        if (!b1 || !b2) return;
        std::optional<int> field =
            PictureFieldForResult(search_.Target(), FromQt(b1->text()), FromQt(b2->text()));
        if (field) (*field == 1 ? b1 : b2)->setText(ToQt(result.name));
        return;
    }
    if (QWidget* l = w_.Control(QStringLiteral("TxtNoPicFound"))) l->show();
    noPicTimer_->start();
}

// Only the short description, piece count and digital address fields can start an automatic
// search; the short description also needs a number and a long manufacturer name.
void EditWindowLookups::ConsiderAutoSearch(QObject* entered) {
    const QString name = entered->objectName();
    const bool beschreibung = name == QLatin1String("EingabeBeschreibung");
    if (!beschreibung && name != QLatin1String("EingabeStueck") &&
        name != QLatin1String("EingabeDigitaladresse"))
        return;
    const QString nummer = w_.ControlText(QStringLiteral("EingabeNummer"));
    if (beschreibung && (nummer.isEmpty() || w_.ControlText(QStringLiteral("EingabeFirmaLang")).isEmpty()))
        return;
    // Without an article number there is nothing to search for.
    if (nummer.trimmed().isEmpty() || !ctx_.settings || search_.Running() || ctx_.pictureFolder.empty())
        return;
    AutoSearchInputs in;
    // AutoPictureSearchDue decides from these inputs whether a search is due.
    in.searchDone = searchDone_;
    in.mode = w_.Mode();
    in.onlineNew = ctx_.settings->OnlineBildsucheNeu;
    in.onlineChange = ctx_.settings->OnlineBildsucheAendern;
    in.bild1 = FromQt(w_.ControlText(QStringLiteral("EingabeBild1")));
    in.bild2 = FromQt(w_.ControlText(QStringLiteral("EingabeBild2")));
    in.skipConnectionTest = ctx_.settings->OnlineVerbindungNichtPruefen;
    in.connected = true; // no test here: a missing connection ends as nothing found
    const bool due = AutoPictureSearchDue(in);
    // Set after every check, due or not, so the same number is weighed once until a number field
    // changes again.
    searchDone_ = true;
    // The question (when one is due) and the search come after the focus has settled.
    if (due)
        QTimer::singleShot(0, this, [this] {
            // The question and the search run after the focus change has finished.
            if (AutomaticSearchAgreed()) StartSearch(PictureSearchTarget::Automatic);
        });
}

// Asks once whether an online picture search may run and stores the answer through
// TakeOnlinePictureSearchAnswer; when OnlinePictureSearchAsked is set it returns true without
// asking, and without settings it returns false.
bool EditWindowLookups::AutomaticSearchAgreed() {
    if (!ctx_.settings) return false;
    if (ctx_.settings->OnlinePictureSearchAsked) return true;
    QtPrompter fallback(&w_);
    Prompter& p = ctx_.prompter ? *ctx_.prompter : static_cast<Prompter&>(fallback);
    const bool yes = p.Ask(OnlinePictureSearchQuestion(ServiceAddress(*ctx_.settings, kPictureSearchPath)),
                           MessageKind::Question, Buttons::YesNo) == Answer::Yes;
    TakeOnlinePictureSearchAnswer(*ctx_.settings, yes);
    if (hooks_.settingsChanged) hooks_.settingsChanged();
    return yes;
}

// Called with false from the destructor. With kept the picture fields and the strip's pictures are
// passed to RemoveUnused as used; otherwise the list is empty. A picture the collection still
// names is also passed through the predicate, which is false without a collection.
void EditWindowLookups::EditEnds(bool kept) {
    if (downloads_.Names().empty()) return;
    std::vector<std::string> fields;
    if (kept) {
        for (const char* n : {"EingabeBild1", "EingabeBild2"})
            fields.push_back(FromQt(w_.ControlText(QString::fromLatin1(n))));
        // A download moved further back in the picture strip stays as well.
        for (const ArticlePicture& p : w_.Pictures().Shown()) fields.push_back(p.file);
    }
    const Collection* c = ctx_.collection;
    const std::filesystem::path folder = ctx_.pictureFolder;
    downloads_.RemoveUnused(folder, fields, [c, folder](const std::string& name) {
        return c && CollectionNamesPicture(*c, folder, name);
    });
}

} // namespace kv
