/*
 * Builds the "Loans and service" page: a loan table, a service log with an entry row, and one
 * editable rule row per service kind, with the category's rules shown as text below. Load first
 * calls Clear, which empties all tables and change lists and disables the controls. It then fills
 * the page from the collection, or shows only the note when the article has no key of its own. The
 * buttons change the in-memory vectors and record the ids of stored rows that were removed.
 * TakeEdits compares all of this with what Load saw and reports only the differences.
 */
#include "ui/article/LoanServicePage.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/companion/ArticleRows.h"
#include "core/companion/ServiceLog.h"

namespace kv {

namespace {

// Makes an empty table, one column per header, that selects whole rows one at a time; callers add
// the rows later.
QTableWidget* Table(const char* name, const QStringList& headers, QWidget* parent) {
    auto* t = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setHorizontalHeaderLabels(headers);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    return t;
}

// The row must already exist (setRowCount or insertRow first). Each cell gets a new item, and
// read-only items keep only the enabled and selectable flags, so double-clicking cannot edit them.
void SetRow(QTableWidget& t, int row, const QStringList& cells, bool editable) {
    for (int col = 0; col < cells.size(); ++col) {
        auto* item = new QTableWidgetItem(cells[col]);
        if (!editable) item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        t.setItem(row, col, item);
    }
}

// An unset value gives empty text, so the cell or box stays blank. A set value uses the current
// locale with up to 12 significant digits.
QString Number(const std::optional<double>& v) {
    return v ? QLocale().toString(*v, 'g', 12) : QString();
}

// A number as typed (the locale's way, or with a point); nothing for an empty box, NaN for a
// text that is no number.
std::optional<double> Read(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    double v = QLocale().toDouble(t, &ok);
    // Falls back to the C locale, so "2.5" is still read when the current locale uses a decimal
    // comma.
    if (!ok) v = QLocale::c().toDouble(t, &ok);
    // NaN keeps "typed but not a number" apart from "empty". NaN fails both the `>= 0` test in
    // AddEntry and the `> 0` test in TakeEdits.
    return ok ? v : std::nan("");
}

QLineEdit* Box(const char* name, const QString& placeholder, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setPlaceholderText(placeholder);
    return e;
}

QString Q(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

} // namespace

LoanServicePage::LoanServicePage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("LoanServicePage"));
    // The window keeps the size of its data pages: this page takes the room they give it.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto* main = new QVBoxLayout(this);
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("LoanServiceNote"));
    note_->setWordWrap(true);
    // The note only appears when Load finds no inventory number of the article's own.
    note_->hide();
    main->addWidget(note_);

    auto* loanBox = new QGroupBox(QStringLiteral("Loans"), this);
    auto* loanLayout = new QVBoxLayout(loanBox);
    loans_ = Table("LoanHistory",
                   {QStringLiteral("Lent to"), QStringLiteral("Out"), QStringLiteral("Due"),
                    QStringLiteral("Returned"), QStringLiteral("Note")},
                   loanBox);
    loanLayout->addWidget(loans_);
    removeLoan_ = new QPushButton(QStringLiteral("Remove loan"), loanBox);
    removeLoan_->setObjectName(QStringLiteral("LoanRemove"));
    auto* loanButtons = new QHBoxLayout;
    loanButtons->addStretch(1);
    loanButtons->addWidget(removeLoan_);
    loanLayout->addLayout(loanButtons);
    // The stretch factors 1 : 2 : 1 give the service log half of any extra height, and the loans
    // and rules a quarter each.
    main->addWidget(loanBox, 1);

    auto* serviceBox = new QGroupBox(QStringLiteral("Service log"), this);
    auto* serviceLayout = new QVBoxLayout(serviceBox);
    log_ = Table("ServiceLog",
                 {QStringLiteral("Date"), QStringLiteral("Kind"), QStringLiteral("Hours"),
                  QStringLiteral("km"), QStringLiteral("Cost"), QStringLiteral("Note")},
                 serviceBox);
    serviceLayout->addWidget(log_, 1);
    auto* entry = new QHBoxLayout;
    date_ = new QDateEdit(QDate::currentDate(), serviceBox);
    date_->setObjectName(QStringLiteral("ServiceDate"));
    date_->setCalendarPopup(true);
    date_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    kind_ = new QComboBox(serviceBox);
    kind_->setObjectName(QStringLiteral("ServiceKind"));
    kind_->setEditable(true);
    // A typed kind is not added to the list, but AddEntry reads currentText, so a new kind can
    // still be logged.
    kind_->setInsertPolicy(QComboBox::NoInsert);
    hours_ = Box("ServiceHours", QStringLiteral("hours"), serviceBox);
    km_ = Box("ServiceKm", QStringLiteral("km"), serviceBox);
    cost_ = Box("ServiceCost", QStringLiteral("cost"), serviceBox);
    entryNote_ = Box("ServiceNote", QStringLiteral("note"), serviceBox);
    add_ = new QPushButton(QStringLiteral("Add"), serviceBox);
    add_->setObjectName(QStringLiteral("ServiceAdd"));
    removeEntry_ = new QPushButton(QStringLiteral("Remove"), serviceBox);
    removeEntry_->setObjectName(QStringLiteral("ServiceRemove"));
    // The note and kind widgets get stretch 2 and the rest stretch 1, so the free-text fields take
    // most of the row's width.
    for (QWidget* w :
         std::initializer_list<QWidget*>{date_, kind_, hours_, km_, cost_, entryNote_, add_, removeEntry_})
        entry->addWidget(w, w == entryNote_ || w == kind_ ? 2 : 1);
    serviceLayout->addLayout(entry);
    main->addWidget(serviceBox, 2);

    auto* ruleBox = new QGroupBox(QStringLiteral("Service rules of this article"), this);
    auto* ruleLayout = new QVBoxLayout(ruleBox);
    rules_ = Table("ArticleIntervals",
                   {QStringLiteral("Kind"), QStringLiteral("Every ... running hours"),
                    QStringLiteral("or every ... months")},
                   ruleBox);
    ruleLayout->addWidget(rules_);
    categoryRules_ = new QLabel(ruleBox);
    categoryRules_->setObjectName(QStringLiteral("CategoryIntervals"));
    categoryRules_->setWordWrap(true);
    ruleLayout->addWidget(categoryRules_);
    main->addWidget(ruleBox, 1);

    connect(add_, &QPushButton::clicked, this, &LoanServicePage::AddEntry);
    connect(removeEntry_, &QPushButton::clicked, this, &LoanServicePage::RemoveEntry);
    connect(removeLoan_, &QPushButton::clicked, this, &LoanServicePage::RemoveLoan);
    // itemChanged also fires while Load fills the rule table. loaded_ is still false at that
    // point, so only edits by the user emit Edited.
    connect(rules_, &QTableWidget::itemChanged, this, [this] {
        if (loaded_) emit Edited();
    });
    // The page starts empty and disabled until Load succeeds.
    Clear();
}

