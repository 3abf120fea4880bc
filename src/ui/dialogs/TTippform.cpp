/*
 * Shows tips of the day one at a time and keeps two settings in step with it. The tips are loaded
 * after TranslateWindow and the first tip is shown at the end of the constructor, so any text the
 * translation puts into the number and tip widgets is replaced, and each opening already advances
 * the stored index once. showEvent sets the checkbox from the TippdesTages setting, and done
 * writes the inverted checkbox back however the dialog closes.
 */
#include "ui/dialogs/TTippform.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/dialogs/TipsOfTheDay.h"
#include "ui/platform/QtText.h"
#include "ui/settings/LocaleApplier.h"

namespace kv {

TTippform::TTippform(Settings& settings, const std::filesystem::path& tipsFile, const QString& languageFile,
                     QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), settings_(settings) {
    setObjectName(QStringLiteral("Tippform"));
    setWindowTitle(QStringLiteral("Tipp des Tages"));
    auto* layout = new QVBoxLayout(this);
    nummer_ = new QLabel(this);
    nummer_->setObjectName(QStringLiteral("Tippnummer"));
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(12);
    f.setBold(true);
    f.setItalic(true);
    nummer_->setFont(f);
    nummer_->setStyleSheet(QStringLiteral("color: #800000"));
    layout->addWidget(nummer_);
    tipp_ = new QPlainTextEdit(this);
    tipp_->setObjectName(QStringLiteral("Tipp"));
    tipp_->setReadOnly(true);
    tipp_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    tipp_->setMinimumSize(420, 130);
    layout->addWidget(tipp_, 1);
    auto* row = new QHBoxLayout;
    noMore_ = new QCheckBox(QStringLiteral("&Keine weiteren Tipps anzeigen"), this);
    noMore_->setObjectName(QStringLiteral("NoMoreTipps"));
    row->addWidget(noMore_);
    row->addStretch(1);
    auto* next = new QPushButton(QStringLiteral("&Nächster Tipp"), this);
    next->setObjectName(QStringLiteral("Naechster"));
    // Not auto-default, so Enter still triggers OK when this button has focus.
    next->setAutoDefault(false);
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("Ok"));
    ok->setDefault(true);
    row->addWidget(next);
    row->addWidget(ok);
    layout->addLayout(row);
    connect(next, &QPushButton::clicked, this, &TTippform::NaechsterClick);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    TranslateWindow(*this, languageFile);

    tips_ = LoadTips(tipsFile);
    NaechsterClick();
}

void TTippform::NaechsterClick() {
    // The new index goes into the settings right away, so the next click and the next opening
    // continue from it.
    const int index = NextTipIndex(settings_.TippsLetzter, TipCount());
    settings_.TippsLetzter = index;
    nummer_->setText(ToQt(TipCounterText(index, TipCount())));
    tipp_->setPlainText(ToQt(TipText(tips_, index)));
}

void TTippform::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    noMore_->setChecked(!settings_.TippdesTages);
    // Found by the object name set in the constructor; renaming that button would leave this
    // lookup with no result.
    findChild<QPushButton*>(QStringLiteral("Ok"))->setFocus();
    // For an owner at left 100 with width 800 and a dialog 400 wide, x = (100 + 800 - 400) / 2 =
    // 250.
    if (QWidget* owner = parentWidget()) {
        const QRect o = owner->window()->frameGeometry();
        // Integer halves, as the window has always been placed.
        move((o.left() + o.width() - width()) / 2, (o.top() + o.height() - height()) / 2);
    }
}

void TTippform::done(int result) {
    settings_.TippdesTages = !noMore_->isChecked();
    QDialog::done(result);
}

} // namespace kv
