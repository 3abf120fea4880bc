/*
 * Puts five sunken text panels, a hidden progress label and a hidden Cancel button into the normal
 * area of the window's status bar, and a hidden loans label at its permanent right end. The panel
 * widths are worked out again from the window width and the panels' texts after each new sum and
 * each resize of the bar. An event filter on the bar and on each panel turns a double click near
 * the window's right edge into a save when mayQuickSave allows it. While a progress text shows, it
 * replaces all five panels.
 */
#include "ui/mainwindow/MainStatusBar.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <algorithm>
#include <cmath>

#include "core/view/StatusTexts.h"
#include "ui/platform/QtText.h"

namespace kv {

namespace {
// Measured in main window coordinates from the window's right edge.
constexpr int kSaveZoneWidth = 73; // a double click this near the right edge saves
}

MainStatusBar::MainStatusBar(QMainWindow& window, std::function<bool()> mayQuickSave,
                             std::function<void()> save)
    : QObject(&window), window_(window), mayQuickSave_(std::move(mayQuickSave)), save_(std::move(save)) {
    QStatusBar* bar = window.statusBar();
    bar_ = bar;
    bar->setObjectName(QStringLiteral("Statuszeile"));
    bar->setSizeGripEnabled(true);
    // Panel 0 alone gets stretch 1 and takes the remaining width; SizePanels fixes the widths of
    // panels 1 to 4.
    for (int i = 0; i < 5; ++i) {
        auto* label = new QLabel(bar);
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setTextFormat(Qt::PlainText);
        panels_.append(label);
        bar->addWidget(label, i == 0 ? 1 : 0);
    }
    progressLabel_ = new QLabel(bar);
    progressLabel_->setObjectName(QStringLiteral("StatusProgress"));
    progressLabel_->hide();
    // Stretch 1 lets the progress text fill the room the hidden panels leave.
    bar->addWidget(progressLabel_, 1);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), bar);
    cancel_->setObjectName(QStringLiteral("StatusCancel"));
    // NoFocus, so a click on Cancel does not take the keyboard focus from the widget that has it.
    cancel_->setFocusPolicy(Qt::NoFocus);
    cancel_->hide();
    bar->addWidget(cancel_, 0);
    connect(cancel_, &QPushButton::clicked, this, [this] {
        cancel_->setEnabled(false); // once is enough; the work stops at its next step
        if (onCancel_) onCancel_();
    });
    loans_ = new QLabel(bar);
    loans_->setObjectName(QStringLiteral("StatusLoans"));
    loans_->setTextFormat(Qt::PlainText);
    loans_->hide();
    bar->addPermanentWidget(loans_, 0);
    // Double clicks on a panel go to the panel and not to the bar, so both are watched. Resize
    // events are acted on for the bar only.
    bar->installEventFilter(this);
    for (QLabel* l : panels_) l->installEventFilter(this);
    bar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(bar, &QWidget::customContextMenuRequested, this, [this, bar](const QPoint& pos) {
        // The bar's context menu shows nothing until SetPopup has given it a menu.
        if (popup_) popup_->exec(bar->mapToGlobal(pos));
    });
    SizePanels();
}

// Worked through for a window 630 px wide: p2 and p3 are round(630×10/63) = 100 and p1 is
// round(100×3/4) = 75. Each of these grows to its text's width plus 7 when the text is wider. p4
// is 1.5 times the width of "Changed", whatever the window width. Panel 0 keeps no fixed width.
void MainStatusBar::SizePanels() {
    const int w = window_.width();
    int p2 = static_cast<int>(std::lround(w * 10.0 / 63.0));
    int p3 = p2;
    int p1 = static_cast<int>(std::lround(p2 * 3.0 / 4.0));
    auto widen = [this](int panel, int width) {
        int text = panels_[panel]->fontMetrics().horizontalAdvance(panels_[panel]->text()) + 7;
        return std::max(width, text);
    };
    p2 = widen(2, p2);
    p3 = widen(3, p3);
    p1 = widen(1, p1);
    int p4 = static_cast<int>(
        std::lround(1.5 * panels_[4]->fontMetrics().horizontalAdvance(QStringLiteral("Changed"))));
    panels_[1]->setFixedWidth(p1);
    panels_[2]->setFixedWidth(p2);
    panels_[3]->setFixedWidth(p3);
    panels_[4]->setFixedWidth(p4);
}

