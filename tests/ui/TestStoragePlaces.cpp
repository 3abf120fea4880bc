// Storage places in the real main window: the places made from the articles' texts on first use,
// the tree edited in the dialog (a new place, a rename, a place dragged into another, a deletion
// whose articles go to another place), the selected articles moved to a place with a new number
// for the one without its own, the lists of a place and of the missing articles, and every change
// undone and done again through the Edit menu.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeWidget>
#include <QtTest>

#include "core/companion/StoragePlaces.h"
#include "ui/MainWindowDriving.h"
#include "ui/places/StoragePlacesDialog.h"

using namespace kv;
using namespace kv::test;
namespace fs = std::filesystem;

namespace {

// The item of the tree whose column 0 reads `text`.
QTreeWidgetItem* Item(QTreeWidget& tree, const QString& text) {
    const QList<QTreeWidgetItem*> found = tree.findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.value(0);
}

// The tree as text: "Attic(2)[Box 1(2)] Cellar(1)".
QString Shape(QTreeWidgetItem* item) {
    QString s = item->text(0) + "(" + item->text(1) + ")";
    if (item->childCount() == 0) return s;
    QStringList kids;
    for (int i = 0; i < item->childCount(); ++i) kids << Shape(item->child(i));
    return s + "[" + kids.join(' ') + "]";
}
QString Shape(QTreeWidget& tree) {
    QStringList tops;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) tops << Shape(tree.topLevelItem(i));
    return tops.join(' ');
}

// With KV_SHOT_DIR set, a picture of the window to look at.
void Shot(QWidget& w, const char* name) {
    const QByteArray dir = qgetenv("KV_SHOT_DIR");
    if (!dir.isEmpty()) w.grab().save(QString::fromUtf8(dir) + "/" + name);
}

// Answers a name dialog.
ModalSteps::Step Name(const QString& name) {
    return [name](QWidget& d) {
        auto* input = qobject_cast<QInputDialog*>(&d);
        if (!input || input->objectName() != QStringLiteral("PlaceName")) {
            static_cast<QDialog&>(d).reject();
            QFAIL("no name asked for");
        }
        input->setTextValue(name);
        input->accept();
    };
}

// Chooses a place in the place chooser.
ModalSteps::Step Choose(const QString& place) {
    return [place](QWidget& d) {
        Shot(d, "place-chooser.png");
        auto* tree = d.findChild<QTreeWidget*>(QStringLiteral("PlaceChooserTree"));
        QTreeWidgetItem* item = tree ? Item(*tree, place) : nullptr;
        if (!item) {
            static_cast<QDialog&>(d).reject();
            QFAIL(qPrintable("no place to choose: " + place));
        }
        tree->setCurrentItem(item);
        Click(d, "PlaceChooserOk");
    };
}

} // namespace

class TestStoragePlaces : public QObject, protected MainWindowFixture {
    Q_OBJECT

    // Five locomotives numbered 1 to 5 (the fifth without a number when `unnumbered`), the
    // first three with storage-place texts.
    fs::path MakeCollection(const std::string& name, bool unnumbered = false) {
        Collection c = FromTemplate();
        const char* texts[] = {"Attic / Box 1", "attic /  box 1", "Cellar", "", ""};
        for (int n = 1; n <= 5; ++n) {
            ArticleHandle a = c.AppendArticle();
            a->Kategorie = 1;
            a->Firma = "M";
            a->Nummer = std::to_string(n * 100);
            a->Beschreibung = "Lok " + std::to_string(n);
            a->Inventarnummer = unnumbered && n == 5 ? std::string() : std::to_string(n);
            a->Stueck = 1;
            a->Aufbewahrungsort = texts[n - 1];
        }
        return SaveInDir(c, name);
    }
    ArticleHandle ByNumber(const char* number) {
        for (ArticleHandle a : w->document().collection.articles.InStoredOrder())
            if (a->Nummer == number) return a;
        return nullptr;
    }
    QString Text(const char* number) {
        return QString::fromLatin1(ByNumber(number)->Aufbewahrungsort.view());
    }
    QStringList Texts() {
        QStringList l;
        for (const char* n : {"100", "200", "300", "400", "500"}) l << Text(n);
        return l;
    }
    void Undo() { w->Command(QStringLiteral("MenuBearbeitenUndo"))->trigger(); }
    void Redo() { w->Command(QStringLiteral("MenuBearbeitenRedo"))->trigger(); }
    QString UndoText() { return w->Command(QStringLiteral("MenuBearbeitenUndo"))->text(); }
    void ClickRow(int row, Qt::KeyboardModifiers mods) {
        const QRect r = Grid()->visualRect(Grid()->model()->index(row, 0));
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, mods, r.center());
    }

