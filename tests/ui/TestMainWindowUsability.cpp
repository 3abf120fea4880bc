// What a user notices first in the main window: where it comes back on the screen, the grid
// holding the keys, the selection following its article, hints in the first status panel only,
// the English status popup and a Help that says where the manual is when no browser starts.
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "core/fileformat/CollectionFile.h"
#include "core/support/Fakes.h"
#include "ui/MainWindowDriving.h"
#include "ui/mainwindow/ArticleTableModel.h"
#include "ui/mainwindow/THauptfenster.h"

using namespace kv;
using namespace kv::test;
namespace fs = std::filesystem;

class TestMainWindowUsability : public QObject, protected MainWindowFixture {
    Q_OBJECT

    fs::path MakeCollection() {
        Collection c = FromTemplate();
        for (auto [cat, firma, nummer] :
             {std::tuple{1, "M", "3000"}, std::tuple{1, "M", "3300"}, std::tuple{6, "M", "5100"},
              std::tuple{1, "R", "1000"}, std::tuple{6, "R", "5200"}}) {
            ArticleHandle a = c.AppendArticle();
            a->Kategorie = cat;
            a->Firma = firma;
            a->Nummer = nummer;
        }
        return SaveInDir(c, "Usability.fvd");
    }
    void Start(std::vector<std::string> args) { QVERIFY(Open(std::move(args))); }
    void Stop() { QVERIFY(Close()); }
    void Select(const char* nummer) {
        auto* model = static_cast<ArticleTableModel*>(Grid()->model());
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->ArticleAt(r)->Nummer == nummer) Grid()->selectRow(r);
        QCOMPARE(Selected(), QString::fromLatin1(nummer));
    }
    static QSettings Stored() { return QSettings(QStringLiteral("Kovantis"), QStringLiteral("Rolvenda")); }

