/*
 * Edits the estate fields of one or more articles and turns the user's entries into an
 * EstateChange. The constructor reads the articles' current details into before_ and records, for
 * each field, whether the articles disagree. Each widget then shows either the shared value or a
 * "(different)" marker. Change() checks the widgets against those mixed flags, so a mixed field
 * left untouched stays out of the change. accept() runs Valid() first, so Change() is meant to be
 * read after the dialog closed with OK and both prices could be read.
 */
#include "ui/estate/EstateDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "ui/settings/LocaleApplier.h"

namespace kv {

namespace {

// Shown as placeholder text, or as an extra first combo entry, when the articles disagree on a
// field.
const QString kDifferent = QStringLiteral("(different)");

// The combo boxes' data for "leave as each article has it".
constexpr int kLeave = -1;
// The completeness combo's item data. Change() maps each value back to an optional bool, and
// kLeave falls through its switch so the field is not set.
constexpr int kFollowRecord = 0;
constexpr int kYes = 1;
constexpr int kNo = 2;

// Uses two decimals in the system's number format. An absent price gives empty text, which
// ReadPrice reads back as no price.
QString PriceText(const std::optional<double>& p) {
    return p ? QLocale().toString(*p, 'f', 2) : QString();
}

// True as soon as one article's field differs from the first article's. An empty list returns
// false without touching front(). Optional fields compare by presence and value, so a missing
// price next to a price of 0 counts as mixed.
template <class F> bool Mixed(const std::vector<EstateDetails>& all, F field) {
    for (const EstateDetails& d : all)
        if (!(field(d) == field(all.front()))) return true;
    return false;
}

} // namespace

// The system format is tried first, and only if that fails is the C format, with a dot as decimal
// separator, tried. Negative numbers, infinities and NaN are refused: "-5" returns false and
// leaves price unchanged. Text of only spaces counts as empty and clears the price.
bool ReadPrice(const QString& text, std::optional<double>& price) {
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        price.reset();
        return true;
    }
    bool ok = false;
    double v = QLocale().toDouble(t, &ok);
    if (!ok) v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v) || v < 0) return false;
    price = v;
    return true;
}

EstateDialog::EstateDialog(const Collection& c, std::vector<ArticleView> articles,
                           std::vector<std::string> recipients, QWidget* parent, const QString& languageFile)
    : QDialog(parent), articles_(std::move(articles)) {
    setObjectName(QStringLiteral("EstateDialog"));
    setWindowTitle(QString::fromUtf8("Nachlass"));
    // An empty result gets one default record, so that first below always refers to an element.
    before_ = EstatesOf(c, articles_);
    if (before_.empty()) before_.emplace_back();
    const EstateDetails& first = before_.front();
    mixedRecipient_ = Mixed(before_, [](const EstateDetails& d) { return d.recipient; });
    mixedWay_ = Mixed(before_, [](const EstateDetails& d) { return d.way; });
    mixedLow_ = Mixed(before_, [](const EstateDetails& d) { return d.low; });
    mixedHigh_ = Mixed(before_, [](const EstateDetails& d) { return d.high; });
    mixedComplete_ = Mixed(before_, [](const EstateDetails& d) { return d.complete; });

    recipient_ = new QComboBox(this);
    recipient_->setObjectName(QStringLiteral("Recipient"));
    recipient_->setEditable(true);
    recipient_->setInsertPolicy(QComboBox::NoInsert);
    for (const std::string& r : recipients) recipient_->addItem(QString::fromStdString(r));
    // A name not in the recipients list may be typed, but with NoInsert it is not added to the
    // list.
    recipient_->setCurrentText(mixedRecipient_ ? QString() : QString::fromStdString(first.recipient));
    if (mixedRecipient_) recipient_->lineEdit()->setPlaceholderText(kDifferent);

    way_ = new QComboBox(this);
    way_->setObjectName(QStringLiteral("Way"));
    // When the ways are mixed, index 0 is the marker. Its data is empty just like that of "-", so
    // Change() recognises it by its index, not by its data.
    if (mixedWay_) way_->addItem(kDifferent, QString());
    way_->addItem(QStringLiteral("-"), QStringLiteral(""));
    for (const EstateWay& w : kEstateWays)
        way_->addItem(QString::fromUtf8(w.name.data(), static_cast<qsizetype>(w.name.size())),
                      QString::fromUtf8(w.key.data(), static_cast<qsizetype>(w.key.size())));
    if (!mixedWay_) {
        // The stored way is looked up by its key, which is the item data; the display names come
        // from kEstateWays.
        const int at = way_->findData(QString::fromStdString(first.way));
        if (at >= 0) {
            way_->setCurrentIndex(at);
        } else { // a way of a newer program: kept as it is
            way_->addItem(QString::fromStdString(first.way), QString::fromStdString(first.way));
            way_->setCurrentIndex(way_->count() - 1);
        }
    }

    low_ = new QLineEdit(mixedLow_ ? QString() : PriceText(first.low), this);
    low_->setObjectName(QStringLiteral("ResaleLow"));
    high_ = new QLineEdit(mixedHigh_ ? QString() : PriceText(first.high), this);
    high_->setObjectName(QStringLiteral("ResaleHigh"));
    if (mixedLow_) low_->setPlaceholderText(kDifferent);
    if (mixedHigh_) high_->setPlaceholderText(kDifferent);

    complete_ = new QComboBox(this);
    complete_->setObjectName(QStringLiteral("Complete"));
    if (mixedComplete_) complete_->addItem(kDifferent, kLeave);
    complete_->addItem(QStringLiteral("as the original packaging field says"), kFollowRecord);
    complete_->addItem(QStringLiteral("yes"), kYes);
    complete_->addItem(QStringLiteral("no"), kNo);
    // An absent completeness selects following the record; a present true or false selects yes or
    // no.
    if (!mixedComplete_)
        complete_->setCurrentIndex(
            complete_->findData(!first.complete ? kFollowRecord : (*first.complete ? kYes : kNo)));

    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("Problem"));
    problem_->setStyleSheet(QStringLiteral("color: #b00000"));
    problem_->setWordWrap(true);
    problem_->hide();

    auto label = [this](const char* name, const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setBuddy(buddy);
        return l;
    };
    auto* range = new QHBoxLayout;
    range->addWidget(low_);
    auto* dash = new QLabel(QStringLiteral("\u2013"), this);
    range->addWidget(dash);
    range->addWidget(high_);
    auto* form = new QFormLayout;
    auto* count = new QLabel(QString::fromUtf8("%1 Artikel"), this);
    count->setObjectName(QStringLiteral("ArticleCount"));
    form->addRow(count);
    form->addRow(label("LabelRecipient", QString::fromUtf8("&Empfänger:"), recipient_), recipient_);
    form->addRow(label("LabelWay", QString::fromUtf8("Vorgesehener &Weg:"), way_), way_);
    form->addRow(label("LabelResale", QString::fromUtf8("Realistischer &Verkaufspreis (von – bis):"), low_),
                 range);
    form->addRow(label("LabelComplete", QString::fromUtf8("Karton und Papiere &vollständig:"), complete_),
                 complete_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("Buttons"));
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addWidget(problem_);
    v->addWidget(buttons);
    // Routed to the override below, so OK closes the dialog only once Valid() passes.
    connect(buttons, &QDialogButtonBox::accepted, this, &EstateDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    (void)TranslateWindow(*this, languageFile.isEmpty() ? DefaultLanguageFile() : languageFile);
    // The count is filled in only after translation, so a translated text still carries the %1
    // that receives it.
    count->setText(count->text().arg(articles_.size()));
}

