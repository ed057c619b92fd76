// The program's entry: arguments, the eleven windows in their order, the message loop.
#pragma once

namespace app {

// Creates every window in creation order; the first is the main window.
void createForms();
// What waits until the first frame is on the screen: the window icon, the magic cursor,
// the controls and pictures of the hidden windows and game pages.
void finishStartUp();
// The whole program; returns its exit status.
int run(int argc, char** argv);

}  // namespace app
