/*
 * Edits the service rules of one category at a time in a three-column table of kind, running hours
 * and months, picked by a combo box of the collection's categories. Fill loads the rules of the
 * combo's current category into shown_ and the rows; Apply reads the rows back, checks them and
 * writes them with SetCategoryRules for shown_. Changing the category applies the old one first
 * and jumps back if that fails, and OK accepts only after a successful Apply.
 */
#include "ui/loans/ServiceIntervalsDialog.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/companion/ServiceLog.h"
#include "core/document/Document.h"
#include "core/platform/Prompter.h"
#include "ui/dialogs/DialogButtons.h"
#include "ui/platform/QtText.h"

namespace kv {

namespace {

// A number as the user writes it (the locale's way first, then with a point); nothing for an
// empty cell, NaN for a text that is no number.
std::optional<double> Read(const QString& text) {
    // For example, "12,5" in a locale with a decimal comma reads as 12.5 from the first parse,
    // "12.5" can still be read by the C locale, and "abc" fails both and comes back as NaN, which
    // Apply rejects.
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    double v = QLocale().toDouble(t, &ok);
    if (!ok) v = QLocale::c().toDouble(t, &ok);
    return ok ? v : std::nan("");
}

QString Shown(double v) {
    // Up to 10 significant digits in the user's locale, so 20 shows as "20", not "20.000000".
    return QLocale().toString(v, 'g', 10);
}

} // namespace

ServiceIntervalsDialog::ServiceIntervalsDialog(Document& doc, Prompter& prompter, QWidget* parent)
    : QDialog(parent), doc_(doc), prompter_(prompter) {
    setObjectName(QStringLiteral("ServiceIntervalsDialog"));
    setWindowTitle(QStringLiteral("Service intervals"));
    auto* main = new QVBoxLayout(this);
    auto* label =
        new QLabel(QStringLiteral("Service rules of the category (empty: none; an article's own rule "
                                  "replaces its category's):"),
                   this);
    label->setWordWrap(true);
    main->addWidget(label);
    category_ = new QComboBox(this);
    category_->setObjectName(QStringLiteral("IntervalCategory"));
    for (const TKategorie& k : doc.collection.categories) category_->addItem(ToQt(k.Name));
    main->addWidget(category_);
    table_ = new QTableWidget(0, 3, this);
    table_->setObjectName(QStringLiteral("IntervalTable"));
    table_->setHorizontalHeaderLabels({QStringLiteral("Kind"), QStringLiteral("Every ... running hours"),
                                       QStringLiteral("or every ... months")});
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->verticalHeader()->hide();
    table_->setMinimumSize(460, 260);
    main->addWidget(table_, 1);
    const DialogButtons closing = AddOkCancelRow(*this, *main, "IntervalsOk", QStringLiteral("OK"),
                                                 "IntervalsCancel", QStringLiteral("Cancel"));
    connect(closing.ok, &QPushButton::clicked, this, [this] {
        if (Apply()) accept();
    });
    connect(closing.cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The combo has already changed when this runs, but Apply still works on shown_, so the old
    // category's rows are written before Fill loads the new one.
    connect(category_, &QComboBox::currentIndexChanged, this, [this] {
        if (!Apply()) {
            // Back to the category whose rows are wrong, without asking again.
            const QSignalBlocker quiet(category_);
            category_->setCurrentText(ToQt(shown_));
            return;
        }
        Fill();
    });
    // With no categories Fill never runs, shown_ stays empty and Apply returns true at once.
    if (category_->count() > 0) Fill();
}

void ServiceIntervalsDialog::Fill() {
    shown_ = FromQt(category_->currentText());
    const Collection& c = doc_.collection;
    const std::vector<ServiceRule> rules = CategoryRules(c, shown_);
    std::vector<std::string> kinds = ServiceKinds(c);
    // Dropping every row first lets the loop and the blank row rebuild the table from scratch.
    table_->setRowCount(0);
    auto addRow = [this](const QString& kind, const QString& hours, const QString& months) {
        const int row = table_->rowCount();
        table_->insertRow(row);
        table_->setItem(row, 0, new QTableWidgetItem(kind));
        table_->setItem(row, 1, new QTableWidgetItem(hours));
        table_->setItem(row, 2, new QTableWidgetItem(months));
    };
    for (const std::string& kind : kinds) {
        const auto r = std::find_if(rules.begin(), rules.end(),
                                    [&kind](const ServiceRule& x) { return x.kind == kind; });
        const bool has = r != rules.end();
        addRow(QString::fromStdString(kind), has && r->hours ? Shown(*r->hours) : QString(),
               has && r->months ? QString::number(*r->months) : QString());
        // Existing kinds lose the editable flag, so only the blank last row lets a new kind be
        // typed.
        table_->item(table_->rowCount() - 1, 0)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }
    addRow(QString(), QString(), QString()); // a new kind
}

bool ServiceIntervalsDialog::Apply() {
    // An empty shown_ means no category was ever loaded, so there is nothing to write.
    if (shown_.empty()) return true;
    std::vector<ServiceRule> rules;
    for (int row = 0; row < table_->rowCount(); ++row) {
        auto text = [this, row](int column) {
            const QTableWidgetItem* item = table_->item(row, column);
            return item ? item->text() : QString();
        };
        ServiceRule r;
        r.kind = text(0).trimmed().toStdString();
        r.hours = Read(text(1));
        const std::optional<double> months = Read(text(2));
        // Rows without a kind are skipped even when they hold numbers, so the blank row costs
        // nothing.
        if (r.kind.empty()) continue;
        // The negated comparisons also catch NaN: hours "0" or "x" fail, and months "0", "1.5" or
        // "1201" fail, while "12" passes.
        if ((r.hours && !(*r.hours > 0)) ||
            (months && !(*months >= 1 && *months <= 1200 && *months == std::floor(*months)))) {
            prompter_.Tell(
                "The rule for \"" + FromQt(text(0)) +
                    "\" needs running hours above 0 and whole months from 1 to 1200 (or empty cells).",
                MessageKind::Warning);
            return false;
        }
        // After the check the months are a whole number from 1 to 1200, so the cast loses nothing;
        // a row with both cells empty is still passed on with neither value set.
        if (months) r.months = static_cast<int64_t>(*months);
        rules.push_back(std::move(r));
    }
    try {
        // A refusal from SetCategoryRules is shown and turned into false, so OK keeps the dialog
        // open and a category change goes back.
        SetCategoryRules(doc_, shown_, rules);
    } catch (const EServiceError& e) {
        prompter_.Tell(e.what(), MessageKind::Warning);
        return false;
    }
    return true;
}

} // namespace kv
