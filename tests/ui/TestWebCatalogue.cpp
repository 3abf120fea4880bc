// File > Publish as web catalogue in the real main window: the warning for a protected
// collection, the dialog's defaults, and pictures in a format only the windows read.
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "MainWindowDriving.h"
#include "core/fileformat/CollectionFile.h"
#include "core/publish/WebCatalogue.h"
#include "core/support/Fakes.h"

using namespace kv;
namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

class TestWebCatalogue : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;
    test::NoFiles noFiles;

private slots:
    void publishesFromTheFileMenu() {
        const fs::path dir(tmp.path().toStdString());
        const fs::path file = dir / "Sammlung.fvd";
        {
            Collection c;
            LoadCollection(fs::path(KV_DATA_DIR) / "demo.fvd", c);
            ArticleHandle first = c.articles.DisplayFirst();
            first->Bild1 = "lok.png";
            first->Preis = 4321.5;
            SaveCollection(file, c);
        }
        // A PNG with transparency: the command-line tool does not read it, the windows do.
        QImage png(400, 200, QImage::Format_ARGB32);
        png.fill(Qt::transparent);
        for (int y = 50; y < 150; ++y)
            for (int x = 0; x < 400; ++x) png.setPixelColor(x, y, QColor(200, 20, 20));
        fs::create_directories(dir / "Sammlung");
        QVERIFY(png.save(QString::fromStdString((dir / "Sammlung" / "lok.png").string())));

        test::ScriptedPrompter prompter;
        test::ScriptedDialogs dialogs;
        MainWindowStart s = test::TestStart({file.string()}, dir, prompter, dialogs, noFiles);
        THauptfenster w(s);
        w.show();
        QTRY_VERIFY(w.StartupDone());
        QAction* publish = w.Command("MenuDateiWebkatalog");
        QVERIFY(publish && publish->isEnabled());
        QVERIFY(!publish->icon().isNull());
        QCOMPARE(publish->text(), QStringLiteral("Publish as &web catalogue..."));

        // Protected: No publishes nothing and shows no dialog.
        w.document().ForTesting().protectionMode = kPasswordProtection;
        prompter.answers = {Answer::No};
        publish->trigger();
        QVERIFY(prompter.Saw(kMsgPublishProtected));
        QVERIFY(!fs::exists(dir / "Sammlung web"));

        // Yes: the dialog proposes a folder beside the collection, everything private off.
        prompter.answers = {Answer::Yes};
        const fs::path target = dir / "Katalog";
        bool dialogSeen = false;
        test::ModalSteps steps({[&](QWidget& d) {
            QCOMPARE(d.objectName(), QStringLiteral("Webkatalog"));
            QCOMPARE(d.windowTitle(), QStringLiteral("Publish as web catalogue"));
            auto* folder = d.findChild<QLineEdit*>(QStringLiteral("WebkatalogOrdner"));
            QCOMPARE(folder->text(), QString::fromStdString((dir / "Sammlung web").string()));
            for (const char* name :
                 {"WebkatalogPreise", "WebkatalogHaendler", "WebkatalogLagerort", "WebkatalogTexte"})
                QVERIFY2(!d.findChild<QCheckBox*>(QString::fromLatin1(name))->isChecked(), name);
            test::Type(d, "WebkatalogOrdner", QString::fromStdString(target.string()));
            d.findChild<QCheckBox*>(QStringLiteral("WebkatalogPreise"))->setChecked(true);
            // Where it goes on the web, for the QR codes of the storage places' labels.
            QVERIFY(d.findChild<QLineEdit*>(QStringLiteral("WebkatalogAdresse"))->text().isEmpty());
            test::Type(d, "WebkatalogAdresse", QStringLiteral(" https://example.org/trains/ "));
            dialogSeen = true;
            test::Click(d, "WebkatalogOk");
        }});
        publish->trigger();
        QTRY_VERIFY(steps.Done());
        QVERIFY(dialogSeen);
        QCOMPARE(QString::fromStdString(w.settings().WebCatalogueAddress),
                 QStringLiteral("https://example.org/trains/"));
        // A collection with pictures is written in the background: the message follows its end.
        QTRY_VERIFY_WITH_TIMEOUT(prompter.Saw("The web catalogue is in"), 20000);
        QVERIFY(fs::exists(target / "index.html"));
        QVERIFY(fs::exists(target / "data.js"));
        const std::string keys = ReadAll(target / "keys.js");
        QVERIFY(keys.find("4321.5") != std::string::npos); // prices were asked for: their numbers to sort by

        // The first item's picture, upright and bounded, transparency on white.
        QImage thumb(QString::fromStdString((target / CataloguePictureName(0, 1, true)).string()));
        QCOMPARE(thumb.size(), QSize(320, 160));
        QVERIFY(thumb.pixelColor(160, 5).lightness() > 230);
        QVERIFY(thumb.pixelColor(160, 80).red() > 150);
        QCOMPARE(
            QImage(QString::fromStdString((target / CataloguePictureName(0, 1, false)).string())).width(),
            400);
    }
};

QTEST_MAIN(TestWebCatalogue)
#include "TestWebCatalogue.moc"
