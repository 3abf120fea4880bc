/*
 * Builds the date order question from a DateOrderQuestion. It shows a message naming the column
 * and the formats, then a grid with a header row and one row per example value showing how each
 * order reads it, then three buttons. Only the two order buttons set order_ and accept; Cancel
 * rejects and leaves order_ empty, and that empty value is what Order() reports.
 */
#include "ui/mainwindow/DateOrderDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/exchange/ImportDates.h"
#include "ui/platform/QtText.h"

namespace kv {
namespace {

// Plain text, so column names and file values that look like markup are shown literally. The
// object name lets each kind of label be found by name.
QLabel* PlainLabel(const QString& text, const char* name, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

DateOrderDialog::DateOrderDialog(const DateOrderQuestion& q, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("DateOrderDialog"));
    setWindowTitle(QStringLiteral("Order of the dates"));
    const QString format = ToQt(q.expectedFormat);
    // The patterns for both orders use the file's own separator and appear in the column heads.
    const QString dayFirst = ToQt(DatePatternOf(DateOrder::DayMonthYear, q.separator));
    const QString monthFirst = ToQt(DatePatternOf(DateOrder::MonthDayYear, q.separator));

    auto* v = new QVBoxLayout(this);
    auto* message =
        PlainLabel(QStringLiteral("The column \"%1\" holds dates that do not read as %2, the date format in "
                                  "force, but do read %3. Which order does the file use? Nothing is imported "
                                  "until this is settled.")
                       .arg(ToQt(q.column), format, ToQt(std::string(OtherOrderText(q.expectedFormat)))),
                   "Message", this);
    message->setWordWrap(true);
    v->addWidget(message);

    // Each example and what either answer makes of it.
    auto* grid = new QGridLayout;
    QFont bold = font();
    bold.setBold(true);
    const QString heads[] = {QStringLiteral("In the file"), QStringLiteral("Day first (%1)").arg(dayFirst),
                             QStringLiteral("Month first (%1)").arg(monthFirst)};
    for (int c = 0; c < 3; ++c) {
        auto* h = PlainLabel(heads[c], "Head", this);
        h->setFont(bold);
        grid->addWidget(h, 0, c);
    }
    // Row 0 holds the heads and the examples start at row 1. The columns are the value in the
    // file, the day-first reading and the month-first reading.
    int row = 1;
    for (const std::string& e : q.examples) {
        grid->addWidget(PlainLabel(ToQt(e), "Example", this), row, 0);
        int col = 1;
        for (DateOrder o : {DateOrder::DayMonthYear, DateOrder::MonthDayYear}) {
            // An empty reading means the value is no date in that order, and it is shown as "no
            // date".
            const std::string read = DateReadingText(e, o, q.expectedFormat);
            grid->addWidget(
                PlainLabel(read.empty() ? QStringLiteral("no date") : ToQt(read), "Reading", this), row,
                col++);
        }
        ++row;
    }
    grid->setHorizontalSpacing(24);
    v->addLayout(grid);
    v->addSpacing(8);

    auto* buttons = new QHBoxLayout;
    auto* day = new QPushButton(QStringLiteral("&Day first"), this);
    day->setObjectName(QStringLiteral("DayFirst"));
    auto* month = new QPushButton(QStringLiteral("&Month first"), this);
    month->setObjectName(QStringLiteral("MonthFirst"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Cancel"));
    // Enter never picks an order: only a click on one of the two does.
    for (QPushButton* b : {day, month}) b->setAutoDefault(false);
    // Cancel is the default button, so Enter closes the dialog without an order, just as Escape
    // does.
    cancel->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(day);
    buttons->addWidget(month);
    buttons->addWidget(cancel);
    v->addLayout(buttons);
    // Each order button stores its answer before accept(), so Order() already holds it when exec()
    // returns.
    connect(day, &QPushButton::clicked, this, [this] {
        order_ = DateOrder::DayMonthYear;
        accept();
    });
    connect(month, &QPushButton::clicked, this, [this] {
        order_ = DateOrder::MonthDayYear;
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    setMinimumWidth(480);
}

} // namespace kv
