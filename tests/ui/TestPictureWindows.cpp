// The picture windows: a picture fitted without enlarging or at its own size, the note for a
// missing or broken file, the pair lent to another window, and the main window's selection
// followed with the option "always".
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "core/platform/FileChooser.h"
#include "core/support/Fakes.h"
#include "ui/MainWindowDriving.h"
#include "ui/article/PictureLoader.h"
#include "ui/article/PictureWindows.h"
#include "ui/mainwindow/ArticleTableModel.h"
#include "ui/mainwindow/THauptfenster.h"

using namespace kv;
namespace fs = std::filesystem;

namespace {
using test::NoFiles;

// Saves a screenshot of the widget only when the KV_SHOT_DIR environment variable names a folder;
// with it unset, nothing is written and the tests run the same.
void Shot(QWidget& w, const char* name) {
    QByteArray dir = qgetenv("KV_SHOT_DIR");
    if (!dir.isEmpty()) w.grab().save(QString::fromUtf8(dir) + "/" + name);
}
} // namespace

// All pictures and the redirected settings live in one temporary folder, which exists for the
// whole run, so every slot can use the pictures made in initTestCase.
class TestPictureWindows : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;
    fs::path Dir() const { return tmp.path().toStdString(); }

    // A picture of one colour in the folder (the format follows the name's extension).
    void Picture(const fs::path& file, int w, int h, QColor colour) {
        // Makes any missing parent folders first, so pictures can also go into a subfolder such as
        // Samml, which the last test uses.
        fs::create_directories(file.parent_path());
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(colour);
        // QVERIFY inside this helper only leaves the helper on failure, so a picture that cannot
        // be saved is reported here, but the calling slot goes on.
        QVERIFY(img.save(QString::fromStdString(file.string()), nullptr, 95));
    }

