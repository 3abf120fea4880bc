// Many articles at once in the real main window: a selection extended with the keyboard and
// deleted with one question, select all, three selected articles given one new dealer through
// the edit window in its bulk mode, the prices of a selection raised by a percentage, and several
// articles copied and pasted with their texts.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

#include "ui/MainWindowDriving.h"

using namespace kv;
using namespace kv::test;
namespace fs = std::filesystem;

// Every test opens its own freshly saved collection through the fixture, and cleanup closes the
// window, so no window or document carries over from one test to the next.
class TestManyArticles : public QObject, protected MainWindowFixture {
    Q_OBJECT

    // Five locomotives (category 1) and a coach (category 3), one piece each, with texts.
    fs::path MakeCollection(const std::string& name) {
        Collection c = FromTemplate();
        int n = 0;
        for (const char* number : {"1000", "2000", "3000", "4000", "5000", "9000"}) {
            ArticleHandle a = c.AppendArticle();
            // n is raised before the comparison, so the six numbers get n = 1 to 6 and only the
            // sixth, "9000", becomes a coach in category 3; the other five are the locomotives the
            // tests select by row.
            a->Kategorie = ++n == 6 ? 3 : 1;
            a->Firma = "M";
            a->Nummer = number;
            a->Beschreibung = std::string("Lok ") + number;
            // The inventory number and the price both follow n. For example, "3000" is the third
            // article, so it gets inventory number "3" and price 30.0, the values the bulk-change
            // and move tests check as unchanged.
            a->Inventarnummer = std::to_string(n);
            a->Stueck = 1;
            a->Preis = 10.0 * n;
            a->Haendler = "Old dealer";
            // Each article gets a text of its own, so undo and paste can be checked to bring the
            // text back along with the article.
            a->EnsureText().Text = std::string("Note ") + number;
        }
        return SaveInDir(c, name);
    }
    bool OpenLocomotives(const std::string& name) {
        // Returns false instead of asserting, so the caller's QVERIFY reports a failed open and
        // stops the test.
        if (!Open({MakeCollection(name).string()}, QSize(1000, 600))) return false;
        // Filtering to category 1 hides coach 9000. View rows 0 to 4 are then 1000 to 5000 in
        // order, and every ClickRow index in the tests relies on this mapping.
        w->Command("MenuKategorie1")->trigger();
        Grid()->setFocus();
        return Numbers() == QStringList({"1000", "2000", "3000", "4000", "5000"});
    }
    ArticleHandle ByNumber(const char* number) {
        // Searches the whole collection in stored order, not the current view, so articles hidden
        // by the filter or moved to another category are still found. It returns the first match,
        // or nullptr when none matches.
        for (ArticleHandle a : w->document().collection.articles.InStoredOrder())
            if (a->Nummer == number) return a;
        return nullptr;
    }
    // Ctrl+click (or Shift+click) on a row of the grid.
    void ClickRow(int row, Qt::KeyboardModifiers mods) {
        // Clicks the centre of the row's first cell, so the row must be visible in the viewport.
        const QRect r = Grid()->visualRect(Grid()->model()->index(row, 0));
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, mods, r.center());
    }

