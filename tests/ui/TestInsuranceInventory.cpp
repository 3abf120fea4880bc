// The insurance inventory through its dialog on the offscreen platform: the choices, a PDF file
// read back with pdftotext, pdfinfo and pdfimages, and the question a protected collection asks.
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>

#include "core/companion/Companion.h"
#include "core/support/Fakes.h"
#include "ui/estate/InventoryCommands.h"
#include "ui/printing/InsuranceInventoryDialog.h"

using namespace kv;
namespace fs = std::filesystem;

namespace {

// The English language file, handed to the dialog so its captions and the PDF text compared below
// are the English ones.
const QString kLanguageFile = QStringLiteral(KV_DATA_DIR "/english.lng");

// Runs a command-line tool and returns what it wrote to standard output; if it cannot be started
// or does not finish within 60 seconds the result is empty, and the checks on it then fail.
QString Run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString Path(const fs::path& p) {
    return QString::fromStdString(p.string());
}

// File chooser for the tests: opening is always cancelled and saving always answers the path in
// target, so each PdfClick writes where the test says.
struct SaveTo : FileChooser {
    fs::path target;
    std::optional<fs::path> ChooseOpen(const FileDialogOptions&) override { return std::nullopt; }
    std::optional<fs::path> ChooseSave(const FileDialogOptions&) override { return target; }
};

// Finds a named child of the given type and stops the run naming it if there is none, instead of
// handing back null.
template <class T> T* Child(QWidget& w, const char* name) {
    T* child = w.findChild<T*>(QString::fromLatin1(name));
    if (!child) qFatal("no %s", name);
    return child;
}

// Two categories of articles numbered 1..n, the first with a picture, the second valued.
void Fill(Collection& c, int n) {
    c.currency = "EUR";
    c.categories.resize(2);
    c.categories[0].Name = "Loks";
    c.categories[1].Name = "Wagen";
    for (int i = 1; i <= n; ++i) {
        ArticleHandle a = c.AppendArticle();
        // 1 + i % 2 puts even numbers in category 1 (Loks) and odd ones in category 2 (Wagen):
        // with n = 40 each gets 20 articles, the count the Loks subtotal checks.
        a->Kategorie = 1 + i % 2;
        a->Inventarnummer = std::to_string(i);
        a->Firma = "Maker";
        a->Beschreibung = "Item " + std::to_string(i);
        a->Stueck = 1;
        a->Preis = 10 * i;
        // Estimated value 5 x i, so with a minimum of 100 the articles 20 to 40 remain: 21 of
        // them.
        a->Schaetzwert = 5 * i;
    }
    // Only the first article in the list (inventory number 1) gets a picture, the one image the
    // PDF check expects.
    c.articles.First()->Bild1 = KV_SOURCE_DIR "/tests/browser/demo-picture.jpg";
    // A valuation row for article 2 in the companion database: its source Gutachter must appear in
    // the PDF, and its value 77 lies under the minimum of 100 used below.
    c.companion.Exec(
        "INSERT INTO valuation(article, date, value, source) VALUES ('2', '2026-03-04', 77, 'Gutachter')");
}

// Follows the chain from the first article through Naechster, so the view holds every article in
// list order.
std::vector<ArticleView> All(const Collection& c) {
    std::vector<ArticleView> out;
    for (ArticleHandle a = c.articles.First(); a; a = a->Naechster) out.push_back(a);
    return out;
}

} // namespace

class TestInsuranceInventory : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;
    fs::path Dir() const { return fs::path(tmp.path().toStdString()); }