private slots:
    void initTestCase() {
        // Sends QSettings into the temporary folder before any window is made, so the tests
        // neither read nor change the user's own stored settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, tmp.path() + "/config");
        // The shapes are chosen for the cases below: wide is 4:1 and must shrink, small fits
        // inside every window, mid matches its own automatic window, and tall (1:10) is higher
        // than the screen.
        Picture(Dir() / "wide.jpg", 2000, 500, Qt::red);
        Picture(Dir() / "small.png", 50, 40, Qt::blue);
        Picture(Dir() / "mid.bmp", 300, 200, Qt::green);
        Picture(Dir() / "tall.png", 300, 3000, Qt::yellow);
        // A file that has a JPEG name and a short opening but no readable picture, used for the
        // note in the next test.
        std::ofstream(Dir() / "broken.jpg", std::ios::binary) << "\xff\xd8\xff\xe0 not really a JPEG";
    }

    void showsThePictureFittedOrAtItsOwnSize() {
        // window is the expected client size, and drawn is the rectangle inside it where the
        // picture is painted.
        struct Case {
            const char* name;
            bool autoSize;
            QSize window;
            QRect drawn;
            QColor colour;
        } cases[] = {
            {"wide.jpg", false, {400, 300}, {0, 100, 400, 100}, Qt::red},   // scaled down, centred vertically
            {"small.png", false, {400, 300}, {175, 130, 50, 40}, Qt::blue}, // never enlarged
            {"small.png", true, {100, 100}, {25, 30, 50, 40}, Qt::blue},    // automatic size: at least 100
            {"mid.bmp", true, {300, 200}, {0, 0, 300, 200}, Qt::green},     // automatic size: the picture's
        };
        QWidget owner;
        Settings settings;
        // The stored window size, used when the automatic size is off.
        settings.Positions.GraphikBreite = 400;
        settings.Positions.GraphikHoehe = 300;
        PictureWindows pics(settings, &owner);
        // Every case reuses window 1, so each one also checks that a new picture and a changed
        // option replace what the window showed before.
        for (const Case& c : cases) {
            settings.GraphikAnzAutoGroesse = c.autoSize;
            // Wide case: the scale is min(400/2000, 300/500) = 0.2, so the picture is 400x100 and
            // its top is (300-100)/2 = 100. Small case: it is not enlarged, so its left is
            // (400-50)/2 = 175 and its top is (300-40)/2 = 130. With the automatic size, the
            // 100x100 minimum gives (100-50)/2 = 25 and (100-40)/2 = 30.
            QVERIFY(pics.ShowPicture(1, c.name, QStringLiteral("DB 103 Schnellzuglok"),
                                     QRect(10, 10, 200, 150), Dir()));
            TBildfenster* w = pics.Window(1);
            QVERIFY(w->isVisible());
            QCOMPARE(w->windowTitle(), QStringLiteral("DB 103 Schnellzuglok"));
            QVERIFY(!w->PictureMissing());
            QCOMPARE(w->size(), c.window);
            QCOMPARE(w->DrawnRect(), c.drawn);
            const QImage shown = w->grab().toImage();
            // The colour is read at the centre of the drawn rectangle, well away from any scaled
            // edge.
            const QColor centre = shown.pixelColor(c.drawn.center()); // JPEG colours are near, not exact
            // The sum of the three channel differences must stay under 12, a margin wide enough
            // for JPEG drift on the red picture.
            QVERIFY2(std::abs(centre.red() - c.colour.red()) + std::abs(centre.green() - c.colour.green()) +
                             std::abs(centre.blue() - c.colour.blue()) <
                         12,
                     qPrintable(centre.name()));
            // When the picture is centred vertically, the point (2,2) lies in the empty strip
            // above it and must show the window's own background colour.
            if (c.drawn.top() > 0) QCOMPARE(shown.pixelColor(2, 2), w->palette().color(QPalette::Window));
        }
        // Taller than the screen: the window ends at the screen's edge and keeps the picture's shape.
        settings.GraphikAnzAutoGroesse = true;
        // A picture of 300x3000 with automatic size cannot fit on the screen, so the window is cut
        // to the available screen area.
        pics.ShowPicture(1, "tall.png", "x", QRect(10, 10, 200, 150), Dir());
        const QRect drawn = pics.Window(1)->DrawnRect();
        QVERIFY(
            QGuiApplication::primaryScreen()->availableGeometry().contains(pics.Window(1)->frameGeometry()));
        // The picture fills the whole height of the window. Its width then stays within one pixel
        // of a tenth of that height, which is what the tolerance of 10 on width*10 allows.
        QCOMPARE(drawn.height(), pics.Window(1)->height());
        QVERIFY(std::abs(drawn.width() * 10 - drawn.height()) <= 10);

        // Resizing keeps the size in the settings and fits the kept picture again.
        settings.GraphikAnzAutoGroesse = false;
        pics.ShowPicture(1, "wide.jpg", "x", QRect(10, 10, 200, 150), Dir());
        // Resizing to 200x300 scales wide.jpg by min(200/2000, 300/500) = 0.1, giving 200x50 with
        // its top at (300-50)/2 = 125.
        pics.Window(1)->resize(200, 300);
        QCOMPARE(settings.Positions.GraphikBreite, 200);
        QCOMPARE(pics.Window(1)->DrawnRect(), QRect(0, 125, 200, 50));
    }

    void aMissingOrBrokenFileShowsTheNoteAndAnEmptyNameCloses() {
        QWidget owner;
        Settings settings;
        // Default settings are used here; only the note and closing are checked, not the window
        // size.
        PictureWindows pics(settings, &owner);
        // The spy records each WindowClosed emission with the window number as its first argument.
        QSignalSpy closed(&pics, &PictureWindows::WindowClosed);
        // A missing file, an unreadable file, and "." (a folder rather than a file) must all give
        // the same note.
        for (const char* name : {"nothere.jpg", "broken.jpg", "."}) {
            // ShowPicture still returns true for these names, because the window opens and shows
            // the note instead of the picture.
            QVERIFY(pics.ShowPicture(2, name, "Caption", QRect(0, 0, 300, 200), Dir()));
            TBildfenster* w = pics.Window(2);
            QVERIFY(w->isVisible());
            QVERIFY(w->PictureMissing());
            QVERIFY(w->Picture().isNull());
            auto* note = w->findChild<QLabel*>(QStringLiteral("Bildnichtgefunden"));
            QCOMPARE(note->text(), QStringLiteral("Bild nicht gefunden - Image file not found"));
            QVERIFY(!w->findChild<QWidget*>(QStringLiteral("Bild"))->isVisible());
            if (std::string(name) == "broken.jpg") Shot(*w, "picture-missing.png");
        }
        // Only the empty name closes the window and returns false. The three earlier calls emitted
        // nothing, so exactly one signal, for window 2, is recorded.
        QVERIFY(!pics.ShowPicture(2, "", "Caption", QRect(0, 0, 300, 200), Dir()));
        QVERIFY(!pics.IsOpen(2));
        QCOMPARE(closed.count(), 1);
        QCOMPARE(closed.takeFirst().at(0).toInt(), 2);
    }

    void theSecondWindowFollowsTheFirstAndThePairCanBeLent() {
        QWidget owner;
        Settings settings;
        settings.GraphikAnzAutoGroesse = false;
        // Rechts places the windows beside the data area: its frame starts at x = 10 + 300 = 310,
        // level with the area's top at y = 10.
        settings.GraphikPos = GraphikPosition::Rechts;
        settings.Positions.GraphikBreite = settings.Positions.Graphik2Breite = 120;
        settings.Positions.GraphikHoehe = settings.Positions.Graphik2Hoehe = 100;
        PictureWindows pics(settings, &owner);
        const QRect data(10, 10, 300, 200);
        pics.ShowPicture(2, "mid.bmp", "x", data, Dir()); // alone: where the first would be
        QCOMPARE(pics.Window(2)->frameGeometry().topLeft(), QPoint(310, 10));
        // Opening window 1 takes that place and pushes window 2 just below its frame. The new top
        // of window 2 is also written back into the settings.
        pics.ShowPicture(1, "mid.bmp", "x", data, Dir()); // the second moves below the first
        const QRect first = pics.Window(1)->frameGeometry();
        QCOMPARE(first.topLeft(), QPoint(310, 10));
        QCOMPARE(pics.Window(2)->frameGeometry().topLeft(), QPoint(310, first.bottom() + 1));
        QCOMPARE(settings.Positions.Graphik2Oben, first.bottom() + 1);

        QDialog view;
        {
            // While the Lending object lives, window 1 belongs to the dialog and counts as closed,
            // but it can still be shown there.
            PictureWindows::Lending lent(pics, &view);
            QCOMPARE(pics.Window(1)->parentWidget(), &view);
            QVERIFY(!pics.IsOpen(1));
            pics.ShowPicture(1, "mid.bmp", "x", data, Dir());
            QVERIFY(pics.IsOpen(1));
        }
        // When the Lending object is destroyed, the window goes back to its owner and both windows
        // are closed.
        QCOMPARE(pics.Window(1)->parentWidget(), &owner);
        QVERIFY(!pics.IsOpen(1) && !pics.IsOpen(2));
    }

    void followsTheMainWindowSelectionWithTheOptionAlways() {
        // The pictures go into a folder named after the collection, beside Samml.fvd. The sizes
        // checked below show they are found there by bare names.
        fs::copy_file(fs::path(KV_DATA_DIR) / "demo.fvd", Dir() / "Samml.fvd");
        Picture(Dir() / "Samml" / "lok.jpg", 640, 480, Qt::darkRed);
        Picture(Dir() / "Samml" / "vorbild.png", 64, 48, Qt::darkBlue);
        test::ScriptedPrompter prompter;
        test::ScriptedDialogs dialogs;
        NoFiles noFiles;
        MainWindowStart s =
            test::TestStart({(Dir() / "Samml.fvd").string()}, Dir(), prompter, dialogs, noFiles);
        THauptfenster w(s);
        w.show();
        // Waits for the main window's startup to finish before the grid is used.
        QTRY_VERIFY(w.StartupDone());
        auto* grid = w.findChild<QTableView*>(QStringLiteral("Datenbereich"));
        auto* model = qobject_cast<ArticleTableModel*>(grid->model());
        QVERIFY(model && model->rowCount() > 3);
        // The first three rows are given known pictures: row 0 has two readable pictures, row 1
        // has only a missing first picture, and row 2 has none.
        Collection& c = w.document().ForTesting();
        TDaten& a = *c.articles.Find(model->ArticleAt(0)->id);
        TDaten& b = *c.articles.Find(model->ArticleAt(1)->id);
        a.Bild1 = "lok.jpg";
        a.Bild2 = "vorbild.png";
        b.Bild1 = "fehlt.jpg";
        b.Bild2.clear();
        TDaten& third = *c.articles.Find(model->ArticleAt(2)->id);
        third.Bild1.clear();
        third.Bild2.clear();
        PictureWindows& pics = w.pictureWindows();

        // On request (the default): the selection leaves the windows alone.
        grid->setCurrentIndex(model->index(1, 0));
        // Two selection changes with the default option must leave both windows closed.
        grid->setCurrentIndex(model->index(0, 0));
        QVERIFY(!pics.IsOpen(1) && !pics.IsOpen(2));

        // Always: every selection change shows the row's pictures, titled by the article.
        w.settings().GraphikAuto = GraphikZeige::Immer;
        grid->setCurrentIndex(model->index(1, 0)); // a missing first picture, no second one
        QVERIFY(pics.IsOpen(1) && pics.Window(1)->PictureMissing());
        QVERIFY(!pics.IsOpen(2));
        grid->setCurrentIndex(model->index(0, 0));
        QVERIFY(pics.IsOpen(1) && pics.IsOpen(2));
        QCOMPARE(pics.Window(1)->Picture().size(), QSize(640, 480));
        QCOMPARE(pics.Window(2)->Picture().size(), QSize(64, 48));
        // The second window's title is exactly CaptionOf the article. The first window's title
        // only has to contain the article's description.
        QCOMPARE(pics.Window(2)->windowTitle(), PictureWindows::CaptionOf(a));
        QVERIFY(pics.Window(1)->windowTitle().contains(QString::fromLatin1(a.Beschreibung.c_str())));
        Shot(*pics.Window(1), "picture-window.png");
        grid->setCurrentIndex(model->index(2, 0)); // no pictures: both closed
        QVERIFY(!pics.IsOpen(1) && !pics.IsOpen(2));

        // Another option closes them at the next rebuild; the selection no longer opens them.
        grid->setCurrentIndex(model->index(0, 0));
        QVERIFY(pics.IsOpen(1));
        w.settings().GraphikAuto = GraphikZeige::Automatisch;
        // Rebuilding the view with another option closes any open windows, and later selection
        // changes leave them closed.
        w.SelectView(kRefreshView);
        QVERIFY(!pics.IsOpen(1) && !pics.IsOpen(2));
        grid->setCurrentIndex(model->index(1, 0));
        QVERIFY(!pics.IsOpen(1));
    }
};

QTEST_MAIN(TestPictureWindows)
#include "TestPictureWindows.moc"
