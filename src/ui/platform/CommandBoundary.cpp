/*
 * Runs each user command inside a try block and shows any exception's message as an error through
 * the Prompter. It also counts the commands in progress, including nested ones started from a
 * dialog's event loop.
 */
#include "ui/platform/CommandBoundary.h"

#include <exception>

namespace kv {

namespace {

int running = 0;

} // namespace

int RunningCommands() {
    return running;
}

bool RunCommand(Prompter& prompter, const std::function<void()>& command) {
    // Count's destructor lowers the counter on return and when an exception is caught alike.
    struct Count {
        Count() { ++running; }
        ~Count() { --running; }
    } count;
    try {
        command();
        return true;
    } catch (const std::exception& e) {
        prompter.Tell(e.what(), MessageKind::Error);
    } catch (...) {
        prompter.Tell("Unknown error", MessageKind::Error);
    }
    return false;
}

} // namespace kv