private slots:
    void initTestCase() { UseOwnSettings(); }
    void init() {
        prompter.shown.clear();
        prompter.answers.clear();
    }
    void cleanup() {
        if (w) Close();
    }

    void theTreeIsEditedInTheDialogAndEveryChangeUndone() {
        QVERIFY(Open({MakeCollection("Tree.fvd").string()}, QSize(1000, 600)));
        const QStringList original = Texts();
        QString firstShape, madeShape, droppedShape, afterDelete;
        prompter.answers = {Answer::Yes}; // the places from the texts
        ModalSteps steps({
            [&](QWidget& d) {
                // Closed whatever happens in between, so that a failure cannot leave the test waiting.
                const auto close = qScopeGuard([&d] { static_cast<QDialog&>(d).accept(); });
                QCOMPARE(d.objectName(), QStringLiteral("StoragePlacesDialog"));
                auto* tree = d.findChild<QTreeWidget*>(QStringLiteral("PlaceTree"));
                QVERIFY(QTest::qWaitFor([&] { return tree->topLevelItemCount() == 2; }));
                firstShape = Shape(*tree);
                // The dialog's own questions come up while this step runs: answered by steps of
                // their own (a timer does not fire again inside its own step).
                tree->setCurrentItem(Item(*tree, "Cellar"));
                ModalSteps newName({Name("Shelf 3")});
                Click(d, "PlaceNew");
                QVERIFY(newName.Done());
                tree->setCurrentItem(Item(*tree, "Box 1"));
                ModalSteps rename({Name("Box 14")});
                Click(d, "PlaceRename");
                QVERIFY(rename.Done());
                madeShape = Shape(*tree);
                // Cellar dragged onto the middle of Attic goes into it.
                tree->setCurrentItem(Item(*tree, "Cellar"));
                const QPoint onAttic = tree->visualItemRect(Item(*tree, "Attic")).center();
                // (What the drop event does: a drop event without a drag under way never arrives.)
                qobject_cast<PlaceTreeWidget*>(tree)->DropCurrentAt(onAttic);
                QVERIFY(QTest::qWaitFor([&] { return Item(*tree, "Attic")->childCount() == 2; }));
                droppedShape = Shape(*tree);
                Shot(d, "storage-places.png");
                tree->setCurrentItem(Item(*tree, "Box 14"));
                ModalSteps where({Choose("Shelf 3")});
                Click(d, "PlaceDelete");
                QVERIFY(where.Done());
                afterDelete = Shape(*tree);
            },
        });
        w->Command(QStringLiteral("MenuExtrasLagerorte"))->trigger();
        QVERIFY(steps.Done());
        QCOMPARE(firstShape, QStringLiteral("Attic(2)[Box 1(2)] Cellar(1)"));
        QCOMPARE(madeShape, QStringLiteral("Attic(2)[Box 14(2)] Cellar(1)[Shelf 3(0)]"));
        QCOMPARE(droppedShape, QStringLiteral("Attic(3)[Box 14(2) Cellar(1)[Shelf 3(0)]]"));
        QCOMPARE(afterDelete, QStringLiteral("Attic(3)[Cellar(3)[Shelf 3(2)]]"));
        QVERIFY(prompter.Saw("3 articles have a storage-place text"));
        const QStringList final{"Attic / Cellar / Shelf 3", "Attic / Cellar / Shelf 3", "Attic / Cellar", "",
                                ""};
        QCOMPARE(Texts(), final);

        // Each change is a step of its own, taken back in turn.
        QCOMPARE(UndoText(), QStringLiteral("Undo deletion of storage place Box 14"));
        Undo();
        QCOMPARE(Text("100"), QStringLiteral("Attic / Box 14"));
        QCOMPARE(UndoText(), QStringLiteral("Undo move of storage place Cellar"));
        Undo();
        QCOMPARE(Text("300"), QStringLiteral("Cellar"));
        QCOMPARE(UndoText(), QStringLiteral("Undo renaming of storage place Box 1"));
        Undo();
        QCOMPARE(Text("200"), QStringLiteral("Attic / Box 1"));
        Undo(); // the new place
        QCOMPARE(UndoText(), QStringLiteral("Undo storage places from the texts"));
        Undo();
        QCOMPARE(Texts(), original);
        QVERIFY(!w->document().collection.companion.HasValues());
        for (int i = 0; i < 5; ++i) Redo();
        QCOMPARE(Texts(), final);
    }

    void selectedArticlesGoToAPlaceAndTheListsShowThem() {
        QVERIFY(Open({MakeCollection("Move.fvd", true).string()}, QSize(1000, 600)));
        Document& doc = w->document();
        const PlaceId shelf = AddPlace(doc, kNoPlace, "Shelf");
        const PlaceId box = AddPlace(doc, shelf, "Box");
        w->Command(QStringLiteral("MenuKategorie1"))->trigger();
        QCOMPARE(Numbers().size(), 5);
        ClickRow(3, Qt::NoModifier);
        ClickRow(4, Qt::ControlModifier);
        QVERIFY(w->Command(QStringLiteral("MenuBearbeitenLagerort"))->isEnabled());
        prompter.answers = {Answer::Yes}; // a new number for the article without one
        ModalSteps steps({Choose("Box")});
        w->Command(QStringLiteral("MenuBearbeitenLagerort"))->trigger();
        QVERIFY(steps.Done());
        QVERIFY(prompter.Saw("no inventory number of its own"));
        QCOMPARE(Text("400"), QStringLiteral("Shelf / Box"));
        QCOMPARE(Text("500"), QStringLiteral("Shelf / Box"));
        QCOMPARE(QString::fromLatin1(ByNumber("500")->Inventarnummer.view()), QStringLiteral("5"));
        QCOMPARE(UndoText(), QStringLiteral("Undo move to storage place (2 articles)"));

        // The list of a place (with the places inside it), then of the articles missing.
        ModalSteps view({Choose("Shelf")});
        w->Command(QStringLiteral("MenuExtrasLagerortAnsicht"))->trigger();
        QVERIFY(view.Done());
        QCOMPARE(Numbers(), QStringList({"400", "500"}));
        QVERIFY(w->windowTitle().contains("[storage place: Shelf]"));
        QVERIFY(w->Command(QStringLiteral("MenuExtrasLagerortAnsicht"))->isChecked());
        const std::vector<StocktakeMark> marks{{ByNumber("400")->id, StocktakeState::Present},
                                               {ByNumber("500")->id, StocktakeState::Missing}};
        Stocktake(doc, std::vector<PlaceId>{box}, "2025-04-05", marks);
        w->Command(QStringLiteral("MenuExtrasFehlend"))->trigger();
        QVERIFY(!w->Command(QStringLiteral("MenuExtrasLagerortAnsicht"))->isChecked());
        QVERIFY(w->Command(QStringLiteral("MenuExtrasFehlend"))->isChecked());
        QCOMPARE(Numbers(), QStringList({"500"}));
        w->Command(QStringLiteral("MenuExtrasFehlend"))->trigger();
        QCOMPARE(Numbers().size(), 5);

        // Labels for the places ticked (the place the list shows is ticked at the start).
        ModalSteps placeView({Choose("Box")});
        w->Command(QStringLiteral("MenuExtrasLagerortAnsicht"))->trigger();
        QVERIFY(placeView.Done());
        bool boxTicked = false, printable = false;
        ModalSteps labels({[&](QWidget& d) {
                               auto* tree = d.findChild<QTreeWidget*>(QStringLiteral("PlaceChooserTree"));
                               boxTicked = Item(*tree, "Box")->checkState(0) == Qt::Checked &&
                                           Item(*tree, "Shelf")->checkState(0) == Qt::Unchecked;
                               Click(d, "PlaceChooserAll");
                               Click(d, "PlaceChooserOk");
                           },
                           [&](QWidget& d) {
                               printable =
                                   d.objectName() == QStringLiteral("BoxLabelsDialog") &&
                                   d.findChild<QPushButton*>(QStringLiteral("PrintButton"))->isEnabled();
                               static_cast<QDialog&>(d).reject();
                           }});
        w->Command(QStringLiteral("MenuDateiEtiketten"))->trigger();
        QVERIFY(labels.Done());
        QVERIFY(boxTicked);
        QVERIFY(printable);
        w->Command(QStringLiteral("MenuExtrasLagerortAnsicht"))->trigger();
        QVERIFY(!w->Command(QStringLiteral("MenuExtrasLagerortAnsicht"))->isChecked());

        Undo(); // the stocktake
        Undo(); // the move
        QCOMPARE(Text("400"), QString());
        QCOMPARE(Text("500"), QString());
        QVERIFY(ByNumber("500")->Inventarnummer.empty());
        Redo();
        QCOMPARE(Text("500"), QStringLiteral("Shelf / Box"));
        QCOMPARE(QString::fromLatin1(ByNumber("500")->Inventarnummer.view()), QStringLiteral("5"));
    }
};

QTEST_MAIN(TestStoragePlaces)
#include "TestStoragePlaces.moc"
