/*
 * A dialog for changing one price field of several articles by a percentage or an amount, with a
 * preview of every article and the totals. Every change to a control runs Recompute. Recompute
 * parses the typed value in the locale's format, has PlanPriceChange build the plan, attaches the
 * valuation source to it, refills the preview and totals, and enables OK only when some article
 * changes. `articles_` is a span over the caller's articles, so those must outlive the dialog.
 */
#include "ui/bulk/PriceChangeDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/text/DecimalInput.h"
#include "ui/platform/QtText.h"

namespace kv {

PriceChangeDialog::PriceChangeDialog(std::span<const ArticleView> articles, const std::string& what,
                                     const MoneyFormat& money, const LocaleFormats& locale, QWidget* parent,
                                     const std::vector<std::string>& sources)
    : QDialog(parent), articles_(articles), money_(money), locale_(locale) {
    setObjectName(QStringLiteral("PriceChangeDialog"));
    setWindowTitle(QStringLiteral("Change prices"));
    auto* layout = new QVBoxLayout(this);
    auto* forWhat = new QLabel(QStringLiteral("Change the prices of %1.").arg(ToQt(what)), this);
    forWhat->setObjectName(QStringLiteral("PriceArticles"));
    layout->addWidget(forWhat);

    auto* form = new QFormLayout;
    field_ = new QComboBox(this);
    field_->setObjectName(QStringLiteral("PriceField"));
    // Each item carries its PriceField as data, which Recompute casts back.
    for (PriceField f : {PriceField::Catalogue, PriceField::Purchase, PriceField::Estimate})
        field_->addItem(QString::fromUtf8(PriceFieldCaption(f)), static_cast<int>(f));
    form->addRow(QStringLiteral("&Amount to change:"), field_);

    auto* stepRow = new QHBoxLayout;
    step_ = new QButtonGroup(this);
    auto* percent = new QRadioButton(QStringLiteral("By a &percentage"), this);
    percent->setObjectName(QStringLiteral("PriceByPercent"));
    auto* amount = new QRadioButton(QStringLiteral("By an a&mount"), this);
    amount->setObjectName(QStringLiteral("PriceByAmount"));
    // The button ids are PriceStep values, read back through checkedId.
    step_->addButton(percent, static_cast<int>(PriceStep::Percent));
    step_->addButton(amount, static_cast<int>(PriceStep::Amount));
    // Checking one button here means checkedId already names a step at the first Recompute.
    percent->setChecked(true);
    stepRow->addWidget(percent);
    stepRow->addWidget(amount);
    stepRow->addStretch();
    form->addRow(QStringLiteral("Change:"), stepRow);

    value_ = new QLineEdit(this);
    value_->setObjectName(QStringLiteral("PriceValue"));
    value_->setPlaceholderText(QStringLiteral("8 raises by 8 %, -10 lowers by 10 %"));
    form->addRow(QStringLiteral("&Value:"), value_);
    // New estimated values become valuations dated today (with a source), or only correct them.
    auto* valuationRow = new QHBoxLayout;
    asValuation_ = new QCheckBox(QStringLiteral("Record as &dated valuation"), this);
    asValuation_->setObjectName(QStringLiteral("PriceAsValuation"));
    asValuation_->setChecked(true);
    source_ = new QComboBox(this);
    source_->setObjectName(QStringLiteral("PriceValuationSource"));
    source_->setEditable(true);
    source_->setInsertPolicy(QComboBox::NoInsert);
    for (const std::string& s : sources) source_->addItem(QString::fromStdString(s));
    source_->setCurrentText(QString());
    source_->setToolTip(QStringLiteral("Source of the valuation"));
    valuationRow->addWidget(asValuation_);
    valuationRow->addWidget(source_, 1);
    form->addRow(QString(), valuationRow);
    layout->addLayout(form);

    preview_ = new QTableWidget(0, 3, this);
    preview_->setObjectName(QStringLiteral("PricePreview"));
    preview_->setHorizontalHeaderLabels(
        {QStringLiteral("Article"), QStringLiteral("Before"), QStringLiteral("After")});
    preview_->verticalHeader()->hide();
    preview_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    preview_->setSelectionMode(QAbstractItemView::NoSelection);
    preview_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    preview_->setMinimumSize(420, 220);
    layout->addWidget(preview_);

    totals_ = new QLabel(this);
    totals_->setObjectName(QStringLiteral("PriceTotals"));
    layout->addWidget(totals_);

    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons_);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Each of these signals recomputes the whole plan and preview.
    connect(field_, &QComboBox::currentIndexChanged, this, &PriceChangeDialog::Recompute);
    connect(step_, &QButtonGroup::idClicked, this, &PriceChangeDialog::Recompute);
    connect(value_, &QLineEdit::textChanged, this, &PriceChangeDialog::Recompute);
    connect(asValuation_, &QCheckBox::toggled, this, &PriceChangeDialog::Recompute);
    connect(source_, &QComboBox::currentTextChanged, this, &PriceChangeDialog::Recompute);
    // Runs once at construction, so the preview, totals and OK button match the controls before
    // the user types anything.
    Recompute();
    value_->setFocus();
}

