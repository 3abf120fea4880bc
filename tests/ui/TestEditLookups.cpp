// The edit window's lookups and picture fields in the real window: a typed colour is learnt and
// offered the next time (never from a search template), a new manufacturer through the address
// dialog (kept, cancelled, refused for a taken short code), the picture-file choice and the
// online picture search with a stand-in that delivers its result by hand.
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "core/records/Collection.h"
#include "core/subsidiary/DefaultLists.h"
#include "core/subsidiary/TAddressLists.h"
#include "core/subsidiary/THilfsDBLists.h"
#include "core/support/Fakes.h"
#include "ui/article/EditWindowLookups.h"
#include "ui/article/EditWindowRun.h"
#include "ui/article/TFensterEingabeFenster.h"
#include "ui/platform/QtText.h"
#include "ui/subsidiary/TAddressformular.h"
#include "ui/subsidiary/THilfsDBformular.h"

using namespace kv;

// The collection, settings, prompter, chooser, shell and lists are members, so they outlive each
// window and persist from slot to slot. init() resets the lists and the relevant settings before
// every slot, and initTestCase() creates the one category and the picture folder once.
class TestEditLookups : public QObject {
    Q_OBJECT

    Collection collection;
    Settings settings;
    // The prompter is answered from its answers queue and records every shown text in shown, which
    // Saw() searches.
    test::ScriptedPrompter prompter;
    test::ScriptedChooser chooser;
    test::RecordingShell shell;
    TAddressLists addresses;
    THilfsDBLists lookups;
    std::filesystem::path pictures;
    // The stand-in search: the events of the search started last.
    int searchesStarted = 0;
    bool searchStarts = true;
    PictureSearchEvents pending;
    // Counts the calls of the settingsChanged hook.
    int settingsStored = 0;

    // Every pointer refers to a fixture member, so the context stays valid for the life of any
    // window built from it.
    EditWindowContext Context() {
        EditWindowContext c;
        c.settings = &settings;
        c.locale.shortDateFormat = "dd.mm.yyyy";
        c.currency = "EUR";
        c.prompter = &prompter;
        c.addresses = &addresses;
        c.lookups = &lookups;
        c.chooser = &chooser;
        c.shell = &shell;
        c.pictureFolder = pictures;
        c.collection = &collection;
        return c;
    }
    // from is copied first and its category is then overwritten: template modes get category 0 and
    // all other modes get 1.
    std::unique_ptr<TFensterEingabeFenster> Open(EditMode mode, const TDaten* from = nullptr) {
        EditRequest r;
        r.mode = mode;
        TDaten article;
        if (from) article.Assign(*from);
        article.Kategorie = IsTemplateMode(mode) ? 0 : 1;
        auto w = PrepareEditWindow(collection, article, r, Context());
        EditWindowHooks h;
        // Records the events and reports whether the search started. Returning false makes the
        // window carry on as if no search had begun.
        h.startPictureSearch = [this](const PictureSearchTexts&, PictureSearchEvents ev) {
            ++searchesStarted;
            pending = std::move(ev);
            return searchStarts;
        };
        h.settingsChanged = [this] { ++settingsStored; };
        w->SetHooks(h);
        w->show();
        // The tests rely on focus leaving fields to trigger learning and dialogs. A window that
        // never becomes active only logs a warning and does not end the run.
        QApplication::setActiveWindow(w.get());
        if (!QTest::qWaitForWindowActive(w.get())) qWarning("window not active");
        return w;
    }
    // Same lookup as Child in the dialog tests: a missing control ends the run via qFatal, naming
    // the control.
    template <class W> static W* Find(QWidget& w, const char* name) {
        auto* c = w.findChild<W*>(QString::fromLatin1(name));
        if (!c) qFatal("no control %s", name);
        return c;
    }
    // The field gets focus before typing, so a later focus move away from it triggers the window's
    // leave handling. Typing key by key sends the same edit signals a user would.
    static void TypeInto(QLineEdit* e, const QString& text) {
        e->setFocus(Qt::TabFocusReason);
        e->clear();
        QTest::keyClicks(e, text);
    }
    // Runs `inDialog` on the address dialog once it is open.
    static void WhenAddressDialogOpens(std::function<void(TAddressformular&)> inDialog) {
        // The single shot runs inside the modal loop of the dialog about to open. QTRY_VERIFY
        // processes events until that dialog is the active modal widget, and only then hands it to
        // inDialog.
        QTimer::singleShot(0, [inDialog] {
            QTRY_VERIFY(qobject_cast<TAddressformular*>(QApplication::activeModalWidget()));
            inDialog(*qobject_cast<TAddressformular*>(QApplication::activeModalWidget()));
        });
    }

private slots:
    void initTestCase() {
        TKategorie k;
        k.Name = "Loks";
        k.KatArt = kKatArtLok;
        collection.categories.push_back(k);
        pictures = std::filesystem::temp_directory_path() / "kv_edit_lookups_pics";
        std::filesystem::create_directories(pictures);
        // Writes a one-byte file so that lok.jpg exists on disk; the tests only use its path.
        std::ofstream(pictures / "lok.jpg") << "x";
    }
    // Runs before every slot. Lists are rebuilt, list 22 gets "rot" and address list 0 gets
    // manufacturer "mae"/"Maerkel". The online-search settings are reset so that no automatic
    // search and no question happen unless a slot asks for them.
    void init() {
        CreateDefaultLists(addresses, lookups);
        lookups.Items(22).AddNew().Name = "rot";
        TAddress& m = addresses.Items(0).AddNew();
        m.Kuerzel = "mae";
        m.Anzeigename = "Maerkel";
        prompter.shown.clear();
        searchesStarted = 0;
        searchStarts = true;
        settings.OnlineBildsucheNeu = false;
        settings.OnlinePictureSearchAsked = true;
        settingsStored = 0;
    }
    void cleanupTestCase() { std::filesystem::remove_all(pictures); }