EstateChange EstateDialog::Change() const {
    EstateChange ch;
    const QString recipient = recipient_->currentText().simplified();
    // With one shared recipient the field is always written, so clearing it removes the recipient.
    // With mixed recipients, an empty field leaves each article as it is.
    if (!mixedRecipient_ || !recipient.isEmpty()) ch.recipient = recipient.toStdString();
    // Unless the "(different)" entry is still chosen, the selected key is written; choosing "-"
    // writes an empty key.
    if (!(mixedWay_ && way_->currentIndex() == 0)) ch.way = way_->currentData().toString().toStdString();
    std::optional<double> p;
    // Each side is written when the articles agreed or text was typed. An empty field that was not
    // mixed yields no price and so clears it. ReadPrice resets or sets p on each successful call,
    // so the high side never inherits the low value.
    if ((!mixedLow_ || !low_->text().trimmed().isEmpty()) && ReadPrice(low_->text(), p)) ch.low = p;
    if ((!mixedHigh_ || !high_->text().trimmed().isEmpty()) && ReadPrice(high_->text(), p)) ch.high = p;
    // The "(different)" entry carries kLeave and reaches default, which leaves ch.complete unset.
    switch (complete_->currentData().toInt()) {
    case kFollowRecord:
        ch.complete = std::optional<bool>();
        break;
    case kYes:
        ch.complete = std::optional<bool>(true);
        break;
    case kNo:
        ch.complete = std::optional<bool>(false);
        break;
    default:
        break;
    }
    return ch;
}

// Checks the raw texts whether mixed or not. An empty side passes, so only an unreadable or
// negative price, or a low price above the high one, fails. For low 200 and high 150 the second
// message is shown and false is returned.
bool EstateDialog::Valid() {
    std::optional<double> low, high;
    QString problem;
    if (!ReadPrice(low_->text(), low) || !ReadPrice(high_->text(), high))
        problem = QStringLiteral("A price must be a number of at least 0.");
    else if (low && high && *low > *high)
        problem = QStringLiteral("The lower price is above the higher one.");
    // An empty problem hides the label again, so a corrected entry clears the earlier message.
    problem_->setText(problem);
    problem_->setVisible(!problem.isEmpty());
    return problem.isEmpty();
}

void EstateDialog::accept() {
    if (Valid()) QDialog::accept();
}

} // namespace kv
