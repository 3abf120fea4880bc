#include "ui/platform/CommandBoundary.h"

#include <exception>

namespace kv {

bool RunCommand(Prompter& prompter, const std::function<void()>& command) {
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
