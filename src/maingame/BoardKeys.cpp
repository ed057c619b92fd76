// The main game from the keyboard: the board's cursor, a press on its cell with Return,
// swaps by arrow key, and the hint on H.
#include <cstdio>

#include "maingame/MainGame.h"
#include "ui/Form.h"
#include "ui/Ports.h"
#include "ui/Timer.h"

namespace maingame {

using namespace ui;

namespace {
// The hint's marks blink on and off four times in a second; its note stays a little longer.
constexpr int kHintBlinkMs = 125;
constexpr int kHintBlinks = 8;
constexpr int kHintNoteMs = 1500;
constexpr int kKeyH = 'H';
}  // namespace

bool MainGame::BoardKey(int& key, Shift shift) {
  if (!spritesReady_ || !form_.get<Panel>("Panel1").visible()) return false;
  if (key == kKeyH) {
    if (!shift.repeat) ShowHint();
    key = 0;
    return true;
  }
  const QPoint step = BoardCursor::step(key);
  const CellPos at{cursor.cell().x(), cursor.cell().y()};
  // With the icon under the cursor picked, an arrow moves the icon, not the cursor.
  if (!step.isNull() && cursor.shown() && selected && !isPairsGame() && at == selCell) {
    // A neighbour that makes no line is no swap: the cursor moves on to it instead, and a
    // Return there presses it as a second press would.
    if (!shift.repeat && !DragPickedTo({at.col + step.x(), at.row + step.y()})) cursor.arrow(key);
    key = 0;
    return true;
  }
  // Space keeps its pause.
  cursor.keyDown(key, shift, [this] { PressCell({cursor.cell().x(), cursor.cell().y()}); }, false);
  return key == 0;
}

void MainGame::PressCell(CellPos cell) {
  if (!onBoard(cell)) return;
  if (isPairsGame()) {
    // A card turned up lies under its icon, which takes the press and ignores it.
    if (const int icon = board.at(cell).sprite; icon && !spriteHidden(icon)) return;
    const int tile = board.at(cell).tileSprite;
    if (tile >= kFirstTileSprite && !spriteHidden(tile)) Image260Click(tile);
    return;
  }
  // Only an icon standing in its cell can be pressed, as under the pointer.
  const int s = board.at(cell).sprite;
  if (s < 1 || s > kIconSprites || spriteHidden(s)) return;
  const int x = cell.col * kCellSize + kCellSize / 2 - sprites_[s]->left();
  const int y = cell.row * kCellSize + kCellSize / 2 - sprites_[s]->top();
  if (x < 0 || y < 0 || x >= kCellSize || y >= kCellSize) return;
  Image1MouseDown(s, MouseButton::Left, x, y);
  Image1MouseUp(s, MouseButton::Left, x, y);
}

bool MainGame::DragPickedTo(CellPos to) {
  if (busy || !selected || !onBoard(selCell) || !onBoard(to)) return false;
  if (!clockRunning) StartClock();
  if (!CanSwap(selCell, to)) return false;
  // As a drag that reached the neighbour: the picked icon's highlight goes and the step
  // machine exchanges the two with the short slide of a click move.
  DrawTile(selCell, false, board.at(selCell).kind);
  selected = false;
  dragging = false;
  prevCell = to;
  busy = true;
  next(form_.get<Timer>("Timer1"), 2, 20);
  cursor.moveTo({to.col, to.row});
  return true;
}

void MainGame::ShowHint() {
  if (isPairsGame() || busy || levelWon_) return;
  // Only a board in play: after a level's end its icons have left.
  bool inPlay = false;
  for (int c = 0; c < kColumns && !inPlay; ++c)
    for (int r = 0; r < kRows && !inPlay; ++r) inPlay = board.at(c, r).sprite && !spriteHidden(board.at(c, r).sprite);
  if (!inPlay) return;
  if (!hintTimer_) {
    hintTimer_ = std::make_unique<Timer>(form_, QStringLiteral("HintTimer"));
    hintTimer_->onTimer = [this] { hintTick(); };
    for (auto& mark : hintMarks_) {
      mark = std::make_unique<BoardCursor>();
      mark->attach(form_.get<Panel>("Panel1"), kColumns, kRows,
                   [](int c, int r) { return QRect(c * kCellSize, r * kCellSize, kCellSize, kCellSize); });
    }
  }
  hintShown_ = FindLineSwap(board);
  hintStep_ = 0;
  // With ROLVEX_PUZZLE_AID set, the hint is also written to standard error, so that a
  // script playing through the real window system can follow it as a player's eyes do.
  static const bool aid = qEnvironmentVariableIsSet("ROLVEX_PUZZLE_AID");
  if (aid && hintShown_) {
    std::fprintf(stderr, "hint %d %d %d %d\n", hintShown_->a.col, hintShown_->a.row, hintShown_->b.col,
                 hintShown_->b.row);
    std::fflush(stderr);
  }
  if (hintShown_) {
    hintMarks_[0]->showAt({hintShown_->a.col, hintShown_->a.row});
    hintMarks_[1]->showAt({hintShown_->b.col, hintShown_->b.row});
    hintTimer_->setInterval(kHintBlinkMs);
  } else {
    hintNote_ = true;
    showMessage(templateText("nohint"));
    hintTimer_->setInterval(kHintNoteMs);
  }
}

void MainGame::hintTick() {
  if (!hintShown_) {
    // The note goes unless a message of the game has taken its place.
    if (hintNote_ && form_.get<Label>("GameLabel").caption() == templateText("nohint")) showMessage(QString());
    hintNote_ = false;
    return;
  }
  ++hintStep_;
  // A move started meanwhile ends the pulse.
  const bool over = hintStep_ >= kHintBlinks || busy;
  if (over) {
    for (auto& mark : hintMarks_) mark->hide();
    hintShown_.reset();
    return;
  }
  const bool on = hintStep_ % 2 == 0;
  for (int i = 0; i < 2; ++i) {
    const CellPos p = i == 0 ? hintShown_->a : hintShown_->b;
    if (on)
      hintMarks_[i]->showAt({p.col, p.row});
    else
      hintMarks_[i]->hide();
  }
  hintTimer_->setInterval(kHintBlinkMs);
}

}  // namespace maingame
