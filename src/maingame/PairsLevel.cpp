// The pairs levels of games 2 and 5: the cards dealt face down on the tile layer, turned
// up by a click on their tile, taken off the board in pairs, on the match levels' clock.
#include "maingame/LevelCatalogue.h"
#include "maingame/MainGame.h"
#include "sound/SoundService.h"
#include "ui/Form.h"
#include "ui/Ports.h"

namespace maingame {

using namespace ui;

namespace {

// The card compared against after the start and after a pair: a no-cell whose blank icon
// no card has, so the first card of a round is compared with nothing.
constexpr CellPos kNoCard{0, 0};
// The card string's stand-in for a letter already dealt.
constexpr QChar kDealt = u'!';
constexpr int kPairShownMs = 400;
constexpr int kEndSequenceMs = 600;
constexpr int kCardSound = 40;
constexpr int kPairSound = 41;
constexpr int kEndOfLevelState = 52;

}  // namespace

void MainGame::BuildPairsBoard() {
  const levels::LevelTables& tables = levels::levelTables;
  LayOutCells(tables.levelLayouts[levels::kPairsLevel], false);
  if (!pumpMessages()) return;

  // The layouts hold exactly as many cards as the string is long once repeated, and every
  // letter occurs an even number of times: all cards pair up.
  drawnLetters.clear();
  const QString& cards = tables.letterSet;
  const int wanted = tables.lettersToDraw;
  if (!cards.isEmpty())
    while (drawnLetters.size() < wanted) drawnLetters += cards;
  drawnLetters.truncate(wanted);

  ui::random().randomize();
  int undealt = int(drawnLetters.size());
  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r < kRows; ++r) {
      BoardCell& cell = board.at(c, r);
      if (cell.kind > levels::kThreeLayers) {
        cell.icon = kBlankIcon;
        continue;
      }
      // A layout with more cards than letters would leave the rest without a picture.
      if (undealt == 0) continue;
      --undealt;
      int at;
      do {
        at = ui::random().below(drawnLetters.size());
      } while (drawnLetters[at] == kDealt);
      cell.icon = drawnLetters[at].unicode() - 64;
      drawnLetters[at] = kDealt;
    }

  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r < kRows; ++r) {
      const int n = board.at(c, r).sprite;
      spriteState[n].marker = 0;
      HideSprite(n);
    }
  selCell = kNoCard;
  prevCell = kNoCard;
  selected = dragging = busy = magicMode = false;
}

void MainGame::Image260Click(int tileSprite) {
  if (busy || !isPairsGame() || tileSprite < kFirstTileSprite || tileSprite > kSpriteCount) return;
  const Image& tile = *sprites_[tileSprite];
  const CellPos cell{tile.left() / kCellSize, tile.top() / kCellSize};
  if (!onBoard(cell) || board.at(cell).kind == levels::kNoCell) return;
  const int run = levelRun_;
  busy = true;
  if (!clockRunning) StartClock();
  selCell = cell;
  RevealOrMatch();
  if (!still(run)) return;
  if (IsLevelCleared()) {
    levelWon_ = true;
    form_.get<Timer>("Timer2").stop();
    UpdateClock();
    AdvanceLevel();
    next(form_.get<Timer>("Timer1"), kEndOfLevelState, kEndSequenceMs);
  }
  busy = false;
}

void MainGame::RevealOrMatch() {
  const int run = levelRun_;
  // A cell is never its own pair.
  const bool match = !(selCell == prevCell) && board.at(selCell).icon == board.at(prevCell).icon;
  if (!match) {
    board.at(selCell).faceUp = 1;
    board.at(prevCell).faceUp = 0;
    sound::PlaySound(kCardSound);
    ShowCards();
  } else {
    board.at(selCell).faceUp = 1;
    board.at(prevCell).faceUp = 1;
    ShowCards();
    sound::PlaySound(kCardSound);
    if (!pumpMessages() || !waitFor(kPairShownMs)) return;
    sound::PlaySound(kPairSound);
    if (!pumpMessages()) return;
    for (int c = 0; c < kColumns; ++c)
      for (int r = 0; r < kRows; ++r) {
        BoardCell& cell = board.at(c, r);
        if (!cell.faceUp) continue;
        HideSprite(cell.sprite);
        cell.kind = levels::kNoCell;
        cell.icon = kEmptyIcon;
        cell.faceUp = 0;
        DrawTile(c, r, false, levels::kOpenCell);
      }
    if (!still(run)) return;
    selCell = kNoCard;
  }
  prevCell = selCell;
}

void MainGame::ShowCards() {
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      const BoardCell& cell = board.at(c, r);
      // The card's plate turns with it: its back while face down, the plain plate face up.
      if (cell.kind == levels::kOneLayer) {
        const int t = cell.tileSprite;
        DrawTile(c, r, t >= kFirstTileSprite && spriteState[t].active, levels::kOneLayer);
      }
      if (cell.faceUp) {
        spriteState[cell.sprite].marker = 0;
        DrawIcon(c, r, cell.icon);
      } else {
        HideSprite(cell.sprite);
      }
    }
}

}  // namespace maingame
