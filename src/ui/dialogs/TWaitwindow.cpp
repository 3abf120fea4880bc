/*
 * A non-modal progress window with a wrapping label, a 0 to 100 bar, and a timer that calls Step
 * every 250 ms once SetAutoProgress starts it. Callers can instead set the maximum and the
 * position themselves; both routes move the same bar.
 */
#include "ui/dialogs/TWaitwindow.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace kv {

namespace {
// Step adds kStep to the bar and the timer fires every kTickMilliseconds; with the default range,
// going from 0 to 100 takes ten steps, about two and a half seconds.
constexpr int kStep = 10;
constexpr int kTickMilliseconds = 250;
} // namespace

TWaitwindow::TWaitwindow(const QString& text, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("Waitwindow"));
    // Not translated: the caption is always English.
    setWindowTitle(QStringLiteral("Computing. Please wait..."));

    auto* layout = new QVBoxLayout(this);
    // Fixed size: the window grows or shrinks to fit when the text is shown, hidden or changed.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    meldung_ = new QLabel(text, this);
    meldung_->setObjectName(QStringLiteral("Meldung"));
    meldung_->setWordWrap(true);
    meldung_->setMinimumWidth(300);
    // An empty text hides the label so no blank line takes space; SetText keeps the same rule.
    meldung_->setVisible(!text.isEmpty());
    layout->addWidget(meldung_);

    fortschritt_ = new QProgressBar(this);
    fortschritt_->setObjectName(QStringLiteral("Fortschritt"));
    fortschritt_->setRange(0, 100);
    fortschritt_->setValue(0);
    fortschritt_->setTextVisible(false);
    layout->addWidget(fortschritt_);

    autoFortschritt_ = new QTimer(this);
    autoFortschritt_->setObjectName(QStringLiteral("autoFortschritt"));
    autoFortschritt_->setInterval(kTickMilliseconds);
    connect(autoFortschritt_, &QTimer::timeout, this, &TWaitwindow::Step);
}

void TWaitwindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Centred over the owner's window, or on the screen without one.
    QRect area;
    if (QWidget* owner = parentWidget())
        area = owner->window()->frameGeometry();
    else if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        area = s->availableGeometry();
    // Without an owner or a screen the area stays invalid and the window is left where it is.
    if (!area.isValid()) return;
    QRect frame = frameGeometry();
    frame.moveCenter(area.center());
    move(frame.topLeft());
}

void TWaitwindow::SetText(const QString& text) {
    meldung_->setText(text);
    meldung_->setVisible(!text.isEmpty());
}

void TWaitwindow::SetMaximum(int maximum) {
    fortschritt_->setMaximum(maximum);
}

void TWaitwindow::SetPosition(int position) {
    fortschritt_->setValue(position);
}

int TWaitwindow::Position() const {
    return fortschritt_->value();
}

void TWaitwindow::Step() {
    int next = fortschritt_->value() + kStep;
    // Past the maximum the bar jumps back to the minimum: at 95 of 100 the next value, 105, gives
    // 0, while 90 gives exactly 100.
    fortschritt_->setValue(next > fortschritt_->maximum() ? fortschritt_->minimum() : next);
}

void TWaitwindow::SetAutoProgress(bool on) {
    if (on)
        autoFortschritt_->start();
    else
        autoFortschritt_->stop();
}

} // namespace kv
