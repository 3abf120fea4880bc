#pragma once
// The application object: an exception that reaches the event loop is shown in the standard
// error box and the program goes on.
#include <QApplication>

namespace kv {

class KvApplication : public QApplication {
public:
    KvApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
    // The text of the last error box shown for an escaped exception (for tests).
    QString lastError;
};

} // namespace kv
