// PageGame: a game that lives on one page of the main window (the bonus games and the toy
// railway). The window builds the page's controls through it, runs its start-up step,
// hands it the page's show and hide, its keys and the ticks of the window's two shared
// timers, and tells it when the window closes.
#pragma once

#include <QString>
#include <functional>

#include "ui/Component.h"

namespace ui {

class Form;

// The answers to "save first?" before unsaved work would be lost.
enum class SaveFirst { Save, Discard, Stay };

// What a page game may ask of the rest of the program.
struct GameServices {
  // The dialog window's panels (pause, abort, message, highscore, toy railway menu,
  // question); true for yes.
  std::function<bool(int kind)> showDialogPanel;
  // The checkpoint save: live numbers into their Tags, then the settings file.
  std::function<void()> saveGameState;
  // Start-up has finished (page shows before that start nothing).
  std::function<bool()> startupDone;
  // Leaves the page for the start page, as the return buttons do.
  std::function<void()> returnToStart;
  // The layout chosen on the toy railway menu panel after a yes: 0 clears, 1 to 4 a demo.
  std::function<int()> demoChoice;
  // Asks whether to save unsaved work first (the question panel with a third answer).
  std::function<SaveFirst(const QString& text)> askSaveFirst;
};

class PageGame {
 public:
  virtual ~PageGame() = default;
  // The page this game lives on: 4 Bagage, 5 toy railway, 6 Blok, 7 Bane, 8 Gods.
  virtual int page() const = 0;
  // Adds the page's controls to the main window (once, while the window is built).
  virtual void build(Form& window) = 0;
  // Its step of the start-up sequence, after the settings and the language are applied;
  // the steps run in the order the games were registered.
  virtual void startup() {}
  // After every language switch (captions, glyphs and templates of the page).
  virtual void languageApplied() {}
  // The page was shown after start-up, or hidden.
  virtual void pageShown() {}
  virtual void pageHidden() {}
  // A key while the page is shown, before the window's own keys; set key to 0 to take it.
  virtual void keyDown(int& /*key*/, Shift) {}
  // A tick of the main window's Timer1 or Timer2 in the given state; false when the state
  // is not this game's.
  virtual bool timer1(int /*state*/) { return false; }
  virtual bool timer2(int /*state*/) { return false; }
  // The main window is asked to close: false keeps it open (the player chose to stay).
  virtual bool closeQuery() { return true; }
  // The main window is about to close.
  virtual void closing() {}
};

}  // namespace ui