    void typedColourIsLearntAndOfferedNextTime() {
        {
            auto w = Open(EditMode::New);
            auto* farbe = Find<QLineEdit>(*w, "EingabeFarbe");
            farbe->setFocus(Qt::TabFocusReason);
            // While the field has focus, its completer holds the single entry "rot".
            QCOMPARE(farbe->completer()->model()->rowCount(), 1);
            TypeInto(farbe, "Rot"); // "rot" is there already
            Find<QLineEdit>(*w, "EingabeBaureihe")->setFocus(Qt::TabFocusReason);
            // Leaving the field does not add "Rot", because it matches the existing "rot" apart
            // from case.
            QCOMPARE(lookups.Items(22).Count(), 1);
            TypeInto(farbe, "Blau");
            // Pressing Enter accepts the window while the colour field still has focus, so the
            // entry typed there must still be learnt.
            QTest::keyClick(farbe, Qt::Key_Return); // OK by Enter leaves the box with the focus
            QVERIFY(w->IsAccepted());
        }
        // The window has been destroyed at this point; "Blau" was learnt and sits at index 0,
        // ahead of "rot".
        QCOMPARE(lookups.Items(22).Count(), 2);
        QCOMPARE(lookups.Items(22).Items(0).Name, std::string("Blau"));
        auto w = Open(EditMode::Change);
        auto* farbe = Find<QLineEdit>(*w, "EingabeFarbe");
        farbe->setFocus(Qt::TabFocusReason);
        // The lookup helper and the completer model both offer the same list in the same order.
        QCOMPARE(w->Lookups().Offered("EingabeFarbe"), (QStringList{"Blau", "rot"}));
        QCOMPARE(static_cast<QStringListModel*>(farbe->completer()->model())->stringList(),
                 (QStringList{"Blau", "rot"}));
    }

    // In Search mode nothing typed is learnt. The colour list keeps only "rot", and every list
    // from kFirstKindList to kLastKindList stays empty even after "Dampf" is typed into
    // EingabeType.
    void searchTemplateLearnsNothing() {
        auto w = Open(EditMode::Search);
        TypeInto(Find<QLineEdit>(*w, "EingabeFarbe"), "bla");
        TypeInto(Find<QLineEdit>(*w, "EingabeType"), "Dampf");
        Find<QLineEdit>(*w, "EingabeBaureihe")->setFocus(Qt::TabFocusReason);
        QCOMPARE(lookups.Items(22).Count(), 1);
        for (int n = kFirstKindList; n <= kLastKindList; ++n) QCOMPARE(lookups.Items(n).Count(), 0);
    }

