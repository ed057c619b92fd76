// The program's entry: arguments, the eleven windows in their order, the message loop.
#pragma once

namespace app {

// Creates every window in creation order; the first is the main window.
void createForms();
// The whole program; returns its exit status.
int run(int argc, char** argv);

}  // namespace app
