// Categories in the real main window: the definition dialog moves a category and the category
// menu and toolbar follow; closing it by its close box changes nothing; adopting standard
// categories; the commands of a write-protected collection; the tip of the day and the about box.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>

#include "core/fileformat/CollectionFile.h"
#include "core/support/Fakes.h"
#include "ui/MainWindowDriving.h"
#include "ui/categories/TDefKat.h"
#include "ui/categories/TKatZuf.h"
#include "ui/dialogs/TDialogUeber.h"
#include "ui/dialogs/TTippform.h"
#include "ui/mainwindow/THauptfenster.h"

using namespace kv;
using namespace kv::test;
namespace fs = std::filesystem;

// Each slot opens a fresh main window or dialog on a collection written into the temporary folder.
// ModalSteps scripts the modal dialog that a command opens, and Done shows afterwards that the
// script ran. The prompter, dialogs and noFiles are members, so every slot uses the same
// instances.
class TestCategories : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;
    // Handed to every main window and to the category definition dialog built here.
    NoFiles noFiles;
    // Shared by all slots: answers queued by one slot sit on the same object the later slots use.
    ScriptedPrompter prompter;
    ScriptedDialogs dialogs;

    // The collections, the redirected settings and the tips file that does not exist are all in
    // this temporary folder.
    fs::path Dir() const { return fs::path(tmp.path().toStdString()); }

    // The template's categories without the last `drop` ones; two locomotives (1) and a coach (3);
    // in the format `version`.
    fs::path MakeCollection(const std::string& name, std::size_t drop = 0, int16_t version = kVersion250) {
        // The numbers 1 and 3 are 1-based category numbers. The tests later read them back through
        // ArticleNumbers to see whether articles follow their category when categories move, are
        // deleted or are added.
        Collection c;
        LoadCollection(fs::path(KV_DATA_DIR) / "normally.fvv", c);
        c.version = version;
        // The main-window tests expect the current category to stay at all categories after a
        // definition change.
        c.currentCategory = kAllCategories;
        // Dropping categories from the end leaves standard categories missing, and the adoption
        // tests offer those.
        c.categories.resize(c.categories.size() - drop);
        // This order gives the article categories {1, 3, 1}, the baseline the tests compare
        // against.
        for (int32_t cat : {1, 3, 1}) {
            ArticleHandle a = c.AppendArticle();
            a->Kategorie = cat;
            a->Firma = "M";
        }
        const fs::path file = Dir() / name;
        SaveCollection(file, c);
        return file;
    }

    // The file is passed as a start argument, as from a command line, and the window is shown at
    // 1000 by 600.
    std::unique_ptr<THauptfenster> Open(const fs::path& file) {
        return ShowMainWindow(TestStart({file.string()}, Dir(), prompter, dialogs, noFiles),
                              QSize(1000, 600));
    }

    // Does nothing unless KV_SHOT_DIR is set, so normal runs write no pictures.
    static void Shot(QWidget& w, const char* name) {
        QByteArray dir = qgetenv("KV_SHOT_DIR");
        if (!dir.isEmpty()) w.grab().save(QString::fromUtf8(dir) + "/" + name);
    }

    // Collects the category number of each article in list order by following the Naechster links
    // from the first article.
    static std::vector<int32_t> ArticleNumbers(const Collection& c) {
        std::vector<int32_t> v;
        for (ArticleHandle a = c.articles.First(); a; a = a->Naechster) v.push_back(a->Kategorie);
        return v;
    }

