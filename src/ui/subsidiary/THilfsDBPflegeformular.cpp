/*
 * Lets the user maintain the address lists and lookup lists held in a LookupMaintenance copy. The
 * combo box picks a list by index. That index goes to AddressListAt or LookupListAt, and
 * ShowEntries refills the entry list from EntryNames for it. New and Change open TAddressformular
 * or THilfsDBformular, then sort the list and reselect the edited entry; Delete can ask first. The
 * file menu writes or reads a backup, or imports an old file, then refills the chooser and the
 * entries.
 */
#include "ui/subsidiary/THilfsDBPflegeformular.h"
#include "ui/platform/NamedWidgets.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "core/article/EditLookups.h"
#include "core/platform/FileChooser.h"
#include "core/platform/Prompter.h"
#include "ui/platform/QtText.h"
#include "ui/settings/LocaleApplier.h"
#include "ui/subsidiary/TAddressformular.h"
#include "ui/subsidiary/THilfsDBformular.h"

namespace kv {

namespace {
// HelpClick shows both texts in one message, joined by a line break.
constexpr const char* kHelp1 = "W\xE4hlen Sie die gew\xFCnschte Hilfsdatenbank aus, sodann k\xF6nnen Sie "
                               "neue Eintr\xE4ge hinzuf\xFCgen oder "
                               "bestehende \xE4ndern bzw. l\xF6schen.";
constexpr const char* kHelp2 = "Im Men\xFC \"Datei\" k\xF6nnen Sie Sicherungskopien der Hilfsdatenbanken "
                               "anlegen oder einlesen. WICHTIG: Es "
                               "werden generell s\xE4mtliche Hilfsdatenbanken in eine Datei geschrieben, "
                               "beim Einlesen werden die vorhandenen "
                               "Hilfsdatenbanken gel\xF6scht und durch die eingelesene Datei ersetzt!";

} // namespace

THilfsDBPflegeformular::THilfsDBPflegeformular(const TAddressLists& addresses, const THilfsDBLists& lookups,
                                               Prompter& prompter, Shell& shell, FileChooser& chooser,
                                               const std::filesystem::path& programFolder, QWidget* parent)
    : QDialog(parent), data_(addresses, lookups), prompter_(prompter), shell_(shell), chooser_(chooser),
      programFolder_(programFolder) {
    setObjectName(QStringLiteral("HilfsDBPflegeformular"));
    setWindowTitle(ToQt("Pflege Hilfsdatenbanken"));
    setModal(true);
    auto* main = new QVBoxLayout(this);

    auto* bar = new QMenuBar(this);
    auto* datei = bar->addMenu(ToQt("&Datei"));
    datei->setObjectName(QStringLiteral("MenuDatei"));
    auto action = [](QMenu* m, const char* name, const char* text) {
        QAction* a = m->addAction(ToQt(text));
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    connect(action(datei, "MenuDateiSicherungLaden", "Sicherungskopie \xF6&ffnen..."), &QAction::triggered,
            this, &THilfsDBPflegeformular::LoadBackupClick);
    connect(action(datei, "MenuDateiSicherungSpeichern", "Sicherungskopie &speichern..."),
            &QAction::triggered, this, &THilfsDBPflegeformular::SaveBackupClick);
    datei->addSeparator();
    connect(action(datei, "AlteHilfsdatenbankenbernehmen1",
                   "Hilfsdatenbanken aus Versionen < 3.2 importieren..."),
            &QAction::triggered, this, &THilfsDBPflegeformular::ImportOldClick);
    auto* einstellungen = bar->addMenu(ToQt("&Einstellungen"));
    einstellungen->setObjectName(QStringLiteral("MenuEinstellungen"));
    askBeforeDelete_ =
        action(einstellungen, "MenuEinstellungenSicherungvorloeschen", "&Sicherheitsabfrage vor L\xF6schen");
    askBeforeDelete_->setCheckable(true);
    // Asking before a delete is on each time the dialog is built.
    askBeforeDelete_->setChecked(true);
    main->setMenuBar(bar);

    auto* top = new QGroupBox(ToQt("Zu pflegende Hilfsdatenbank"), this);
    top->setObjectName(QStringLiteral("GroupAuswahl"));
    auto* tl = new QVBoxLayout(top);
    auto* hint = new QLabel(ToQt("Bitte w\xE4hlen Sie die zu pflegende Hilfsdatenbank aus"), top);
    hint->setObjectName(QStringLiteral("LabelAuswahl"));
    tl->addWidget(hint);
    auswahl_ = new QComboBox(top);
    auswahl_->setObjectName(QStringLiteral("Auswahlbox"));
    tl->addWidget(auswahl_);
    main->addWidget(top);

    auto* group = new QGroupBox(ToQt("Daten der ausgew\xE4hlten Hilfsdatenbank"), this);
    group->setObjectName(QStringLiteral("GroupDaten"));
    auto* gl = new QHBoxLayout(group);
    daten_ = new QListWidget(group);
    daten_->setObjectName(QStringLiteral("Datenbox"));
    daten_->setMinimumSize(320, 260);
    gl->addWidget(daten_, 1);
    auto* side = new QVBoxLayout;
    QPushButton* neu = NamedButton(group, "ButtonNeu", ToQt("Neu"));
    QPushButton* aendern = NamedButton(group, "ButtonAendern", ToQt("\xC4ndern"));
    QPushButton* loeschen = NamedButton(group, "ButtonLoeschen", ToQt("L\xF6schen"));
    side->addWidget(neu);
    side->addWidget(aendern);
    side->addWidget(loeschen);
    side->addStretch(1);
    gl->addLayout(side);
    main->addWidget(group, 1);

    auto* buttons = new QHBoxLayout;
    QPushButton* help = NamedButton(this, "ButtonHelp", ToQt("Hilfe"));
    QPushButton* cancel = NamedButton(this, "ButtonAbbruch", ToQt("Abbrechen"));
    QPushButton* ok = NamedButton(this, "ButtonOK", ToQt("OK"));
    ok->setDefault(true);
    buttons->addWidget(help);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    main->addLayout(buttons);

    // A new choice shows its list with no entry selected.
    connect(auswahl_, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { ShowEntries(-1); });
    connect(daten_, &QListWidget::itemDoubleClicked, this, &THilfsDBPflegeformular::ChangeClick);
    connect(neu, &QPushButton::clicked, this, &THilfsDBPflegeformular::NewClick);
    connect(aendern, &QPushButton::clicked, this, &THilfsDBPflegeformular::ChangeClick);
    connect(loeschen, &QPushButton::clicked, this, &THilfsDBPflegeformular::DeleteClick);
    connect(help, &QPushButton::clicked, this, &THilfsDBPflegeformular::HelpClick);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    (void)TranslateWindow(*this);
    // FillChooser blocks the chooser's signals, so the first list's entries must be shown
    // explicitly.
    FillChooser(0);
    ShowEntries(-1); // the first list's entries show at once
}

THilfsDBPflegeformular::~THilfsDBPflegeformular() = default;

// Refilling shrinks the chooser and goes back to the first list.
void THilfsDBPflegeformular::ShowAddressesOnly() {
    addressesOnly_ = true;
    setWindowTitle(QStringLiteral("Addresses"));
    FillChooser(0);
    ShowEntries(-1);
}

int THilfsDBPflegeformular::Chosen() const {
    return auswahl_->currentIndex();
}

void THilfsDBPflegeformular::FillChooser(int select) {
    // Without the blocker, clear and addItem would emit currentIndexChanged and refill the entry
    // list for each passing index.
    const QSignalBlocker block(auswahl_);
    auswahl_->clear();
    const std::vector<std::string> names = data_.ChooserNames();
    // In address-only mode only the first data_.addresses.Count() names are kept, or all when
    // there are fewer: with six names and two address lists, two are shown.
    const std::size_t shown = addressesOnly_
                                  ? std::min(names.size(), static_cast<std::size_t>(data_.addresses.Count()))
                                  : names.size();
    for (std::size_t i = 0; i < shown; ++i) auswahl_->addItem(ToQt(names[i]));
    // An out-of-range selection falls back to index 0: index 4 with three lists shown becomes 0.
    auswahl_->setCurrentIndex(select >= 0 && select < auswahl_->count() ? select : 0);
}

void THilfsDBPflegeformular::ShowEntries(int select) {
    daten_->clear();
    for (const std::string& n : data_.EntryNames(Chosen())) daten_->addItem(ToQt(n));
    // A row outside the list leaves nothing selected, so -1 clears the selection.
    daten_->setCurrentRow(select >= 0 && select < daten_->count() ? select : -1);
}

void THilfsDBPflegeformular::NewClick() {
    const int c = Chosen();
    // An index that neither lookup resolves does nothing.
    if (TAddressList* list = data_.AddressListAt(c)) {
        TAddress a;
        // Two addresses with one short code could not be told apart.
        for (;;) {
            // Edit assigns the dialog's copy back to a on OK, so after a duplicate warning the
            // dialog reopens with what was typed; Cancel in any round adds nothing.
            if (!TAddressformular::Edit(a, prompter_, shell_, this)) return;
            std::optional<std::string> dup = DuplicateKuerzelMessage(*list, a.Kuerzel, nullptr);
            if (!dup) break;
            prompter_.Tell(*dup, MessageKind::Warning);
        }
        // Added only once the short code passed the check, then filled from the edited copy.
        TAddress& added = list->AddNew();
        added.Assign(a);
        list->Sort();
        // Sorting may move the new entry, so its row comes from IndexOf rather than being the last
        // row.
        ShowEntries(list->IndexOf(&added));
    } else if (THilfsDBList* l = data_.LookupListAt(c)) {
        THilfsDB e;
        // Lookup entries get no short-code duplicate check here; HasKuerzel goes to the lookup
        // dialog.
        if (!THilfsDBformular::Edit(e, l->HasKuerzel, &prompter_, this)) return;
        THilfsDB& added = l->AddNew();
        added.Assign(e);
        l->Sort();
        ShowEntries(l->IndexOf(&added));
    }
}

void THilfsDBPflegeformular::ChangeClick() {
    const int row = daten_->currentRow();
    if (row < 0) {
        prompter_.Tell(kMsgNoItemSelected, MessageKind::Information);
        return;
    }
    const int c = Chosen();
    if (TAddressList* list = data_.AddressListAt(c)) {
        // Skips a row the widget shows but the list no longer holds.
        if (row >= list->Count()) return;
        TAddress& a = list->Items(row);
        // The address dialog edits its own copy and assigns it to this entry only on OK, so Cancel
        // leaves the entry unchanged.
        if (!TAddressformular::Edit(a, prompter_, shell_, this)) return;
        list->Sort();
        ShowEntries(list->IndexOf(&a));
    } else if (THilfsDBList* l = data_.LookupListAt(c)) {
        if (row >= l->Count()) return;
        THilfsDB& e = l->Items(row);
        // A lookup entry is edited as a copy built from its name and short code and assigned to
        // the stored entry only on OK.
        THilfsDB edited(e.Name, e.Kuerzel);
        if (!THilfsDBformular::Edit(edited, l->HasKuerzel, &prompter_, this)) return;
        e.Assign(edited);
        l->Sort();
        ShowEntries(l->IndexOf(&e));
    }
}

void THilfsDBPflegeformular::DeleteClick() {
    const int row = daten_->currentRow();
    if (row < 0) {
        prompter_.Tell(kMsgNoItemSelected, MessageKind::Information);
        return;
    }
    // With the option off, deletion needs no answer; otherwise any answer but Yes keeps the entry.
    if (askBeforeDelete_->isChecked() &&
        prompter_.Ask(kMsgDeleteItemQuestion, MessageKind::Question, Buttons::YesNo) != Answer::Yes)
        return;
    // DeleteEntry returns the row to select next; an out-of-range row leaves none selected.
    ShowEntries(data_.DeleteEntry(Chosen(), row));
}

void THilfsDBPflegeformular::HelpClick() {
    prompter_.Tell(std::string(kHelp1) + "\n" + kHelp2, MessageKind::Information);
}

void THilfsDBPflegeformular::SaveBackupClick() {
    FileDialogOptions o;
    o.title = "Save backup";
    o.fileName = kBackupFileName;
    o.filter = kBackupFilter;
    o.defaultExtension = kBackupExtension;
    // The chooser asks before replacing an existing file.
    o.overwritePrompt = true;
    std::optional<std::filesystem::path> file = chooser_.ChooseSave(o);
    if (!file) return;
    try {
        // Any std::exception from writing is shown as an error and the dialog stays open.
        data_.SaveBackup(*file);
    } catch (const std::exception& e) {
        prompter_.Tell(e.what(), MessageKind::Error);
    }
}

void THilfsDBPflegeformular::LoadBackupClick() {
    FileDialogOptions o;
    o.title = "Open backup";
    o.fileName = kBackupFileName;
    o.filter = kBackupFilter;
    std::optional<std::filesystem::path> file = chooser_.ChooseOpen(o);
    if (!file) return;
    std::string error;
    // A failed load gives its reason through error; the chooser and entries are not refilled.
    if (!data_.LoadBackup(*file, error)) {
        prompter_.Tell(error, MessageKind::Error);
        return;
    }
    // Taken before refilling, so the same index stays chosen when it still exists and falls back
    // to 0 otherwise.
    const int c = Chosen();
    FillChooser(c); // the backup may hold other lists
    ShowEntries(1);
}

void THilfsDBPflegeformular::ImportOldClick() {
    FileDialogOptions o;
    o.title = "Import of old subsidiary database";
    // The file dialog starts with the old data file's name inside the program folder.
    o.fileName = (programFolder_ / kOldLookupFileName).string();
    o.filter = kOldLookupFilter;
    std::optional<std::filesystem::path> file = chooser_.ChooseOpen(o);
    if (!file) return;
    std::string error;
    if (!data_.ImportOldFile(*file, error)) {
        prompter_.Tell(error, MessageKind::Error);
        return;
    }
    // The same refill as after loading a backup, keeping the chosen index where it still exists.
    FillChooser(Chosen());
    ShowEntries(1);
}

} // namespace kv
