// The labels for storage places through their dialog on the offscreen platform: the sheet and
// the start position chosen there, the labels written into a PDF file, read back with pdfinfo
// and rendered with pdftoppm to see the codes in the right cells of the sheet.
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>

#include "core/printing/BoxLabels.h"
#include "core/support/Fakes.h"
#include "ui/printing/BoxLabelsDialog.h"
#include "ui/printing/PrintRunner.h"

using namespace kv;
namespace fs = std::filesystem;

namespace {

const QString kLanguageFile = QStringLiteral(KV_DATA_DIR "/english.lng");
constexpr int kDpi = 50;

QString Run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString PdfInfo(const fs::path& pdf) {
    return Run(QStringLiteral("pdfinfo"), {QString::fromStdString(pdf.string())});
}

// Page `page` of the PDF file as a picture at 50 dots an inch.
QImage Render(const fs::path& pdf, int page) {
    const QString prefix =
        QString::fromStdString((pdf.parent_path() / ("page" + std::to_string(page))).string());
    Run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-png"), QStringLiteral("-f"),
         QString::number(page), QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"),
         QString::fromStdString(pdf.string()), prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

// A rectangle in 0.1 mm from the paper's corner, in the picture's pixels.
QRect Pixels(int x, int y, int width, int height) {
    auto px = [](int tenths) { return static_cast<int>(tenths * kDpi / 254.0); };
    return QRect(QPoint(px(x), px(y)), QPoint(px(x + width) - 1, px(y + height) - 1));
}

// How dark the area is on average: 0 white, 1 black.
double Darkness(const QImage& image, const QRect& area) {
    const QRect r = area.intersected(image.rect());
    if (r.isEmpty()) return -1;
    double sum = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) sum += 255 - qGray(image.pixel(x, y));
    return sum / (255.0 * r.width() * r.height());
}

std::vector<BoxLabel> Labels(int count) {
    std::vector<BoxLabel> out;
    for (int i = 1; i <= count; ++i)
        out.push_back({"Dachboden / Schrank 2 / Kiste " + std::to_string(i),
                       i,
                       {"GR 10231 Tenderlok",
                        "AB 4711 Gep\xE4"
                        "ckwagen",
                        "CD 0815 Kesselwagen"},
                       "Dachboden / Schrank 2 / Kiste " + std::to_string(i)});
    return out;
}

void Shot(QWidget& w, const char* name) {
    const QByteArray dir = qgetenv("KV_SHOT_DIR");
    if (!dir.isEmpty()) w.grab().save(QString::fromUtf8(dir) + "/" + name);
}

// With KV_SHOT_DIR set, a copy of the PDF to look at.
void Keep(const fs::path& pdf) {
    const QByteArray dir = qgetenv("KV_SHOT_DIR");
    if (!dir.isEmpty())
        fs::copy_file(pdf, fs::path(dir.toStdString()) / pdf.filename(),
                      fs::copy_options::overwrite_existing);
}

// Saves into one fixed file.
struct SaveTo : FileChooser {
    fs::path target;
    int asked = 0;
    std::optional<fs::path> ChooseOpen(const FileDialogOptions&) override { return std::nullopt; }
    std::optional<fs::path> ChooseSave(const FileDialogOptions&) override {
        ++asked;
        return target;
    }
};

template <class T> T* Child(QWidget& w, const char* name) {
    T* child = w.findChild<T*>(QString::fromLatin1(name));
    if (!child) qFatal("no %s", name);
    return child;
}

} // namespace