    void manufacturerBoxesFollowEachOther() {
        auto w = Open(EditMode::New);
        auto* firma = Find<QComboBox>(*w, "EingabeFirma");
        auto* lang = Find<QComboBox>(*w, "EingabeFirmaLang");
        QCOMPARE(firma->count(), 1);
        QCOMPARE(lang->itemText(0), QStringLiteral("Maerkel"));
        firma->setFocus();
        // Typing "MAE" in upper case still selects "Maerkel" in the long-name box, so the short
        // code match ignores case.
        QTest::keyClicks(firma, "MAE");
        QCOMPARE(lang->currentText(), QStringLiteral("Maerkel"));
    }

    // Typing an unknown long name and pressing OK opens the address dialog, which requires a short
    // code. The record then stores that short code, not the long name.
    void newManufacturerThroughTheAddressDialog() {
        auto w = Open(EditMode::New);
        auto* lang = Find<QComboBox>(*w, "EingabeFirmaLang");
        lang->setFocus();
        QTest::keyClicks(lang, "Neubau");
        // The dialog cannot be confirmed before a short code of two characters is typed.
        WhenAddressDialogOpens([](TAddressformular& d) {
            auto* ok = d.findChild<QPushButton*>("ButtonOK");
            QVERIFY(!ok->isEnabled());
            QTest::keyClicks(d.findChild<QLineEdit*>("Kuerzel"), "nb");
            QVERIFY(ok->isEnabled());
            ok->click();
        });
        // The click opens the dialog modally and returns only after the queued callback has closed
        // it.
        Find<QPushButton>(*w, "EingabeOk")->click();
        QVERIFY(w->IsAccepted());
        QCOMPARE(addresses.Items(0).Count(), 2);
        QCOMPARE(ManufacturerLongName(addresses, "nb"), std::string("Neubau"));
        QCOMPARE(w->WorkingRecord()->Firma, std::string("nb"));
    }

    // After the dialog is cancelled, the address list is unchanged and both manufacturer boxes are
    // emptied.
    void cancelledAddressDialogLeavesTheListAsItWas() {
        auto w = Open(EditMode::New);
        auto* lang = Find<QComboBox>(*w, "EingabeFirmaLang");
        lang->setFocus();
        QTest::keyClicks(lang, "Verworfen");
        WhenAddressDialogOpens(
            [](TAddressformular& d) { d.findChild<QPushButton*>("ButtonAbbrechen")->click(); });
        Find<QPushButton>(*w, "EingabeOk")->click();
        QCOMPARE(addresses.Items(0).Count(), 1);
        QCOMPARE(Find<QComboBox>(*w, "EingabeFirma")->currentText(), QString());
        QCOMPARE(lang->currentText(), QString());
    }

    void takenShortCodeIsRefused() {
        auto w = Open(EditMode::New);
        auto* lang = Find<QComboBox>(*w, "EingabeFirmaLang");
        lang->setFocus();
        QTest::keyClicks(lang, "Doppelt");
        int shown = 0;
        // This callback is registered from inside the first dialog, just before its OK click. That
        // click brings up the taken-code message, and the dialog then opens a second time, where
        // this callback cancels it.
        std::function<void(TAddressformular&)> second = [&](TAddressformular& d) {
            ++shown;
            d.findChild<QPushButton*>("ButtonAbbrechen")->click();
        };
        WhenAddressDialogOpens([&](TAddressformular& d) {
            ++shown;
            // "mae" is the short code init() gave the existing manufacturer, so OK is refused with
            // a message.
            QTest::keyClicks(d.findChild<QLineEdit*>("Kuerzel"), "mae");
            WhenAddressDialogOpens(second); // shown again after the message
            d.findChild<QPushButton*>("ButtonOK")->click();
        });
        // The click blocks until both dialogs are closed, so shown and the lambdas that capture it
        // by reference stay valid.
        Find<QPushButton>(*w, "EingabeOk")->click();
        QCOMPARE(shown, 2);
        QVERIFY(prompter.Saw("short code \"mae\" already exists"));
        QCOMPARE(addresses.Items(0).Count(), 1);
    }

