#pragma once
// The wait window: a small tool window that stays on top with a line of text and a progress
// bar while the program works. The caller either advances the bar itself or switches on the
// timer that keeps it moving. It closes when it is destroyed:
//
//     kv::TWaitwindow wait(QStringLiteral("Reading the file..."), this);
//     wait.show();
//     QApplication::processEvents();
//     ... work ...
#include <QString>
#include <QWidget>

class QLabel;
class QProgressBar;
class QTimer;

namespace kv {

class TWaitwindow : public QWidget {
    Q_OBJECT
public:
    explicit TWaitwindow(const QString& text = QString(), QWidget* parent = nullptr);

    void SetText(const QString& text);
    // The bar runs from 0 to `maximum` (100 unless set).
    void SetMaximum(int maximum);
    void SetPosition(int position);
    int Position() const;
    // One step of 10; past the maximum the bar starts again from the beginning.
    void Step();
    // Steps the bar every 250 milliseconds while on.
    void SetAutoProgress(bool on);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* meldung_ = nullptr;
    QProgressBar* fortschritt_ = nullptr;
    QTimer* autoFortschritt_ = nullptr;
};

} // namespace kv
