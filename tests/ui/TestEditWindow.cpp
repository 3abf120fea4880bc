// The article edit window, driven through its controls' names: typing and OK in new mode, the
// grey boxes and neutral values of templates, the category switch, the confirmation and the Tab
// run across pages. With KV_SHOT_DIR set it saves a picture of every page.
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest/qtestspontaneevent.h>
#include <QtTest>
#include <filesystem>
#include <string>

#include "core/article/DateInput.h"
#include "core/article/EditLayout.h"
#include "core/fileformat/CollectionFile.h"
#include "core/fileformat/SampleCollection.h"
#include "core/records/Collection.h"
#include "core/support/Fakes.h"
#include "core/text/DateTime.h"
#include "ui/MainWindowDriving.h"
#include "ui/article/EditWindowRun.h"
#include "ui/article/TFensterEingabeFenster.h"
#include "ui/dialogs/TDateform.h"
#include "ui/platform/QtText.h"

using namespace kv;
using test::Type;

// Qt Test fixture whose private slots run one by one as test cases. The collection, settings and
// prompter are shared by all of them: initTestCase fills the collection's categories once, and
// init clears the prompter's record before each case. Every window is opened through Open, so all
// tests read the same locale and currency.
class TestEditWindowFensterEingabe : public QObject {
    Q_OBJECT

    Collection collection;
    // Handed by pointer to every window. initTestCase sets the default manufacturer and railway
    // company here, and newArticleTypedAndConfirmed expects these to appear in a fresh new-mode
    // window as "xyz" and "DB".
    Settings settings;
    test::ScriptedPrompter prompter;

    // German-style locale: dd.mm.yyyy dates, comma as decimal separator and dot as thousands
    // separator. This is why "1.234,50" reads as 1234.5 and "24122004" is shown as "24.12.2004".
    EditWindowContext Context() {
        EditWindowContext c;
        c.settings = &settings;
        c.locale.shortDateFormat = "dd.mm.yyyy";
        c.locale.decimalSeparator = ',';
        c.locale.thousandSeparator = '.';
        c.currency = "EUR";
        c.prompter = &prompter;
        return c;
    }
    // Builds the request, prepares the window from the fixture's collection, shows it and makes it
    // active. Focus-out checks such as the date repair only fire in an active window; a failed
    // wait only warns, and the test carries on. `cut` matters only in Confirm mode, where it turns
    // the OK button into Cut instead of Delete.
    std::unique_ptr<TFensterEingabeFenster> Open(const TDaten& article, EditMode mode, bool cut = false) {
        EditRequest r;
        r.mode = mode;
        r.confirmCut = cut;
        auto w = PrepareEditWindow(collection, article, r, Context());
        w->show();
        QApplication::setActiveWindow(w.get());
        if (!QTest::qWaitForWindowActive(w.get())) qWarning("window not active");
        return w;
    }
    // Looks a control up by its object name. qFatal stops the whole run when the name is missing,
    // so a renamed control fails at once instead of being dereferenced as null.
    template <class W> static W* Find(QWidget& w, const char* name) {
        auto* c = w.findChild<W*>(QString::fromLatin1(name));
        if (!c) qFatal("no control %s", name);
        return c;
    }
    // Moves focus to the inventory number box with a Tab reason. The box being edited loses focus
    // and runs its checks: quantity arithmetic, date expansion or the invalid-date message.
    static void Leave(QWidget& w) {
        Find<QLineEdit>(w, "EingabeInventarnummer")->setFocus(Qt::TabFocusReason);
    }
    // Does nothing unless KV_SHOT_DIR is set. It visits each page, waits 50 ms so the page is
    // painted, and saves prefix plus the 1-based page number, e.g. "edit-new-page1.png". It goes
    // back to the first page at the end.
    static void Shoot(TFensterEingabeFenster& w, const QString& prefix) {
        QByteArray dir = qgetenv("KV_SHOT_DIR");
        if (dir.isEmpty()) return;
        auto* tabs = Find<QTabWidget>(w, "Seiten");
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            QTest::qWait(50);
            w.grab().save(QString::fromUtf8(dir) + "/" + prefix + QString::number(i + 1) + ".png");
        }
        tabs->setCurrentIndex(0);
    }