    void railwayLongNamePerEpochAndNewCompanies() {
        // The first entry's short form carries ";III" after "DB". For an article in epoch III the
        // long name resolves to that entry, while the short box lists just "DB".
        lookups.Items(1).Add(std::make_unique<THilfsDB>("Deutsche Bundesbahn", "DB;III"));
        lookups.Items(1).Add(std::make_unique<THilfsDB>("Deutsche Bahn AG", "DB"));
        TDaten article;
        article.Bahngesell = "DB";
        article.Epoche = "III";
        auto w = Open(EditMode::Change, &article);
        QCOMPARE(w->ControlText("EingabeBahnGesellLang"), QStringLiteral("Deutsche Bundesbahn"));
        QCOMPARE(Find<QComboBox>(*w, "EingabeBahngesell")->itemText(0),
                 QStringLiteral("DB")); // shown short form
        // When KV_SHOT_DIR is set, a picture of the window is saved there; otherwise the test
        // skips this step.
        if (QByteArray shots = qgetenv("KV_SHOT_DIR"); !shots.isEmpty())
            w->grab().save(QString::fromUtf8(shots) + "/edit-lookups.png");

        // A long name the list lacks opens the entry dialog; OK keeps it, Cancel removes it.
        for (bool keep : {true, false}) {
            QApplication::setActiveWindow(w.get()); // back from the dialog of the round before
            QTRY_VERIFY(w->isActiveWindow());
            auto* lang = Find<QComboBox>(*w, "EingabeBahnGesellLang");
            // The first round uses "SNCF" with a long name that is kept, and the second uses "XX"
            // with a long name that is cancelled.
            Find<QComboBox>(*w, "EingabeBahngesell")->setEditText(keep ? "SNCF" : "XX");
            lang->setFocus();
            lang->setEditText(keep ? "Staatsbahn F" : "Verworfen");
            // The dialog opens once the focus has settled: a timer looks for it without blocking.
            QString shortForm;
            bool answered = false;
            // The timer is parented to the window, so it is freed with the window even if it never
            // finds a dialog. Once it has answered, deleteLater stops further polling.
            auto* poll = new QTimer(w.get());
            connect(poll, &QTimer::timeout, poll, [&, keep, poll] {
                auto* d = qobject_cast<THilfsDBformular*>(QApplication::activeModalWidget());
                if (!d) return;
                poll->deleteLater();
                shortForm = d->findChild<QLineEdit*>("Kuerzel")->text();
                answered = true;
                d->findChild<QPushButton*>(keep ? "ButtonOk" : "ButtonAbbrechen")->click();
            });
            poll->start(10);
            // Moving focus away from the long-name box is what opens the entry dialog, pre-filled
            // with the typed short form.
            Find<QLineEdit>(*w, "EingabeBaureihe")->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY2(answered, keep ? "kept" : "cancelled");
            // The short wait lets the window finish handling the closed dialog before the round's
            // checks run.
            QTest::qWait(20);
            QCOMPARE(shortForm, QString(keep ? "SNCF" : "XX"));
        }
        // The list holds three entries: the two DB entries plus SNCF. The XX entry was removed by
        // Cancel.
        QCOMPARE(lookups.Items(1).Count(), 3);
        QCOMPARE(lookups.Items(1).FindByKuerzel("SNCF").Name, std::string("Staatsbahn F"));
        // The typed short form "XX" stays in the box, even though its entry was not kept.
        QCOMPARE(w->ControlText("EingabeBahngesell"), QStringLiteral("XX")); // what was typed stays
    }

