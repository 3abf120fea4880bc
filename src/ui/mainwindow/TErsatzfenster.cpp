/*
 * Builds a modal dialog that asks which known text-file element an unknown column stands for. It
 * shows the column's name, its first values and a list of every element. OK stays disabled until a
 * list entry is selected, and either OK or a double click on an entry accepts. Element() reads the
 * answer from the dialog's result and the selection, so it only gives a choice after exec() has
 * returned.
 */
#include "ui/mainwindow/TErsatzfenster.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/exchange/TextColumns.h"
#include "ui/platform/QtText.h"
#include "ui/settings/LocaleApplier.h"

namespace kv {

TErsatzfenster::TErsatzfenster(const std::string& columnName, const std::vector<std::string>& firstValues,
                               QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("Ersatzfenster"));
    setWindowTitle(QStringLiteral("Unbekanntes Element"));
    auto* v = new QVBoxLayout(this);
    auto* label1 =
        new QLabel(QString::fromUtf8("Die Textdatei enthält eine Spalte, deren Name nicht bekannt ist. Bitte "
                                     "wählen Sie aus, welches Element dieser Eintrag ist. Passt keines, so "
                                     "wählen Sie Text."),
                   this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setWordWrap(true);
    v->addWidget(label1);
    auto* label2 = new QLabel(QStringLiteral("Unbekannter Eintrag:"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    v->addWidget(label2);
    auto* unknown = new QLabel(ToQt(columnName), this);
    unknown->setObjectName(QStringLiteral("Unbekannt"));
    QFont bold = unknown->font();
    bold.setBold(true);
    unknown->setFont(bold);
    unknown->setTextFormat(Qt::PlainText);
    v->addWidget(unknown);
    QStringList samples;
    // Each value keeps its slot, with an empty one shown as "(leer)": {"A", "", "B"} becomes "A |
    // (leer) | B".
    for (const std::string& s : firstValues) samples << (s.empty() ? QStringLiteral("(leer)") : ToQt(s));
    auto* beispiele = new QLabel(samples.join(QStringLiteral(" | ")), this);
    beispiele->setObjectName(QStringLiteral("Beispiele"));
    beispiele->setTextFormat(Qt::PlainText);
    beispiele->setWordWrap(true);
    // With no first values the sample line is hidden instead of leaving an empty label.
    beispiele->setVisible(!samples.isEmpty());
    v->addWidget(beispiele);
    auto* label3 =
        new QLabel(QString::fromUtf8("Bitte wählen Sie das entsprechende Element aus (Hinweis: Gesamtpreis "
                                     "wird ignoriert)"),
                   this);
    label3->setObjectName(QStringLiteral("Label3"));
    label3->setWordWrap(true);
    v->addWidget(label3);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("ListBox1"));
    // Rows are added in element order, so a row index equals the element number e that Element()
    // returns.
    for (int e = 0; e < kTextColumnCount; ++e) list_->addItem(ToQt(ColumnOfElement(e)->element));
    list_->setMinimumHeight(220);
    v->addWidget(list_, 1);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("Ok"));
    ok_->setDefault(true);
    ok_->setEnabled(false);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok_);
    v->addLayout(row);
    // Only a selected entry counts: the list's cursor alone (it lands on the first entry with the
    // focus) is no choice.
    connect(list_, &QListWidget::itemSelectionChanged, this,
            [this] { ok_->setEnabled(!list_->selectedItems().isEmpty()); });
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    resize(440, 480);
    (void)TranslateWindow(*this);
}

int TErsatzfenster::Element() const {
    // Cancelling, closing the window or accepting without a selection all give -1, even when the
    // list has a current row.
    if (result() != QDialog::Accepted || list_->selectedItems().isEmpty()) return -1;
    return list_->row(list_->selectedItems().front());
}

} // namespace kv
