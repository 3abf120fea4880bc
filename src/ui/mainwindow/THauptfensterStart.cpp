// The main window's start: placement and settings, the subsidiary database, the first frame and
// the first collection, each once when the window first shows.
#include "ui/mainwindow/THauptfenster.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <optional>

#include "core/online/OnlineService.h"
#include "core/program/CommandLine.h"
#include "core/settings/AutoSaveTimer.h"
#include "core/settings/DateFormatSetup.h"
#include "core/settings/ScreenFit.h"
#include "core/settings/SettingsPersistence.h"
#include "core/subsidiary/DefaultLists.h"
#include "core/subsidiary/SubsidiaryDatabase.h"
#include "core/subsidiary/SubsidiaryStartup.h"
#include "core/text/Cp1252.h"
#include "ui/online/MainWindowOnline.h"
#include "ui/platform/QtLocaleFormats.h"
#include "ui/platform/QtText.h"
#include "ui/platform/WindowPlacement.h"
#include "ui/settings/LocaleApplier.h"

namespace kv {

void THauptfenster::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!session_->StartupDone()) QTimer::singleShot(0, this, Guard(&THauptfenster::FormActivate));
}

void THauptfenster::FormActivate() {
    if (!session_->BeginStartup()) return;

    // Window placement and settings.
    bool storeOpen = store_.Open();
    if (storeOpen) {
        LoadWindowPositions(settings_.Positions, store_);
        MainWindowPlacement p = LoadMainWindowPlacement(store_);
        // The stored corner is the window's outer corner (title bar included), as for the other
        // windows; the size is the client area's. Nothing stored yet (or nothing usable): a
        // sensible share of the screen, centred.
        if (p == MainWindowPlacement{} || p.Breite < 200 || p.Hoehe < 150) {
            const QRect screen =
                this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 1280, 800);
            const ScreenRect first = FirstWindowSize(screen.width(), screen.height());
            CentreWindow(*this, nullptr, QSize(first.width, first.height));
        } else {
            PlaceWindow(*this, {p.Links, p.Oben}, {p.Breite, p.Hoehe});
        }
        if (p.StateKnown && p.State == WindowState::Maximized) showMaximized();
    }
    if (!LoadSettings(settings_, store_, secrets_, Utf8ToCp1252(start_.documentsFolder.string())))
        QApplication::beep();
    ApplySettings(doc_->options, settings_);

    // The subsidiary database, with its retries.
    SubsidiaryStartupInput in;
    in.storedPath = settings_.Hilfsdatenbanken;
    in.documentsFolder = start_.documentsFolder;
    in.defaultPath = kv::DefaultSubsidiaryPath(std::filesystem::path(start_.documentsFolder));
    in.programFolder = start_.programFolder;
    subsidiaryPath_ = ResolveSubsidiaryPath(settings_.Hilfsdatenbanken, start_.documentsFolder);
    std::error_code ec;
    if (!std::filesystem::exists(subsidiaryPath_, ec) && !std::filesystem::exists(in.defaultPath, ec)) {
        // The very first start: there is nothing to read yet, so the default lists are made
        // without an error box, the lookup lists with their standard values; they are written
        // when the program ends.
        CreateDefaultLists(addresses_, lookups_);
        AddStandardLookupValues(lookups_);
        demoAddressesPending_ = true;
    } else {
        SubsidiaryStartupResult sub =
            LoadSubsidiaryAtStartup(in, addresses_, lookups_, *prompt_, *choose_, clock_);
        if (sub.loaded) subsidiaryPath_ = sub.path;
        subsidiaryUnreadable_ = !sub.loaded;
    }

    // Toolbar layout.
    QByteArray bars = store_.ReadToolbarLayout();
    if (!bars.isEmpty()) restoreState(bars, kToolbarLayoutVersion);

    // Date format, autosave timer.
    locale_ = ApplyDateFormat(settings_, SystemLocaleFormats());
    doc_->options.shortDateFormat = locale_.shortDateFormat;
    session_->SetUpAutosave(AutoSaveTimerAtStart(settings_));

    // The standard categories from the template, quietly.
    QString caption = windowTitle();
    doc_->BuildStandardCategories();
    setWindowTitle(caption);
    BuildToolsMenu();
    grid_->setFocus();
    UpdateCommands();
    if (!languageProblem_.empty()) prompt_->Tell(languageProblem_, MessageKind::Warning);
    if (start_.tipAtStart && settings_.TippdesTages) MenuExtrasTippClick();
    // A large collection is read in the background while the window shows (and repaints); the
    // start-up ends once it is open. A named collection that cannot be opened skips the update
    // check.
    OpenFirstCollection([this](bool opened) {
        if (opened && start_.checkForUpdatesAtStart && settings_.OnlineAutoCheckUpdates &&
            ServiceHostConfigured(settings_))
            online_->CheckForUpdatesAtStart();
        if (start_.startupFinished) start_.startupFinished();
    });
}

void THauptfenster::OpenFirstCollection(std::function<void(bool)> opened) {
    std::optional<std::filesystem::path> file =
        CollectionFromCommandLine(start_.arguments, start_.programFolder);
    if (!file && settings_.DateiAutoLaden && !settings_.Dateiname.empty())
        file = std::filesystem::path(Cp1252ToUtf8(settings_.Dateiname));
    if (file) {
        doc_->OpenFile(*file, false, std::move(opened)); // a failure is reported; no open dialog follows
        return;
    }
    if (start_.openDialogWhenNothingLoaded) doc_->Open();
    opened(true);
}

} // namespace kv
