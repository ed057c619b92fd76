// Clearing, prizes and refill: lines are emptied and lose a layer, prizes and charges
// clear their cells, icons fall and new ones drop in. The waits between the steps are
// the animation; input stays out meanwhile through `busy`.
#include "maingame/LevelCatalogue.h"
#include "maingame/MainGame.h"
#include "sound/SoundService.h"
#include "ui/Form.h"
#include "ui/Ports.h"

namespace maingame {

using namespace ui;

namespace {

constexpr int kClearCellMs = 60;
constexpr int kLayerMs = 20;
constexpr int kMarkerMs = 20;
constexpr int kManyClearedMs = 120;
constexpr int kChargeMs = 120;
constexpr int kPrizeMs = 200;
constexpr int kSpecialIconMs = 140;
constexpr int kMarkedIconMs = 100;
// One frame per pass of a column's fall, so that icons are seen to drop row by row (the
// passes themselves take microseconds).
constexpr int kFallFrameMs = 16;
// More cleared cells than this in one pass earn the big sound.
constexpr int kManyCleared = 6;

bool isPrize(int icon) { return icon == kAreaPrize || icon == kColumnPrize || icon == kRowPrize; }

}  // namespace

void MainGame::FindAndClearLines() {
  const int run = levelRun();
  clearedCount = 0;
  layersRemoved = 0;
  const IconTable scratch = LineScratch(board);
  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r < kRows; ++r) {
      if (scratch[c][r] != 0) continue;
      ++clearedCount;
      sound::PlaySound(9);
      ClearCell(c, r, true);
      if (!still(run) || !waitFor(kClearCellMs)) return;
    }
  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r < kRows; ++r) {
      BoardCell& cell = board.at(c, r);
      if (scratch[c][r] != 0 || cell.kind < levels::kOneLayer || cell.kind > levels::kThreeLayers) continue;
      --cell.kind;
      DrawTile(c, r, false, cell.kind);
      ++layersRemoved;
      if (!waitFor(kLayerMs)) return;
    }
  if (layersRemoved > 0) {
    sound::PlaySound(7);
    if (clearedCount > kManyCleared) {
      if (!waitFor(kManyClearedMs)) return;
      sound::PlaySound(12);
    }
  } else if (clearedCount > kManyCleared) {
    sound::PlaySound(12);
  }
}

void MainGame::ClearCell(int col, int row, bool withSound) {
  const int run = levelRun();
  BoardCell& cell = board.at(col, row);
  if (const int n = cell.sprite; n > 0) {
    HideSprite(n);
    const char marker = spriteState[n].marker;
    if (marker == 'M' || marker == 'T') {
      if (!waitFor(kMarkerMs) || !pumpMessages()) return;
      if (marker == 'M') {
        ++magicCharges;
      } else {
        // The level gains the bonus in seconds, and the train stands still for as many
        // clock ticks, so it does not jump back.
        trainHold += timeBonus;
        timeLimit += timeBonus;
      }
      if (withSound) sound::PlaySound(2);
    }
    spriteState[n].marker = 0;
  }
  if (!still(run)) return;
  if (isPrize(cell.icon)) prizeOnBoard[cell.icon - kAreaPrize] = false;
  cell.sprite = 0;
  cell.icon = kEmptyIcon;
}

void MainGame::Activate(CellPos cell, bool armed, bool clearFully) {
  if (!onBoard(cell)) return;
  const int run = levelRun();
  const int icon = board.at(cell).icon;
  if (armed) {
    if (icon == kBlankIcon) return;
    ClearCell(cell.col, cell.row, false);
    if (!still(run)) return;
    // The next pass counts the empty cell and takes this last layer, so a charge removes
    // the icon and every layer of its cell.
    board.at(cell).kind = levels::kOneLayer;
    sound::PlaySound(3);
    waitFor(kChargeMs);
    return;
  }
  auto area = [&](auto&& cells) {
    if (!pumpMessages()) return;
    cells();
    if (still(run)) waitFor(kPrizeMs);
  };
  switch (icon) {
    case kAreaPrize:
      sound::PlaySound(44);
      area([&] {
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            ClearAreaCell(cell.col + dx, cell.row + dy, clearFully);
            if (!still(run)) return;
          }
      });
      break;
    case kColumnPrize:
      sound::PlaySound(5);
      area([&] {
        for (int y = 0; y < kRows; ++y) {
          ClearAreaCell(cell.col, y, clearFully);
          if (!still(run)) return;
        }
      });
      break;
    case kRowPrize:
      sound::PlaySound(4);
      area([&] {
        for (int x = 0; x < kColumns; ++x) {
          ClearAreaCell(x, cell.row, clearFully);
          if (!still(run)) return;
        }
      });
      break;
    default:
      break;
  }
}

