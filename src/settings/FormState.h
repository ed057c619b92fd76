// The saved state of every window and of its persistent controls,
// the built-in defaults, and the checkpoint save with its error message.
#pragma once

#include <cstddef>
#include <cstdint>

#include "settings/SettingsStore.h"

namespace ui {
class Form;
}

namespace settings {

// The program's one settings store. Its machine facts come from ui::system() and its
// form-section hooks are SaveFormState and RestoreFormState.
SettingsStore& current();

// The integer a window or control Tag holds when no best result exists yet: 9998 in
// both halves of a packed pair (high * 10000 + low).
inline constexpr int kPackedNone = 99989998;
// Best results at or above this are leftovers of a cleared result and show as 0.
inline constexpr int kNoResult = 9998;
// The settings layout this program writes into the user value "VER".
inline constexpr int kSettingsVersion = 5;

// Rebuilds the form section: trims the list to "[FORM]" and appends, for every window in
// creation order, its window line and then the lines of its persistent controls in their
// creation order. Throws std::runtime_error when the list has no "[FORM]" line. Controls
// still to be made must be made first, while their lines are in the store: the store's
// save does that (beforeFormSave) before it runs this.
void SaveFormState(SettingsStore& store);
// Applies every window and control line present in the store; a missing line leaves
// its window or control as it is, a field that does not parse takes its fallback.
// Controls a window has not made yet are passed over: it restores them when it makes them.
void RestoreFormState(SettingsStore& store);
void RestoreFormState();
// The lines of one window's made controls [first, last) (for controls made late).
void RestoreControls(SettingsStore& store, const ui::Form& form, std::size_t first = 0,
                     std::size_t last = SIZE_MAX);

// The built-in options, counters and best results, set on the windows by name; controls
// that do not exist are passed over.
void ApplyDefaultSettings();
// The part of them for the controls of the main window's game pages, which may be made
// after the rest.
void ApplyPageDefaults();

// The main game's live numbers, which travel between runs in the Tags of Form1, Res and
// TogDlg.
struct GameNumbers {
  int currentGame = 0;
  int currentLevel = 0;
  int totalScore = 0;
};

// The main window keeps the live numbers; SaveGameState() asks it through this.
class GameNumbersHolder {
 public:
  virtual ~GameNumbersHolder() = default;
  virtual GameNumbers gameNumbers() const = 0;
};

// The checkpoint save: copies the game numbers into their Tags and the toy train's speed
// (TrackBar1 on Form1) into the Tag of TintoyF, then saves. A failed save shows the
// template "inierror" of Res with every "#1" replaced by the settings file name, and the
// game goes on. The overload without numbers takes them from the main window when it is
// a GameNumbersHolder and leaves the three Tags alone otherwise.
void SaveGameState(const GameNumbers& numbers);
// A settings file that exists but could not be read is left alone: the player hears so
// once, at start, from the template "inireaderror" of Res ("#1" the file name).
void ReportUnreadableSettings();
void SaveGameState();

}  // namespace settings
