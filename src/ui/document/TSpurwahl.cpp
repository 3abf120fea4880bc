/*
 * Builds the new-collection dialog from a starting GaugeChoice and the system's currency symbol.
 * The constructor sets up the controls, translates them, and only then fills them from the start
 * values, so the translation cannot overwrite those values. GaugeChanged ties the centre-rail box
 * to the H0/00 gauge. Choice copies the start values and overwrites the fields the controls show,
 * so the other fields pass through unchanged. showEvent centres the window on its screen, and the
 * single button accepts the dialog.
 */
#include "ui/document/TSpurwahl.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include "core/document/Document.h"
#include "ui/platform/NamedWidgets.h"
#include "ui/platform/QtText.h"
#include "ui/settings/LocaleApplier.h"

namespace kv {

namespace {

// The gauge used when the start gauge is not offered, and the only gauge that ticks the
// centre-rail box.
constexpr const char* kH0 = "H0/00";
// Minimum width of wrapped notes in the fixed-size layout.
constexpr int kTextWidth = 440;

// Only the long notes wrap; short captions such as "&Spurweite:" keep their natural width.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, bool wrap) {
    QLabel* l = NamedLabel(parent, name, text);
    if (wrap) {
        l->setWordWrap(true);
        l->setMinimumWidth(kTextWidth);
    }
    return l;
}

} // namespace

