// Ending the program from outside: the termination signals and the end of the desktop
// session close the game the way its own Quit button does, so the player's state is saved.
#pragma once

#include <functional>

namespace app {

// From now on SIGTERM, SIGINT and SIGHUP (those not ignored from the start) run `closeNormally` on the event loop (the
// handler itself only writes to a pipe: nothing else is safe inside a signal handler).
// That loop may be the loop of a message or question: every one open is closed as if
// cancelled first, and none asked afterwards waits for an answer, so a message shown
// before the main window (another copy owns the settings, an unreadable settings file)
// no longer keeps the game running. After the first such signal the default action is
// back, so a second one ends a copy that hangs. The session manager's request to save
// runs `saveState`. Installing again replaces both functions.
void installShutdownHandlers(std::function<void()> closeNormally, std::function<void()> saveState);

// A signal has closed the game: when that happened before the message loop started (during
// a start-up message), the loop is not to be started at all.
bool closedBySignal();

}  // namespace app
