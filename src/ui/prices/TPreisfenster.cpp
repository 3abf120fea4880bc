/*
 * A modal dialog that shows one article's maker, type and description with an editable price. exec
 * returns one of the Outcome values. ShowArticle fills the dialog before each exec. OK and Next
 * both go through Finish, which reads the typed text against the price shown and keeps the dialog
 * open when the text is unreadable. Afterwards, NewPrice tells the caller what to store.
 */
#include "ui/prices/TPreisfenster.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/prices/PriceChange.h"
#include "ui/platform/QtText.h"
#include "ui/settings/LocaleApplier.h"

namespace kv {

TPreisfenster::TPreisfenster(Prompter& prompter, QWidget* parent) : QDialog(parent), prompt_(prompter) {
    setObjectName(QStringLiteral("Preisfenster"));
    setWindowTitle(QString::fromUtf8("Preis ändern"));
    auto* v = new QVBoxLayout(this);
    auto label = [this, v](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        // Plain text, so article fields that hold markup characters show as they are.
        l->setTextFormat(Qt::PlainText);
        v->addWidget(l);
        return l;
    };
    hersteller_ = label("Hersteller");
    QFont bold = hersteller_->font();
    bold.setBold(true);
    hersteller_->setFont(bold);
    art_ = label("Art");
    kurz_ = label("Kurzbeschreibung");
    auto* row = new QHBoxLayout;
    auto* preisT = new QLabel(QStringLiteral("Neuer Preis:"), this);
    preisT->setObjectName(QStringLiteral("PreisT"));
    preis_ = new QLineEdit(this);
    preis_->setObjectName(QStringLiteral("Preis"));
    preis_->setMaxLength(20);
    preisC_ = new QLabel(this);
    preisC_->setObjectName(QStringLiteral("PreisC"));
    preisC_->setTextFormat(Qt::PlainText);
    row->addWidget(preisT);
    row->addWidget(preis_, 1);
    row->addWidget(preisC_);
    v->addLayout(row);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("OK"));
    naechste_ = new QPushButton(QString::fromUtf8("&Nächste"), this);
    naechste_->setObjectName(QStringLiteral("Naechste"));
    // Enter means Next, so prices can be typed article after article from the keyboard.
    naechste_->setDefault(true);
    auto* abbruch = new QPushButton(QStringLiteral("Abbruch"), this);
    abbruch->setObjectName(QStringLiteral("Abbruch"));
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(naechste_);
    buttons->addWidget(abbruch);
    v->addLayout(buttons);
    // Both buttons check the entry first; Abbruch rejects, which exec reports as 0, Cancelled.
    connect(ok, &QPushButton::clicked, this, [this] { Finish(Confirmed); });
    connect(naechste_, &QPushButton::clicked, this, [this] { Finish(NextArticle); });
    connect(abbruch, &QPushButton::clicked, this, &QDialog::reject);
    setMinimumWidth(380);
    (void)TranslateWindow(*this);
}

void TPreisfenster::ShowArticle(const TDaten& a, const std::string& priceText, const std::string& currency) {
    hersteller_->setText(ToQt(a.Firma));
    art_->setText(ToQt(a.Art + " " + a.Baureihe));
    kurz_->setText(ToQt(a.Beschreibung));
    preis_->setText(ToQt(priceText));
    preisC_->setText(ToQt(currency));
    // The shown text and the article's price are kept so that Finish can read the field against
    // them.
    shown_ = priceText;
    current_ = a.Preis;
    // Cleared so that a cancel on this article does not report the previous article's price.
    newPrice_.reset();
}

void TPreisfenster::DisableNext() {
    naechste_->setEnabled(false);
    naechste_->setDefault(false);
    // Found by the object name given in the constructor; Enter now confirms.
    if (auto* ok = findChild<QPushButton*>(QStringLiteral("OK"))) ok->setDefault(true);
}

void TPreisfenster::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    preis_->setFocus();
    // With all of the text selected, typing replaces the shown price.
    preis_->selectAll();
}

void TPreisfenster::Finish(Outcome outcome) {
    const PriceEntry e = ReadPriceEntry(FromQt(preis_->text()), shown_, current_);
    if (e.unreadable) {
        prompt_.Tell(kPriceUnreadable, MessageKind::Error);
        preis_->setFocus();
        preis_->selectAll();
        // The dialog stays open for another try.
        return;
    }
    newPrice_ = e.newPrice;
    // Ends exec with 1 or 2, the values of Confirmed and NextArticle.
    done(outcome);
}

} // namespace kv
