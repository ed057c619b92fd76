// The keys the game's handlers know: classic virtual-key numbers (Escape 27, Space 32,
// F1 112, ...), the same on every page and in the tests that press them.
#pragma once

namespace ui {

// The virtual-key number of a Qt key; 0 for a key the table does not know.
int virtualKey(int qtKey);

constexpr int kKeyBackspace = 8;
constexpr int kKeyTab = 9;
constexpr int kKeyReturn = 13;
constexpr int kKeyEscape = 27;
constexpr int kKeySpace = 32;
constexpr int kKeyLeft = 37;
constexpr int kKeyUp = 38;
constexpr int kKeyRight = 39;
constexpr int kKeyDown = 40;
constexpr int kKeyDelete = 46;
constexpr int kKeyP = 80;
constexpr int kKeyF1 = 112;

}  // namespace ui
