// Any number of pictures per article, through the real main window: the edit window's picture
// strip takes pictures from the file chooser and from a drop, is reordered by a drag and
// captioned; OK stores it all as one step that undo takes back and redo makes again; the detail
// view and the picture windows step through every picture with Left and Right and show the
// captions; Cancel leaves the article as it was and removes a pasted picture again.
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QToolButton>
#include <QUrl>
#include <QtTest>
#include <filesystem>

#include "core/article/ArticlePrintout.h"
#include "core/companion/ArticlePictures.h"
#include "ui/MainWindowDriving.h"
#include "ui/article/EditWindowRun.h"
#include "ui/article/PictureStrip.h"
#include "ui/article/TAnsicht.h"
#include "ui/article/TBildfenster.h"
#include "ui/article/TFensterEingabeFenster.h"

using namespace kv;
using namespace kv::test;
namespace fs = std::filesystem;

namespace {

void WritePicture(const fs::path& file, Qt::GlobalColor colour) {
    fs::create_directories(file.parent_path());
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    if (!image.save(QString::fromStdString(file.string()))) qFatal("cannot write %s", file.c_str());
}

template <class W> W* Child(QWidget& w, const char* name) {
    auto* c = w.findChild<W*>(QString::fromLatin1(name));
    if (!c) qFatal("no control %s", name);
    return c;
}

// With KV_SHOT_DIR set: a picture of the window.
void Shot(QWidget& w, const char* name) {
    const QByteArray dir = qgetenv("KV_SHOT_DIR");
    if (!dir.isEmpty()) w.grab().save(QString::fromUtf8(dir) + "/" + QString::fromLatin1(name));
}

// Drops `data` on the list's viewport at `at` as a drag from elsewhere would.
void Drop(QListWidget& list, QMimeData* data, QPoint at) {
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &move);
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &drop);
    delete data;
}

// The article's pictures as "file=caption file ...".
QString Listed(const Collection& c, const TDaten& a) {
    QStringList out;
    for (const ArticlePicture& p : PicturesOf(c, a))
        out << QString::fromStdString(p.file) +
                   (p.caption.empty() ? QString() : QStringLiteral("=") + QString::fromStdString(p.caption));
    return out.join(QLatin1Char(' '));
}

} // namespace

class TestArticlePictures : public QObject, protected MainWindowFixture {
    Q_OBJECT

    ScriptedChooser chooser;

    fs::path Pictures() const { return Dir() / "Bilder"; }
    fs::path Elsewhere() const { return Dir() / "elsewhere"; }

    // Two locomotives; the first ("1") has one picture in the picture folder.
    fs::path MakeCollection() {
        Collection c = FromTemplate();
        for (int i = 1; i <= 2; ++i) {
            ArticleHandle a = c.AppendArticle();
            a->Kategorie = 1;
            a->Firma = "m";
            a->Nummer = std::to_string(3000 + i);
            a->Beschreibung = i == 1 ? "Alpha" : "Beta";
            a->Stueck = 1;
            a->Inventarnummer = std::to_string(i);
        }
        c.articles.First()->Bild1 = "a.png";
        c.highestItemNumber = 2;
        WritePicture(Pictures() / "a.png", Qt::red);
        WritePicture(Elsewhere() / "b.png", Qt::green);
        WritePicture(Elsewhere() / "c.png", Qt::blue);
        fs::remove(Dir() / "Bilder.fvdc"); // an earlier test's companion
        return SaveInDir(c, "Bilder.fvd");
    }
    bool OpenWith(const fs::path& file) {
        w = ShowMainWindow(TestStart({file.string()}, Dir(), prompter, dialogs, chooser));
        return Activate(*w);
    }
    ArticleView Numbered(const char* number) const {
        for (ArticleHandle a = w->document().collection.articles.First(); a; a = a->Naechster)
            if (a->Inventarnummer.view() == number) return a;
        return nullptr;
    }
    void SelectFirst() {
        w->Command("MenuKategorie1")->trigger();
        Grid()->selectRow(0);
        QCOMPARE(w->SelectedArticle(), Numbered("1"));
    }

private slots:
    void initTestCase() { UseOwnSettings(); }