void MainGame::ClearAreaCell(int x, int y, bool clearFully) {
  if (!onBoard(x, y) || board.at(x, y).icon == kBlankIcon) return;
  const int run = levelRun();
  ClearCell(x, y, false);
  // Cleared fully, the cell keeps one layer for the next pass to take.
  if (clearFully && still(run)) board.at(x, y).kind = levels::kOneLayer;
}

bool MainGame::FallAndRefill() {
  ui::random().randomize();
  bool result = false;
  for (int c = 0; c < kColumns; ++c) {
    FallColumn(c, result);
    if (!pumpMessages()) return result;
  }
  return result;
}

void MainGame::FallColumn(int col, bool& result) {
  const int run = levelRun();
  const bool lanternActive = !prizesClearFully();
  // Each pass closes the lowest gap by moving everything above it down a row and puts a
  // new icon at the top; the passes go on while the top had to be filled.
  bool filledTop;
  do {
    filledTop = false;
    bool moved = false;
    for (int r = kRows - 1; r >= 0; --r) {
      BoardCell& cell = board.at(col, r);
      if (cell.icon == kEmptyIcon) {
        if (r == 0) {
          const auto [sprite, icon] = NewIcon();
          // Every empty cell has a parked sprite to take; without one the column stays open.
          if (!still(run) || sprite == 0) return;
          cell.sprite = sprite;
          cell.icon = icon;
          DrawIcon(col, 0, icon);
          filledTop = true;
        } else {
          BoardCell& above = board.at(col, r - 1);
          cell.sprite = above.sprite;
          cell.icon = above.icon;
          if (cell.sprite) moveSpriteTo(cell.sprite, col * kCellSize, r * kCellSize);
          if (lanternActive && cell.icon == kLanternIcon) {
            // The lantern lays a layer on every cell it falls into, up to two: it never
            // locks a cell.
            if (cell.kind == levels::kOpenCell || cell.kind == levels::kOneLayer) ++cell.kind;
            if (cell.kind <= levels::kTwoLayers) DrawTile(col, r, false, cell.kind);
          }
          above.sprite = 0;
          above.icon = kEmptyIcon;
        }
        result = true;
        moved = true;
      }
      if (!pumpMessages()) return;
    }
    if (moved && !waitFor(kFallFrameMs)) return;
  } while (filledTop);
}

std::pair<int, int> MainGame::NewIcon() {
  int n = 1;
  while (n <= kIconSprites && !spriteHidden(n)) ++n;
  if (n > kIconSprites) return {0, kEmptyIcon};
  spriteState[n].marker = 0;
  const int r = ui::random().below(kRollRange) + 1;
  const RollOutcome roll = ClassifyRoll(r, prizeOnBoard);
  if (roll.icon == kLanternIcon) {
    sound::PlaySound(10);
    waitFor(kSpecialIconMs);
    return {n, kLanternIcon};
  }
  if (isPrize(roll.icon)) {
    prizeOnBoard[roll.icon - kAreaPrize] = true;
    sound::PlaySound(13);
    waitFor(kSpecialIconMs);
    return {n, roll.icon};
  }
  const int icon = drawnLetters.isEmpty() ? 1 : drawnLetters[ui::random().below(drawnLetters.size())].unicode() - 64;
  if (roll.marker) {
    spriteState[n].marker = roll.marker;
    sound::PlaySound(2);
    waitFor(kMarkedIconMs);
  }
  return {n, icon};
}

}  // namespace maingame
