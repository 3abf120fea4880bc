// The pictures of the toolbars and menus: every tool button has one that really draws (the SVG
// icon engine is there), no two commands look alike at the toolbar's size, the menu items show the
// pictures of their tool buttons, and the template's category pictograms come from our drawings.
#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolBar>
#include <QWidgetAction>
#include <QtTest>
#include <filesystem>

#include "core/fileformat/CollectionFile.h"
#include "core/support/Fakes.h"
#include "ui/MainWindowDriving.h"
#include "ui/mainwindow/CommandIcons.h"
#include "ui/mainwindow/THauptfenster.h"

using namespace kv;
using namespace kv::test;
namespace fs = std::filesystem;

namespace {

QImage Drawn(const QIcon& icon, int size = 20) {
    return icon.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Pixels that are not (almost) transparent.
int Painted(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += qAlpha(image.pixel(x, y)) > 32;
    return n;
}

} // namespace

class TestCommandIcons : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;
    NoFiles noFiles;
    ScriptedPrompter prompter;
    ScriptedDialogs dialogs;

    fs::path MakeCollection() {
        Collection c;
        LoadCollection(fs::path(KV_DATA_DIR) / "normally.fvv", c);
        c.version = 250;
        for (auto& k : c.categories) k.Buttonerz = true; // every category has its tool button
        ArticleHandle a = c.AppendArticle();
        a->Kategorie = 1;
        a->Nummer = "3000";
        const fs::path file = fs::path(tmp.path().toStdString()) / "Icons.fvd";
        SaveCollection(file, c);
        return file;
    }

private slots:
    void initTestCase() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, tmp.path() + "/config");
        // Our own set, whatever icon theme the machine has.
        QIcon::setThemeName(QStringLiteral("kv-no-such-theme"));
    }

    void everyToolButtonHasItsOwnPicture() {
        THauptfenster w(TestStart({MakeCollection().string()}, fs::path(tmp.path().toStdString()), prompter,
                                  dialogs, noFiles));
        w.show();
        QVERIFY(QTest::qWaitFor([&] { return w.StartupDone(); }));

        struct Button {
            QString name;
            QImage image;
        };
        QList<Button> buttons;
        for (QToolBar* bar : w.findChildren<QToolBar*>()) {
            QCOMPARE(bar->iconSize(), QSize(20, 20));
            for (QAction* a : bar->actions()) {
                // Separators and boxes (the find-as-you-type box) are no buttons.
                if (a->isSeparator() || qobject_cast<QWidgetAction*>(a)) continue;
                QVERIFY2(!a->icon().isNull(), qPrintable(a->objectName()));
                const QImage image = Drawn(a->icon());
                // Drawn, and filling a good part of its square: neither empty nor a speck.
                QVERIFY2(Painted(image) >= 60, qPrintable(a->objectName()));
                buttons.append({a->objectName(), image});
            }
        }
        QVERIFY(buttons.size() >= 24 + 13); // the fixed buttons and the template's 13 categories
        for (int i = 0; i < buttons.size(); ++i)
            for (int j = i + 1; j < buttons.size(); ++j)
                QVERIFY2(buttons[i].image != buttons[j].image,
                         qPrintable(buttons[i].name + " looks like " + buttons[j].name));

        // A menu item and the popup item show the picture of the tool button for the same command.
        const struct {
            const char* menu;
            const char* button;
        } same[] = {{"MenuDateiOeffnen", "SpeedLaden"},        {"MenuDateiDrucken", "SpeedDruck"},
                    {"MenuBearbeitenAendern", "SpeedAendern"}, {"DatenPopUpAendern", "SpeedAendern"},
                    {"MenuKategorieAlleLoks", "SpeedLoks"},    {"MenuExtrasFilter", "SpeedFilter"},
                    {"MenuKategorie1", "SpeedKategorie1"},     {"DatenPopupEinfuegen", "SpeedEinfuegen"}};
        for (const auto& [menu, button] : same) {
            QAction* m = w.Command(QString::fromLatin1(menu));
            QAction* b = w.Command(QString::fromLatin1(button));
            QVERIFY2(m && b, menu);
            QVERIFY2(Drawn(m->icon()) == Drawn(b->icon()), menu);
        }
        // Menu items without a tool button have pictures of their own too.
        for (const char* name :
             {"MenuDateiSpeichernunter", "MenuDateiBeenden", "MenuExtrasOptionen",
              "MenuAnsichtArtikelOeffnen", "MenuHilfeUeber", "MenuDateiDruckvorschau", "MenuDateiPdf"}) {
            auto* item = w.findChild<QAction*>(QString::fromLatin1(name));
            QVERIFY2(item, name);
            QVERIFY2(Painted(Drawn(item->icon(), 16)) >= 40, name);
        }
        w.document().SetModified(false);
        QVERIFY(w.close());
    }

    void theTemplatesPictogramsAreDrawnByUs() {
        struct Case {
            const char* pictogram;
            bool ours;
        } cases[] = {
            {"ICO\\lok.bmp", true},           {"ICO/Signal.BMP", true},    {"ico\\gleis.bmp", true},
            {"ICO\\eigenes.bmp", false},      {"lok.bmp", false},          {"Bilder\\lok.bmp", false},
            {"C:\\ICO\\lok.bmp", false},      {"/usr/ICO/lok.bmp", false}, {"", false},
            {"ICO\\..\\ICO\\lok.bmp", false},
        };
        for (const Case& c : cases) {
            const QIcon icon = StandardPictogram(QString::fromLatin1(c.pictogram));
            QVERIFY2(icon.isNull() != c.ours, c.pictogram);
            if (c.ours) QVERIFY2(Painted(Drawn(icon)) >= 60, c.pictogram);
        }
        QVERIFY(CommandIcon(QStringLiteral("MenuStatusStueckzahl")).isNull()); // no picture for it
    }
};

QTEST_MAIN(TestCommandIcons)
#include "TestCommandIcons.moc"