class TestBoxLabels : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;
    fs::path Dir() const { return fs::path(tmp.path().toStdString()); }

    // The cells of page `page` that hold labels and those that stay empty, seen in the picture:
    // a label has its code (dark modules) and its texts, an empty cell nothing at all.
    void CheckSheet(const fs::path& pdf, int page, const LabelLayout& layout, const std::vector<int>& printed,
                    const std::vector<BoxLabel>& labels) {
        const QImage image = Render(pdf, page);
        QVERIFY(!image.isNull());
        // A4 at 50 dots an inch.
        QVERIFY2(qAbs(image.width() - 413) <= 1 && qAbs(image.height() - 585) <= 1,
                 qPrintable(QStringLiteral("%1 x %2").arg(image.width()).arg(image.height())));
        for (int position = 1; position <= layout.PerSheet(); ++position) {
            const LabelCell cell = LabelCellFor(layout, position, 0);
            const QString where = QStringLiteral("page %1 label %2").arg(page).arg(position);
            const auto at = std::find(printed.begin(), printed.end(), position);
            if (at == printed.end()) {
                QVERIFY2(Darkness(image, Pixels(cell.x, cell.y, cell.width, cell.height)) < 0.002,
                         qPrintable(where));
                continue;
            }
            const BoxLabel& label = labels[static_cast<std::size_t>(at - printed.begin())];
            const QrPlacement qr = PlaceQrCode(cell.width, cell.height, QrModules(label.qrText).size());
            QVERIFY2(qr.side > 0, qPrintable(where));
            const int quiet = 4 * qr.module;
            const double code = Darkness(image, Pixels(cell.x + qr.x + quiet, cell.y + qr.y + quiet,
                                                       qr.side - 2 * quiet, qr.side - 2 * quiet));
            QVERIFY2(code > 0.3 && code < 0.8, qPrintable(where + QStringLiteral(": code %1").arg(code)));
            // The quiet zone's outer half stays light.
            const double zone = Darkness(image, Pixels(cell.x + qr.x, cell.y + qr.y, qr.side, quiet / 2));
            QVERIFY2(zone < 0.02, qPrintable(where + QStringLiteral(": quiet zone %1").arg(zone)));
            // The texts left of the code: the path in bold at the top, then the lines.
            const double texts = Darkness(image, Pixels(cell.x, cell.y, qr.x, cell.height));
            QVERIFY2(texts > 0.02, qPrintable(where + QStringLiteral(": texts %1").arg(texts)));
        }
    }

