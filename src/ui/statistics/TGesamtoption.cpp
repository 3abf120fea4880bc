/*
 * Shows one check box per statistics option, preset from the given settings; nothing is written
 * back until the caller calls Store, normally after exec returned Accepted. The model-condition
 * box is created and stored but hidden, so its stored value passes through unchanged. UpdateOk
 * keeps OK enabled only while one of the six column boxes is checked; the condition and
 * hide-categories boxes do not count.
 */
#include "ui/statistics/TGesamtoption.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/dialogs/DialogButtons.h"
#include "ui/settings/LocaleApplier.h"

namespace kv {

TGesamtoption::TGesamtoption(const Settings& s, QWidget* parent, const QString& languageFile)
    : QDialog(parent) {
    setObjectName(QStringLiteral("Gesamtoption"));
    setWindowTitle(QStringLiteral("Einstellungen Statistik"));
    auto* v = new QVBoxLayout(this);
    auto* text =
        new QLabel(QString::fromUtf8("Bitte wählen Sie die anzuzeigenden Statistikwerte aus:"), this);
    text->setObjectName(QStringLiteral("Label1"));
    v->addWidget(text);
    auto box = [this, v](const char* name, const char* caption, bool checked) {
        auto* b = new QCheckBox(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setChecked(checked);
        v->addWidget(b);
        return b;
    };
    stueck_ = box("Stueck", "Stückzahl", s.OptStueck);
    preis_ = box("Preis", "Katalogwert", s.OptPreis);
    schaetzwert_ = box("Schaetzwert", "Schätzwert", s.OptSchaetzwert);
    kaufpreis_ = box("Kaufpreis", "Kaufpreis", s.OptKaufpreis);
    wertsteigerung_ = box("Wertsteigerung", "Wertsteigerung", s.OptWertsteig);
    laenge_ = box("Laenge", "Länge (nur Fahrzeuge/Gleise/Oberleitung)", s.OptLaenge);
    modellzustand_ = box("Modellzustand", "Modellzustand", s.OptZustand);
    modellzustand_->hide();
    ausblenden_ = box("Ausblenden_Kategorien_Unbenutzt", "Ungenutzte Kategorien ausblenden", s.OptAUK);
    const DialogButtons b =
        AddOkCancelRow(*this, *v, "OK", QStringLiteral("OK"), "Abbruch", QStringLiteral("Abbrechen"));
    ok_ = b.ok;
    connect(b.ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(b.cancel, &QPushButton::clicked, this, &QDialog::reject);
    for (QCheckBox* c : {stueck_, preis_, schaetzwert_, kaufpreis_, wertsteigerung_, laenge_})
        connect(c, &QCheckBox::toggled, this, &TGesamtoption::UpdateOk);
    // Called once at the start so OK is already disabled when the stored settings choose no
    // column.
    UpdateOk();
    (void)TranslateWindow(*this, languageFile.isEmpty() ? DefaultLanguageFile() : languageFile);
}

void TGesamtoption::UpdateOk() {
    bool any = false;
    // With only "Ausblenden" checked, any stays false and OK is disabled.
    for (QCheckBox* c : {stueck_, preis_, schaetzwert_, kaufpreis_, wertsteigerung_, laenge_})
        any = any || c->isChecked();
    ok_->setEnabled(any);
}

void TGesamtoption::Store(Settings& s) const {
    s.OptStueck = stueck_->isChecked();
    s.OptPreis = preis_->isChecked();
    s.OptSchaetzwert = schaetzwert_->isChecked();
    s.OptKaufpreis = kaufpreis_->isChecked();
    s.OptWertsteig = wertsteigerung_->isChecked();
    s.OptLaenge = laenge_->isChecked();
    // Writes the hidden box's unchanged initial state, so the stored condition option survives.
    s.OptZustand = modellzustand_->isChecked();
    s.OptAUK = ausblenden_->isChecked();
}

} // namespace kv