TSpurwahl::TSpurwahl(const GaugeChoice& start, const std::string& windowsCurrency, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), start_(start) {
    setObjectName(QStringLiteral("Spurwahl"));
    setWindowTitle(QStringLiteral("Bitte w\u00e4hlen Sie die Spurweite"));

    auto* main = new QVBoxLayout(this);
    main->setSizeConstraint(QLayout::SetFixedSize);

    main->addWidget(
        MakeLabel(this, "BitteWaehlen",
                  QStringLiteral("Bitte w\u00e4hlen Sie aus, f\u00fcr welche Spurweite diese Datei "
                                 "angelegt werden soll. Diese Einstellung k\u00f6nnen Sie jederzeit "
                                 "im Men\u00fc Extras/Kategorien definieren... wieder \u00e4ndern."),
                  true));

    auto* gaugeRow = new QHBoxLayout;
    spurweite_ = new QComboBox(this);
    spurweite_->setObjectName(QStringLiteral("Spurweite"));
    // The gauges appear in the order OfferedGauges returns them.
    for (const std::string& g : OfferedGauges()) spurweite_->addItem(ToQt(g));
    QLabel* spurweiteT = MakeLabel(this, "SpurweiteT", QStringLiteral("&Spurweite:"), false);
    spurweiteT->setBuddy(spurweite_);
    gaugeRow->addWidget(spurweiteT);
    gaugeRow->addWidget(spurweite_);
    gaugeRow->addStretch(1);
    main->addLayout(gaugeRow);

    main->addWidget(
        MakeLabel(this, "Hinweis",
                  QStringLiteral("Hinweis: F\u00fcr Schmalspurbahnen (au\u00dfer LGB) w\u00e4hlen "
                                 "Sie bitte die jeweilige Normalspur aus (also z. B. H0 statt H0m "
                                 "oder H0e)"),
                  true));

    puko_ = new QCheckBox(
        QStringLiteral("Unterst\u00fctzung f\u00fcr &Mittelleitersysteme (z. B. M\u00e4rklin\u00ae "
                       "oder Trix\u00ae Express) aktivieren"),
        this);
    puko_->setObjectName(QStringLiteral("Puko"));
    main->addWidget(puko_);
    sammlerkatalog_ =
        new QCheckBox(QStringLiteral("Unterst\u00fctzung f\u00fcr Sammlerkataloge aktivieren"), this);
    sammlerkatalog_->setObjectName(QStringLiteral("Sammlerkatalog"));
    main->addWidget(sammlerkatalog_);

    auto* currencyRow = new QHBoxLayout;
    currencyRow->addWidget(MakeLabel(this, "Label1", QStringLiteral("W\u00e4hrungssymbol:"), false));
    waeWindows_ = new QRadioButton(this);
    waeWindows_->setObjectName(QStringLiteral("Wae_Windows"));
    waeEuroSym_ = new QRadioButton(QStringLiteral("\u20ac"), this);
    waeEuroSym_->setObjectName(QStringLiteral("Wae_Euro_Sym"));
    waeEuroIso_ = new QRadioButton(QStringLiteral("EUR"), this);
    waeEuroIso_->setObjectName(QStringLiteral("Wae_Euro_ISO"));
    auto* currencies = new QButtonGroup(this);
    for (QRadioButton* r : {waeWindows_, waeEuroSym_, waeEuroIso_}) {
        currencies->addButton(r);
        currencyRow->addWidget(r);
    }
    currencyRow->addStretch(1);
    main->addLayout(currencyRow);

    main->addWidget(MakeLabel(this, "Label2",
                              QStringLiteral("Die W\u00e4hrung kann unter Extras/Einstellungen sp\u00e4ter "
                                             "ge\u00e4ndert werden (inklusive korrekter Umrechnung!)"),
                              true));

    auto* buttonRow = new QHBoxLayout;
    ok_ = new QPushButton(QStringLiteral("&Ok"), this);
    ok_->setObjectName(QStringLiteral("Ok"));
    ok_->setDefault(true);
    buttonRow->addStretch(1);
    buttonRow->addWidget(ok_);
    buttonRow->addStretch(1);
    main->addLayout(buttonRow);

    // The language file may replace the designed texts; a missing file or section keeps them.
    (void)TranslateWindow(*this);

    // Texts built here come after the translation.
    waeWindows_->setText(ToQt(windowsCurrency));
    // With a catalogue name, this caption replaces the designed or translated one because it is
    // set after translation.
    if (!start.collectorCatalogueName.empty())
        sammlerkatalog_->setText(QStringLiteral("Activating support of the collector's catalogue %1")
                                     .arg(ToQt(start.collectorCatalogueName)));

    // findText needs an exact match. An unknown start gauge selects H0/00 instead; if that is
    // missing too, the index is -1 and nothing is selected.
    int gauge = spurweite_->findText(ToQt(start.gauge));
    spurweite_->setCurrentIndex(gauge >= 0 ? gauge : spurweite_->findText(QString::fromLatin1(kH0)));
    // These boxes are set before GaugeChanged is connected, so choosing the start gauge above does
    // not overwrite the stored centre-rail choice.
    puko_->setChecked(start.mittelleiter);
    sammlerkatalog_->setChecked(start.sammlerkatalog);
    // The system's currency is offered only when it is none of the two euro choices beside it.
    const CurrencyChoice same = SameEuroChoice(windowsCurrency);
    waeWindows_->setVisible(same == CurrencyChoice::Windows);
    switch (start.currency == CurrencyChoice::Windows ? same : start.currency) {
    case CurrencyChoice::Windows:
        waeWindows_->setChecked(true);
        break;
    case CurrencyChoice::EuroSymbol:
        waeEuroSym_->setChecked(true);
        break;
    case CurrencyChoice::EuroIso:
        waeEuroIso_->setChecked(true);
        break;
    }

    // Connected last, so only the user's gauge changes reach GaugeChanged.
    connect(spurweite_, &QComboBox::currentIndexChanged, this, &TSpurwahl::GaugeChanged);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
}

void TSpurwahl::GaugeChanged() {
    // Each change overwrites the box: H0/00 ticks it, any other gauge clears it, discarding a
    // manual tick.
    puko_->setChecked(spurweite_->currentText() == QLatin1String(kH0));
}

GaugeChoice TSpurwahl::Choice() const {
    // Starts from a copy of start_, so fields without a control are returned as they came in.
    GaugeChoice c = start_;
    c.gauge = FromQt(spurweite_->currentText());
    c.mittelleiter = puko_->isChecked();
    c.sammlerkatalog = sammlerkatalog_->isChecked();
    // The button group is exclusive, so at most one button is checked; when neither euro button
    // is, the result is Windows.
    if (waeEuroIso_->isChecked())
        c.currency = CurrencyChoice::EuroIso;
    else if (waeEuroSym_->isChecked())
        c.currency = CurrencyChoice::EuroSymbol;
    else
        c.currency = CurrencyChoice::Windows;
    return c;
}

void TSpurwahl::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred on the screen, not over the owner.
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (s == nullptr) return;
    QRect frame = frameGeometry();
    // frameGeometry includes the window frame and availableGeometry leaves out taskbars, so the
    // whole window is centred in the usable area.
    frame.moveCenter(s->availableGeometry().center());
    move(frame.topLeft());
}

} // namespace kv