    void pickedFileInThePictureFolderIsStoredByName() {
        auto w = Open(EditMode::New);
        // The chooser hands back these paths in order: first a file inside the picture folder,
        // then one outside it.
        chooser.answers = {pictures / "lok.jpg", std::filesystem::path("/elsewhere/x.jpg")};
        chooser.asked.clear();
        Find<QToolButton>(*w, "BildOeffnen1")->click();
        // A file inside the picture folder is stored by name only; the second pick below keeps its
        // full path.
        QCOMPARE(w->ControlText("EingabeBild1"), QStringLiteral("lok.jpg"));
        // With the field empty, the chooser opens in the picture folder with no file name filled
        // in.
        QCOMPARE(chooser.asked.back().initialDir, pictures);
        QCOMPARE(chooser.asked.back().fileName, std::string());
        Find<QToolButton>(*w, "BildOeffnen2")->click();
        QCOMPARE(w->ControlText("EingabeBild2"), QStringLiteral("/elsewhere/x.jpg"));
        QVERIFY(!chooser.asked.back().title.empty());
        // The filter uses the form description|patterns, with the patterns separated by
        // semicolons.
        QVERIFY(chooser.asked.back().filter.find("JPEG file|*.jpg;*.jpeg;*.jif") != std::string::npos);
    }

    // While a search runs, OK and Cancel are disabled, the title gains " - Online" and closing is
    // refused. OnFinished with a file name fills picture 1 and undoes all three changes.
    void searchResultFillsThePictureAndTheWindowWaitsForIt() {
        auto w = Open(EditMode::New);
        const QString caption = w->windowTitle();
        auto* ok = Find<QPushButton>(*w, "EingabeOk");
        Find<QToolButton>(*w, "BildSuchen1")->click();
        QCOMPARE(searchesStarted, 1);
        QVERIFY(!ok->isEnabled());
        QVERIFY(!Find<QPushButton>(*w, "EingabeAbbruch")->isEnabled());
        QCOMPARE(w->windowTitle(), caption + " - Online");
        w->reject(); // closing is refused while the search runs
        QVERIFY(w->isVisible());
        // The second argument is null in every call in this file.
        pending.OnFinished("inet_lok.jpg", nullptr);
        QCOMPARE(w->ControlText("EingabeBild1"), QStringLiteral("inet_lok.jpg"));
        QVERIFY(ok->isEnabled());
        QCOMPARE(w->windowTitle(), caption);

        // Nothing found: the label shows, the picture set by hand stays, one result only.
        w->SetControlText("EingabeBild2", "mine.jpg");
        Find<QToolButton>(*w, "BildSuchen2")->click();
        pending.OnNotFound();
        pending.OnFinished("", nullptr);
        QVERIFY(Find<QLabel>(*w, "TxtNoPicFound")->isVisible());
        QCOMPARE(w->ControlText("EingabeBild2"), QStringLiteral("mine.jpg"));
        QCOMPARE(w->windowTitle(), caption);
        QVERIFY(ok->isEnabled());

        // A search that does not start leaves the window free to close (after the question about
        // the pictures filled in).
        searchStarts = false;
        Find<QToolButton>(*w, "BildSuchen1")->click();
        QVERIFY(ok->isEnabled());
        QCOMPARE(w->windowTitle(), caption);
        // The pictures filled in count as changes, so closing asks whether to discard them, and
        // Yes lets the window close.
        prompter.answers = {Answer::Yes};
        w->reject();
        QVERIFY(prompter.Saw(kMsgDiscardChanges));
        QVERIFY(!w->isVisible());
    }

    // With OnlineBildsucheNeu on, leaving the number field with a number starts a search. The
    // result goes to the first empty picture field, here 2 because 1 holds own.jpg. Leaving the
    // number field again starts no second search.
    void automaticSearchRunsOnceForANumber() {
        settings.OnlineBildsucheNeu = true;
        auto w = Open(EditMode::New);
        w->SetControlText("EingabeBild1", "own.jpg");
        TypeInto(Find<QLineEdit>(*w, "EingabeNummer"), "3001");
        Find<QLineEdit>(*w, "EingabeStueck")->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(searchesStarted, 1);
        pending.OnFinished("inet_3001.jpg", nullptr);
        QCOMPARE(w->ControlText("EingabeBild2"), QStringLiteral("inet_3001.jpg")); // the first free field
        Find<QLineEdit>(*w, "EingabeNummer")->setFocus(Qt::TabFocusReason);
        Find<QLineEdit>(*w, "EingabeStueck")->setFocus(Qt::TabFocusReason);
        QTest::qWait(20);
        QCOMPARE(searchesStarted, 1); // search done, and a fetched picture is there now
    }