// The note and the category-rules label are not in this list, so they stay readable when the
// controls are disabled.
void LoanServicePage::Enable(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{loans_, removeLoan_, log_, date_, kind_, hours_, km_,
                                                      cost_, entryNote_, add_, removeEntry_, rules_})
        w->setEnabled(on);
}

// With loaded_ false, TakeEdits reports nothing until the next successful Load.
void LoanServicePage::Clear() {
    loaded_ = false;
    loanRows_.clear();
    entries_.clear();
    removedLoans_.clear();
    removedEntries_.clear();
    rulesLoaded_.clear();
    loans_->setRowCount(0);
    log_->setRowCount(0);
    rules_->setRowCount(0);
    categoryRules_->clear();
    Enable(false);
}

void LoanServicePage::Load(const Collection& c, const TDaten& article) {
    Clear();
    // This early return leaves the controls disabled and loaded_ false, so this article yields no
    // edits.
    if (!OwnCompanionKey(c, article)) {
        note_->setText(
            QStringLiteral("Loans and a service log need an inventory number of the article's own (it is "
                           "empty, or another article has it too)."));
        note_->show();
        return;
    }
    note_->hide();
    loanRows_ = LoansOf(c, article);
    const std::string today = TodayIso();
    loans_->setRowCount(static_cast<int>(loanRows_.size()));
    for (int row = 0; row < static_cast<int>(loanRows_.size()); ++row) {
        const LoanEntry& e = loanRows_[static_cast<std::size_t>(row)];
        QString returned = Q(e.returned);
        // For a loan that StateOf judges overdue on today's date, the "Returned" cell shows
        // "overdue" instead of the stored return date.
        if (StateOf(e, today) == LoanState::Overdue) returned = QStringLiteral("overdue");
        SetRow(*loans_, row, {Q(e.borrower), Q(e.dateOut), Q(e.due), returned, Q(e.note)}, false);
    }
    entries_ = ServiceEntriesOf(c, article);
    FillLog();
    kind_->clear();
    for (const std::string& k : ServiceKinds(c)) kind_->addItem(Q(k));
    // The stored rules are kept as the baseline that TakeEdits compares the table against.
    rulesLoaded_ = ArticleRules(c, article);
    std::vector<std::string> kinds = ServiceKinds(c);
    rules_->setRowCount(0);
    // The table has one row per kind that ServiceKinds lists, not one per stored rule. A kind
    // without a rule gets a row with empty hours and months.
    for (const std::string& kind : kinds) {
        const auto r = std::find_if(rulesLoaded_.begin(), rulesLoaded_.end(),
                                    [&kind](const ServiceRule& x) { return x.kind == kind; });
        const int row = rules_->rowCount();
        rules_->insertRow(row);
        SetRow(*rules_, row,
               {Q(kind), r != rulesLoaded_.end() ? Number(r->hours) : QString(),
                r != rulesLoaded_.end() && r->months ? QString::number(*r->months) : QString()},
               true);
        // Only the kind column is locked; the hours and months cells stay editable.
        rules_->item(row, 0)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }
    QStringList fromCategory;
    // Each category rule becomes text such as "Oil: 250 h 12 months", listing only the limits that
    // are set.
    for (const ServiceRule& r : CategoryRules(c, c.CategoryOf(article).Name)) {
        QString text = Q(r.kind) + QStringLiteral(":");
        if (r.hours) text += QStringLiteral(" %1 h").arg(Number(r.hours));
        if (r.months) text += QStringLiteral(" %1 months").arg(*r.months);
        fromCategory << text;
    }
    categoryRules_->setText(fromCategory.isEmpty()
                                ? QStringLiteral("The category has no service rules.")
                                : QStringLiteral("The category's rules (for the kinds left empty above): ") +
                                      fromCategory.join(QStringLiteral(", ")));
    Enable(true);
    // This is set last, so the itemChanged signals from filling the table above did not count as
    // edits.
    loaded_ = true;
}

