// TTogDlg: the dialog window with its panels (pause, abort, message, highscore, toy
// railway menu, question). Its Tag keeps the main game's running total between runs.
#pragma once

#include "ui/Form.h"
#include "ui/PageGame.h"

namespace dialog {

// The panels by the number a caller asks for.
enum DialogKind { kPause = 0, kAbort = 1, kMessage = 2, kHighscore = 3, kToyMenu = 4, kQuestion = 5 };

class TTogDlg : public ui::Form {
 public:
  TTogDlg();

  // Shows the panel of the kind alone, with the window shrunk around it, modally over
  // the main window; true when it was closed with the answer yes. Kinds outside 0 to 5
  // show nothing and answer no.
  bool ShowDialogPanel(int kind);
  // Arranges the window for a kind as ShowDialogPanel does, without running it.
  void ArrangePanel(int kind);

  // Yes for GoBtn, YesBtn, OkBtn, HScloseBtn and JaBtn; no for NoBtn, cancelBtn, NejBtn.
  void GoBtnClick();
  void NoBtnClick();
  // The toy railway panel's buttons: the clicked button's Tag (0 for cleanupBtn, 1 to 4
  // for the demos) becomes DemoChoice, and the answer is yes.
  void DemoBtn1Click(const ui::Component& sender);

  // The layout chosen on the toy railway panel: 0 clears the table, 1 to 4 a demo.
  int DemoChoice = 0;

  // The keys of the panel shown: Return and Space take the focused button; Escape closes
  // (no on the questions, cancel on the toy railway menu); P and F1 also end the pause;
  // Y or J answer the questions yes and N no; 1 to 4 choose a demo layout; the arrows
  // move the focus between the panel's buttons.
  void FormKeyDown(int& key, ui::Shift shift);
  // The button Return takes: the panel's button with the focus, else the one it opened on.
  ui::Control* focusedButton() const;

  // Whether to save unsaved work first, asked on the question panel with `text` and a third
  // button beside yes and no: yes saves, no throws the work away, and the third button,
  // Escape and the close box stay where the player was.
  ui::SaveFirst AskSaveFirst(const QString& text);

 private:
  void EnsurePicture(const char* imageName, const char* art);
  void buildPanels();
  void buildHighscoreTable();
  void buildSaveFirstButton();
  // The buttons of the panel shown, in Tab order.
  std::vector<const char*> shownButtons() const;
  // Lays out the question panel around its question; returns the panel's size.
  QSize ArrangeQuestion();
  int shownKind_ = -1;
  // The question panel asks AskSaveFirst's question; the third button was chosen.
  bool saveFirst_ = false;
  bool stayChosen_ = false;
};

}  // namespace dialog
