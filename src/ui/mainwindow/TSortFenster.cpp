/*
 * Lets the user choose between the standard order and up to three sort keys picked from a fixed
 * field list plus eleven extra fields, each ascending or descending. The constructor fills the
 * three key boxes, sets the mode from the caller and then shows the given keys; the two mode
 * handlers enable or reset the key groups. Keys() reads the boxes and direction buttons back into
 * signed field ids. In the standard mode every box sits on its empty entry, so Keys() reports no
 * key at all.
 */
#include "ui/mainwindow/TSortFenster.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/sort/SortKey.h"
#include "ui/dialogs/DialogButtons.h"
#include "ui/platform/QtText.h"

namespace kv {

// The order here is the order in each box, not the order of the ids (First railroad, id 89,
// follows Operat. no., id 11); a field's box index is its position here plus one, since the empty
// entry takes index 0.
const std::array<TSortFenster::Entry, 89> TSortFenster::kFixedEntries{{
    {"Mf.", 1},
    {"Pre-No.", 2},
    {"Art-Number", 3},
    {"Suffix", 4},
    {"K", 5},
    {"Coll. Number", 6},
    {"Quantity", 7},
    {"Dealer", 8},
    {"Railroad", 9},
    {"Type", 10},
    {"Operat. no.", 11},
    {"First railroad", 89},
    {"First Operat. No.", 90},
    {"Description", 12},
    {"Kind", 13},
    {"Tender type", 14},
    {"Collector type", 15},
    {"Color", 16},
    {"Price", 17},
    {"Total price", 18},
    {"Estimate price", 45},
    {"Total est. price", 76},
    {"Purch. price", 19},
    {"Total purch. price", 75},
    {"Increase in value", 74},
    {"Purch. date", 20},
    {"Last maintenance", 21},
    {"Catalogue", 85},
    {"Page", 86},
    {"Available", 22},
    {"Available since", 23},
    {"Available til", 24},
    {"Special model", 25},
    {"Circulation", 78},
    {"S/N", 48},
    {"Axis order", 27},
    {"Axis Order Engine Tender", 77},
    {"Length", 28},
    {"Width", 79},
    {"Height", 80},
    {"Weight", 29},
    {"Epoch", 30},
    {"Train number", 31},
    {"Storage place", 32},
    {"Interface", 33},
    {"Decoder", 34},
    {"Address", 35},
    {"Original packing", 38},
    {"Grown old", 39},
    {"Cnt. Outer Cover", 91},
    {"Revised", 83},
    {"Steam generator?", 40},
    {"Internal lighting?", 41},
    {"Rear lighting?", 42},
    {"Headlight change", 43},
    {"Signal Concepts", 87},
    {"Distant Signal Concepts", 88},
    {"Condition", 44},
    {"Type Of Coupling", 92},
    {"Coat of arms", 46},
    {"Name", 47},
    {"Interiour light", 49},
    {"Substitute bulb", 50},
    {"Taillight", 51},
    {"Subst. bulb for tl", 52},
    {"Middle wiper", 53},
    {"Motor", 54},
    {"Outer cover", 55},
    {"Carbon brush", 56},
    {"Coupling", 57},
    {"Board", 58},
    {"Cabinet", 59},
    {"Chassis", 60},
    {"Base-plate", 61},
    {"Weights", 62},
    {"Window-inset", 63},
    {"Cardan shaft", 64},
    {"Gearing", 65},
    {"Screws", 66},
    {"Wheel set", 67},
    {"Covered wheel set", 68},
    {"Bogie", 69},
    {"Coupling chamber", 70},
    {"Collector", 71},
    {"Steam generator", 72},
    {"Reed contact", 73},
    {"Created", 81},
    {"Changed", 82},
    {"Item No.", 84},
}};

namespace {

// The first key value that the dialog treats like "no key" when it decides between the standard
// and the free order (written by older versions).
constexpr int32_t kOldNoKey = 9999;

} // namespace

TSortFenster::TSortFenster(const std::array<int32_t, 3>& keys, bool standard,
                           const std::array<std::string, 11>& extraCaptions, QWidget* parent,
                           const QString& languageFile)
    : QDialog(parent) {
    setObjectName(QStringLiteral("SortFenster"));
    setWindowTitle(QStringLiteral("Sortierung der Artikel"));

    auto* main = new QVBoxLayout(this);
    // The dialog keeps the size its layout needs and cannot be resized.
    main->setSizeConstraint(QLayout::SetFixedSize);
    main->setSpacing(6);

    standardsort_ = new QRadioButton(QStringLiteral("Standardsortierung verwenden"), this);
    standardsort_->setObjectName(QStringLiteral("Standardsort"));
    freieSort_ = new QRadioButton(QStringLiteral("Sortierung frei definieren"), this);
    freieSort_->setObjectName(QStringLiteral("FreieSort"));
    auto* mode = new QButtonGroup(this);
    mode->addButton(standardsort_);
    mode->addButton(freieSort_);
    main->addWidget(standardsort_);
    main->addWidget(freieSort_);

    const QString titles[3] = {QStringLiteral("Zuerst sortieren nach"),
                               QStringLiteral("Anschlie\u00dfend nach"),
                               QStringLiteral("Anschlie\u00dfend nach")};
    for (int g = 0; g < 3; ++g) {
        KeyGroup& k = groups_[static_cast<std::size_t>(g)];
        const QString n = QString::number(g + 1);
        k.group = new QGroupBox(titles[g], this);
        k.group->setObjectName(QStringLiteral("GroupBox") + n);
        k.box = new QComboBox(k.group);
        k.box->setObjectName(QStringLiteral("Sortierung") + n);
        k.box->setMaxVisibleItems(20);
        // The empty entry carries SortKey::kNone; Keys() reads index 0 as no key whatever its
        // data.
        k.box->addItem(QString(), SortKey::kNone);
        for (const Entry& e : kFixedEntries) k.box->addItem(QString::fromLatin1(e.caption), e.id);
        // Extra field n gets id 100 + n: the first gets 101, the eleventh 111.
        for (int x = 0; x < 11; ++x) {
            // Ampersands are shown as they are.
            k.box->addItem(ToQt(extraCaptions[static_cast<std::size_t>(x)]), 101 + x);
        }
        k.box->setMinimumContentsLength(24);
        // The boxes are sized from 24 characters rather than from their longest entry, so a long
        // extra caption does not widen them.
        k.box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        k.auf = new QRadioButton(QStringLiteral("Aufsteigend"), k.group);
        k.auf->setObjectName(QStringLiteral("Sort") + n + QStringLiteral("Auf"));
        k.ab = new QRadioButton(QStringLiteral("Absteigend"), k.group);
        k.ab->setObjectName(QStringLiteral("Sort") + n + QStringLiteral("Ab"));
        auto* direction = new QButtonGroup(k.group);
        direction->addButton(k.auf);
        direction->addButton(k.ab);
        auto* row = new QHBoxLayout(k.group);
        row->addWidget(k.box, 1);
        row->addSpacing(12);
        row->addWidget(k.auf);
        row->addWidget(k.ab);
        main->addWidget(k.group);
    }

    main->addSpacing(4);
    const DialogButtons closing =
        AddOkCancelRow(*this, *main, "OK", QStringLiteral("OK"), "Abbruch", QStringLiteral("Abbrechen"));
    ok_ = closing.ok;
    abbruch_ = closing.cancel;

    // The language file may replace the designed texts; a missing file or section keeps them.
    (void)TranslateWindow(*this, languageFile);

    // Connected to clicked, which the setChecked calls below do not emit; that is why each of
    // those calls is followed by an explicit call of the matching handler.
    connect(standardsort_, &QRadioButton::clicked, this, &TSortFenster::StandardsortClick);
    connect(freieSort_, &QRadioButton::clicked, this, &TSortFenster::FreieSortClick);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(abbruch_, &QPushButton::clicked, this, &QDialog::reject);

    // Opening: the mode the collection is in.
    if (standard) {
        standardsort_->setChecked(true);
        StandardsortClick();
    } else {
        freieSort_->setChecked(true);
        FreieSortClick();
    }
    // Showing: a first key makes it the free order; every box shows its key.
    if (keys[0] != SortKey::kNone && keys[0] != kOldNoKey) {
        freieSort_->setChecked(true);
        FreieSortClick();
    }
    // This runs after the mode handlers, so a box reset by StandardsortClick gets its stored key
    // back, and shows it disabled while the standard mode holds.
    for (std::size_t g = 0; g < 3; ++g) {
        const SortKey key(keys[g]);
        const int index = key.IsNone() ? 0 : groups_[g].box->findData(key.FieldId());
        // A field id not in the box (findData gives -1) falls back to the empty entry.
        groups_[g].box->setCurrentIndex(index < 0 ? 0 : index);
        (key.Descending() ? groups_[g].ab : groups_[g].auf)->setChecked(true);
    }
}

// Resetting every box to its empty entry is what makes Keys() return no keys for the standard
// mode; the direction buttons keep their state, which Keys() ignores for an empty box.
void TSortFenster::StandardsortClick() {
    for (KeyGroup& k : groups_) {
        k.group->setEnabled(false);
        k.box->setCurrentIndex(0);
    }
}

void TSortFenster::FreieSortClick() {
    // The boxes keep their entries, so after a switch from the standard mode all three start empty
    // until the user picks.
    for (KeyGroup& k : groups_) k.group->setEnabled(true);
}

// Reads the controls, not the keys given to the constructor; a box on "Kind" (id 13) with
// Absteigend checked gives -13, with Aufsteigend 13.
std::array<int32_t, 3> TSortFenster::Keys() const {
    std::array<int32_t, 3> keys{};
    for (std::size_t g = 0; g < 3; ++g) {
        const KeyGroup& k = groups_[g];
        // Index 0 is the empty entry and -1 means no current entry; both give SortKey::kNone.
        const int id = k.box->currentIndex() <= 0 ? SortKey::kNone : k.box->currentData().toInt();
        keys[g] = id == SortKey::kNone ? SortKey::kNone : (k.ab->isChecked() ? -id : id);
    }
    return keys;
}

} // namespace kv
