// The main window TForm1: its eight pages, start-up, keys and navigation, and the start
// page with its options and the choice of game and level.
#pragma once

#include <memory>

#include "maingame/MainGame.h"
#include "settings/FormState.h"
#include "settings/SettingsLock.h"
#include "ui/Form.h"
#include "ui/PageGame.h"

namespace mainwindow {

class TForm1 : public ui::Form, public settings::GameNumbersHolder {
 public:
  TForm1();

  // The live choice of the main game; copied from and to the Tags around every save.
  int currentGame = 0;
  int currentLevel = 0;
  int totalScore = 0;
  settings::GameNumbers gameNumbers() const override {
    return {currentGame, currentLevel, totalScore};
  }
  // The checkpoint save with the live numbers (settings::SaveGameState).
  void SaveGameState() { settings::SaveGameState(gameNumbers()); }

  // Start-up has finished; the bonus pages start their games on show only after it.
  bool startupDone = false;
  // The screen cursor in force when the window was created.
  int defaultCursor = 0;
  // Held from start-up to close: another copy on the same settings file runs read-only.
  settings::SettingsLock settingsLock;

  void FormCreate();
  // Pictures the first frame does not need (the magic cursor), loaded after it is painted.
  void LoadDeferredArt();
  // Makes what a level start needs, ahead of the click that starts it.
  void PrepareLevelStart();
  void FormShow();
  void FormActivate();
  bool FormCloseQuery();
  void FormClose();
  void FormKeyDown(int& key, ui::Shift shift);

  void StartupBtnClick();
  void HlpBtnClick();
  void ExitBtnClick();
  void BonusBtnClick(int n);
  void ReturBtnClick();
  void StartBtnClick();
  void PauseBtnClick();
  void MenuBtnClick();
  void TabSheet1Hide();
  // The tick handlers of the two shared timers: each owner acts on its own states.
  void Timer1Timer();
  void Timer2Timer();

  // The main game on the game page (board, moves, step machine, clock).
  std::unique_ptr<maingame::MainGame> mainGame;
  // The games of pages 4 to 8, in the order of their start-up steps; and what they may ask
  // of the rest of the program.
  std::vector<std::unique_ptr<ui::PageGame>> pageGames;
  ui::GameServices services;
  // The game on page n, or null.
  ui::PageGame* pageGame(int n) const;

  void TabSheet2Show();
  void GameNumberCBChange();
  void GameLevelCBChange();
  void AllowEditBtnClick();
  void DKRBClick();
  void VisHS1Click();
  // The sound options (CheckBox1, and CheckBox2 whose bell PlaySound reads as it plays).
  void CheckBox1Click();
  // The start picture's hints: the three-line captions of the two toys pictured on it.
  void Introimg1MouseMove(int x, int y);
  void HSBtnClick();
  void bonuslabelClick();
  // Asks before it resets the game, the options and the unlock count.
  void Spil1Click();
  void ResetGameAndOptions();
  // Shows the yes/no question panel with the text; true for yes.
  bool askQuestion(const QString& text);
  // A click on the flags picture at x.
  void sprogimgMouseUp(int x);
  void Gods1Click();
  void Blok1Click();
  void Bane1Click();
  void Bagage1Click();
  // The help page draws its picture in the chosen language when it is first shown.
  void TabSheet3Show();
  // The help's two pages: the games, and the toy railway. Opening the help shows the first.
  void ShowHelpPage(int sheetPage);
  int helpPage() const { return helpPage_; }

  ui::TabSheet& page(int n) const;  // TabSheet1 to TabSheet8
  void showPage(int n);
  void restoreCursor();

 private:
  void buildStartPage();
  void buildGamePage();
  void buildOtherPages();
  void buildStartArt();
  void wireHandlers();
  void wirePageGames();
  void buildSoundTestField();
  void pagesMade(std::size_t first, std::size_t last);
  // The page games once their pages are made, none before.
  const std::vector<std::unique_ptr<ui::PageGame>>& madePageGames() const;
  void applyLanguageToPages();
  // How far the start-up has come, for pages made after it began.
  bool settingsLoaded_ = false;
  bool defaultsWon_ = false;
  bool languageLoaded_ = false;
  // The window title as the language gives it, with the version of the program file.
  void showVersionInCaption();
  QString captionVersion_;
  // The start page's button that opened the page now shown (help or a bonus page): the
  // keyboard focus goes back to it on the way back. Empty for every other way there.
  QString openedBy_;
  int helpPage_ = 0;
  // The page each help picture (Danish, English) holds; -1 before its first drawing.
  int helpDrawn_[2] = {-1, -1};
  // Made in PageGames.cpp, one line a game; each game may keep the window's services.
  static std::vector<std::unique_ptr<ui::PageGame>> makePageGames(ui::GameServices& services);
};

// The build's own text for the start page: version and build date.
QString buildText();
// The version of this build as four numbers ("5.0.3.0").
QString versionText();

}  // namespace mainwindow
