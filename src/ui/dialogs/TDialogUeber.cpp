/*
 * The about dialog shows a fixed name and version, a 128-pixel logo, a tagline and the web address
 * drawn as a clickable link. The link is a plain QLabel; an event filter on it turns a mouse
 * release into InternetadressenanzeigeClick, which hands the address to the shell. The address
 * comes from the settings and falls back to the built-in maker address when none is set. Every way
 * of closing passes through done, which writes the window position back into the settings.
 */
#include "ui/dialogs/TDialogUeber.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "core/settings/SettingsPersistence.h"
#include "ui/dialogs/Logo.h"
#include "ui/platform/QtText.h"
#include "ui/settings/LocaleApplier.h"

namespace kv {

namespace {
// An empty URL in the settings means the built-in address is used, both for the text shown and for
// the one opened.
std::string Address(const Settings& s) {
    return s.URL.empty() ? std::string(kMakerUrl) : s.URL;
}
} // namespace

TDialogUeber::TDialogUeber(Settings& settings, Shell& shell, const QString& languageFile, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), settings_(settings), shell_(shell) {
    setObjectName(QStringLiteral("DialogUeber"));
    setWindowTitle(QStringLiteral("Über das Programm"));
    setAutoFillBackground(true);
    // White background and black text whatever the current style; autoFillBackground makes the
    // window colour actually get painted.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    auto* heading = new QLabel(QStringLiteral("KV Rolvenda 4.0.0"), this);
    heading->setObjectName(QStringLiteral("UeberText1"));
    QFont hf = heading->font();
    hf.setPointSize(hf.pointSize() + 8);
    hf.setBold(true);
    heading->setFont(hf);
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);
    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(ProgramLogo(128));
    image->setAlignment(Qt::AlignCenter);
    layout->addWidget(image);
    auto* tagline = new QLabel(QStringLiteral("Die Verwaltung für Ihre Modellbahn-Sammlung"), this);
    tagline->setObjectName(QStringLiteral("UeberText2"));
    tagline->setAlignment(Qt::AlignCenter);
    layout->addWidget(tagline);
    auto* web = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("KV Rolvenda in the internet:"), this);
    label->setObjectName(QStringLiteral("Label4"));
    link_ = new QLabel(ToQt(Address(settings_)), this);
    link_->setObjectName(QStringLiteral("Internetadressenanzeige"));
    // Plain text, so an address from the settings is never read as rich text or markup.
    link_->setTextFormat(Qt::PlainText);
    QFont lf = link_->font();
    lf.setUnderline(true);
    link_->setFont(lf);
    link_->setStyleSheet(QStringLiteral("color: #0000FF"));
    link_->setCursor(Qt::PointingHandCursor);
    link_->installEventFilter(this);
    web->addStretch(1);
    web->addWidget(label);
    web->addWidget(link_);
    web->addStretch(1);
    layout->addLayout(web);
    auto* row = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("Schliessen"), this);
    ok->setObjectName(QStringLiteral("UeberOk"));
    ok->setDefault(true);
    row->addStretch(1);
    row->addWidget(ok);
    row->addStretch(1);
    layout->addLayout(row);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    TranslateWindow(*this, languageFile);
    // The heading and the web address are the program's own, whatever the language file says.
    heading->setText(QStringLiteral("KV Rolvenda 4.0.0"));
    label->setText(QStringLiteral("KV Rolvenda in the internet:"));
    setMinimumWidth(420);
}

void TDialogUeber::InternetadressenanzeigeClick() {
    shell_.OpenUrl(Address(settings_));
}

void TDialogUeber::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centres on the dialog's own screen, or else on the primary one; with no screen at all the
    // window stays where the system put it.
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    QRect frame = frameGeometry();
    frame.moveCenter(s->availableGeometry().center());
    move(frame.topLeft());
}

void TDialogUeber::done(int result) {
    // Stored before the base class closes the dialog; accept and reject both end up here.
    settings_.Positions.UeberLinks = pos().x();
    settings_.Positions.UeberOben = pos().y();
    QDialog::done(result);
}

bool TDialogUeber::eventFilter(QObject* watched, QEvent* event) {
    if (watched == link_ && event->type() == QEvent::MouseButtonRelease) {
        InternetadressenanzeigeClick();
        // Consumes the release so the label does nothing further with it; every other event goes
        // to the default handling.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kv