void MainStatusBar::AddHintButton(QWidget* button) {
    // Right after panel 0, the only panel that stretches, and which may shrink below its text for
    // it; no taller than the panels.
    QSizePolicy shrinks = panels_[0]->sizePolicy();
    shrinks.setHorizontalPolicy(QSizePolicy::Ignored);
    panels_[0]->setSizePolicy(shrinks);
    // One text line plus the panel's frames, so the button never makes the bar taller than the
    // panels.
    const int height = panels_[0]->fontMetrics().height() + 2 * panels_[0]->frameWidth();
    button->setMaximumHeight(height);
    // Index 1 among the bar's normal widgets is right after panel 0.
    bar_->insertWidget(1, button);
}

QString MainStatusBar::PanelText(int panel) const {
    // Any index outside the panels gives the progress text while it is visible, and an empty
    // string otherwise.
    if (panel < 0 || panel >= panels_.size())
        return progressLabel_->isVisible() ? progressLabel_->text() : QString();
    return panels_[panel]->text();
}

void MainStatusBar::ShowSums(const ArticleTableModel& model, const Settings& settings,
                             const LocaleFormats& locale, const ArticleSelection* selection) {
    const bool loaded = model.Formatter() != nullptr;
    // Selection texts are used when SelectionStatusTexts returns a value; otherwise the view's
    // sums are shown. Without a formatter both panels are emptied.
    if (loaded && selection) {
        if (const std::optional<SelectionStatus> texts = SelectionStatusTexts(
                *selection, settings.StatusCount, settings.StatusPrice, model.Formatter()->Money(), locale)) {
            panels_[1]->setText(ToQt(texts->count));
            panels_[2]->setText(ToQt(texts->money));
            // Widths are worked out again after each new text, so a longer text widens its panel.
            SizePanels();
            return;
        }
    }
    const ViewSums& sums = model.Sums();
    panels_[1]->setText(loaded ? ToQt(CountStatusText(sums, settings.StatusCount, locale)) : QString());
    panels_[2]->setText(
        loaded ? ToQt(PriceStatusText(sums, settings.StatusPrice, model.Formatter()->Money(), locale))
               : QString());
    SizePanels();
}

void MainStatusBar::ShowLoans(const QString& text) {
    // Returns early when both the text and the visibility already match, so nothing is laid out
    // again.
    if (text == loans_->text() && loans_->isHidden() == text.isEmpty()) return;
    loans_->setText(text);
    loans_->setVisible(!text.isEmpty());
}

void MainStatusBar::ShowProgressText(const QString& text) {
    if (text.isEmpty()) {
        progressLabel_->hide();
        for (QLabel* l : panels_) l->show();
    } else {
        for (QLabel* l : panels_) l->hide();
        progressLabel_->setText(text);
        progressLabel_->show();
    }
    // repaint paints at once instead of on the next event loop pass, so the text appears even
    // while the caller keeps working.
    bar_->repaint();
}

void MainStatusBar::ShowCancel(std::function<void()> cancel) {
    onCancel_ = std::move(cancel);
    // Enabled again because the previous click disabled it.
    cancel_->setEnabled(true);
    cancel_->show();
}

void MainStatusBar::HideCancel() {
    cancel_->hide();
    // Cleared, so a click that arrives late calls nothing.
    onCancel_ = nullptr;
}

bool MainStatusBar::eventFilter(QObject* watched, QEvent* event) {
    // Compare pointers only: the watched object is any widget, not necessarily a label.
    bool onStatusBar = watched == bar_;
    for (const QLabel* panel : panels_) onStatusBar = onStatusBar || panel == watched;
    if (event->type() == QEvent::MouseButtonDblClick && onStatusBar) {
        auto* me = static_cast<QMouseEvent*>(event);
        // The point is mapped into the main window, so the save zone is the same for the bar and
        // for every panel; with a window 800 px wide it starts at x = 727.
        QPoint inWindow = static_cast<QWidget*>(watched)->mapTo(&window_, me->position().toPoint());
        // mayQuickSave_ is asked only inside the zone. Returning true consumes the double click,
        // so the panel does not see it.
        if (inWindow.x() >= window_.width() - kSaveZoneWidth && mayQuickSave_()) {
            save_();
            return true;
        }
    }
    // Only the bar's own resize counts, because panel widths depend on the window width.
    if (event->type() == QEvent::Resize && watched == bar_) SizePanels();
    return QObject::eventFilter(watched, event);
}

} // namespace kv