void PriceChangeDialog::Recompute() {
    PriceChangeSpec spec;
    spec.field = static_cast<PriceField>(field_->currentData().toInt());
    spec.step = static_cast<PriceStep>(step_->checkedId());
    const std::string typed = FromQt(value_->text());
    // The value is only parsed here; PlanPriceChange decides whether it is usable and supplies the
    // error text.
    spec.value = ReadMoneyInput(typed, locale_);
    PricePlanResult r = PlanPriceChange(articles_, spec);
    plan_ = std::move(r.plan);
    // The valuation box and its source apply only to the estimated value.
    const bool estimate = spec.field == PriceField::Estimate;
    asValuation_->setEnabled(estimate);
    source_->setEnabled(estimate && asValuation_->isChecked());
    // The check state, not whether the box is enabled, decides. A checked box gives the trimmed
    // source, which may be empty; an unchecked box gives no source at all.
    if (plan_)
        plan_->valuationSource =
            asValuation_->isChecked()
                ? std::optional<std::string>(source_->currentText().trimmed().toStdString())
                : std::nullopt;
    preview_->setRowCount(0);
    QPushButton* ok = buttons_->button(QDialogButtonBox::Ok);
    // Without a plan the totals label shows why, and OK stays disabled.
    if (!plan_) {
        totals_->setText(ToQt(r.error));
        ok->setEnabled(false);
        return;
    }
    for (const PricePreviewRow& row : plan_->preview) {
        const int i = preview_->rowCount();
        preview_->insertRow(i);
        const TDaten& a = *row.article;
        // The article column joins Firma, Nummer and Beschreibung with single spaces.
        preview_->setItem(i, 0,
                          new QTableWidgetItem(ToQt(std::string(a.Firma) + " " + std::string(a.Nummer) + " " +
                                                    std::string(a.Beschreibung))));
        for (int col : {1, 2}) {
            // Column 1 shows the amount before the change, column 2 the amount after, both
            // formatted with `money_`.
            auto* cell = new QTableWidgetItem(ToQt(money_.Format(col == 1 ? row.before : row.after)));
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            preview_->setItem(i, col, cell);
        }
    }
    // The first arg call fills %1 and %2 with the two totals, then %3 and %4 take the changing
    // count and the planned article count, as in "(3 of 5 articles change)".
    totals_->setText(QStringLiteral("Total before: %1    after: %2    (%3 of %4 articles change)")
                         .arg(ToQt(money_.Format(plan_->totalBefore)), ToQt(money_.Format(plan_->totalAfter)))
                         .arg(plan_->changing)
                         .arg(plan_->articles.size()));
    // A plan in which no article changes leaves OK disabled.
    ok->setEnabled(plan_->changing > 0);
}

} // namespace kv