private slots:
    void initTestCase() { UseOwnSettings(); }
    void init() {
        // Clearing the clipboard keeps a copy made by an earlier test from enabling Paste in this
        // one.
        QGuiApplication::clipboard()->clear();
        // Both lists are cleared, so each test counts its own questions from zero and starts with
        // no queued answers.
        prompter.shown.clear();
        prompter.answers.clear();
    }
    void cleanup() {
        // The check on w skips closing when Open failed and no window exists.
        if (w) Close();
    }

    void keyboardSelectionIsDeletedWithOneQuestion() {
        QVERIFY(OpenLocomotives("Delete.fvd"));
        // Saved before selecting, to show that panel 1 switches from the view's count to the
        // selection's count.
        const QString viewCount = w->StatusPanelText(1);
        // The first Down moves from the first row to 2000. The two Shift+Down presses then extend
        // over 3000 and 4000, giving three articles with the focus on 4000.
        QTest::keyClick(Grid(), Qt::Key_Down);
        QTest::keyClick(Grid(), Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(Grid(), Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(w->Selection().Count(), 3);
        QCOMPARE(Selected(), QStringLiteral("4000")); // the focused row is the selected article
        QCOMPARE(w->StatusPanelText(1), QStringLiteral("3 pcs."));
        QVERIFY(w->StatusPanelText(1) != viewCount);
        QVERIFY(w->Command("MenuBearbeitenAuswahlAendern")->isEnabled());

        // "No" keeps them all; "Yes" takes all three with one question.
        QTest::keyClick(Grid(), Qt::Key_Delete);
        QCOMPARE(prompter.shown, (std::vector<std::string>{"Delete 3 articles?"}));
        QCOMPARE(Numbers().size(), 5);
        // Yes is queued only for the second Delete. Two questions in total, one per key press,
        // show that three articles need only one question.
        prompter.answers = {Answer::Yes};
        QTest::keyClick(Grid(), Qt::Key_Delete);
        QCOMPARE(prompter.shown.size(), std::size_t(2));
        QCOMPARE(Numbers(), (QStringList{"1000", "5000"}));
        QVERIFY(w->document().Modified());
        // After the deletion a single row is selected, so the bulk-change command is disabled
        // again.
        QCOMPARE(w->Selection().Count(), 1);
        QVERIFY(!w->Command("MenuBearbeitenAuswahlAendern")->isEnabled());

        // One step: Ctrl+Z brings all three back, the collection as opened; Ctrl+Y takes them again.
        QCOMPARE(w->Command("MenuBearbeitenUndo")->text(), QStringLiteral("Undo delete (3 articles)"));
        QTest::keyClick(Grid(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Numbers().size(), 5);
        QCOMPARE(ByNumber("3000")->TextOrEmpty(), std::string("Note 3000"));
        // Undoing back to the state as opened also clears the modified flag.
        QVERIFY(!w->document().Modified());
        QTest::keyClick(Grid(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(Numbers(), (QStringList{"1000", "5000"}));

        // Ctrl+Shift+A selects the view; Ctrl+A stays the all-articles view.
        QTest::keyClick(Grid(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
        // After the redo the view holds only 1000 and 5000, so selecting the view gives 2.
        QCOMPARE(w->Selection().Count(), 2);
        QTest::keyClick(Grid(), Qt::Key_A, Qt::ControlModifier);
        // The all-articles view shows 1000, 5000 and the coach 9000, which makes 3.
        QCOMPARE(Numbers().size(), 3);
    }

    void mouseTogglesAndExtends() {
        QVERIFY(OpenLocomotives("Mouse.fvd"));
        ClickRow(0, Qt::NoModifier);
        ClickRow(2, Qt::ControlModifier);
        ClickRow(4, Qt::ControlModifier);
        QCOMPARE(w->Selection().Count(), 3);
        // A Ctrl+click on a row that is already selected removes it, leaving rows 0 and 4.
        ClickRow(2, Qt::ControlModifier); // off again
        QCOMPARE(w->Selection().Count(), 2);
        QVERIFY(!w->Selection().IsSelected(2));
        ClickRow(1, Qt::NoModifier);
        // The plain click on row 1 replaces the earlier selection, and the Shift+click extends it
        // over rows 1 to 3. The focus lands on row 3, which is 4000.
        ClickRow(3, Qt::ShiftModifier);
        QCOMPARE(w->Selection().SelectedRows(), (std::vector<int>{1, 2, 3}));
        QCOMPARE(Selected(), QStringLiteral("4000"));
    }

    void detailViewStepsThroughTheSelection() {
        QVERIFY(OpenLocomotives("Detail.fvd"));
        ClickRow(0, Qt::NoModifier);
        ClickRow(2, Qt::ControlModifier);
        ClickRow(4, Qt::ControlModifier);
        // Toggling row 0 off and on again leaves the selection at rows 0, 2 and 4 with the focus
        // on row 0, so the detail view starts at 1000.
        ClickRow(0, Qt::ControlModifier); // off, the focus stays on it
        ClickRow(0, Qt::ControlModifier); // on again
        QStringList shown;
        auto next = [&](QWidget& d) {
            shown << Selected();
            d.findChild<QAbstractButton*>(QStringLiteral("Next"))->click();
        };
        // There is one step per selected article. The third step clicks Next on 5000, the last
        // selected article.
        ModalSteps steps({next, next, next});
        w->Command("MenuAnsichtArtikelOeffnen")->trigger();
        QVERIFY(steps.Done());
        // ">" after the last selected article closes the view; the selection stays.
        QCOMPARE(shown, (QStringList{"1000", "3000", "5000"}));
        QCOMPARE(w->Selection().SelectedRows(), (std::vector<int>{0, 2, 4}));
    }

    void oneFieldOfThreeSelectedArticles() {
        QVERIFY(OpenLocomotives("Bulk.fvd"));
        ClickRow(0, Qt::NoModifier);
        ClickRow(2, Qt::ControlModifier);
        ClickRow(3, Qt::ControlModifier);
        QString caption;
        // Starts as true, so the later check fails if the step never ran.
        bool optionsPage = true;
        ModalSteps steps({[&](QWidget& d) {
            caption = d.windowTitle();
            optionsPage = d.findChild<QWidget*>(QStringLiteral("Kategoriefrei"))->isVisible();
            Type(d, "EingabeHaendler", "New dealer");
            Click(d, "EingabeOk");
        }});
        // Answers the confirmation that names both the article count and the changed field.
        prompter.answers = {Answer::Yes};
        w->Command("MenuBearbeitenAuswahlAendern")->trigger();
        QVERIFY(steps.Done());
        QVERIFY(caption.contains("3 articles"));
        QVERIFY(!optionsPage);
        QCOMPARE(prompter.shown.size(), std::size_t(1));
        QVERIFY(prompter.Saw("3 articles"));
        QVERIFY(prompter.Saw("Dealer"));
        for (const char* n : {"1000", "3000", "4000"})
            QCOMPARE(std::string(ByNumber(n)->Haendler), "New dealer");
        for (const char* n : {"2000", "5000", "9000"})
            QCOMPARE(std::string(ByNumber(n)->Haendler), "Old dealer");
        // Nothing else of the changed articles moved: price, text, inventory number.
        QCOMPARE(ByNumber("3000")->Preis, 30.0);
        QCOMPARE(std::string(ByNumber("3000")->Inventarnummer), "3");
        QCOMPARE(ByNumber("3000")->TextOrEmpty(), std::string("Note 3000"));
        // The changed articles get a nonzero change stamp, even though the field being checked was
        // left alone.
        QVERIFY(ByNumber("3000")->Geaendert > 0);
        QVERIFY(w->document().Modified());

        // The change of the three is one step.
        QCOMPARE(w->Command("MenuBearbeitenUndo")->text(), QStringLiteral("Undo change (3 articles)"));
        w->Command("MenuBearbeitenUndo")->trigger();
        for (const char* n : {"1000", "3000", "4000"})
            QCOMPARE(std::string(ByNumber(n)->Haendler), "Old dealer");
        QVERIFY(!w->document().Modified());
    }

    void pricesOfTheSelectionRise() {
        QVERIFY(OpenLocomotives("Prices.fvd"));
        ClickRow(0, Qt::NoModifier);
        // Selects 1000 and 2000, priced 10 and 20. Their total of 30 becomes 33 after a 10 percent
        // rise, which is what the totals label is checked for.
        ClickRow(1, Qt::ShiftModifier);
        QString totals;
        int previewRows = 0;
        ModalSteps steps({[&](QWidget& d) {
            Type(d, "PriceValue", "10");
            totals = d.findChild<QLabel*>(QStringLiteral("PriceTotals"))->text();
            previewRows = d.findChild<QTableWidget*>(QStringLiteral("PricePreview"))->rowCount();
            d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        }});
        w->Command("MenuBearbeitenPreiseAendern")->trigger();
        QVERIFY(steps.Done());
        QCOMPARE(previewRows, 2);
        QVERIFY2(totals.contains("30") && totals.contains("33"), qPrintable(totals));
        QCOMPARE(ByNumber("1000")->Preis, 11.0);
        QCOMPARE(ByNumber("2000")->Preis, 22.0);
        // 3000 was not selected, so it keeps its price of 30.
        QCOMPARE(ByNumber("3000")->Preis, 30.0);
        QCOMPARE(w->Command("MenuBearbeitenUndo")->text(), QStringLiteral("Undo price change (2 articles)"));
        w->Command("MenuBearbeitenUndo")->trigger();
        QCOMPARE(ByNumber("1000")->Preis, 10.0);
        QCOMPARE(ByNumber("2000")->Preis, 20.0);
        w->Command("MenuBearbeitenRedo")->trigger();
        QCOMPARE(ByNumber("2000")->Preis, 22.0);

        // One row selected: the change is for the whole view (the five locomotives).
        ClickRow(0, Qt::NoModifier);
        // With one row selected, the dialog counts the whole view of five locomotives. Cancel
        // leaves the prices as they were.
        ModalSteps again({[&](QWidget& d) {
            QVERIFY(d.findChild<QLabel*>(QStringLiteral("PriceArticles"))->text().contains("5 articles"));
            d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
        }});
        w->Command("MenuBearbeitenPreiseAendern")->trigger();
        QVERIFY(again.Done());
    }

    void severalArticlesTravelThroughTheClipboard() {
        QVERIFY(OpenLocomotives("Clip.fvd"));
        ClickRow(1, Qt::NoModifier);
        // Selects 2000 and 3000 as the two articles to copy.
        ClickRow(2, Qt::ShiftModifier);
        w->Command("MenuBearbeitenKopieren")->trigger();
        QVERIFY(w->Command("MenuBearbeitenEinfuegen")->isEnabled());
        w->Command("MenuKategorie3")->trigger();
        // Pasted into the coaches' view: one question for both, answered "into this category".
        prompter.answers = {Answer::Yes};
        w->Command("MenuBearbeitenEinfuegen")->trigger();
        QCOMPARE(prompter.shown.size(), std::size_t(1));
        // The coaches' view now holds the two pasted copies next to 9000.
        QCOMPARE(Numbers(), (QStringList{"2000", "3000", "9000"}));
        QCOMPARE(w->Selection().Count(), 2); // the pasted articles come out selected
        const std::vector<ArticleView> pasted = w->Selection().SelectedArticles();
        QCOMPARE(pasted[0]->TextOrEmpty(), std::string("Note 2000"));
        QCOMPARE(pasted[1]->Kategorie, 3);
        // The two pasted copies do not share an inventory number.
        QCOMPARE(std::string(pasted[0]->Inventarnummer) == std::string(pasted[1]->Inventarnummer), false);
        // The copies are added alongside the originals, so 6 articles plus 2 copies gives 8.
        QCOMPARE(w->document().collection.articles.Count(), std::size_t(8));
    }

    void selectedArticlesMoveToAnotherCategory() {
        QVERIFY(OpenLocomotives("Move.fvd"));
        ClickRow(0, Qt::NoModifier);
        ClickRow(4, Qt::ControlModifier);
        QString coaches;
        ModalSteps steps({[&](QWidget& d) {
            auto& input = static_cast<QInputDialog&>(d);
            // Takes the third entry the input dialog offers; the checks below expect it to be
            // category 3.
            coaches = input.comboBoxItems().value(2);
            input.setTextValue(coaches);
            input.accept();
        }});
        prompter.answers = {Answer::Yes};
        w->Command("MenuBearbeitenKategorie")->trigger();
        QVERIFY(steps.Done());
        QVERIFY(prompter.Saw("Change 2 articles?"));
        // The two moved articles leave the locomotive view, so three remain.
        QCOMPARE(Numbers(), (QStringList{"2000", "3000", "4000"}));
        QCOMPARE(ByNumber("1000")->Kategorie, 3);
        QCOMPARE(ByNumber("5000")->Kategorie, 3);
        // The move keeps each article's inventory number.
        QCOMPARE(std::string(ByNumber("5000")->Inventarnummer), "5");
    }

    void exportOffersOnlyTheSelection() {
        QVERIFY(OpenLocomotives("Export.fvd"));
        ClickRow(1, Qt::NoModifier);
        ClickRow(3, Qt::ControlModifier);
        const fs::path only = Dir() / "only.txt", all = Dir() / "all.txt";
        dialogs.saves = {SaveChoice{only, SaveFormat::TextTab, true}};
        w->Command("MenuDateiExportieren")->trigger();
        // The dialogs fake records how many selected articles the export offered, which here is 2.
        QCOMPARE(dialogs.offeredSelection, std::size_t(2));
        // One row selected: nothing is offered, the view is exported.
        ClickRow(0, Qt::NoModifier);
        dialogs.saves = {SaveChoice{all, SaveFormat::TextTab, true}};
        w->Command("MenuDateiExportieren")->trigger();
        // It resets to 0 when only one row is selected.
        QCOMPARE(dialogs.offeredSelection, std::size_t(0));
        auto lines = [](const fs::path& f) {
            QFile file(QString::fromStdString(f.string()));
            // A file that cannot be opened yields an empty list, so the size checks fail instead
            // of reading out of range.
            if (!file.open(QIODevice::ReadOnly)) return QList<QByteArray>();
            QList<QByteArray> l = file.readAll().split('\n');
            // Dropping empty and lone "\r" entries removes the trailing newline and any blank CRLF
            // lines before counting.
            l.removeAll(QByteArray());
            l.removeAll(QByteArray("\r"));
            return l;
        };
        const QList<QByteArray> selected = lines(only);
        QCOMPARE(selected.size(), 3); // the header and the two selected articles
        QVERIFY(selected[1].contains("2000") && selected[2].contains("4000"));
        // The header plus the five locomotives in the view gives 6 lines.
        QCOMPARE(lines(all).size(), 6);
    }
};

QTEST_MAIN(TestManyArticles)
#include "TestManyArticles.moc"
