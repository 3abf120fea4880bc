#pragma once
// The application object: the program's name and maker. Exceptions never reach the event loop:
// every command catches at its own boundary (ui/platform/CommandBoundary.h).
#include <QApplication>

namespace kv {

class KvApplication : public QApplication {
public:
    KvApplication(int& argc, char** argv);
};

} // namespace kv