private slots:
    // Category 1 "Dampfloks" hides number prefix and suffix and names extra field 1 "Heizer".
    // Category 2 "Wagen" drops tender type and series and shows the pantograph type.
    // RecomputeExtraCaptions must follow any change to the categories so that the window labels
    // match them.
    void initTestCase() {
        TKategorie loco;
        loco.Name = "Dampfloks";
        loco.NummerPraefix = false;
        loco.NummerSuffix = false;
        loco.ZusatzB[0] = "Heizer";
        TKategorie coach;
        coach.Name = "Wagen";
        coach.Tendertyp = false;
        coach.Pantographentyp = true;
        coach.Baureihe = false;
        collection.categories = {loco, coach};
        collection.currency = "EUR";
        collection.RecomputeExtraCaptions();
        settings.Standardhersteller = "XYZ Modellbau";
        // The blanks around the name are intentional: the new-mode window shows it as "DB".
        settings.Standardbahngesellschaft = " DB ";
    }
    // Each test then compares only the messages it caused itself.
    void init() { prompter.shown.clear(); }

    // For every layout rule this checks the control, its label named control + "Text" when the
    // rule has one, and every non-empty companion control.
    void everyControlOfTheLayoutExists() {
        TDaten a;
        auto w = Open(a, EditMode::New);
        for (const EditControlRule& rule : EditControlRules()) {
            QString name = ToQt(rule.control);
            QVERIFY2(w->Control(name), qPrintable(name));
            if (rule.hasLabel) QVERIFY2(qobject_cast<QLabel*>(w->Control(name + "Text")), qPrintable(name));
            for (std::string_view c : rule.companions)
                if (!c.empty()) QVERIFY2(w->Control(ToQt(c)), qPrintable(ToQt(c)));
        }
        // Without prefix and suffix the number box is 153 pixels wide, 7 right of its label.
        auto* nummer = Find<QLineEdit>(*w, "EingabeNummer");
        // The gap is measured in window coordinates, from the label's right edge to the box's left
        // edge.
        auto* label = Find<QLabel>(*w, "EingabeNummerText");
        QCOMPARE(nummer->width(), 153);
        QCOMPARE(nummer->mapTo(w.get(), QPoint(0, 0)).x() -
                     label->mapTo(w.get(), QPoint(label->width(), 0)).x(),
                 7);
        // Category 1 turns the prefix off. In New mode the search-options page is either hidden or
        // not among the tabs.
        QVERIFY(Find<QWidget>(*w, "EingabeNummerPraefix")->isHidden());
        QVERIFY(w->findChild<QWidget*>(QStringLiteral("TabSuchoptionen"))->isHidden() ||
                Find<QTabWidget>(*w, "Seiten")
                        ->indexOf(w->findChild<QWidget*>(QStringLiteral("TabSuchoptionen"))) < 0);
        // The currency label takes the collection's currency.
        QCOMPARE(Find<QLabel>(*w, "Currency2Text")->text(), QStringLiteral("EUR"));
        // The category's caption for the extra field gets a trailing colon.
        QCOMPARE(Find<QLabel>(*w, "EingabeZusatz1Text")->text(), QStringLiteral("Heizer:"));
        QCOMPARE(w->windowTitle(), QStringLiteral("New article - Dampfloks"));
    }

    // New mode: typing, the focus-out conversions and OK, followed by a check of every stored
    // field.
    void newArticleTypedAndConfirmed() {
        TDaten a;
        a.Kategorie = 1;
        a.Stueck = 1;
        a.Inventarnummer = "17";
        auto w = Open(a, EditMode::New);
        QCOMPARE(w->ControlText("EingabeFirma"), QStringLiteral("xyz"));
        QCOMPARE(w->ControlText("EingabeBahngesell"), QStringLiteral("DB"));
        Type(*w, "EingabeBaureihe", "BR 01");
        // A leading "+" adds to the current count: 1 + 2 gives 3 once the box is left.
        Type(*w, "EingabeStueck", "+2");
        // In new mode, the price typed here is copied into the purchase price, which stores
        // 1234.5.
        Type(*w, "EingabePreis", "1.234,50");
        Leave(*w);
        QCOMPARE(w->ControlText("EingabeStueck"), QStringLiteral("3"));
        QCOMPARE(w->ControlText("EingabeKaufpreis"), QStringLiteral("1.234,50")); // copied in new mode
        Type(*w, "EingabeDatum", "24122004");
        Leave(*w);
        QCOMPARE(w->ControlText("EingabeDatum"), QStringLiteral("24.12.2004"));
        // 31 February does not exist, so the box shows "?" and the invalid-date message appears
        // exactly once.
        Type(*w, "EingabeDatum", "31.02.2004");
        Leave(*w);
        QCOMPARE(w->ControlText("EingabeDatum"), QStringLiteral("?"));
        QCOMPARE(prompter.shown, std::vector<std::string>{kMsgInvalidDate});
        // This box is never left, yet OK still converts it and stores 1 February 2005.
        Type(*w, "EingabeDatum", "1.2.2005");
        Type(*w, "EingabeTendertyp", "2'2 T 34");
        Type(*w, "EingabeLaenge", "24,5");
        Find<QCheckBox>(*w, "EingabeKinematik")->click();
        // The reed contact box is on the third page (index 2).
        Find<QTabWidget>(*w, "Seiten")->setCurrentIndex(2);
        Type(*w, "EingabeReedkontakt", "R1");
        Find<QPushButton>(*w, "EingabeOk")->click();
        QVERIFY(!w->isVisible());
        QVERIFY(w->IsAccepted());
        QVERIFY(!w->IsNextRequested());
        TDaten& r = w->TakeArticle();
        QCOMPARE(r.Firma, std::string("xyz"));
        QCOMPARE(r.Baureihe, std::string("BR 01"));
        QCOMPARE(r.Stueck, 3);
        QCOMPARE(r.Preis, 1234.5);
        QCOMPARE(r.Kaufpreis, 1234.5);
        QCOMPARE(r.Kaufdatum, EncodeDate(2005, 2, 1));
        QCOMPARE(r.Tendertyp, std::string("2'2 T 34"));
        QCOMPARE(r.Laenge, 24.5);
        QVERIFY(r.Kinematik);
        QCOMPARE(r.Reedkontakt, std::string("R1"));
        QCOMPARE(r.Inventarnummer, std::string("17"));
        // A new article gets a text object; a search template ends with none (see
        // searchModeStartsGrey).
        QVERIFY(r.Text != nullptr);
    }

    // Change mode with 3 pieces: a negative entry, the wish-model toggle and a non-integer
    // quantity at OK.
    void quantityRulesAndWishModel() {
        TDaten a;
        a.Stueck = 3;
        auto w = Open(a, EditMode::Change);
        auto* wish = Find<QCheckBox>(*w, "EingabeWunschmodell");
        // "-7" is rejected on leaving: the box goes back to 3 and the negative-quantity message is
        // shown.
        Type(*w, "EingabeStueck", "-7");
        Leave(*w);
        QCOMPARE(w->ControlText("EingabeStueck"), QStringLiteral("3"));
        QCOMPARE(prompter.shown, std::vector<std::string>{kMsgNegativeQuantity});
        // Ticking wish model sets the count to 0, and unticking brings the earlier 3 back.
        wish->click();
        QCOMPARE(w->ControlText("EingabeStueck"), QStringLiteral("0"));
        wish->click();
        QCOMPARE(w->ControlText("EingabeStueck"), QStringLiteral("3"));
        // A quantity that is no integer keeps the window open at OK.
        Type(*w, "EingabeStueck", "3x");
        Find<QPushButton>(*w, "EingabeOk")->click();
        QVERIFY(w->isVisible());
        QVERIFY(!w->IsAccepted());
        QVERIFY(prompter.Saw("'3x' ist kein"));
        Find<QPushButton>(*w, "EingabeAbbruch")->click();
        QVERIFY(!w->IsAccepted());
    }

    // Values the controls cannot pick or type survive a change: a long manufacturer text and a
    // condition no button stands for. "until" follows the loaded availability.
    void storedValuesSurviveAChange() {
        // The stored manufacturer and condition 42 must come back unchanged. Lieferbar starts
        // true, so the "until" box is hidden until the tick is removed, and the result then stores
        // false.
        TDaten a;
        a.Firma = "Abcdef";
        a.Zustand = 42;
        a.Lieferbar = true;
        auto w = Open(a, EditMode::Change);
        QVERIFY(Find<QLineEdit>(*w, "EingabeLieferbarBis")->isHidden());
        Find<QCheckBox>(*w, "EingabeLieferbar")->click();
        QVERIFY(!Find<QLineEdit>(*w, "EingabeLieferbarBis")->isHidden());
        Find<QPushButton>(*w, "EingabeOk")->click();
        TDaten& r = w->TakeArticle();
        QCOMPARE(r.Firma, std::string("Abcdef"));
        QCOMPARE(r.Zustand, 42);
        QVERIFY(!r.Lieferbar);
    }

    // Cancel discards what was typed without checking it first: it only asks whether the change
    // may go.
    void cancelNeverWarns() {
        // For each box an invalid text is typed and Cancel is clicked with the mouse. The only
        // message allowed is the discard question, answered Yes, and the window closes without
        // accepting.
        TDaten a;
        a.Kategorie = 1;
        a.Stueck = 2;
        for (const char* box : {"EingabeDatum", "EingabeStueck", "EingabePreis"}) {
            prompter.shown.clear();
            prompter.answers = {Answer::Yes};
            auto w = Open(a, EditMode::Change);
            Type(*w, box, "31.02.2004x");
            QTest::mouseClick(Find<QPushButton>(*w, "EingabeAbbruch"), Qt::LeftButton);
            QVERIFY2(prompter.shown == std::vector<std::string>{kMsgDiscardChanges}, box);
            QVERIFY(!w->isVisible());
            QVERIFY(!w->IsAccepted());
        }
        // Cleared so that the OK runs below must add no message at all.
        prompter.shown.clear();
        // OK by the mouse still repairs the date box it was left from.
        auto w = Open(a, EditMode::Change);
        Type(*w, "EingabeDatum", "24122004");
        QTest::mouseClick(Find<QPushButton>(*w, "EingabeOk"), Qt::LeftButton);
        QVERIFY(w->IsAccepted());
        QCOMPARE(w->TakeArticle().Kaufdatum, EncodeDate(2004, 12, 24));
        // Boxes left towards Abbruch without pressing it are still checked by a later OK.
        w = Open(a, EditMode::Change);
        // Focus is moved to Cancel with a mouse reason but Cancel is never clicked. The final OK
        // must still convert every box: "1.2.2005x" is stored as 1 February 2005 and "12,-" as
        // 12.0, all with no message.
        auto* cancel = Find<QPushButton>(*w, "EingabeAbbruch");
        Type(*w, "EingabeDatum", "24122004");
        cancel->setFocus(Qt::MouseFocusReason);
        Type(*w, "EingabeWartung", "1.2.2005x");
        cancel->setFocus(Qt::MouseFocusReason);
        Type(*w, "EingabePreis", "12,-");
        cancel->setFocus(Qt::MouseFocusReason);
        QTest::mouseClick(Find<QPushButton>(*w, "EingabeOk"), Qt::LeftButton);
        QVERIFY(w->IsAccepted());
        QCOMPARE(w->TakeArticle().Kaufdatum, EncodeDate(2004, 12, 24));
        QCOMPARE(w->TakeArticle().Wartung, EncodeDate(2005, 2, 1));
        QCOMPARE(w->TakeArticle().Preis, 12.0);
        QVERIFY(prompter.shown.empty());
    }

    // Restoring the window after it was minimised is no new showing: what was typed stays.
    void restoringKeepsWhatWasTyped() {
        // The article has category 1 and series BR 01; BR 03 is typed over it before the window is
        // restored.
        TDaten a;
        a.Kategorie = 1;
        a.Baureihe = "BR 01";
        auto w = Open(a, EditMode::Change);
        Type(*w, "EingabeBaureihe", "BR 03");
        // A show event marked spontaneous is what the window system delivers on restore; one
        // without the flag would count as a new showing.
        QShowEvent restored;
        QSpontaneKeyEvent::setSpontaneous(&restored);
        static_cast<QObject*>(w.get())->event(&restored); // sendEvent would drop the flag
        QCOMPARE(w->ControlText("EingabeBaureihe"), QStringLiteral("BR 03"));
        Find<QPushButton>(*w, "EingabeOk")->click();
        QCOMPARE(w->TakeArticle().Baureihe, std::string("BR 03"));
    }

    // PrepareTemplate sets up the blank template a search starts from.
    void searchModeStartsGrey() {
        TDaten t;
        PrepareTemplate(t);
        auto w = Open(t, EditMode::Search);
        // Every yes/no box starts partially checked, which is the grey "ignore" state.
        for (std::string_view n : YesNoBoxes())
            QCOMPARE(Find<QCheckBox>(*w, std::string(n).c_str())->checkState(), Qt::PartiallyChecked);
        QVERIFY(Find<QLabel>(*w, "HinweisGrau")->isVisible());
        QVERIFY(Find<QComboBox>(*w, "Kategoriewahl")->isHidden());
        QVERIFY(Find<QCheckBox>(*w, "EingabeWunschmodell")->isHidden());
        QVERIFY(Find<QRadioButton>(*w, "Zust_Ignorieren")->isChecked());
        QVERIFY(Find<QPushButton>(*w, "EingabeNaechster")->isHidden());
        // In search mode the tender label joins the captions the categories give that box
        // ("Collector" comes from category 2). Extra 2 has no category caption, so it keeps the
        // generic one.
        QCOMPARE(Find<QLabel>(*w, "EingabeTendertypText")->text(), QStringLiteral("Tender/Collector:"));
        QCOMPARE(Find<QLabel>(*w, "EingabeZusatz2Text")->text(), QStringLiteral("Extra 2:"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Search article"));
        auto* tabs = Find<QTabWidget>(*w, "Seiten");
        // The fourth page holds the search options.
        QCOMPARE(tabs->count(), 4);
        // A checked box is no longer ignored, so ignore.kinematik is false below while the
        // untouched boxes stay ignored.
        Find<QCheckBox>(*w, "EingabeKinematik")->setCheckState(Qt::Checked);
        tabs->setCurrentIndex(3);
        // Choosing "or" makes allMustMatch false.
        Find<QRadioButton>(*w, "IstODER")->click();
        Type(*w, "SuchBegleittext", "Umbau");
        Find<QPushButton>(*w, "EingabeOk")->click();
        QVERIFY(w->IsAccepted());
        SearchOptions o = w->SearchOptionsResult();
        QVERIFY(!o.allMustMatch);
        QVERIFY(o.allCategories);
        QCOMPARE(o.noteText, std::string("Umbau"));
        QVERIFY(!o.ignore.kinematik);
        QVERIFY(o.ignore.lieferbar && o.ignore.originalverpackung && o.ignore.alterung &&
                o.ignore.rauchgenerator && o.ignore.ib && o.ignore.sb);
        TDaten& r = w->TakeArticle();
        // The result is a template: no text object, 0 pieces, no date and condition -1.
        QVERIFY(r.Text == nullptr);
        QVERIFY(r.Kinematik);
        QCOMPARE(r.Stueck, 0);
        QCOMPARE(r.Kaufdatum, kNoDate);
        QCOMPARE(r.Zustand, -1);
    }

    // Filter mode: untouched fields come back with the neutral values -1 and kFilterNoDate.
    void filterModeGivesNeutralValues() {
        TDaten t;
        PrepareTemplate(t);
        auto w = Open(t, EditMode::Filter);
        auto* tabs = Find<QTabWidget>(*w, "Seiten");
        QCOMPARE(tabs->tabText(3), QStringLiteral("Filter Options"));
        QVERIFY(Find<QCheckBox>(*w, "Kategoriefrei")->isHidden());
        // Passing through an empty date box leaves it out of the comparison.
        Find<QLineEdit>(*w, "EingabeDatum")->setFocus(Qt::TabFocusReason);
        Leave(*w);
        QCOMPARE(w->ControlText("EingabeDatum"), QString());
        Find<QPushButton>(*w, "EingabeOk")->click();
        QVERIFY(w->IsAccepted());
        TDaten& r = w->TakeArticle();
        QCOMPARE(r.Stueck, -1);
        QCOMPARE(r.AnzHaftreifen, -1);
        QCOMPARE(r.Auflage, -1);
        QCOMPARE(r.Preis, -1.0);
        QCOMPARE(r.Gewicht, -1.0);
        QCOMPARE(r.Kaufdatum, kFilterNoDate);
        QCOMPARE(r.Wartung, kFilterNoDate);
        QVERIFY(prompter.shown.empty());
    }

    // Typed values must survive a change of category.
    void categorySwitchKeepsWhatWasTyped() {
        TDaten a;
        a.Kategorie = 1;
        a.Tendertyp = "pr 2'2";
        auto w = Open(a, EditMode::Change);
        Type(*w, "EingabeBaureihe", "BR 03");
        Type(*w, "EingabeTendertyp", "2'2 T 32");
        Type(*w, "EingabeNummer", "3310");
        auto* wahl = Find<QComboBox>(*w, "Kategoriewahl");
        wahl->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, since Qt emits that only for user choices, so
        // the signal is sent by hand. The window then hides and reports the change, and the
        // working record already carries category 2.
        emit wahl->activated(1);
        QVERIFY(!w->isVisible());
        QVERIFY(w->IsCategoryChanged());
        QCOMPARE(w->CategoryNumber(), 2);
        QCOMPARE(w->WorkingRecord()->Kategorie, 2);
        // Showing again clears the change flag while keeping what was typed.
        w->show();
        QVERIFY(!w->IsCategoryChanged());
        QCOMPARE(w->ControlText("EingabeNummer"), QStringLiteral("3310"));
        QCOMPARE(w->ControlText("EingabeTendertyp"), QStringLiteral("2'2 T 32"));
        // The tender text moves to the pantograph field of category 2, labelled "Collector:". The
        // hidden series box keeps its value in the result.
        QCOMPARE(Find<QLabel>(*w, "EingabeTendertypText")->text(), QStringLiteral("Collector:"));
        QVERIFY(Find<QLineEdit>(*w, "EingabeBaureihe")->isHidden()); // not a field of the new category
        Find<QPushButton>(*w, "EingabeOk")->click();
        TDaten& r = w->TakeArticle();
        QCOMPARE(r.Kategorie, 2);
        QCOMPARE(r.Baureihe, std::string("BR 03"));
        QCOMPARE(r.Pantographentyp, std::string("2'2 T 32"));
        QCOMPARE(r.Nummer, std::string("3310"));
    }

    // Runs once for Delete and once for Cut. Only OK is usable, the data is read-only or disabled,
    // and focus starts on Cancel.
    void confirmModeOnlyShows() {
        TDaten a;
        a.Kategorie = 1;
        a.Baureihe = "BR 01";
        for (bool cut : {false, true}) {
            auto w = Open(a, EditMode::Confirm, cut);
            auto* ok = Find<QPushButton>(*w, "EingabeOk");
            QCOMPARE(ok->text(), cut ? QStringLiteral("Cut") : QStringLiteral("Delete"));
            QVERIFY(ok->isEnabled());
            QVERIFY(!Find<QComboBox>(*w, "Kategoriewahl")->isEnabled());
            QVERIFY(!Find<QPushButton>(*w, "EingabeTextButton")->isEnabled());
            QVERIFY(!Find<QPushButton>(*w, "EingabeNaechster")->isEnabled());
            QVERIFY(Find<QLineEdit>(*w, "EingabeBaureihe")->isReadOnly());
            QVERIFY(!Find<QCheckBox>(*w, "EingabeKinematik")->isEnabled());
            QCOMPARE(QApplication::focusWidget(), Find<QPushButton>(*w, "EingabeAbbruch"));
            QCOMPARE(w->windowTitle(), cut ? QStringLiteral("Cut and copy of an article - Dampfloks")
                                           : QStringLiteral("Delete article - Dampfloks"));
            ok->click();
            QVERIFY(w->IsAccepted());
        }
    }

    // An article that is not available ("until:" shown) gets the window of an available one,
    // and everything fits in it; a later window is never smaller.
    void oneSizeFitsEveryLayout() {
        // An empty QSize has width -1, so the first width check always passes.
        QSize shownBefore;
        for (int32_t category : {1, 2}) {
            QSize first;
            for (bool available : {true, false}) {
                TDaten a;
                a.Kategorie = category;
                a.Lieferbar = available;
                auto w = Open(a, EditMode::Change);
                QCOMPARE(Find<QWidget>(*w, "EingabeLieferbarBis")->isVisible(), !available);
                // Within one category both availability states must give the same size. Across
                // opens the width never shrinks.
                if (first.isEmpty()) first = w->size();
                QCOMPARE(w->size(), first);
                QVERIFY(w->width() >= shownBefore.width());
                shownBefore = w->size();
                auto* tabs = Find<QTabWidget>(*w, "Seiten");
                const QSize need = tabs->sizeHint();
                auto* area = w->findChild<QWidget*>(QStringLiteral("Rollbereich"));
                // The fit is checked only when the window is not held back by the screen height,
                // with a 40-pixel allowance. There the tab widget's size hint must fit inside the
                // scroll area.
                if (w->height() < w->screen()->availableGeometry().height() - 40)
                    QVERIFY2(need.width() <= area->width() && need.height() <= area->height(),
                             qPrintable(QStringLiteral("%1x%2 in %3x%4")
                                            .arg(need.width())
                                            .arg(need.height())
                                            .arg(area->width())
                                            .arg(area->height())));
                // Closes each window before the next one opens.
                w->reject();
            }
        }
    }

    // In Confirm mode Cancel is the default button. Return closes the window without accepting,
    // whether it is pressed on the initial focus (Cancel) or inside the series box.
    void enterNeverConfirmsADeleteOrCut() {
        TDaten a;
        a.Kategorie = 1;
        a.Baureihe = "BR 01";
        for (bool cut : {false, true})
            for (const char* where : {"", "EingabeBaureihe"}) {
                auto w = Open(a, EditMode::Confirm, cut);
                QVERIFY(Find<QPushButton>(*w, "EingabeAbbruch")->isDefault());
                QVERIFY(!Find<QPushButton>(*w, "EingabeOk")->isDefault());
                // An empty name means the widget that already has the focus.
                QWidget* target = *where ? Find<QWidget>(*w, where) : QApplication::focusWidget();
                target->setFocus(Qt::OtherFocusReason);
                QTest::keyClick(target, Qt::Key_Return);
                QVERIFY2(!w->IsAccepted(), where);
                QVERIFY(!w->isVisible());
            }
        // The other modes keep OK as the default.
        auto w = Open(a, EditMode::Change);
        QVERIFY(Find<QPushButton>(*w, "EingabeOk")->isDefault());
        QVERIFY(!Find<QPushButton>(*w, "EingabeAbbruch")->isDefault());
    }

    // The Tab order crosses pages: from the last box of page 1 to the first box of page 2, and
    // from the buttons back to page 1.
    void tabRunsAcrossPagesAndNextIsReported() {
        TDaten a;
        a.Kategorie = 1;
        auto w = Open(a, EditMode::New);
        auto* tabs = Find<QTabWidget>(*w, "Seiten");
        Find<QLineEdit>(*w, "EingabeDigitalschnittstelle")->setFocus(Qt::TabFocusReason);
        // Digitalschnittstelle is the last box of the first page.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(tabs->currentIndex(), 1);
        QCOMPARE(QApplication::focusWidget(), Find<QWidget>(*w, "EingabeOriginalverpackung"));
        Type(*w, "EingabeWappen", "Berlin");
        // Switching the page writes the page's boxes into the working record.
        tabs->setCurrentIndex(0); // leaving the page keeps what it holds
        QCOMPARE(w->WorkingRecord()->Wappen, std::string("Berlin"));
        // On the last page Tab runs on to the buttons, and from the last button to the first page.
        tabs->setCurrentIndex(2);
        Find<QLineEdit>(*w, "EingabeReedkontakt")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Find<QWidget>(*w, "EingabeHilfe"));
        Find<QPushButton>(*w, "EingabeAbbruch")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(QApplication::focusWidget(), Find<QWidget>(*w, "Kategoriewahl"));
        // Next accepts the window and also reports that another article is wanted.
        Find<QPushButton>(*w, "EingabeNaechster")->click();
        QVERIFY(w->IsAccepted());
        QVERIFY(w->IsNextRequested());
    }

    void datePickerStartsOnTheBoxDate() {
        // A fixed "today" keeps the test independent of the clock; the calendar's maximum date is
        // taken from it.
        const double today = EncodeDate(2026, 12, 13);
        TDateform d;
        d.Prepare("24.12.2004", "dd.mm.yyyy", today);
        QCOMPARE(d.ChosenDate(), EncodeDate(2004, 12, 24));
        QCOMPARE(d.Calendar()->maximumDate(), QDate(2026, 12, 13));
        // "?" cannot be read as a date, so the picker falls back to today.
        d.Prepare("?", "dd.mm.yyyy", today);
        QCOMPARE(d.ChosenDate(), today);

        // The picker button writes the chosen date into its box.
        TDaten a;
        auto w = Open(a, EditMode::Change);
        // The pickDate hook replaces the date dialog. It receives the box text as it stands ("x")
        // and returns 6 May 2003, which the box shows in the locale format "06.05.2003".
        EditWindowHooks hooks;
        std::string seen;
        hooks.pickDate = [&](const std::string& text) -> std::optional<double> {
            seen = text;
            return EncodeDate(2003, 5, 6);
        };
        w->SetHooks(hooks);
        Find<QLineEdit>(*w, "EingabeWartung")->setText(QStringLiteral("x"));
        Find<QToolButton>(*w, "SelectWartung")->click();
        QCOMPARE(seen, std::string("x"));
        QCOMPARE(w->ControlText("EingabeWartung"), QStringLiteral("06.05.2003"));
    }

    // The longest texts of a generated collection in its short boxes show whole, and a text
    // too long for its box shows its beginning.
    void shortBoxesShowTheirTextsWhole() {
        // The longest value of each listed text member is gathered from a generated collection.
        // Each value must then show completely in its box of a change window.
        Collection sample;
        LoadCollection(std::filesystem::path(KV_DATA_DIR) / "normally.fvv", sample);
        AddSampleArticles(sample, 600, 5);
        // Pairs of an article member pointer and the name of its box, so one loop serves all eight
        // boxes.
        const std::pair<CompactString TDaten::*, const char*> boxes[] = {
            {&TDaten::Bahngesell, "EingabeBahngesell"},
            {&TDaten::Modellart, "EingabeModellart"},
            {&TDaten::Epoche, "EingabeEpoche"},
            {&TDaten::Farbe, "EingabeFarbe"},
            {&TDaten::Baureihe, "EingabeBaureihe"},
            {&TDaten::Haendler, "EingabeHaendler"},
            {&TDaten::Aufbewahrungsort, "EingabeAufbewahrungsort"},
            {&TDaten::Digitalschnittstelle, "EingabeDigitalschnittstelle"}};
        TDaten longest;
        longest.Kategorie = 1;
        for (const TDaten* a = sample.articles.First(); a; a = a->Naechster)
            for (auto [member, name] : boxes)
                if (std::string(a->*member).size() > std::string(longest.*member).size())
                    longest.*member = a->*member;
        QCOMPARE(std::string(longest.Bahngesell), std::string("K.Bay.Sts.B."));
        QCOMPARE(std::string(longest.Modellart), std::string("Limited special model"));
        // Open reads the fixture's collection, so the sample is swapped in for that call only and
        // then swapped back.
        std::swap(sample, collection);
        auto w = Open(longest, EditMode::Change);
        std::swap(sample, collection);
        for (auto [member, name] : boxes) {
            QWidget* box = Find<QWidget>(*w, name);
            auto* combo = qobject_cast<QComboBox*>(box);
            // Combo boxes are measured through their line edit.
            QLineEdit* edit = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(box);
            QVERIFY2(edit, name);
            QCOMPARE(edit->text(), ToQt(std::string(longest.*member)));
            // The text's room: the box less its frame, the line edit's own margins and the
            // buttons inside it (the lookup list's arrow).
            int right = edit->width();
            // A visible tool button inside the edit, such as the lookup arrow, ends the text's
            // room at its left edge.
            for (const QToolButton* inside : edit->findChildren<QToolButton*>())
                if (inside->isVisible()) right = std::min(right, inside->x());
            // Example: width 150, arrow at x 130 and frame width 1 give 130 - 2 - 4 = 124 pixels
            // of room.
            const int room = right - 2 * edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) - 4;
            QVERIFY2(edit->fontMetrics().horizontalAdvance(edit->text()) <= room,
                     qPrintable(QStringLiteral("%1: \"%2\" needs %3 px, has %4")
                                    .arg(QLatin1String(name), edit->text())
                                    .arg(edit->fontMetrics().horizontalAdvance(edit->text()))
                                    .arg(room)));
        }
        // Longer than any box: the beginning is what shows.
        longest.Modellart = std::string(80, 'M') + "end";
        std::swap(sample, collection);
        auto v = Open(longest, EditMode::Change);
        std::swap(sample, collection);
        QCOMPARE(Find<QLineEdit>(*v, "EingabeModellart")->cursorPosition(), 0);
        // The railway box must also show the start of its text.
        QCOMPARE(Find<QComboBox>(*v, "EingabeBahngesell")->lineEdit()->cursorPosition(), 0);
    }

    // Runs only with KV_SHOT_DIR set. It uses the first article of the demo collection whose
    // category has the loco bit, and a fresh category-1 article if there is none.
    void screenshots() {
        if (qEnvironmentVariableIsEmpty("KV_SHOT_DIR")) QSKIP("no KV_SHOT_DIR");
        Collection demo;
        LoadCollection(std::filesystem::path(KV_DATA_DIR) / "demo.fvd", demo);
        std::swap(demo, collection);
        TDaten* loco = nullptr;
        for (TDaten* a = collection.articles.First(); a; a = a->GetNaechster())
            if (collection.CategoryOf(*a).KatArt & kKatArtLok) {
                loco = a;
                break;
            }
        TDaten fresh;
        fresh.Kategorie = 1;
        // New, Change and Confirm show the same article; Search and Filter below use templates.
        for (auto [mode, name] : {std::pair{EditMode::New, "new"}, std::pair{EditMode::Change, "change"},
                                  std::pair{EditMode::Confirm, "confirm"}}) {
            auto w = Open(loco ? *loco : fresh, mode);
            Shoot(*w, QStringLiteral("edit-%1-page").arg(QLatin1String(name)));
        }
        for (auto [mode, name] :
             {std::pair{EditMode::Search, "search"}, std::pair{EditMode::Filter, "filter"}}) {
            TDaten t;
            PrepareTemplate(t);
            auto s = Open(t, mode);
            Shoot(*s, QStringLiteral("edit-%1-page").arg(QLatin1String(name)));
        }
        // Swaps the fixture's own collection back before the date form is shot.
        std::swap(demo, collection);
        TDateform d;
        d.Prepare("24.12.2004", "dd.mm.yyyy", Today());
        d.show();
        QTest::qWait(50);
        d.grab().save(qEnvironmentVariable("KV_SHOT_DIR") + "/dateform.png");
    }
};

// QTEST_MAIN creates the QApplication and runs the slots. The .moc include below is needed because
// this Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestEditWindowFensterEingabe)
#include "TestEditWindow.moc"