private slots:
    // Points the user-scope settings into the temporary folder before any window is created, so
    // the windows read and write settings only there.
    void initTestCase() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, tmp.path() + "/config");
    }

    void definitionDialogMovesACategoryAndTheMenusFollow() {
        auto w = Open(MakeCollection("Move.fvd"));
        const Collection& c = w->document().collection;
        const std::string third = c.categories[2].Name;
        const std::string first = c.categories[0].Name;
        QVERIFY(w->Command("MenuExtrasKategorien")->isEnabled());
        // The lambda runs on the modal definition dialog that the trigger below opens. Done then
        // confirms that it ran.
        ModalSteps steps({[&](QWidget& d) {
            auto* list = d.findChild<QListWidget*>(QStringLiteral("KategorieListe"));
            QCOMPARE(list->count(), static_cast<int>(c.categories.size()));
            // Every field flag has its checkbox, and every extra field its row.
            for (const KategorieFlag& f : KategorieFlags())
                QVERIFY2(d.findChild<QCheckBox*>(
                             QString::fromLatin1(f.name.data(), static_cast<int>(f.name.size()))),
                         f.name.data());
            // The dialog is expected to have eleven extra fields, each with its checkbox, its
            // caption edit and its button.
            for (int n = 1; n <= 11; ++n) {
                QVERIFY(d.findChild<QCheckBox*>(QStringLiteral("Zusatz%1").arg(n)));
                QVERIFY(d.findChild<QLineEdit*>(QStringLiteral("Zusatz%1B").arg(n)));
                QVERIFY(d.findChild<QPushButton*>(QStringLiteral("Alle%1").arg(n)));
            }
            QVERIFY(!d.findChild<QWidget*>(QStringLiteral("Panel1"))->isVisibleTo(&d));
            // An empty caption shows as one blank, never as the designed text.
            QCOMPARE(d.findChild<QLineEdit*>(QStringLiteral("Zusatz1B"))->text(), QStringLiteral(" "));
            // Translated, and the gauge list offers the collection's gauge.
            QCOMPARE(d.findChild<QPushButton*>(QStringLiteral("KatAuf"))->text(), QStringLiteral("&Up"));
            QCOMPARE(d.findChild<QComboBox*>(QStringLiteral("SpurweitenWahl"))->currentIndex(), c.gaugeIndex);
            // A category holding items cannot be deleted and says why.
            QVERIFY(!d.findChild<QPushButton*>(QStringLiteral("KatLoesch"))->isEnabled());
            // The first category holds the two locomotives, so it is selected with deletion
            // refused and this label gives the reason.
            QCOMPARE(d.findChild<QLabel*>(QStringLiteral("Nichtloeschtext"))->text(),
                     QString::fromLatin1(kCannotDeleteCategory));
            Shot(d, "defkat-names.png");
            // Captures each tab, then goes back to the first page so that the steps below work on
            // the names page.
            auto* pages = d.findChild<QTabWidget*>(QStringLiteral("PageControl"));
            for (int p = 1; p < pages->count(); ++p) {
                pages->setCurrentIndex(p);
                Shot(d, QStringLiteral("defkat-page%1.png").arg(p).toLatin1().constData());
            }
            pages->setCurrentIndex(0);

            // Selecting the third category puts its name into the window title.
            list->setCurrentRow(2);
            QCOMPARE(d.windowTitle(), QStringLiteral("Define categories: ") + QString::fromStdString(third));
            // Two Up clicks move row 2 to row 0, and Up is then disabled at the top.
            Click(d, "KatAuf");
            Click(d, "KatAuf");
            QCOMPARE(list->currentRow(), 0);
            QVERIFY(!d.findChild<QPushButton*>(QStringLiteral("KatAuf"))->isEnabled());
            // A field of the moved category: tender type ticked unticks the pantograph type.
            auto* panto = d.findChild<QCheckBox*>(QStringLiteral("Pantographentyp"));
            auto* tender = d.findChild<QCheckBox*>(QStringLiteral("Tendertyp"));
            panto->click();
            QVERIFY(panto->isChecked() && !tender->isChecked());
            // OK is the path that applies the edited definition to the collection.
            Click(d, "ButtonOK");
        }});
        w->Command("MenuExtrasKategorien")->trigger();
        QVERIFY(steps.Done());
        QCOMPARE(c.categories[0].Name, third);
        QCOMPARE(c.categories[1].Name, first);
        // The flags edited after the move belong to the category at its new place.
        QVERIFY(c.categories[0].Pantographentyp && !c.categories[0].Tendertyp);
        // Filling and translating the dialog wrote nothing into the categories.
        for (const TKategorie& k : c.categories)
            for (const std::string& caption : k.ZusatzB) QVERIFY(caption.empty());
        // Category numbers follow the positions: the old third becomes 1 and the old first becomes
        // 2. So the articles {1, 3, 1} become {2, 1, 2}.
        QCOMPARE(ArticleNumbers(c), (std::vector<int32_t>{2, 1, 2}));
        // Both the category menu and the toolbar button for position 1 now carry the moved
        // category's name.
        QCOMPARE(w->Command("MenuKategorie1")->text().toStdString(), third);
        QCOMPARE(w->Command("SpeedKategorie1")->toolTip().toStdString(), third);
        QVERIFY(w->document().Modified());
        QCOMPARE(c.currentCategory, kAllCategories);
    }

    // A reorder and a switch toggle are made and then thrown away by closing the dialog instead of
    // pressing OK.
    void closingTheDialogChangesNothing() {
        auto w = Open(MakeCollection("Close.fvd"));
        const Collection& c = w->document().collection;
        const std::string first = c.categories[0].Name;
        // Saved before the dialog opens so the switch can be compared after it is closed.
        const bool sammler = c.SammlerkatalogAktiv;
        ModalSteps steps({[&](QWidget& d) {
            d.findChild<QListWidget*>(QStringLiteral("KategorieListe"))->setCurrentRow(1);
            Click(d, "KatAuf");
            d.findChild<QCheckBox*>(QStringLiteral("Sammlerkatalog_Aktiv"))->click();
            d.close();
        }});
        w->Command("MenuExtrasKategorien")->trigger();
        QVERIFY(steps.Done());
        QCOMPARE(c.categories[0].Name, first);
        QCOMPARE(c.SammlerkatalogAktiv, sammler);
        QCOMPARE(ArticleNumbers(c), (std::vector<int32_t>{1, 3, 1}));
        QVERIFY(!w->document().Modified());
    }

    // Adds a category and deletes another, both in the dialog, and checks that the article numbers
    // shift to match.
    void newCategoryFromTheDialog() {
        auto w = Open(MakeCollection("New.fvd"));
        const Collection& c = w->document().collection;
        const std::size_t before = c.categories.size();
        ModalSteps steps({[&](QWidget& d) {
            Click(d, "KatNeu");
            auto* list = d.findChild<QListWidget*>(QStringLiteral("KategorieListe"));
            // The new category is added at the end, so its row equals the old count.
            QCOMPARE(list->currentRow(), static_cast<int>(before));
            QCOMPARE(list->currentItem()->text(), QString::fromLatin1(kNewCategoryName));
            QVERIFY(d.findChild<QPushButton*>(QStringLiteral("KatLoesch"))->isEnabled());
            Type(d, "KatName", QStringLiteral("Figuren"));
            Type(d, "KatKurz", QStringLiteral("Fig"));
            QCOMPARE(list->currentItem()->text(), QStringLiteral("Figuren")); // the name left its edit
            // An empty category can go again; one with items cannot.
            list->setCurrentRow(1);
            // Row 1 is category 2, which no article uses, so it goes and the count drops back to
            // the old size. Row 0 holds articles, so the second delete changes nothing.
            Click(d, "KatLoesch");
            QCOMPARE(list->count(), static_cast<int>(before));
            list->setCurrentRow(0);
            Click(d, "KatLoesch");
            QCOMPARE(list->count(), static_cast<int>(before));
            Click(d, "ButtonOK");
        }});
        w->Command("MenuExtrasKategorien")->trigger();
        QVERIFY(steps.Done());
        QCOMPARE(c.categories.size(), before);
        QCOMPARE(c.categories.back().Name, std::string("Figuren"));
        QCOMPARE(c.categories.back().Kurz, std::string("Fig"));
        // The new category is last, and with the count back to the old value its 1-based number
        // equals before.
        QCOMPARE(w->Command(QStringLiteral("MenuKategorie%1").arg(before))->text(),
                 QStringLiteral("Figuren"));
        // The coach (formerly 3) follows its category to 2.
        QCOMPARE(ArticleNumbers(c), (std::vector<int32_t>{1, 2, 1}));
    }

    // Builds the dialog directly on an empty collection, without a main window.
    void withoutCategoriesOnlyOkEndsTheDialog() {
        Collection c;
        RecordingShell shell;
        DefKatOptions o;
        o.programFolder = KV_DATA_DIR;
        o.collectorCatalogueName = "Kovo";
        TDefKat d(c, o, prompter, noFiles, shell);
        // With no categories the dialog must be confirmed. The close box is missing, and neither
        // close() nor Escape hides it.
        QVERIFY(d.MustConfirm());
        // The options' collector's catalogue names the switch and the number's checkbox.
        QCOMPARE(d.findChild<QCheckBox*>(QStringLiteral("Sammlerkatalog_Aktiv"))->text(),
                 QStringLiteral("Activating support of the collector's catalogue Kovo"));
        QCOMPARE(d.findChild<QCheckBox*>(QStringLiteral("Sammlernummer"))->text(),
                 QStringLiteral("Kovonummer"));
        QVERIFY(!(d.windowFlags() & Qt::WindowCloseButtonHint));
        d.show();
        d.close();
        // Sent after close(). The dialog still being visible shows that neither way ended it.
        QTest::keyClick(&d, Qt::Key_Escape);
        QVERIFY(d.isVisible());
        QCOMPARE(d.findChild<QListWidget*>(QStringLiteral("KategorieListe"))->item(0)->text(),
                 QStringLiteral("Standard"));
        Click(d, "ButtonOK");
        QCOMPARE(d.result(), int(QDialog::Accepted));
        // Definition() holds the dialog's result, and Apply writes it into the collection: one
        // category with the short name Sta.
        d.Definition().Apply(c);
        QCOMPARE(c.categories.size(), std::size_t(1));
        QCOMPARE(c.categories[0].Kurz, std::string("Sta"));
        QVERIFY(c.categories[0].Buttonerz);
    }

    // The file is in the older format and lacks the last two categories. Opening it asks whether
    // to standardise, and the answer is Yes.
    void standardisingAnOlderFileOffersTheMissingCategories() {
        const fs::path file = MakeCollection("Old.fvd", 2, kVersion170);
        prompter.answers = {Answer::Yes}; // standardise the older file
        // Set up before the window is opened, because the adoption dialog comes up while the file
        // is opening.
        ModalSteps steps({[&](QWidget& d) {
            QCOMPARE(d.objectName(), QStringLiteral("KatZuf"));
            auto* list = d.findChild<QListWidget*>(QStringLiteral("Liste"));
            QCOMPARE(list->count(), 2);
            list->item(0)->setCheckState(Qt::Checked);
            list->item(1)->setCheckState(Qt::Checked);
            Click(d, "BitBtn1");
        }});
        auto w = Open(file);
        QVERIFY(steps.Done());
        const Collection& c = w->document().collection;
        // Both missing categories were chosen, so the count matches the standard list and the
        // adoption command is hidden.
        QCOMPARE(c.categories.size(), w->document().standardCategories.size());
        QVERIFY(!w->Command("MenuExtrasKategorienUebernahme")->isVisible());
        // The adopted categories go at the end, so the existing articles keep their numbers.
        QCOMPARE(ArticleNumbers(c), (std::vector<int32_t>{1, 3, 1}));
    }

    void adoptionOffersTheMissingStandardCategories() {
        auto w = Open(MakeCollection("Adopt.fvd", 2));
        const Collection& c = w->document().collection;
        const auto& standard = w->document().standardCategories;
        const std::size_t before = c.categories.size();
        QAction* adopt = w->Command("MenuExtrasKategorienUebernahme");
        QVERIFY(adopt->isVisible() && adopt->isEnabled());
        ModalSteps steps({[&](QWidget& d) {
            auto* list = d.findChild<QListWidget*>(QStringLiteral("Liste"));
            QCOMPARE(list->count(), 2);
            // The first candidate is the standard category just past the collection's last one. If
            // the collection has n categories, that is standard[n].
            QCOMPARE(list->item(0)->text().toStdString(), standard[before].Name);
            QCOMPARE(list->item(0)->checkState(), Qt::Unchecked);
            QCOMPARE(d.findChild<QLabel*>(QStringLiteral("Label1"))->text(),
                     QStringLiteral("Please choose the categories to add:"));
            Shot(d, "katzuf.png");
            // Only the second candidate is ticked, so the last standard category is added and the
            // other one is still offered.
            list->item(1)->setCheckState(Qt::Checked);
            Click(d, "BitBtn1");
        }});
        adopt->trigger();
        QVERIFY(steps.Done());
        QCOMPARE(c.categories.size(), before + 1);
        QCOMPARE(c.categories.back().Name, standard.back().Name);
        // Numbers are 1-based: with before at 10, the adopted category is number 11.
        QCOMPARE(c.categories.back().KatNummer, static_cast<int32_t>(before) + 1);
        QVERIFY(w->Command(QStringLiteral("MenuKategorie%1").arg(before + 1)));
        QVERIFY(w->document().Modified());
        QVERIFY(adopt->isVisible()); // one candidate is left

        // The second one; then nothing is left to adopt.
        ModalSteps more({[&](QWidget& d) {
            auto* list = d.findChild<QListWidget*>(QStringLiteral("Liste"));
            QCOMPARE(list->count(), 1);
            list->item(0)->setCheckState(Qt::Checked);
            Click(d, "BitBtn1");
        }});
        adopt->trigger();
        QVERIFY(more.Done());
        QCOMPARE(c.categories.size(), standard.size());
        QVERIFY(!adopt->isVisible());
        QCOMPARE(ArticleNumbers(c), (std::vector<int32_t>{1, 3, 1}));
    }

    void writeProtectedCollectionsOfferNoCategoryChanges() {
        // One category is dropped, so adoption has something to offer before the file turns
        // write-protected.
        auto w = Open(MakeCollection("Ro.fvd", 1));
        QVERIFY(w->Command("MenuExtrasKategorienUebernahme")->isEnabled());
        // The same file is opened again with true as the second argument, and the document then
        // reports that it is not writable.
        QVERIFY(w->document().OpenFile(Dir() / "Ro.fvd", true));
        QVERIFY(!w->document().Writable());
        QVERIFY(!w->Command("MenuExtrasKategorien")->isEnabled());
        // Adoption stays in the menu because a category is still missing, but it is disabled like
        // the definition command.
        QVERIFY(w->Command("MenuExtrasKategorienUebernahme")->isVisible());
        QVERIFY(!w->Command("MenuExtrasKategorienUebernahme")->isEnabled());
        QVERIFY(w->Command("MenuExtrasTipp")->isEnabled());
        QVERIFY(w->Command("MenuHilfeUeber")->isEnabled());
    }

    void tipOfTheDayStepsAndRemembers() {
        auto w = Open(MakeCollection("Tip.fvd"));
        Settings& s = w->settings();
        // A last-tip value past the number of tips makes the window start again at tip 1.
        s.TippsLetzter = 9999;
        s.TippdesTages = true;
        ModalSteps steps({[&](QWidget& d) {
            auto* number = d.findChild<QLabel*>(QStringLiteral("Tippnummer"));
            QVERIFY(number->text().startsWith(QStringLiteral("Tip No. 1 (of ")));
            QVERIFY(!d.findChild<QPlainTextEdit*>(QStringLiteral("Tipp"))->toPlainText().isEmpty());
            auto* noMore = d.findChild<QCheckBox*>(QStringLiteral("NoMoreTipps"));
            QVERIFY(!noMore->isChecked());
            QCOMPARE(noMore->text(), QStringLiteral("&Don't show any more tips"));
            Shot(d, "tip.png");
            Click(d, "Naechster");
            QVERIFY(number->text().startsWith(QStringLiteral("Tip No. 2 (of ")));
            noMore->click();
            Click(d, "Ok");
        }});
        w->Command("MenuExtrasTipp")->trigger();
        QVERIFY(steps.Done());
        // The stored value is one below the shown number, so showing tip 2 leaves 1 stored.
        QCOMPARE(s.TippsLetzter, 1);
        // Ticking the checkbox before OK turns the tip of the day off.
        QVERIFY(!s.TippdesTages);
    }

    void tipWindowWithoutTipsFile() {
        Settings s;
        s.TippsLetzter = 5;
        // The tips file does not exist, so the count is 0. The stored value 5 is reset to 0, one
        // below the tip number 1 that is shown.
        TTippform tip(s, Dir() / "none.fvb", QString());
        QCOMPARE(tip.findChild<QLabel*>(QStringLiteral("Tippnummer"))->text(),
                 QStringLiteral("Tip No. 1 (of 0)"));
        QCOMPARE(tip.findChild<QPlainTextEdit*>(QStringLiteral("Tipp"))->toPlainText(), QString());
        QCOMPARE(s.TippsLetzter, 0);
    }

    void aboutBoxShowsLogoAndOpensTheAddress() {
        Settings s;
        s.URL = "https://www.kovantis.example/rolvenda/";
        RecordingShell shell;
        TDialogUeber about(s, shell,
                           QString::fromStdString((fs::path(KV_DATA_DIR) / "english.lng").string()));
        QCOMPARE(about.windowTitle(), QStringLiteral("About KV Rolvenda"));
        QVERIFY(!about.findChild<QLabel*>(QStringLiteral("Image1"))->pixmap().isNull());
        auto* link = about.findChild<QLabel*>(QStringLiteral("Internetadressenanzeige"));
        QCOMPARE(link->text(), QStringLiteral("https://www.kovantis.example/rolvenda/"));
        // Queued with a zero delay so it runs inside the event loop that exec starts. The click
        // and Escape then reach the modal box, and Escape ends exec.
        QTimer::singleShot(0, &about, [&] {
            Shot(about, "about.png");
            QTest::mouseClick(link, Qt::LeftButton);
            QTest::keyClick(&about, Qt::Key_Escape);
        });
        about.exec();
        // Clicking the address label passes the settings' address to the shell exactly once.
        QCOMPARE(shell.urls, (std::vector<std::string>{"https://www.kovantis.example/rolvenda/"}));
        // Closing the box writes its position back into the settings.
        QCOMPARE(s.Positions.UeberLinks, about.pos().x());
        QCOMPARE(s.Positions.UeberOben, about.pos().y());
    }

    void aboutBoxFromTheMenu() {
        auto w = Open(MakeCollection("About.fvd"));
        // Pressing UeberOk closes the box, so trigger returns and Done can be checked.
        ModalSteps steps({[&](QWidget& d) {
            QCOMPARE(d.objectName(), QStringLiteral("DialogUeber"));
            Click(d, "UeberOk");
        }});
        w->Command("MenuHilfeUeber")->trigger();
        QVERIFY(steps.Done());
    }
};

// Creates the application object and runs the private slots in the order they are declared, with
// initTestCase first.
QTEST_MAIN(TestCategories)
#include "TestCategories.moc"