private slots:
    void initTestCase() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, tmp.path() + "/config");
    }

    void choosesTheSheetAndTheStartPosition() {
        test::ScriptedPrompter prompter;
        SaveTo chooser;
        BoxLabelsDialog d(Labels(3), prompter, chooser, nullptr, kLanguageFile);
        QCOMPARE(d.objectName(), QStringLiteral("BoxLabelsDialog"));
        QCOMPARE(d.windowTitle(), QStringLiteral("Labels for storage places"));
        QCOMPARE(Child<QPushButton>(d, "PrintButton")->text(), QStringLiteral("&Print..."));
        QCOMPARE(Child<QPushButton>(d, "PdfButton")->text(), QStringLiteral("Save as &PDF..."));
        auto* choice = Child<QComboBox>(d, "LayoutChoice");
        auto* start = Child<QSpinBox>(d, "StartPosition");
        QCOMPARE(choice->count(), static_cast<int>(LabelLayouts().size()));
        QCOMPARE(d.Layout().name, std::string("3x8-70x37"));
        QCOMPARE(start->value(), 1);
        QCOMPARE(start->maximum(), 24);
        // Sizes in the system's number format.
        const int tenths = choice->findData(QStringLiteral("3x7-70x42.3"));
        QVERIFY(tenths >= 0);
        const QString size = QLocale().decimalPoint() == QStringLiteral(",")
                                 ? QStringLiteral("70 \u00D7 42,3 mm")
                                 : QStringLiteral("70 \u00D7 42.3 mm");
        QVERIFY2(choice->itemText(tenths).startsWith(size), qPrintable(choice->itemText(tenths)));

        // A smaller sheet takes the start position back onto it.
        start->setValue(20);
        choice->setCurrentIndex(choice->findData(QStringLiteral("2x4-105x74")));
        QCOMPARE(d.Layout().name, std::string("2x4-105x74"));
        QCOMPARE(start->maximum(), 8);
        QCOMPARE(d.StartPosition(), 8);

        // A click on a label of the little sheet starts there: a tenth of the sheet below its
        // middle is the middle label of the fifth row on 3 x 8 labels.
        choice->setCurrentIndex(0);
        d.resize(d.sizeHint());
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        Shot(d, "box-labels.png");
        auto* preview = Child<QWidget>(d, "SheetPreview");
        QTest::mouseClick(preview, Qt::LeftButton, {},
                          preview->rect().center() + QPoint(0, preview->height() / 10));
        QCOMPARE(d.StartPosition(), 14);
    }

    void writesTheLabelsIntoAPdfOnA4() {
        test::ScriptedPrompter prompter;
        SaveTo chooser;
        const std::vector<BoxLabel> labels = Labels(5);
        BoxLabelsDialog d(labels, prompter, chooser, nullptr, kLanguageFile);
        // Three labels of the sheet are used already.
        Child<QSpinBox>(d, "StartPosition")->setValue(4);
        chooser.target = Dir() / "labels.pdf";
        QTest::mouseClick(Child<QPushButton>(d, "PdfButton"), Qt::LeftButton);
        QCOMPARE(chooser.asked, 1);
        QVERIFY2(prompter.shown.empty(), prompter.shown.empty() ? "" : prompter.shown.front().c_str());
        QVERIFY(fs::exists(chooser.target));
        Keep(chooser.target);
        const QString info = PdfInfo(chooser.target);
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
        QVERIFY2(info.contains(QStringLiteral("(A4)")), qPrintable(info));
        CheckSheet(chooser.target, 1, d.Layout(), {4, 5, 6, 7, 8}, labels);

        // Ten labels of 105 x 74 mm: a full sheet and two on the next one.
        const std::vector<BoxLabel> ten = Labels(10);
        BoxLabelsDialog big(ten, prompter, chooser, nullptr, kLanguageFile);
        auto* choice = Child<QComboBox>(big, "LayoutChoice");
        choice->setCurrentIndex(choice->findData(QStringLiteral("2x4-105x74")));
        chooser.target = Dir() / "big.pdf";
        QVERIFY(big.PdfClick());
        Keep(chooser.target);
        const QString bigInfo = PdfInfo(chooser.target);
        QVERIFY2(bigInfo.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))), qPrintable(bigInfo));
        QVERIFY2(bigInfo.contains(QStringLiteral("(A4)")), qPrintable(bigInfo));
        CheckSheet(chooser.target, 1, big.Layout(), {1, 2, 3, 4, 5, 6, 7, 8}, ten);
        CheckSheet(chooser.target, 2, big.Layout(), {1, 2}, {ten[8], ten[9]});
    }

    void withoutAPrinterPrintingOffersThePdf() {
        if (PrintRunner::HavePrinter()) QSKIP("a printer is installed here");
        test::ScriptedPrompter prompter;
        prompter.answers = {Answer::Yes};
        SaveTo chooser;
        chooser.target = Dir() / "instead.pdf";
        BoxLabelsDialog d(Labels(2), prompter, chooser, nullptr, kLanguageFile);
        QTest::mouseClick(Child<QPushButton>(d, "PrintButton"), Qt::LeftButton);
        QVERIFY(prompter.Saw(kMsgNoPrinter));
        QVERIFY(fs::exists(chooser.target));
        QVERIFY(PdfInfo(chooser.target).contains(QStringLiteral("(A4)")));
    }

    void noLabelsOfferNoPrintout() {
        test::ScriptedPrompter prompter;
        SaveTo chooser;
        BoxLabelsDialog d({}, prompter, chooser, nullptr, kLanguageFile);
        QVERIFY(!Child<QPushButton>(d, "PrintButton")->isEnabled());
        QVERIFY(!Child<QPushButton>(d, "PdfButton")->isEnabled());
    }

    void withoutTheLanguageFileTheTextsAreGerman() {
        test::ScriptedPrompter prompter;
        SaveTo chooser;
        BoxLabelsDialog d(Labels(1), prompter, chooser, nullptr, QStringLiteral("/nonexistent/english.lng"));
        QCOMPARE(d.windowTitle(), QString::fromUtf8("Etiketten für Lagerorte"));
        QCOMPARE(Child<QPushButton>(d, "PdfButton")->text(), QStringLiteral("Als &PDF speichern..."));
    }
};

QTEST_MAIN(TestBoxLabels)
#include "TestBoxLabels.moc"
