// The article detail view: label pairs by category flags, money and increase texts, the
// thumbnail and the picture buttons, address clicks; opened from the main window, "<" and ">"
// step through the rows of the current view.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <functional>

#include "core/article/DetailTexts.h"
#include "core/platform/FileChooser.h"
#include "core/subsidiary/TAddressLists.h"
#include "core/subsidiary/THilfsDBLists.h"
#include "core/support/Fakes.h"
#include "ui/MainWindowDriving.h"
#include "ui/article/PictureWindows.h"
#include "ui/article/TAnsicht.h"
#include "ui/mainwindow/ArticleTableModel.h"
#include "ui/mainwindow/THauptfenster.h"
#include "ui/platform/QtText.h"

using namespace kv;
namespace fs = std::filesystem;

namespace {

using test::NoFiles;

// Picture windows that only remember what they were asked to do.
struct FakePictureWindows : DetailPictureWindows {
    // Points to a list owned by the calling test, which reads it afterwards; each request to show
    // or close a window is appended to it as one line of text.
    QStringList* log;
    // Indexed directly by the window number, so a size of three lets windows 1 and 2 be used as
    // they are; all entries start false.
    bool visible[3] = {};
    explicit FakePictureWindows(QStringList* l) : log(l) {}
    // An empty picture name shows nothing, returns false and leaves the window marked as before.
    // Any other name is taken as shown without opening the file, so even a missing file is logged,
    // for example "show 1 fehlt.jpg Dampflok", with the caption given by the view.
    bool Show(int which, const std::string& name, const fs::path&, const QString& caption,
              QWidget&) override {
        if (name.empty()) return false;
        visible[which] = true;
        log->append(QStringLiteral("show %1 %2 %3").arg(which).arg(QString::fromStdString(name), caption));
        return true;
    }
    // Logs only windows that are marked visible, so closing a window twice, or one that was never
    // shown, adds nothing to the log.
    void Close(int which) override {
        if (visible[which]) log->append(QStringLiteral("close %1").arg(which));
        visible[which] = false;
    }
    bool IsVisible(int which) const override { return visible[which]; }
    // A fixed, recognisable value lets a test see that the view stored its window positions
    // through this object when it was accepted.
    void StorePositions(WindowPositions& p) const override { p.GraphikLinks = 77; }
};

// Writes a 360 by 180 gradient with large text; QImage::save picks the file format from the
// extension, here always .jpg.
void WritePicture(const fs::path& file) {
    QImage image(360, 180, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 360, 180);
    g.setColorAt(0, QColor(40, 90, 160));
    g.setColorAt(1, QColor(230, 200, 120));
    p.fillRect(image.rect(), g);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(40);
    p.setFont(f);
    p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("BR 50"));
    p.end();
    QVERIFY(image.save(QString::fromStdString(file.string())));
}

} // namespace

class TestDetailViewWindow : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;
    NoFiles noFiles;
    test::ScriptedPrompter prompter;
    test::RecordingShell shell;
    // One Settings object serves every view built in these tests, so positions stored by one view
    // can be read back by the test afterwards.
    Settings settings;
    fs::path Dir() const { return fs::path(tmp.path().toStdString()); }

    // Looks a label up by object name anywhere below the widget and ends the whole run with qFatal
    // instead of returning null, so callers can dereference the result directly.
    static QLabel* L(QWidget& w, const char* name) {
        auto* l = w.findChild<QLabel*>(QString::fromLatin1(name));
        if (!l) qFatal("no label %s", name);
        return l;
    }
    static QPushButton* B(QWidget& w, const char* name) {
        auto* b = w.findChild<QPushButton*>(QString::fromLatin1(name));
        if (!b) qFatal("no button %s", name);
        return b;
    }
    // Saves a screenshot only when KV_SHOT_DIR is set; otherwise it does nothing and the tests
    // behave the same.
    static void Shot(QWidget& w, const QString& name) {
        QByteArray dir = qgetenv("KV_SHOT_DIR");
        if (!dir.isEmpty()) w.grab().save(QString::fromUtf8(dir) + "/" + name);
    }

    // Runs `step` on every showing of the modal detail view while the returned timer lives.
    static std::unique_ptr<QTimer> DriveDetailView(std::function<void(QWidget&)> step) {
        // Opening the modal view blocks the caller in the view's own event loop, but timers still
        // fire there. Polling every 10 ms lets the test act inside the dialog. `step` runs on each
        // tick while the view is showing, so a step must click something that moves on or closes
        // it, or guard itself against repeated calls.
        auto driver = std::make_unique<QTimer>();
        driver->setInterval(10);
        QObject::connect(driver.get(), &QTimer::timeout, [step] {
            QWidget* v = QApplication::activeModalWidget();
            // Other modal dialogs, such as an address form opened from the view, are skipped by
            // the object-name check.
            if (v && v->objectName() == QStringLiteral("Ansicht") && v->isVisible()) step(*v);
        });
        driver->start();
        // Polling stops when the caller resets or drops the returned pointer.
        return driver;
    }