void LoanServicePage::FillLog() {
    // The whole table is rebuilt from entries_, so table row i always shows entries_[i].
    // RemoveEntry relies on this.
    log_->setRowCount(static_cast<int>(entries_.size()));
    for (int row = 0; row < static_cast<int>(entries_.size()); ++row) {
        const ServiceEntry& e = entries_[static_cast<std::size_t>(row)];
        SetRow(*log_, row, {Q(e.date), Q(e.kind), Number(e.hours), Number(e.km), Number(e.cost), Q(e.note)},
               false);
    }
}

void LoanServicePage::AddEntry() {
    ServiceEntry e;
    // The ISO form (yyyy-MM-dd) sorts correctly as plain text, and the insertion below depends on
    // that.
    e.date = date_->date().toString(Qt::ISODate).toStdString();
    e.kind = kind_->currentText().trimmed().toStdString();
    e.hours = Read(hours_->text());
    e.km = Read(km_->text());
    e.cost = Read(cost_->text());
    e.note = entryNote_->text().toStdString();
    // An empty box gives no value and passes this test; a NaN or a negative number makes the whole
    // entry be ignored silently.
    for (const std::optional<double>& v : {e.hours, e.km, e.cost})
        if (v && !(*v >= 0)) return; // no number, or a negative one: not taken
    if (e.kind.empty()) return;
    // Newest first, as shown.
    const auto at = std::find_if(entries_.begin(), entries_.end(),
                                 [&e](const ServiceEntry& x) { return x.date <= e.date; });
    entries_.insert(at, e);
    FillLog();
    hours_->clear();
    km_->clear();
    cost_->clear();
    entryNote_->clear();
    // The front entry is the newest. This signal is sent after every add, even when the newest
    // date did not change.
    if (!entries_.empty()) emit NewestServiceDate(Q(entries_.front().date));
    emit Edited();
}

