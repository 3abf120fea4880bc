#pragma once
// The boundary of a command. Qt's event loop must never see an exception, so every command a user
// starts (a menu item, a button, a key, a timer) runs through RunCommand: an exception the command
// lets out ends that command only, its message is shown in the standard error box through the
// window's Prompter, and the program goes on.
#include <QObject>
#include <functional>
#include <type_traits>
#include <utility>

#include "core/platform/Prompter.h"

namespace kv {

// Runs `command`; returns false when it ended with an exception (already shown).
bool RunCommand(Prompter& prompter, const std::function<void()>& command);
// How many commands are running now: a command that shows dialogs runs the event loop, in which
// another one (a timer's) may start.
int RunningCommands();

// A slot that runs `command` inside the boundary. `prompter` is asked for when the command runs,
// so a window may change its message boxes after connecting. `command` is a callable without
// arguments or a member function of `owner` without arguments.
template <class Owner, class F> auto Guarded(Owner* owner, std::function<Prompter&()> prompter, F command) {
    return [owner, prompter = std::move(prompter), command = std::move(command)] {
        RunCommand(prompter(), [&] {
            if constexpr (std::is_member_function_pointer_v<F>) {
                (owner->*command)();
            } else {
                (void)owner; // only member functions need it
                command();
            }
        });
    };
}

} // namespace kv