private slots:
    void initTestCase() {
        // Points user-scope native settings into the temporary folder, so these tests neither read
        // nor change the real settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, tmp.path() + "/config");
    }

    void pairsFollowTheCategoryAndMoneyTexts() {
        TAddressLists addresses;
        // The article refers to this entry by its short form "RK"; the view shows the display name
        // in its place.
        TAddress& maker = addresses.AddList("Manufacturers").AddNew();
        maker.Kuerzel = "RK";
        maker.Anzeigename = "Rolf Kessler Modellbau";
        // An empty dealer list: the article's dealer "Unbekannt" then matches no address, which
        // the click on the dealer label below relies on.
        addresses.AddList("Dealers");
        THilfsDBLists lookups;

        TAnsicht view(settings, LocaleFormats{}, prompter, shell);
        // The currency text given here ends every money text, as in "80,00 EUR".
        view.SetCollection("EUR", {});
        QStringList log;
        view.SetPictureWindows(std::make_unique<FakePictureWindows>(&log));
        view.SetViewMode();

        TKategorie k;
        k.Stueck = false;
        k.Mittelschleifer = true; // hidden all the same: the collection has no centre conductor
        TDaten a;
        a.Firma = "RK";
        a.Nummer = "3047";
        // Worked example: price 80 against purchase price 100 gives (80 - 100) / 100 = -20,00 %,
        // which is shown in red.
        a.Preis = 80;
        a.Kaufpreis = 100;
        a.Haendler = "Unbekannt";
        // No picture names at all, so every button that would show a picture stays disabled.
        view.SetPictures("", "", Dir());
        view.ShowArticle(a, k, addresses, lookups);

        // Quantity and its three totals are hidden with their captions; the rest stays.
        for (const char* hidden : {"AnzStueck", "AnzGesamtPreis", "AnzSchaetzwertGes", "AnzKaufpreisGes",
                                   "AnzMittelschleifer", "AnzSammlernummer"}) {
            // Each hidden value label has a caption label with the same name plus "T", and it is
            // hidden with it.
            QVERIFY2(L(view, hidden)->isHidden(), hidden);
            QVERIFY2(view.findChild<QLabel*>(QString::fromLatin1(hidden) + "T")->isHidden(), hidden);
        }
        for (const char* shown : {"AnzPreis", "AnzKaufpreis", "AnzWertsteigerung", "AnzGLaenge", "AnzFirma"})
            QVERIFY2(!L(view, shown)->isHidden(), shown);
        QCOMPARE(L(view, "AnzFirma")->text(), QStringLiteral("Rolf Kessler Modellbau"));
        QCOMPARE(L(view, "AnzPreis")->text(), QStringLiteral("80,00 EUR"));
        QCOMPARE(L(view, "AnzWertsteigerung")->text(), QStringLiteral("-20,00 %"));
        QCOMPARE(L(view, "AnzWertsteigerung")->palette().color(QPalette::WindowText), QColor(Qt::red));
        QCOMPARE(L(view, "AnzTendertypT")->text(), QStringLiteral("Tender type:"));

        // Without pictures nothing can be shown.
        for (const char* b : {"ZeigeBild1", "ZeigeBild2", "ZeigeBildAlle", "ZeigeBildKeins"})
            QVERIFY2(!B(view, b)->isEnabled(), b);
        // The print buttons do not depend on pictures: printing with a picture stays enabled even
        // when there is none.
        QVERIFY(B(view, "ButtonDruckenMitBild")->isEnabled() &&
                B(view, "ButtonDruckenOhneBild")->isVisibleTo(&view));
        // View mode shows the step button and hides cancel; text mode does the reverse.
        QVERIFY(B(view, "Next")->isVisibleTo(&view) && B(view, "Abbruch")->isHidden());

        // The next article has a gain: normal colour again; a category with pantographs.
        k.Stueck = true;
        // Turning on the pantograph flag changes the caption of the shared field from "Tender
        // type:" to "Collector type:" and fills it from Pantographentyp.
        k.Pantographentyp = true;
        a.Preis = 150;
        a.Pantographentyp = "SBS 65";
        view.ShowArticle(a, k, addresses, lookups);
        // 150 against 100 gives (150 - 100) / 100 = 50,00 %, and the text is no longer red.
        QCOMPARE(L(view, "AnzWertsteigerung")->text(), QStringLiteral("50,00 %"));
        QVERIFY(L(view, "AnzWertsteigerung")->palette().color(QPalette::WindowText) != QColor(Qt::red));
        // With Stueck set again, the total labels that were hidden before come back.
        QVERIFY(!L(view, "AnzKaufpreisGes")->isHidden());
        QCOMPARE(L(view, "AnzTendertypT")->text(), QStringLiteral("Collector type:"));
        QCOMPARE(L(view, "AnzTendertyp")->text(), QStringLiteral("SBS 65"));

        // The manufacturer opens its address view-only; an unknown dealer is said so in English.
        QTimer::singleShot(0, [] {
            // Runs once the address form's modal loop is running, checks the form and closes it,
            // so that the mouse click below can return.
            QWidget* d = QApplication::activeModalWidget();
            QVERIFY(d && d->objectName() == QStringLiteral("Addressformular"));
            QCOMPARE(d->windowTitle(), QStringLiteral("Rolf Kessler Modellbau"));
            d->close();
        });
        // Blocks until the single-shot above closes the address form.
        QTest::mouseClick(L(view, "AnzFirma"), Qt::LeftButton);
        // The dealer has no address, so no form opens; the prompter records an English message,
        // and the later check makes sure no German text reached it.
        QTest::mouseClick(L(view, "AnzHaendler"), Qt::LeftButton);
        QVERIFY(prompter.Saw("The address book holds no address for \""));
        QVERIFY(!prompter.Saw("Datensatz"));
    }

    void thumbnailTurnsAndPictureButtons() {
        // Only picture 2 exists on disk; "fehlt.jpg" is never written, so picture 1 cannot be
        // read.
        WritePicture(Dir() / "lok.jpg");
        TAnsicht view(settings, LocaleFormats{}, prompter, shell);
        QStringList log;
        view.SetPictureWindows(std::make_unique<FakePictureWindows>(&log));
        view.SetViewMode();
        TKategorie k;
        TDaten a;
        a.Beschreibung = "Dampflok";
        const TAddressLists addresses;
        const THilfsDBLists lookups;
        view.SetPictures("fehlt.jpg", "lok.jpg", Dir());
        view.ShowArticle(a, k, addresses, lookups);
        // No thumbnail is chosen until the window is shown.
        QVERIFY(!view.ThumbnailPicture());
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Picture 1 cannot be read, so the thumbnail falls back to picture 2.
        QCOMPARE(view.ThumbnailPicture(), std::optional<int>(2)); // picture 1 cannot be read
        QVERIFY(!L(view, "AnsichtFirmaBild")->pixmap().isNull());
        // Clicking the second picture label keeps picture 2, the only readable one.
        QTest::mouseClick(L(view, "ABild2"), Qt::LeftButton);
        QCOMPARE(view.ThumbnailPicture(), std::optional<int>(2));

        // "All" checks both picture buttons and asks for both windows with the article description
        // as caption, including the unreadable first picture.
        B(view, "ZeigeBildAlle")->click();
        QVERIFY(B(view, "ZeigeBild1")->isChecked() && B(view, "ZeigeBild2")->isChecked());
        QCOMPARE(log, (QStringList{"show 1 fehlt.jpg Dampflok", "show 2 lok.jpg Dampflok"}));
        // "None" unchecks both buttons and closes both windows; the fake logs only windows it had
        // shown.
        B(view, "ZeigeBildKeins")->click();
        QVERIFY(!B(view, "ZeigeBild1")->isChecked() && !B(view, "ZeigeBild2")->isChecked());
        QVERIFY(log.contains("close 1") && log.contains("close 2"));
        view.move(40, 50);
        // Accepting stores the positions: GraphikLinks from the fake's StorePositions and
        // AnzeigeLinks from the view's own x.
        view.accept();
        QCOMPARE(settings.Positions.GraphikLinks, 77);
        QCOMPARE(settings.Positions.AnzeigeLinks, view.x());
    }

    // A named picture that cannot be read leaves words in the thumbnail, not an empty grey box;
    // an article without pictures keeps the empty box.
    void aMissingPictureSaysSoInTheThumbnail() {
        const TAddressLists addresses;
        const THilfsDBLists lookups;
        // Builds a fresh view for one picture name and counts the thumbnail pixels that differ
        // from its top-left pixel; returns -1 if the window never appears.
        auto inked = [&](const char* picture) {
            QStringList log;
            TAnsicht view(settings, LocaleFormats{}, prompter, shell);
            view.SetPictureWindows(std::make_unique<FakePictureWindows>(&log));
            view.SetViewMode();
            view.SetPictures(picture, "", Dir());
            view.ShowArticle(TDaten{}, TKategorie{}, addresses, lookups);
            view.show();
            if (!QTest::qWaitForWindowExposed(&view)) return -1;
            const QImage box = L(view, "AnsichtFirmaBild")->pixmap().toImage();
            int ink = 0;
            for (int y = 0; y < box.height(); ++y)
                for (int x = 0; x < box.width(); ++x) ink += box.pixel(x, y) != box.pixel(0, 0);
            view.accept();
            return ink;
        };
        // No picture name leaves a plain box with no differing pixels; a named but missing file
        // must put text there, more than 40 pixels of it.
        QCOMPARE(inked(""), 0);
        QVERIFY(inked("fehlt.jpg") > 40);
    }

    // Text mode: the memo takes the edit window's text and gives it back with CR LF line ends.
    void textModeEditsTheMemo() {
        TAnsicht view(settings, LocaleFormats{}, prompter, shell);
        // The text given to text mode is what the memo shows; the article's own text ("not this
        // one") is not used.
        view.SetTextMode("erste\r\nzweite");
        const TAddressLists addresses;
        const THilfsDBLists lookups;
        TDaten a;
        a.EnsureText().Text = "not this one";
        view.SetPictures("", "", Dir());
        view.ShowArticle(a, TKategorie{}, addresses, lookups);
        auto* memo = view.findChild<QPlainTextEdit*>(QStringLiteral("AnsichtText"));
        QVERIFY(memo && !memo->isReadOnly());
        QVERIFY(B(view, "Abbruch")->isVisibleTo(&view) && B(view, "Next")->isHidden());
        memo->moveCursor(QTextCursor::End);
        // The inserted "\n" comes back from Text() as CR LF, and the "ä" comes back as the single
        // byte 0xE4.
        memo->insertPlainText(QStringLiteral("\ndritte \u00e4"));
        QCOMPARE(view.Text(), std::string("erste\r\nzweite\r\ndritte \xe4"));
    }

    void stepsThroughTheViewFromTheMainWindow() {
        fs::copy_file(fs::path(KV_DATA_DIR) / "demo.fvd", Dir() / "Samml.fvd",
                      fs::copy_options::overwrite_existing);
        // The folder carries the collection file's name without extension; the picture set on the
        // first article below is found here.
        fs::create_directories(Dir() / "Samml");
        WritePicture(Dir() / "Samml" / "lok.jpg");
        test::ScriptedDialogs dialogs;
        MainWindowStart s =
            test::TestStart({(Dir() / "Samml.fvd").string()}, Dir(), prompter, dialogs, noFiles);
        THauptfenster w(s);
        QStringList log;
        w.SetDetailPictureWindowFactory(
            [&log](QWidget&) { return std::make_unique<FakePictureWindows>(&log); });
        int opened = 0, closed = 0;
        // Counting the open and close signals shows that stepping through rows happens within one
        // opening of the view.
        connect(&w, &THauptfenster::DetailViewOpening, [&] { ++opened; });
        connect(&w, &THauptfenster::DetailViewClosed, [&] { ++closed; });
        w.show();
        QTRY_VERIFY(w.StartupDone());
        w.Command("MenuKategorie1")->trigger();
        auto* grid = w.findChild<QTableView*>(QStringLiteral("Datenbereich"));
        QVERIFY(grid->model()->rowCount() > 3);
        QVERIFY(w.Command("MenuAnsichtArtikelOeffnen")->isEnabled());
        auto* model = qobject_cast<ArticleTableModel*>(grid->model());
        QVERIFY(model);
        // The first grid row's article is looked up by id and edited directly in the document, so
        // the view reads the picture and text set here.
        TDaten& first = *w.document().ForTesting().articles.Find(model->ArticleAt(0)->id);
        first.Bild1 = "lok.jpg"; // lies in the collection's picture folder
        first.EnsureText().Text = "Bought at the fair.\r\nSecond line.";
        grid->selectRow(0);

        // ">" ">" "<" then OK: rows 0, 1, 2, 1; each shows the article of its row.
        const char* clicks[] = {"Next", "Next", "Prev", "Ok"};
        std::vector<int> rows;
        int step = 0;
        auto driver = DriveDetailView([&](QWidget& v) {
            // After the fourth click, any further tick does nothing while the view is still shown.
            if (step >= 4) return;
            const int row = grid->currentIndex().row();
            rows.push_back(row);
            // The shown number must match the article of the grid's current row, so the selection
            // and the view move together.
            QCOMPARE(L(v, "AnzNummer")->text(), ToQt(ArticleNumberText(*model->ArticleAt(row))));
            if (step == 0) {
                auto* view = static_cast<TAnsicht*>(&v);
                // The first article's picture exists in the picture folder, so the thumbnail uses
                // picture 1.
                QCOMPARE(view->ThumbnailPicture(), std::optional<int>(1));
                QCOMPARE(view->Text(), std::string("Bought at the fair.\r\nSecond line."));
                auto* pages = v.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
                const char* names[] = {"detail-general.png", "detail-more.png", "detail-spareparts.png"};
                for (int i = 0; i < 3; ++i) {
                    pages->setCurrentIndex(i);
                    Shot(v, QString::fromLatin1(names[i]));
                }
                pages->setCurrentIndex(0);
            }
            // Clicks one button per tick; the next tick sees the view after that click.
            B(v, clicks[step++])->click();
        });
        // Blocks until OK closes the view.
        w.Command("MenuAnsichtArtikelOeffnen")->trigger();
        driver.reset();
        QCOMPARE(rows, (std::vector<int>{0, 1, 2, 1}));
        QCOMPARE(opened, 1);
        QCOMPARE(closed, 1);

        // ">" on the last row closes the view; Enter on the grid opens it as well.
        const int last = grid->model()->rowCount() - 1;
        grid->selectRow(last);
        w.activateWindow();
        // The main window must be active so that the Return key below reaches the grid.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        grid->setFocus();
        int shows = 0;
        driver = DriveDetailView([&](QWidget& v) {
            ++shows;
            B(v, "Next")->click();
        });
        // Return opens the view; the driver presses ">" on the last row, which closes it and
        // leaves the selection where it was.
        QTest::keyClick(grid, Qt::Key_Return);
        driver.reset();
        QCOMPARE(shows, 1);
        QCOMPARE(grid->currentIndex().row(), last);

        // A double click on a row opens that row's article.
        QString shown;
        driver = DriveDetailView([&](QWidget& v) {
            shown = L(v, "AnzNummer")->text();
            B(v, "Ok")->click();
        });
        const QRect cell = grid->visualRect(grid->model()->index(1, 0));
        // The single click selects row 1 first, then the double click opens its article.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        driver.reset();
        QCOMPARE(shown, ToQt(ArticleNumberText(*model->ArticleAt(1))));
        // The articles were edited directly; the modified flag is cleared before the close, which
        // must succeed.
        w.document().SetModified(false);
        QVERIFY(w.close());
    }

    // Without a stand-in the view borrows the main window's two picture windows: they are its
    // children while it is open, in view mode and in text mode over the edit window, stay with it
    // when the list's selection moves underneath, and go back to the main window afterwards.
    void thePictureWindowsAreLentToTheView() {
        fs::copy_file(fs::path(KV_DATA_DIR) / "demo.fvd", Dir() / "Lent.fvd",
                      fs::copy_options::overwrite_existing);
        fs::create_directories(Dir() / "Lent");
        WritePicture(Dir() / "Lent" / "lok.jpg");
        test::ScriptedDialogs dialogs;
        MainWindowStart s =
            test::TestStart({(Dir() / "Lent.fvd").string()}, Dir(), prompter, dialogs, noFiles);
        THauptfenster w(s);
        w.show();
        QTRY_VERIFY(w.StartupDone());
        // With these settings, moving the selection opens picture window 1 on the main window, as
        // the check after the selection change requires.
        w.settings().GraphikAuto = GraphikZeige::Immer;
        w.settings().GraphikPos = GraphikPosition::Rechts;
        auto* grid = w.findChild<QTableView*>(QStringLiteral("Datenbereich"));
        auto* model = qobject_cast<ArticleTableModel*>(grid->model());
        QVERIFY(model && model->rowCount() > 2);
        // Rows 0 and 1 both get the same readable first picture and no second one, so whichever of
        // them is selected, window 1 has a picture and window 2 none.
        for (int row : {0, 1}) {
            TDaten& a = *w.document().ForTesting().articles.Find(model->ArticleAt(row)->id);
            a.Bild1 = "lok.jpg";
            a.Bild2.clear();
        }
        PictureWindows& pics = w.pictureWindows();
        // Selecting row 1 and then row 0 makes the second call a real change of the current row,
        // so the main window shows row 0's pictures.
        grid->setCurrentIndex(model->index(1, 0));
        grid->setCurrentIndex(model->index(0, 0));
        QVERIFY(pics.IsOpen(1) && pics.Window(1)->parentWidget() == &w);

        // Set only in the text round, when the edit window comes back after the text view.
        bool closedWhileEditing = false;
        // The view round opens the view from the menu; the text round opens the edit window and
        // reaches the view through its text button.
        for (const char* mode : {"view", "text"}) {
            bool checked = false, ownedByView = false, stayed = false;
            auto driver = std::make_unique<QTimer>();
            driver->setInterval(10);
            connect(driver.get(), &QTimer::timeout, [&] {
                QWidget* d = QApplication::activeModalWidget();
                if (!d || !d->isVisible()) return;
                if (d->objectName() == QStringLiteral("FensterEingabeFenster")) {
                    // Back in the edit window after the text view: the pair is the main window's
                    // again, and closed.
                    if (checked)
                        closedWhileEditing =
                            pics.Window(1)->parentWidget() == &w && !pics.IsOpen(1) && !pics.IsOpen(2);
                    // Clicked from outside this tick: the text view runs its own loop meanwhile.
                    QPushButton* b = B(*d, checked ? "EingabeAbbruch" : "EingabeTextButton");
                    QTimer::singleShot(0, b, &QPushButton::click);
                    return;
                }
                // Only the first showing of the view in each round is checked and closed; later
                // ticks do nothing.
                if (d->objectName() != QStringLiteral("Ansicht") || checked) return;
                checked = true;
                // Recorded here and checked once the view has closed, so a failure cannot leave
                // it open.
                TBildfenster* first = pics.Window(1);
                // The first picture window must now be the view's child, open, with its picture
                // loaded and the same title as the view.
                ownedByView = first && first->parentWidget() == d && pics.IsOpen(1) &&
                              !first->PictureMissing() && first->windowTitle() == d->windowTitle();
                // The list moves on underneath (as when stepping): the view's window stays put.
                const QPoint at = first ? first->pos() : QPoint();
                // Flips the current row between 0 and 1.
                grid->setCurrentIndex(model->index(grid->currentIndex().row() == 0 ? 1 : 0, 0));
                // The window lent to the view keeps its place and title, whichever row the list
                // selects.
                stayed = first && first->pos() == at && first->windowTitle() == d->windowTitle();
                B(*d, "Ok")->click();
            });
            driver->start();
            if (std::string(mode) == "view") {
                w.Command("MenuAnsichtArtikelOeffnen")->trigger();
                driver.reset();
                QVERIFY(checked && ownedByView && stayed);
                // Back with the main window, showing the selected row's pictures again.
                QCOMPARE(pics.Window(1)->parentWidget(), &w);
                QVERIFY(pics.IsOpen(1));
            } else {
                // Blocks until the edit window is cancelled; on the way the driver opens the text
                // view, closes it with OK and records the windows' state in the edit window.
                w.Command("MenuBearbeitenAendern")->trigger();
                driver.reset();
                QVERIFY(checked && ownedByView && stayed);
                QVERIFY(closedWhileEditing);
                QCOMPARE(pics.Window(1)->parentWidget(), &w);
            }
        }
        // The articles were edited directly; the modified flag is cleared before the close, which
        // must succeed.
        w.document().SetModified(false);
        QVERIFY(w.close());
    }
};

// Creates the application object and runs every private slot in declaration order.
QTEST_MAIN(TestDetailViewWindow)
#include "TestDetailView.moc"
