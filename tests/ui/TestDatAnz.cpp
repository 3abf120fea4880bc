// The column chooser, driven through its controls' names.
#include <QCheckBox>
#include <QPushButton>
#include <QtTest>
#include <string>

#include "core/records/TZelle.h"
#include "core/view/ColumnChooser.h"
#include "ui/mainwindow/TDatAnz.h"
#include "ui/platform/QtText.h"

using namespace kv;

namespace {

// Looks the check box up by object name and aborts the whole run with qFatal when it is missing,
// so every caller can use the result without a null check.
QCheckBox* Box(QWidget& w, const char* name) {
    auto* c = w.findChild<QCheckBox*>(QString::fromLatin1(name));
    if (!c) qFatal("no check box %s", name);
    return c;
}

// Stands for the collection's own captions. It gives text only for ids 6 and 103 and an empty
// string for every other id. The tests show that an empty caption leaves the designed text in
// place: Z4 stays "Extra 4".
std::string Caption(int id) {
    if (id == 6) return "Sammler & Co number";
    if (id == 103) return "Bauj\xE4hr";
    return "";
}

// Points at a file that does not exist, so the dialog keeps its German captions and title; the
// first tests rely on that.
const QString kNoLanguageFile = QStringLiteral("/nonexistent/english.lng");

} // namespace

class TestDatAnz : public QObject {
    Q_OBJECT
private slots:
    // Box names do not follow the ids one to one. Id 3 checks CheckBox3, id 12 checks CheckBox10,
    // and id 103 checks Z3. Ids above 100 go to the Z boxes numbered id minus 100.
    void BoxesOfTheLayoutStartChecked() {
        ColumnLayout layout{{3, 80, kLinksbuendig}, {12, 250, kLinksbuendig}, {103, 60, kRechtsbuendig}};
        TDatAnz d(layout, Caption, nullptr, kNoLanguageFile);
        QCOMPARE(d.objectName(), QStringLiteral("DatAnz"));
        QCOMPARE(d.windowTitle(), QStringLiteral("Bitte w\u00e4hlen Sie die anzuzeigenden Felder aus"));
        const auto boxes = d.findChildren<QCheckBox*>();
        // Exactly one box is built for each entry of ChooserBoxes, no more and no fewer.
        QCOMPARE(std::size_t(boxes.size()), ChooserBoxes().size());
        QStringList checked;
        for (QCheckBox* b : boxes)
            if (b->isChecked()) checked << b->objectName();
        QCOMPARE(checked, (QStringList{"CheckBox3", "CheckBox10", "Z3"}));
        // Unchanged boxes give the old layout back, widths and alignments included.
        QCOMPARE(d.Result(), layout);
        // Collection-dependent captions, taken literally; others keep the designed ones.
        QCOMPARE(Box(d, "CheckBox32")->text(), QStringLiteral("Sammler && Co number"));
        QCOMPARE(Box(d, "Z3")->text(), QStringLiteral("Bauj\u00e4hr"));
        // Caption returns an empty string for id 104, so Z4 keeps its designed caption.
        QCOMPARE(Box(d, "Z4")->text(), QStringLiteral("Extra 4"));
        QCOMPARE(Box(d, "CheckBox5")->text(), QStringLiteral("St\u00fcckzahl"));
    }

    // Ok stays enabled as long as at least one box is checked. Turning 3 off leaves id 12 on, so
    // Ok is still enabled. Turning CheckBox10 off leaves nothing, so Ok goes grey. Checking Z11
    // (id 111) enables it again. An empty layout starts with Ok disabled.
    void OkOnlyWhileABoxIsChecked() {
        TDatAnz d({{3, 80, kLinksbuendig}, {12, 250, kLinksbuendig}}, nullptr, nullptr, kNoLanguageFile);
        auto* ok = d.findChild<QPushButton*>(QStringLiteral("Ok"));
        QVERIFY(ok && d.findChild<QPushButton*>(QStringLiteral("Abbrechen")));
        QVERIFY(ok->isEnabled());
        Box(d, "CheckBox3")->click();
        QVERIFY(ok->isEnabled());
        Box(d, "CheckBox10")->click();
        QVERIFY(!ok->isEnabled());
        Box(d, "Z11")->click();
        QVERIFY(ok->isEnabled());

        TDatAnz empty({}, nullptr, nullptr, kNoLanguageFile);
        QVERIFY(!empty.findChild<QPushButton*>(QStringLiteral("Ok"))->isEnabled());
    }

    // Id 36 has no box and is dropped. The unchecked 17 disappears, while 12 and 3 keep their
    // order, widths and alignments. The newly checked 1 and 101 are appended with width 100 and
    // left alignment. They come in the order 1 then 101, even though Z1 was clicked first.
    void TwoPasses() {
        // Ids without a box (36) are dropped; kept columns stay in their old order.
        ColumnLayout layout{
            {12, 250, kLinksbuendig}, {36, 90, kLinksbuendig}, {17, 70, kRechtsbuendig}, {3, 80, kZentriert}};
        TDatAnz d(layout, nullptr, nullptr, kNoLanguageFile);
        Box(d, "CheckBox30")->click(); // 17 off
        Box(d, "Z1")->click();         // 101 on
        Box(d, "CheckBox1")->click();  // 1 on
        ColumnLayout expected{{12, 250, kLinksbuendig},
                              {3, 80, kZentriert},
                              {1, 100, kLinksbuendig},
                              {101, 100, kLinksbuendig}};
        QCOMPARE(d.Result(), expected);
        // Boxes are still checked here, so Ok is enabled and accepts the dialog.
        d.findChild<QPushButton*>(QStringLiteral("Ok"))->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }

    void TranslatedByTheDeliveredLanguageFile() {
        TDatAnz d({{6, 100, kLinksbuendig}}, Caption, nullptr,
                  QDir(QStringLiteral(KV_DATA_DIR)).filePath(QStringLiteral("english.lng")));
        QVERIFY(d.windowTitle() != QStringLiteral("Bitte w\u00e4hlen Sie die anzuzeigenden Felder aus"));
        // Every box with a German caption gets an English one.
        for (const ChooserBox& b : ChooserBoxes()) {
            // Skipped boxes: the one whose caption is "Name", the collection-captioned id 6, and
            // the Z boxes above 100, whose text comes from the Caption callback or stays designed.
            if (b.caption == "Name" || b.id == 6 || b.id > 100) continue;
            QCheckBox* box = Box(d, std::string(b.objectName).c_str());
            QVERIFY2(box->text() != ToQt(b.caption),
                     qPrintable(box->objectName() + QStringLiteral(" stays German")));
        }
        QCOMPARE(Box(d, "CheckBox5")->text(), QStringLiteral("Quantity"));
        // The collection's own captions win over the file's.
        QCOMPARE(Box(d, "CheckBox32")->text(), QStringLiteral("Sammler && Co number"));
        // Caption supplies text for id 103, and that text beats whatever the language file has for
        // Z3.
        QCOMPARE(Box(d, "Z3")->text(), QStringLiteral("Bauj\u00e4hr"));
        // The file translates the buttons as well as the check boxes.
        QCOMPARE(d.findChild<QPushButton*>(QStringLiteral("Abbrechen"))->text(), QStringLiteral("Cancel"));
    }
};

QTEST_MAIN(TestDatAnz)
#include "TestDatAnz.moc"
