// Picture files by format: JPEG, BMP, PCX, the formats Qt reads, the picture dialog's types, and
// broken files.
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>

#include "core/article/EditLookups.h"
#include "core/article/TPCXBitmap.h"
#include "ui/article/PictureLoader.h"
#include "ui/platform/QtFileChooser.h"

using namespace kv;

class TestPictureLoader : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;
    std::filesystem::path Dir() const { return tmp.path().toStdString(); }

    void Write(const char* name, const std::string& bytes) {
        std::ofstream(Dir() / name, std::ios::binary) << bytes;
    }

private slots:
    void loadsEachFormat() {
        QImage red(12, 7, QImage::Format_RGB32);
        red.fill(QColor(250, 0, 0));
        QVERIFY(red.save(tmp.filePath("a.bmp")));
        QVERIFY(red.save(tmp.filePath("a.jpg"), "JPG", 95));
        QVERIFY(red.save(tmp.filePath("a.png")));
        for (const char* name : {"a.bmp", "a.jpg", "a.png"}) {
            QImage img = LoadPicture(name, Dir());
            QCOMPARE(img.size(), QSize(12, 7));
            QVERIFY(qRed(img.pixel(3, 3)) > 200);
        }
        // A 2x1 PCX with 256 colours: header, two literal bytes, the palette block.
        std::string pcx(128, '\0');
        pcx[0] = 10;
        pcx[1] = 5;
        pcx[2] = 1;
        pcx[3] = 8;
        pcx[8] = 1;  // Xmax = 1
        pcx[65] = 1; // planes
        pcx[66] = 2; // bytes per line
        pcx += std::string("\x01\x02", 2);
        std::string palette(769, '\0');
        palette[0] = 12;
        palette[1 + 3 * 1] = char(255);     // colour 1 red
        palette[1 + 3 * 2 + 2] = char(255); // colour 2 blue
        Write("b.pcx", pcx + palette);
        QImage p = LoadPicture("b.pcx", Dir());
        QCOMPARE(p.size(), QSize(2, 1));
        QCOMPARE(p.pixel(0, 0), qRgb(255, 0, 0));
        QCOMPARE(p.pixel(1, 0), qRgb(0, 0, 255));
        // An absolute name is used as it stands.
        QCOMPARE(LoadPicture(tmp.filePath("a.bmp").toStdString(), "/nowhere").size(), QSize(12, 7));
    }

    // The picture dialog's "All pictures" offers every format the loader reads, in any letter
    // case ("loco.png" once looked like an empty folder), and ends in "All files".
    void thePictureDialogOffersEveryFormatRead() {
        const QStringList types = QtFileChooser::QtFilter(kPictureFilter).split(QStringLiteral(";;"));
        QVERIFY(types.first().startsWith(QStringLiteral("All pictures (")));
        QCOMPARE(types.last(), QStringLiteral("All files (*.*)"));
        const QString all = types.first().section(QLatin1Char('('), 1).chopped(1);
        QImage red(12, 7, QImage::Format_RGB32);
        red.fill(QColor(250, 0, 0));
        const struct {
            const char* name;
            const char* format;
        } files[] = {{"loco.png", "PNG"},   {"LOCO.PNG", "PNG"},   {"loco.tif", "TIFF"},
                     {"loco.tiff", "TIFF"}, {"loco.webp", "WEBP"}, {"loco.bmp", "BMP"},
                     {"loco.jpg", "JPG"},   {"loco.jpeg", "JPG"},  {"loco.ico", "ICO"}};
        for (const auto& f : files) {
            QVERIFY2(red.save(tmp.filePath(QString::fromLatin1(f.name)), f.format), f.name);
            QCOMPARE(LoadPicture(f.name, Dir()).size(), QSize(12, 7));
            QVERIFY2(QDir::match(all, QString::fromLatin1(f.name)), f.name);
        }
        // Formats Qt does not write: the loader reads them above (PCX) or by content.
        for (const char* read : {"loco.pcx", "loco.gif", "loco.tga", "loco.jif", "loco.dib"})
            QVERIFY2(QDir::match(all, QString::fromLatin1(read)), read);
        for (const char* other : {"loco.txt", "loco.fvd", "png"})
            QVERIFY2(!QDir::match(all, QString::fromLatin1(other)), other);
    }

    void emptyNamesAndBrokenFiles() {
        QVERIFY(LoadPicture("", Dir()).isNull());
        QVERIFY(LoadPicture(".", Dir()).isNull());
        Write("broken.jpg", "not a jpeg at all");
        Write("broken.pcx", std::string(40, '\x0a'));
        Write("broken.gif", "GIF89a");
        for (const char* name : {"broken.jpg", "broken.pcx", "broken.gif", "missing.bmp"}) {
            try {
                LoadPicture(name, Dir());
                QFAIL(name);
            } catch (const EPictureError& e) {
                QCOMPARE(QString::fromLatin1(e.what()),
                         QStringLiteral("Bild nicht gefunden - Image file not found"));
            }
        }
    }

    // A file of a few bytes that claims a picture of 5500 x 5500 pixels (121 MB, within Qt's own
    // limit) is refused before any pixel memory is taken.
    void smallFilesClaimingHugePicturesAreRefused() {
        std::string gif = "GIF89a";
        gif += std::string("\x7c\x15\x7c\x15", 4);           // 5500 x 5500
        gif += std::string("\x80\0\0\0\0\0\xff\xff\xff", 9); // two colours
        gif += std::string(",\0\0\0\0\x01\0\x01\0\0", 10);   // one pixel at the corner
        gif += std::string("\x02\x02\x44\x01\0;", 6);
        Write("huge.gif", gif);
        Write("huge.png", gif); // by its content, whatever its name
        for (const char* name : {"huge.gif", "huge.png"})
            QVERIFY_THROWS_EXCEPTION(EPictureError, LoadPicture(name, Dir()));
    }
};

QTEST_MAIN(TestPictureLoader)
#include "TestPictureLoader.moc"