    // Before its first automatic search the window asks, naming what is sent where; the answer
    // is kept in the settings and not asked again.
    void automaticSearchAsksOnceBeforeGoingOnline() {
        settings.OnlineBildsucheNeu = true;
        settings.OnlinePictureSearchAsked = false;
        settings.OnlineServiceHost = "https://pictures.example";
        // Each answer is tried with two windows. The question is asked only in the first; No keeps
        // both windows offline and switches the setting off, while Yes starts one search per
        // window.
        for (Answer answer : {Answer::No, Answer::Yes}) {
            settings.OnlinePictureSearchAsked = false;
            settings.OnlineBildsucheNeu = true;
            prompter.shown.clear();
            prompter.answers = {answer};
            searchesStarted = 0;
            for (int window = 0; window < 2; ++window) {
                auto w = Open(EditMode::New);
                TypeInto(Find<QLineEdit>(*w, "EingabeNummer"), "3001");
                Find<QLineEdit>(*w, "EingabeStueck")->setFocus(Qt::TabFocusReason);
                // Gives the focus change time to be handled before the checks.
                QTest::qWait(30);
                if (answer == Answer::Yes) {
                    QTRY_COMPARE(searchesStarted, window + 1);
                    pending.OnNotFound();
                }
                // Answers the discard question that reject() asks about the typed number.
                prompter.answers = {Answer::Yes}; // the question about the typed number
                w->reject();
            }
            QCOMPARE(searchesStarted, answer == Answer::Yes ? 2 : 0);
            int asked = 0;
            for (const std::string& text : prompter.shown)
                if (text.find("manufacturer and the article number") != std::string::npos) {
                    ++asked;
                    // The question must include the configured host followed by /secure/.
                    QVERIFY(text.find("https://pictures.example/secure/") != std::string::npos);
                }
            QCOMPARE(asked, 1);
            QVERIFY(settings.OnlinePictureSearchAsked);
            QCOMPARE(settings.OnlineBildsucheNeu, answer == Answer::Yes);
            // The answer is kept through the settingsChanged hook.
            QVERIFY(settingsStored > 0);
        }
        // settings is shared by every slot, so the host is cleared here.
        settings.OnlineServiceHost.clear();
    }