private slots:
    // Points the user-scope settings at the temporary directory, so nothing this run stores or
    // reads touches other settings.
    void initTestCase() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, tmp.path() + "/config");
    }

    void writesTheInventoryAsPdf() {
        Collection c;
        Fill(c, 40);
        InventoryDialogStart start;
        start.view = All(c);
        // Positions 3 to 5 are inventory numbers 4, 5 and 6, the three selected articles.
        start.selection = {start.view[3], start.view[4], start.view[5]};
        start.owner = "Erika Muster";
        start.today = "14.12.2026";
        test::ScriptedPrompter prompter;
        SaveTo chooser;
        chooser.target = Dir() / "inventory.pdf";
        InsuranceInventoryDialog d(c, start, prompter, chooser, nullptr, kLanguageFile);
        QCOMPARE(d.windowTitle(), QStringLiteral("Insurance inventory"));
        QCOMPARE(Child<QRadioButton>(d, "ArticlesOfView")->text(),
                 QStringLiteral("The list &shown (40 articles)"));
        QCOMPARE(Child<QRadioButton>(d, "ArticlesSelected")->text(),
                 QStringLiteral("The &selected articles (3)"));
        QCOMPARE(Child<QLineEdit>(d, "Owner")->text(), QStringLiteral("Erika Muster"));
        // With a selection, the selection is proposed; the minimum value leaves out lines.
        QVERIFY(Child<QRadioButton>(d, "ArticlesSelected")->isChecked());
        QCOMPARE(d.Build().totals.articles, 3);
        Child<QRadioButton>(d, "ArticlesOfView")->setChecked(true);
        QCOMPARE(d.Build().totals.articles, 40);
        Child<QDoubleSpinBox>(d, "MinimumValue")->setValue(100);
        QCOMPARE(d.Build().totals.articles, 21); // 5 x 20 .. 5 x 40, and the valuation of 77 is out
        QVERIFY2(Child<QLabel>(d, "Summary")->text().startsWith(QStringLiteral("21 articles")),
                 qPrintable(Child<QLabel>(d, "Summary")->text()));
        Child<QDoubleSpinBox>(d, "MinimumValue")->setValue(0);
        // Owner trims and collapses the blanks; the expected std::string holds ü as the single
        // byte 0xFC, that is Latin-1.
        Child<QLineEdit>(d, "Owner")->setText(QStringLiteral("  Erika   Müller "));
        QCOMPARE(d.Owner(), std::string("Erika M\xFCller"));

        const std::optional<fs::path> written = d.PdfClick();
        QVERIFY(written && fs::exists(*written));
        if (const QByteArray dir = qgetenv("KV_SHOT_DIR"); !dir.isEmpty())
            fs::copy_file(*written, fs::path(dir.toStdString()) / "insurance-inventory.pdf",
                          fs::copy_options::overwrite_existing);
        // pdfinfo reports the page count; the test demands at least four pages for the 40 lines.
        const QString info = Run(QStringLiteral("pdfinfo"), {Path(*written)});
        const QRegularExpressionMatch pages =
            QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
        QVERIFY2(pages.hasMatch(), qPrintable(info));
        const int m = pages.captured(1).toInt();
        QVERIFY(m >= 4);
        const QString text =
            Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Path(*written), "-"});
        // Every page must carry its own Page p of m line.
        for (int p = 1; p <= m; ++p)
            QVERIFY2(text.contains(QStringLiteral("Page %1 of %2").arg(p).arg(m)),
                     qPrintable(QString::number(p)));
        // The trailing space keeps number 1 from matching inside 10 to 19, or 4 inside 40.
        for (int i = 1; i <= 40; ++i)
            QVERIFY2(text.contains(QStringLiteral("Inventory no. %1 ").arg(i)),
                     qPrintable(QString::number(i)));
        QVERIFY(text.contains(QStringLiteral("Insurance inventory - Erika Müller")));
        QVERIFY(text.contains(QStringLiteral("Subtotal Loks: 20 articles")));
        QVERIFY(text.contains(QStringLiteral("Gutachter")));
        QVERIFY(text.contains(QStringLiteral("Signature")));
        // The one picture, embedded scaled down.
        const QString images = Run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), Path(*written)});
        const QStringList rows = images.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(rows.size(), 3); // two header lines and the picture
        const QStringList cells = rows[2].simplified().split(QLatin1Char(' '));
        QVERIFY2(cells.size() > 4 && cells[3].toInt() <= kInventoryPictureSide &&
                     cells[4].toInt() <= kInventoryPictureSide,
                 qPrintable(rows[2]));

        // Without pictures none is embedded.
        Child<QCheckBox>(d, "WithPictures")->setChecked(false);
        // A second file with pictures off: only the two header lines remain, so no image was
        // embedded.
        chooser.target = Dir() / "plain.pdf";
        QVERIFY(d.PdfClick());
        QCOMPARE(Run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), Path(Dir() / "plain.pdf")})
                     .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                     .size(),
                 2);
    }

    // A protected collection asks first and writes nothing when the answer is no.
    void aProtectedCollectionAsksFirst() {
        // A new document whose protection mode is set to password; the host supplies empty view
        // and selection lists and default locale formats.
        test::ScriptedPrompter prompter;
        test::ScriptedDialogs dialogs;
        DocumentView view;
        DocumentOptions options;
        options.programFolder = KV_DATA_DIR;
        options.defaultDataFolder = Dir();
        Document doc(prompter, dialogs, view, options);
        doc.New();
        QVERIFY(doc.Loaded());
        doc.ForTesting().protectionMode = kPasswordProtection;
        Settings settings;
        SaveTo chooser;
        InventoryHost host;
        host.viewRows = [] { return std::vector<ArticleView>(); };
        host.selection = host.viewRows;
        host.locale = [] { return LocaleFormats(); };
        InventoryCommands commands(doc, settings, prompter, chooser, nullptr, KV_DATA_DIR, host);
        // The single scripted answer is No: the command returns false and exactly one message was
        // shown, the question itself.
        prompter.answers = {Answer::No};
        QVERIFY(!commands.InsuranceInventory());
        QCOMPARE(prompter.shown.size(), std::size_t{1});
        QVERIFY(prompter.Saw("The insurance inventory is not"));
    }
};

QTEST_MAIN(TestInsuranceInventory)
#include "TestInsuranceInventory.moc"
