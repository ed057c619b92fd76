// Ending the program from outside: the termination signals and the end of the desktop
// session close the game the way its own Quit button does, so the player's state is saved.
#pragma once

#include <functional>

namespace app {

// From now on SIGTERM, SIGINT and SIGHUP (those not ignored from the start) run `closeNormally` on the event loop (the
// handler itself only writes to a pipe: nothing else is safe inside a signal handler).
// After the first such signal the default action is back, so a second one ends a copy
// that hangs. The session manager's request to save runs `saveState`.
void installShutdownHandlers(std::function<void()> closeNormally, std::function<void()> saveState);

}  // namespace app
