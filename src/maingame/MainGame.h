// MainGame: the main game on the main window's game page: the board and its 260 sprites,
// the player's moves, clearing and refill, the step machine on Timer1, the clock on
// Timer2, the score, and the scene calls they make. One instance, owned by the main
// window; it works on the window's components by name and on the pictures of TRes.
#pragma once

#include <QHash>
#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "maingame/Board.h"
#include "maingame/BoardArt.h"
#include "ui/BoardCursor.h"
#include "ui/Component.h"

namespace ui {
class Form;
class Timer;
}  // namespace ui

namespace maingame {

// The scene values the clock, the train and the level pointer work with (set by SetScene).
struct SceneState {
  int trainX0 = 51;      // the train's left edge when no time is left
  int trainTop = 433;    // the platform's row
  int pointerBase = 66;  // ViserImg top at level 0; each level is 10 pixels lower
  int mellemFirstWidth = 406;
  int mellemSecondWidth = 514;
};

inline constexpr int kPointerNormal = 13156564;
inline constexpr int kPointerLime = 65280;
inline constexpr int kMagicCursor = 5;
inline constexpr int kMessagePanel = 2;
// The total score stops here: a hand-edited or damaged stored total must not overflow.
inline constexpr int kMaxTotalScore = 999'999'999;

struct SceneRow;

class MainGame {
 public:
  // The three live numbers stay on the main window (they are saved from there); the game
  // reads and advances them through these references.
  MainGame(ui::Form& form1, int& currentGame, int& currentLevel, int& totalScore);
  MainGame(const MainGame&) = delete;
  MainGame& operator=(const MainGame&) = delete;

  // ---- what the rest of the program provides ----------------------------------------
  // The dialog window's panels: 0 the pause panel, 1 the abort question, 2 the message
  // before the last level; true for yes. Without it the pause does not wait, leaving is
  // not asked and no message is shown.
  std::function<bool(int kind)> showDialogPanel;
  // The checkpoint save of a completed level.
  std::function<void()> saveGameState;
  // The screen cursor to go back to after the magic cursor.
  int defaultCursor = 0;

  // ---- board and input state -----------------------------------------------------------
  Board board;
  CellPos selCell = kParkedSel;
  CellPos prevCell = kParkedPrev;
  bool selected = false;
  bool dragging = false;
  bool busy = false;
  bool magicMode = false;
  int grabX = 0, grabY = 0;
  QString drawnLetters;

  // What each sprite shows, kept beside its picture: the icon code (icon sprites) or the
  // tile (tile sprites) last drawn, the highlight, and the marker an icon sprite carries.
  struct SpriteState {
    int picture = -1;
    bool active = false;
    char marker = 0;  // 0, 'M' or 'T'; belongs to the sprite, so it travels with the icon
  };
  std::array<SpriteState, kSpriteCount + 1> spriteState{};

  // ---- level, clearing, clock and scene ------------------------------------------------
  int levelScore = 0;
  int magicCharges = 0;
  bool firstPass = false;
  bool specialLevel = false;
  bool clockRunning = false;
  int clearedCount = 0;
  int layersRemoved = 0;
  std::array<bool, 3> prizeOnBoard{};  // prizes 27, 28, 29
  int timeLimit = 0;
  int remaining = 0;
  std::int64_t clockStart = 0;
  double trainFactor = 1.8;
  int timeBonus = 15;
  int trainHold = 0;
  SceneState scene;

  // ---- board set-up and drawing --------------------------------------------------------
  // Makes the 260 picture controls "Image1" to "Image260" on the board area (once),
  // numbers them in creation order and wires them.
  void SetUpSprites();
  // Draws the board's pictures and the scene pictures of a game ahead of its first level,
  // so that starting the level switches the page within a frame.
  void WarmUp(int game);
  // The pictures of the board and of the game page's disc and buttons, drawn at the first
  // level start (the start page does not need them).
  void LoadPictures();
  ui::Image& sprite(int n) const { return *sprites_[n]; }
  bool spriteHidden(int n) const;
  void HideSprite(int n);
  void DrawTile(int col, int row, bool active, int tile);
  void DrawTile(CellPos cell, bool active, int tile) { DrawTile(cell.col, cell.row, active, tile); }
  void DrawIcon(int col, int row, int icon);
  void BuildMatchBoard(int level);
  // Gives every cell its kind from the layout, no icon and its tile; with hideIcons the
  // icon sprites leave the board at once.
  void LayOutCells(const levels::LevelLayout& layout, bool hideIcons);
  void HighlightAllTiles(bool active);
  bool IsLevelCleared() const { return maingame::IsLevelCleared(board); }
  int ClearBoardAnimated(bool countLeft);