    // Downloads the article does not keep are removed when the edit ends; a file another
    // article names, or one the edit did not download, stays.
    void unusedDownloadsGoWhenTheEditEnds() {
        // Picture 1 is searched three times, each result replacing the last. inet_b is always
        // removed, and inet_claimed stays because another article names it. inet_old stays because
        // this edit did not download it. inet_a stays only when OK is pressed with the field still
        // naming it.
        struct Case {
            const char* what;
            bool ok;            // OK, else cancelled
            const char* bild1;  // what the user leaves in picture 1 (null: the download)
            bool downloadStays; // the first download
        };
        const Case cases[] = {
            {"kept", true, nullptr, true},
            {"another picture chosen", true, "lok.jpg", false},
            {"cleared", true, "", false},
            {"cancelled", false, nullptr, false},
        };
        // One other article names inet_claimed.jpg, and that claim keeps the file on disk.
        collection.articles.Clear();
        ArticleHandle other = collection.AppendArticle();
        other->Kategorie = 1;
        other->Bild1 = "inet_claimed.jpg";
        for (const Case& k : cases) {
            // The files are recreated on every round, because the round before may have removed
            // some of them.
            for (const char* n : {"inet_a.jpg", "inet_b.jpg", "inet_claimed.jpg", "inet_old.jpg"})
                std::ofstream(pictures / n) << "x";
            auto w = Open(EditMode::New);
            w->SetControlText("EingabeBild2", "own.jpg");
            // Three searches for picture 1, each replacing the one before; the last file found
            // is one another article names.
            for (const char* n : {"inet_a.jpg", "inet_b.jpg", "inet_claimed.jpg"}) {
                Find<QToolButton>(*w, "BildSuchen1")->click();
                pending.OnFinished(n, nullptr);
                if (std::string_view(n) == "inet_a.jpg") w->SetControlText("EingabeBild1", "inet_a.jpg");
            }
            QCOMPARE(w->ControlText("EingabeBild1"), QStringLiteral("inet_claimed.jpg"));
            // A null bild1 puts inet_a.jpg back in the field, which makes the first download the
            // kept picture.
            w->SetControlText("EingabeBild1", k.bild1 ? QString::fromLatin1(k.bild1) : "inet_a.jpg");
            if (k.ok) {
                Find<QPushButton>(*w, "EingabeOk")->click();
                QVERIFY2(w->IsAccepted(), k.what);
            } else {
                prompter.answers = {Answer::Yes};
                w->reject();
                QVERIFY2(!w->isVisible(), k.what);
            }
            QVERIFY2(std::filesystem::exists(pictures / "inet_a.jpg") == k.downloadStays, k.what);
            QVERIFY2(!std::filesystem::exists(pictures / "inet_b.jpg"), k.what);
            QVERIFY2(std::filesystem::exists(pictures / "inet_claimed.jpg"), k.what);
            QVERIFY2(std::filesystem::exists(pictures / "inet_old.jpg"), k.what);
        }
        // The collection is emptied so later slots start without the other article.
        collection.articles.Clear();
    }

    // The chooser starts where a picture was chosen last; each field shows a small preview.
    void pictureChooserRemembersItsFolderAndFieldsShowAPreview() {
        const std::filesystem::path elsewhere = pictures / "elsewhere";
        std::filesystem::create_directories(elsewhere);
        // A 20 by 10 red image, so any pixel of the scaled preview, including its centre, must be
        // red.
        QImage image(20, 10, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(QString::fromStdString((elsewhere / "rot.png").string())));
        // With no remembered folder, the first chooser opens in the picture folder.
        settings.LastPictureFolder.clear();
        auto w = Open(EditMode::New);
        chooser.asked.clear();
        chooser.answers = {elsewhere / "rot.png", elsewhere / "rot.png"};
        Find<QToolButton>(*w, "BildOeffnen1")->click();
        QCOMPARE(chooser.asked.back().initialDir, pictures);
        // The folder of the chosen file is remembered, and the settings are stored exactly once.
        QCOMPARE(settings.LastPictureFolder, elsewhere.string());
        QCOMPARE(settingsStored, 1);
        Find<QToolButton>(*w, "BildOeffnen2")->click(); // an empty field starts there
        // Field 2 is empty, so its chooser opens in the remembered folder.
        QCOMPARE(chooser.asked.back().initialDir, elsewhere);
        auto* preview = Find<QLabel>(*w, "BildVorschau1");
        // The preview may appear after the click, so QTRY polls for it.
        QTRY_VERIFY(!preview->pixmap().isNull());
        QCOMPARE(preview->pixmap().toImage().pixelColor(preview->pixmap().width() / 2,
                                                        preview->pixmap().height() / 2),
                 QColor(Qt::red));
        // A file that does not exist gives a "?" text and no pixmap.
        w->SetControlText("EingabeBild2", "fehlt.jpg");
        QTRY_COMPARE(Find<QLabel>(*w, "BildVorschau2")->text(), QStringLiteral("?"));
        QVERIFY(Find<QLabel>(*w, "BildVorschau2")->pixmap().isNull());
        // Removes the folder and clears the remembered path, so later slots start from the picture
        // folder again.
        std::filesystem::remove_all(elsewhere);
        settings.LastPictureFolder.clear();
    }
};

// QTEST_MAIN creates the QApplication and runs the slots; the .moc include is needed for the
// Q_OBJECT class declared in this .cpp file.
QTEST_MAIN(TestEditLookups)
#include "TestEditLookups.moc"