private slots:
    void initTestCase() { UseOwnSettings(); }
    void init() { prompter.shown.clear(); }

    void storedCornerComesBackTheSameAndOnScreen() {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // Before the window system reports a frame, the program allows for one: where it pushes
        // a window up from the bottom edge, the offscreen platform (no frame) leaves a gap, so
        // there only x is known (y -1).
        struct Case {
            QPoint stored;
            QSize size;
            QPoint expected;
        } cases[] = {
            {{40, 30}, {700, 500}, {40, 30}},
            {{1, -40}, {640, 491}, {1, 0}},
            {{-3000, 5000}, {640, 491}, {0, -1}},
            {{100, 100}, {screen.width() + 400, screen.height() + 300}, {0, 0}},
        };
        for (const Case& c : cases) {
            {
                QSettings s = Stored();
                s.setValue("4.0/WdLinks", c.stored.x());
                s.setValue("4.0/WdOben", c.stored.y());
                s.setValue("4.0/WdBreite", c.size.width());
                s.setValue("4.0/WdHoehe", c.size.height());
                s.setValue("4.0/WdStatus", "001");
            }
            Start({});
            const QPoint placed = w->pos();
            QCOMPARE(placed.x(), c.expected.x());
            if (c.expected.y() >= 0) QCOMPARE(placed.y(), c.expected.y());
            QVERIFY(screen.contains(w->frameGeometry()));
            Stop();
            // What was saved comes back unchanged on the next start.
            QCOMPARE(Stored().value("4.0/WdLinks").toInt(), placed.x());
            QCOMPARE(Stored().value("4.0/WdOben").toInt(), placed.y());
            Start({});
            QCOMPARE(w->pos(), placed);
            Stop();
        }
    }

    // The options dialog and the statistics window keep their place like the main window: what
    // they were left at comes back, and a stored place off the screens comes back wholly on one.
    void dialogsComeBackTheSameAndOnScreen() {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        struct Dialog {
            const char* command;
            const char* left;
            const char* top;
            const char* close;
        } dialogs[] = {{"MenuExtrasOptionen", "4.0/WdLinksOptionen", "4.0/WdObenOptionen", "CancelBtn"},
                       {"MenuAnsichtGesamt", "4.0/WdGesamtLinks", "4.0/WdGesamtOben", "ButtonOk"}};
        struct Case {
            QPoint stored;
            QPoint expected; // y -1: pushed up from the bottom, known only with a frame
        } cases[] = {{{10, 20}, {10, 20}}, {{-3000, 5000}, {0, -1}}, {{9000, -500}, {-1, 0}}};
        const fs::path file = MakeCollection();
        for (const Dialog& d : dialogs) {
            for (const Case& c : cases) {
                {
                    QSettings s = Stored();
                    s.setValue(d.left, c.stored.x());
                    s.setValue(d.top, c.stored.y());
                }
                Start({file.string()});
                QPoint placed;
                QRect frame;
                ModalSteps steps({[&](QWidget& dialog) {
                    placed = dialog.pos();
                    frame = dialog.frameGeometry();
                    Click(dialog, d.close);
                }});
                w->Command(QString::fromLatin1(d.command))->trigger();
                QVERIFY2(steps.Done(), d.command);
                QVERIFY2(screen.contains(frame), d.command);
                if (c.expected.x() >= 0) QCOMPARE(placed.x(), c.expected.x());
                if (c.expected.y() >= 0) QCOMPARE(placed.y(), c.expected.y());
                Stop();
                QCOMPARE(Stored().value(d.left).toInt(), placed.x());
                QCOMPARE(Stored().value(d.top).toInt(), placed.y());
            }
        }
    }

    void firstStartTakesMostOfTheScreenCentred() {
        {
            QSettings s = Stored();
            for (const char* k : {"4.0/WdLinks", "4.0/WdOben", "4.0/WdBreite", "4.0/WdHoehe"}) s.remove(k);
        }
        Start({});
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // Up to 1280 x 800, centred allowing for a frame the offscreen platform does not draw.
        QCOMPARE(w->width(), std::min(1280, screen.width() - 16));
        QCOMPARE(w->height(), std::min(800, screen.height() - 48));
        QVERIFY(std::abs(w->frameGeometry().center().x() - screen.center().x()) <= 20);
        QVERIFY(std::abs(w->frameGeometry().center().y() - screen.center().y()) <= 30);
        Stop();
    }

    void gridHasTheKeysAfterStartAndDialogs() {
        Start({MakeCollection().string()});
        QCOMPARE(QApplication::focusWidget(), Grid());
        // After a dialog closed (the sort dialog, cancelled).
        ModalSteps cancel({[](QWidget& d) { Click(d, "Abbruch"); }});
        w->Command("MenuAnsichtSortierung")->trigger();
        QVERIFY(cancel.Done());
        QApplication::setActiveWindow(w.get()); // a window manager does this; offscreen nobody does
        QTRY_COMPARE(QApplication::focusWidget(), Grid());
        Stop();
    }

    void selectionFollowsItsArticle() {
        Start({MakeCollection().string()});
        auto* model = static_cast<ArticleTableModel*>(Grid()->model());
        // Sorting by manufacturer, descending: the selected article moves, the selection with it.
        Select("3300");
        ModalSteps sort({[](QWidget& d) {
            d.findChild<QRadioButton*>(QStringLiteral("FreieSort"))->click();
            auto* first = d.findChild<QComboBox*>(QStringLiteral("Sortierung1"));
            first->setCurrentIndex(first->findText("Mf."));
            d.findChild<QRadioButton*>(QStringLiteral("Sort1Ab"))->click();
            Click(d, "OK");
        }});
        w->Command("MenuAnsichtSortierung")->trigger();
        QVERIFY(sort.Done());
        QCOMPARE(model->ArticleAt(0)->Firma, std::string("R"));
        QCOMPARE(Selected(), QStringLiteral("3300"));
        // A view that still holds it keeps it; one that does not starts at the first row.
        w->Command("MenuKategorie1")->trigger();
        QCOMPARE(Selected(), QStringLiteral("3300"));
        Select("1000");
        w->Command("MenuKategorieAlleartikel")->trigger();
        QCOMPARE(Selected(), QStringLiteral("1000"));
        Select("5200");
        w->Command("MenuKategorie1")->trigger();
        QCOMPARE(Grid()->currentIndex().row(), 0);
        Stop();
    }

    void hintsOnlyInTheFirstPanel() {
        Start({MakeCollection().string()});
        const QString count = w->StatusPanelText(1);
        QVERIFY(!count.isEmpty());
        QStatusTipEvent tip(QStringLiteral("Saves the collection"));
        QApplication::sendEvent(w.get(), &tip);
        QCOMPARE(w->StatusPanelText(0), QStringLiteral("Saves the collection"));
        QCOMPARE(w->StatusPanelText(1), count);
        QVERIFY(w->findChild<QLabel*>(QStringLiteral("StatusPanel1"))->isVisible());
        QVERIFY(w->statusBar()->currentMessage().isEmpty());
        Stop();
    }

    void statusPopupIsEnglish() {
        Start({});
        auto* popup = w->findChild<QMenu*>(QStringLiteral("StatuszeilenPopUp"));
        QVERIFY(popup);
        for (QAction* a : popup->actions()) {
            if (a->isSeparator()) continue;
            QVERIFY2(!a->text().contains(QStringLiteral("Summe")) &&
                         !a->text().contains(QStringLiteral("Wert")) &&
                         !a->text().contains(QString::fromUtf8("Stück")) &&
                         a->text() != QStringLiteral("Positionen"),
                     qPrintable(a->text()));
        }
        QCOMPARE(w->Command("MenuStatusKatalogpreis")->text(), QStringLiteral("Sum of catalogue prices"));
        Stop();
    }

    // Without a browser the desktop's opener fails: Help says so and where the manual is.
    void helpWithoutABrowserNamesTheManual() {
        const fs::path bin = Dir() / "bin";
        fs::create_directories(bin);
        {
            std::ofstream opener(bin / "xdg-open");
            opener << "#!/bin/sh\nexit 3\n";
        }
        fs::permissions(bin / "xdg-open", fs::perms::owner_all);
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QByteArray::fromStdString(bin.string()) + ":" + path);
        Start({});
        QVERIFY(!w->findChild<QMenu*>(QStringLiteral("MenuHilfe"))
                     ->actions()
                     .contains(w->Command("MenuHilfeHilfethemen")));
        // The Help menu names the manual, with its key.
        QAction* manual = w->Command("MenuHilfeHandbuch");
        QVERIFY(w->findChild<QMenu*>(QStringLiteral("MenuHilfe"))->actions().contains(manual));
        QVERIFY(manual->isVisible() && manual->isEnabled());
        QCOMPARE(manual->text(), QStringLiteral("&Manual"));
        QCOMPARE(manual->shortcut(), QKeySequence(Qt::Key_F1));
        QTest::keyClick(w.get(), Qt::Key_F1);
        QTRY_VERIFY(prompter.Saw("no web browser could be started"));
        QVERIFY(prompter.Saw((fs::path(KV_DATA_DIR) / "help" / "index.html").string()));
        prompter.shown.clear();
        manual->trigger();
        QTRY_VERIFY(prompter.Saw("no web browser could be started"));
        Stop();
        qputenv("PATH", path);
    }
};

QTEST_MAIN(TestMainWindowUsability)
#include "TestMainWindowUsability.moc"