  // ---- moves ---------------------------------------------------------------------------
  // The shared handlers of icon sprites 1 to 130; x and y are within the pressed sprite.
  void Image1MouseDown(int spriteNumber, ui::MouseButton button, int x, int y);
  void Image1MouseMove(int spriteNumber, int x, int y);
  void Image1MouseUp(int spriteNumber, ui::MouseButton button, int x, int y);
  // The click on tile sprite 131 to 260: turns up a card on a pairs level.
  void Image260Click(int tileSprite);
  bool CanSwap(CellPos a, CellPos b) { return maingame::CanSwap(board, a, b); }
  void SwapCells(CellPos a, CellPos b);
  void MagicClick();
  void PersonImgClick();
  void TogImgMouseUp(int x, int y);

  // ---- keys ----------------------------------------------------------------------------
  // The board's cursor: Return presses the cell under it, as the left button does there;
  // with an icon picked an arrow key swaps it with that neighbour as a drag onto it does.
  ui::BoardCursor cursor;
  // A key on the game page; true when the board took it (arrows, Return, H).
  bool BoardKey(int& key, ui::Shift shift);
  // A left press and release on the cell, as the mouse gives them.
  void PressCell(CellPos cell);
  // The picked icon dragged onto its side neighbour; false when that makes no line.
  bool DragPickedTo(CellPos cell);
  // H: one swap that makes a line pulses for a second; or a short note that there is none.
  // Free, and no part of the rules: the board and its state stay as they are.
  void ShowHint();
  // The swap the hint shows now, if any.
  std::optional<SwapHint> hintShown() const { return hintShown_; }

  // ---- clearing, prizes and refill ---------------------------------------------------
  void FindAndClearLines();
  void ClearCell(int col, int row, bool withSound);
  void Activate(CellPos cell, bool armed, bool clearFully);
  void ClearAreaCell(int x, int y, bool clearFully);
  bool FallAndRefill();
  void FallColumn(int col, bool& result);
  // A free sprite and the icon for a new cell at the top of a column.
  std::pair<int, int> NewIcon();

  // ---- step machine ----------------------------------------------------------------------
  void StartLevel();
  void Timer1Timer();
  void AdvanceLevel();
  // The bookkeeping of a won level, once: the checkpoint save and one more completed
  // level. The end sequence does it; leaving the game before that does it at once.
  void KeepWonLevel();
  // GameLabel with the end-of-level message (hidden when empty), centred over the board.
  void showMessage(const QString& text);
  // From the moment a level is won until its bookkeeping is done.
  bool levelWon() const { return levelWon_; }
  // Leaves the game for the start page, asking first while a level is running. False
  // when the player chose to stay.
  bool MenuBtnClick();
  // The start button of the game page acts only while the board is hidden or the clock
  // has not started.
  bool StartBtnAllowed() const;

  // ---- clock and score -----------------------------------------------------------------
  void SetTimeLimit();
  void StartClock();
  void UpdateClock();
  void Timer2Timer();
  void PauseClick();
  void AddPassScore(int cleared, int layers);

  // ---- pairs levels ----------------------------------------------------------------------
  void BuildPairsBoard();
  void RevealOrMatch();
  void ShowCards();

  // ---- scene -----------------------------------------------------------------------------
  // Sets the scene of a game (the level in play decides game 7's) and loads its level
  // tables. False when the level was left or the program quit while the message before
  // the last level was up.
  bool SetScene(int game);
  void PlaceTrain(int left);
  void SetPointerColour(int colour);

  // Whether the game in play is a pairs game.
  bool isPairsGame() const;
  bool prizesClearFully() const;
  // Magic and Magicno shown exactly while charges are held, with the count.
  void showMagic();
  // Counts level starts and departures: an in-place animation that let input in stops
  // when the level it belongs to was left or restarted meanwhile.
  int levelRun() const { return levelRun_; }

 private:
  // Waits with input allowed; false when the level was left or restarted meanwhile, or
  // the program is quitting: the caller must stop at once.
  bool waitFor(int ms);
  bool pumpMessages();
  bool still(int run) const;
  void next(ui::Timer& timer, int state, int ms);
  void parkCells();
  void moveSpriteTo(int n, int left, int top);
  QString templateText(const char* label) const;
  void setMatchScene(const SceneRow& row);
  // Where the board area stands on the page.
  QPoint boardAt() const;
  QImage scenePicture(const char* name) const;

  ui::Form& form_;
  int& currentGame_;
  int& currentLevel_;
  int& totalScore_;
  ui::Form* res_ = nullptr;
  std::array<ui::Image*, kSpriteCount + 1> sprites_{};
  // Cell `index` of a picture strip, cut once and shared by every sprite that shows it.
  const QImage& stripCell(const ui::Canvas& strip, int index);
  QHash<QPair<qint64, int>, QImage> stripCells_;
  bool spritesReady_ = false;
  // The hint's pulse: its own timer, so that it shares none of the game's.
  void hintTick();
  std::unique_ptr<ui::Timer> hintTimer_;
  std::optional<SwapHint> hintShown_;
  int hintStep_ = 0;
  bool hintNote_ = false;
  std::unique_ptr<ui::BoardCursor> hintMarks_[2];
  int levelRun_ = 0;
  bool levelWon_ = false;
};

}  // namespace maingame