void LoanServicePage::RemoveEntry() {
    const int row = log_->currentRow();
    if (row < 0 || row >= static_cast<int>(entries_.size())) return;
    const ServiceEntry e = entries_[static_cast<std::size_t>(row)];
    // An entry with id 0 was added in this edit and never stored, so dropping it from entries_ is
    // enough. A stored entry's id is kept so it can be deleted from storage.
    if (e.id != 0) removedEntries_.push_back(e.id);
    entries_.erase(entries_.begin() + row);
    FillLog();
    // When the log becomes empty, no new newest date is sent.
    if (!entries_.empty()) emit NewestServiceDate(Q(entries_.front().date));
    emit Edited();
}

void LoanServicePage::RemoveLoan() {
    const int row = loans_->currentRow();
    if (row < 0 || row >= static_cast<int>(loanRows_.size())) return;
    // loanRows_ and the table rows are removed together, so a row number keeps pointing at the
    // same loan.
    removedLoans_.push_back(loanRows_[static_cast<std::size_t>(row)].id);
    loanRows_.erase(loanRows_.begin() + row);
    loans_->removeRow(row);
    emit Edited();
}

std::optional<LoanServiceEdits> LoanServicePage::TakeEdits() const {
    if (!loaded_) return std::nullopt;
    LoanServiceEdits edits;
    // Only unsaved entries (id 0) count as added. An entry that was added and then removed again
    // leaves no trace.
    for (const ServiceEntry& e : entries_)
        if (e.id == 0) edits.addedEntries.push_back(e);
    edits.removedEntries = removedEntries_;
    edits.removedLoans = removedLoans_;
    std::vector<ServiceRule> rules;
    for (int row = 0; row < rules_->rowCount(); ++row) {
        ServiceRule r;
        r.kind = rules_->item(row, 0)->text().toStdString();
        r.hours = Read(rules_->item(row, 1)->text());
        const std::optional<double> months = Read(rules_->item(row, 2)->text());
        // Zero, negative and NaN hours are dropped, so no NaN value ever reaches the comparison
        // below.
        if (r.hours && !(*r.hours > 0)) r.hours.reset(); // not a limit: no rule by hours
        // The months are kept only between 1 and 1200 and rounded to whole months: 2.6 becomes 3,
        // while 0.4 is dropped.
        if (months && *months >= 1 && *months <= 1200) r.months = static_cast<int64_t>(std::lround(*months));
        // A row with neither limit stores no rule, and the category's rules then apply to that
        // kind, as the label says.
        if (r.hours || r.months) rules.push_back(std::move(r));
    }
    // Compares the two rule lists regardless of order: the sizes must match, and every rule in `a`
    // must have a match in `b` on kind, hours and months.
    auto same = [](const std::vector<ServiceRule>& a, const std::vector<ServiceRule>& b) {
        if (a.size() != b.size()) return false;
        for (const ServiceRule& x : a)
            if (std::none_of(b.begin(), b.end(), [&x](const ServiceRule& y) {
                    return y.kind == x.kind && y.hours == x.hours && y.months == x.months;
                }))
                return false;
        return true;
    };
    // Changed rules are handed over as the complete list, not as single changes.
    if (!same(rules, rulesLoaded_)) {
        edits.rulesEdited = true;
        edits.rules = std::move(rules);
    }
    if (edits.Empty()) return std::nullopt;
    return edits;
}

} // namespace kv