    // The strip follows the two picture fields and leaves them as they were typed: an article
    // whose only picture is its second keeps it there; the list is handed back only when the strip
    // changed it or it needs the companion.
    void stripAndFieldsStayInStep() {
        Collection c = FromTemplate();
        TDaten a;
        a.Kategorie = 1;
        a.Bild2 = "b.png";
        EditRequest r;
        r.mode = EditMode::Change;
        EditWindowContext context;
        context.prompter = &prompter;
        auto w = PrepareEditWindow(c, a, r, context);
        w->LoadPictures({{"b.png", "Box"}, {"c.png", ""}});
        auto* list = Child<QListWidget>(*w, "PictureStrip");
        auto* bild1 = Child<QLineEdit>(*w, "EingabeBild1");
        auto* bild2 = Child<QLineEdit>(*w, "EingabeBild2");
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(), QStringLiteral("Box"));
        QCOMPARE(bild1->text(), QString());
        QCOMPARE(bild2->text(), QStringLiteral("b.png"));
        QVERIFY2(!w->TakePictures(), "nothing changed");

        // A field typed: its picture in the strip changes, the caption stays with the field.
        bild2->setText(QStringLiteral("d.png"));
        QCOMPARE(list->item(0)->toolTip().section(QLatin1Char('\n'), 0, 0), QStringLiteral("d.png"));
        QCOMPARE(w->TakePictures(), std::optional<PictureList>(PictureList{{"d.png", "Box"}, {"c.png", ""}}));

        // The strip's own change orders the fields: the main picture first, no gap.
        w->Pictures().Select(1);
        Child<QToolButton>(*w, "PictureMain")->click();
        QCOMPARE(bild1->text(), QStringLiteral("c.png"));
        QCOMPARE(bild2->text(), QStringLiteral("d.png"));
        w->Pictures().Select(0);
        Child<QToolButton>(*w, "PictureRemove")->click();
        QCOMPARE(bild1->text(), QStringLiteral("d.png"));
        QCOMPARE(bild2->text(), QString());
        QCOMPARE(w->TakePictures(), std::optional<PictureList>(PictureList{{"d.png", "Box"}}));

