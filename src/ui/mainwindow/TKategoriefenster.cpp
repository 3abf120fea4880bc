/*
 * Shows a modal question for an imported article whose category is missing or unknown, offering
 * the known category names and a box to put everything into one category. The constructor builds
 * the controls once; Ask refills the three article labels and the list for each question, runs the
 * dialog and reads the answer back. UpdateOk runs on every selection or checkbox change, so OK is
 * enabled only while a row is selected or the ignore box is checked.
 */
#include "ui/mainwindow/TKategoriefenster.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/platform/QtText.h"
#include "ui/settings/LocaleApplier.h"

namespace kv {

TKategoriefenster::TKategoriefenster(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Kategoriefenster"));
    setWindowTitle(QStringLiteral("Unbekannte Kategorie"));
    auto* v = new QVBoxLayout(this);
    auto* label1 = new QLabel(
        QStringLiteral("Zu folgendem Artikel ist die Kategorie nicht angegeben oder unbekannt:"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setWordWrap(true);
    v->addWidget(label1);
    kat_ = new QLabel(this);
    kat_->setObjectName(QStringLiteral("Kat"));
    QFont bold = kat_->font();
    bold.setBold(true);
    kat_->setFont(bold);
    // kat_ already exists here, so the null check creates only bahn_ and kurz_; all three show
    // plain text, so names taken from the imported file are never read as rich text, and they are
    // added below the first label in this order.
    for (QLabel** l : {&kat_, &bahn_, &kurz_}) {
        if (!*l) *l = new QLabel(this);
        (*l)->setTextFormat(Qt::PlainText);
        v->addWidget(*l);
    }
    bahn_->setObjectName(QStringLiteral("Bahngesellschaft"));
    kurz_->setObjectName(QStringLiteral("Kurzbeschreibung"));
    auto* label2 = new QLabel(QString::fromUtf8("Bitte wählen Sie aus der Liste die Kategorie aus:"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    v->addWidget(label2);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("ListBox1"));
    v->addWidget(list_, 1);
    ignore_ = new QCheckBox(QStringLiteral("Kategorien ignorieren (alles in eine Kategorie)"), this);
    ignore_->setObjectName(QStringLiteral("Ignoriere_Kategorien"));
    v->addWidget(ignore_);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("Ok"));
    ok_->setDefault(true);
    // "Neue Kategorie" is designed but not offered.
    auto* neu = new QPushButton(QStringLiteral("Neue Kategorie"), this);
    neu->setObjectName(QStringLiteral("Neu"));
    neu->hide();
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(neu);
    row->addWidget(ok_);
    v->addLayout(row);
    connect(list_, &QListWidget::itemSelectionChanged, this, &TKategoriefenster::UpdateOk);
    connect(ignore_, &QCheckBox::toggled, this, &TKategoriefenster::UpdateOk);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    resize(420, 420);
    (void)TranslateWindow(*this);
}

int TKategoriefenster::SelectedRow() const {
    const QList<QListWidgetItem*> s = list_->selectedItems();
    // -1 when nothing is selected; QListWidget selects one row at a time by default, so the first
    // selected item is the chosen one.
    return s.isEmpty() ? -1 : list_->row(s.front());
}

void TKategoriefenster::UpdateOk() {
    ok_->setEnabled(SelectedRow() >= 0 || ignore_->isChecked());
}

CategoryAnswer TKategoriefenster::Ask(const CategoryQuestion& q) {
    kat_->setText(QStringLiteral("Unknown: ") + ToQt(q.unknownName));
    bahn_->setText(ToQt(q.railway));
    kurz_->setText(ToQt(q.description));
    // The list is rebuilt for each question; a null names pointer leaves it empty, so then only
    // the ignore box can enable OK.
    list_->clear();
    if (q.names)
        for (const std::string& n : *q.names) list_->addItem(ToQt(n));
    // OK starts disabled unless the ignore box is still checked from an earlier question in the
    // same import.
    list_->clearSelection();
    UpdateOk();
    CategoryAnswer a;
    if (exec() != QDialog::Accepted) return a; // closed: the import picks a category of its own
    a.ignoreCategories = ignore_->isChecked();
    // Stays -1 when the user accepted with only the ignore box checked.
    a.index = SelectedRow();
    return a;
}

} // namespace kv