        // Without a companion before or after, only typed fields: the record takes them as typed.
        TDaten plain;
        plain.Kategorie = 1;
        auto v = PrepareEditWindow(c, plain, r, context);
        v->LoadPictures({});
        Child<QLineEdit>(*v, "EingabeBild2")->setText(QStringLiteral("x.png"));
        QCOMPARE(Child<QListWidget>(*v, "PictureStrip")->count(), 1);
        QVERIFY(!v->TakePictures());
    }

    void editDetailUndoAndRedo() {
        QVERIFY(OpenWith(MakeCollection()));
        SelectFirst();
        const Collection& c = w->document().collection;
        QCOMPARE(Listed(c, *Numbered("1")), QStringLiteral("a.png"));

        chooser.answers = {Elsewhere() / "b.png"};
        prompter.answers = {Answer::Yes, Answer::Yes}; // copy b and c into the picture folder
        bool checked = false;
        ModalSteps edit({[&](QWidget& d) {
            auto* list = Child<QListWidget>(d, "PictureStrip");
            auto* bild1 = Child<QLineEdit>(d, "EingabeBild1");
            auto* bild2 = Child<QLineEdit>(d, "EingabeBild2");
            QCOMPARE(list->count(), 1);
            // From the file chooser: the second picture, so the second picture field.
            Child<QToolButton>(d, "PictureAdd")->click();
            QCOMPARE(list->count(), 2);
            QCOMPARE(bild2->text(), QString::fromStdString((Elsewhere() / "b.png").string()));
            // Dropped from a file manager: the third, beyond the fields.
            auto* files = new QMimeData;
            files->setUrls({QUrl::fromLocalFile(QString::fromStdString((Elsewhere() / "c.png").string()))});
            Drop(*list, files, list->viewport()->rect().bottomRight() - QPoint(2, 2));
            QTRY_COMPARE(list->count(), 3);
            // Dragged within the strip: the third onto the first takes its place.
            auto* move = new QMimeData;
            move->setData(QString::fromLatin1(PictureStripList::kMimeType), "2");
            Drop(*list, move, list->visualItemRect(list->item(0)).center());
            QTRY_COMPARE(bild1->text(), QString::fromStdString((Elsewhere() / "c.png").string()));
            QCOMPARE(bild2->text(), QStringLiteral("a.png"));
            // The caption of the main picture, typed into the caption box.
            QCOMPARE(list->currentRow(), 0);
            auto* caption = Child<QLineEdit>(d, "PictureCaption");
            caption->setFocus();
            QTest::keyClicks(caption, QStringLiteral("Front view"));
            QCOMPARE(list->item(0)->text(), QStringLiteral("Front view"));
            Shot(d, "edit-pictures.png");
            // Typed into the second field, the strip follows; typed back, it is as before.
            Type(d, "EingabeBild2", QStringLiteral("x.png"));
            QCOMPARE(list->item(1)->toolTip().section(QLatin1Char('\n'), 0, 0), QStringLiteral("x.png"));
            Type(d, "EingabeBild2", QStringLiteral("a.png"));
            checked = true;
            Click(d, "EingabeOk");
        }});
        QTest::keyClick(Grid(), Qt::Key_F12);
        QVERIFY(edit.Done() && checked);
        QVERIFY(prompter.answers.empty());
        const QString after = QStringLiteral("c.png=Front view a.png b.png");
        QCOMPARE(Listed(c, *Numbered("1")), after);
        QVERIFY(fs::exists(Pictures() / "b.png") && fs::exists(Pictures() / "c.png"));
        QCOMPARE(QString::fromStdString(w->document().UndoText()),
                 QStringLiteral("Undo change of m 3001 Alpha"));

        // One step: undo brings back record and companion, redo both again.
        w->Command("MenuBearbeitenUndo")->trigger();
        QCOMPARE(Listed(c, *Numbered("1")), QStringLiteral("a.png"));
        QVERIFY(!c.companion.HasValues());
        w->Command("MenuBearbeitenRedo")->trigger();
        QCOMPARE(Listed(c, *Numbered("1")), after);

        QVERIFY(Activate(*w));
        // The detail view turns its thumbnail through all three with Left and Right; the picture
        // window of "Bild 1" steps through them as well and shows the captions.
        SelectFirst();
        QStringList seen;
        QString windowLine;
        QStringList sheet;
        std::size_t windowIndex = 9;
        ModalSteps detail({[&](QWidget& v) {
            auto* view = static_cast<TAnsicht*>(&v);
            QVERIFY(Activate(v));
            auto note = [&] {
                seen << QString::number(view->ThumbnailPicture().value_or(0)) + " " +
                            view->ThumbnailCaption();
            };
            note();
            QTest::keyClick(&v, Qt::Key_Right);
            note();
            QTest::keyClick(&v, Qt::Key_Right);
            note();
            QTest::keyClick(&v, Qt::Key_Right);
            note();
            QTest::keyClick(&v, Qt::Key_Left);
            note();
            Shot(v, "detail-pictures.png");
            // The printout takes all three with their captions.
            const ArticleSheetInput in = view->SheetInput(true, nullptr);
            for (const SheetPicture& p : in.pictures) sheet << QString::fromStdString(p.caption);
            for (const SheetPicture& p : in.morePictures)
                sheet << (p.named ? "named" : "") + QString::fromStdString(p.caption);
            Child<QPushButton>(v, "ZeigeBild1")->click();
            auto* window = v.findChild<TBildfenster*>(QStringLiteral("Bildfenster"));
            if (window && window->isVisible() && Activate(*window)) {
                QTest::keyClick(window, Qt::Key_Right);
                QTest::keyClick(window, Qt::Key_Right);
                windowIndex = window->Index();
                windowLine = window->PictureCaption();
            }
            Child<QPushButton>(v, "Ok")->click();
        }});
        w->Command("MenuAnsichtArtikelOeffnen")->trigger();
        QVERIFY(detail.Done());
        QCOMPARE(seen, (QStringList{"1 1/3: Front view", "2 2/3", "3 3/3", "1 1/3: Front view", "3 3/3"}));
        QCOMPARE(sheet, (QStringList{"Front view", "", "named"}));
        QCOMPARE(windowIndex, std::size_t{2});
        QCOMPARE(windowLine, QStringLiteral("3/3"));

        // Saved, the companion file holds the rest.
        QVERIFY(w->document().Save());
        QVERIFY(fs::exists(Dir() / "Bilder.fvdc"));
        QVERIFY(Close());
    }

    // Cancel keeps the article as it was and removes the picture pasted meanwhile; the article
    // without a number of its own is offered the next free one before a third picture.
    void cancelAndNumbering() {
        QVERIFY(OpenWith(MakeCollection()));
        SelectFirst();
        const Collection& c = w->document().collection;
        QImage red(8, 8, QImage::Format_RGB32);
        red.fill(Qt::red);
        QGuiApplication::clipboard()->setImage(red);
        fs::path pasted;
        int shown = 0;
        bool written = false;
        prompter.answers = {Answer::Yes}; // discard the changes
        ModalSteps cancel({[&](QWidget& d) {
            auto* list = Child<QListWidget>(d, "PictureStrip");
            QTest::keyClick(list, Qt::Key_V, Qt::ControlModifier);
            shown = list->count();
            pasted = Pictures() / Child<QLineEdit>(d, "EingabeBild2")->text().toStdString();
            written = fs::is_regular_file(pasted);
            Click(d, "EingabeAbbruch");
        }});
        QTest::keyClick(Grid(), Qt::Key_F12);
        QVERIFY(cancel.Done());
        QCOMPARE(shown, 2);
        QVERIFY(written);
        QVERIFY(!pasted.empty() && !fs::exists(pasted));
        QCOMPARE(Listed(c, *Numbered("1")), QStringLiteral("a.png"));
        QVERIFY(!w->document().CanUndo());

        // The second article gets the first one's number in the window: a caption asks for the
        // next free number, and OK stores number and caption together.
        QVERIFY(Activate(*w));
        Grid()->selectRow(1);
        QCOMPARE(w->SelectedArticle(), Numbered("2"));
        prompter.answers = {Answer::Yes};
        chooser.answers = {Pictures() / "a.png"};
        QString given;
        ModalSteps number({[&](QWidget& d) {
            Type(d, "EingabeInventarnummer", QStringLiteral("1"));
            Child<QToolButton>(d, "PictureAdd")->click();
            auto* caption = Child<QLineEdit>(d, "PictureCaption");
            caption->setFocus();
            QTest::keyClicks(caption, QStringLiteral("S"));
            given = Child<QLineEdit>(d, "EingabeInventarnummer")->text();
            Click(d, "EingabeOk");
        }});
        QTest::keyClick(Grid(), Qt::Key_F12);
        QVERIFY(number.Done());
        QCOMPARE(given, QStringLiteral("3"));
        QVERIFY(prompter.Saw("Give it the next free number (3)?"));
        QCOMPARE(Listed(c, *Numbered("3")), QStringLiteral("a.png=S"));
        QCOMPARE(c.highestItemNumber, 3);
        w->Command("MenuBearbeitenUndo")->trigger();
        QVERIFY(Numbered("3") == nullptr);
        QVERIFY(!c.companion.HasValues());
        QVERIFY(Close());
    }
};

QTEST_MAIN(TestArticlePictures)
#include "TestArticlePictures.moc"
