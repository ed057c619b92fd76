// The rules of Bagage: board, paths, runs, arrivals, labels and the packed bests.
#include "bonus/BagageRules.h"

#include "ui/Ports.h"

namespace bagage {

// Both modes use no grid lines, five kinds and three arrivals a turn. The whole struct is
// replaced, so a field set elsewhere does not survive a mode change.
bool SetBagageMode(BagageSettings& s, int cellSize) {
  if (cellSize == 64) {
    s = {.columns = 6, .rows = 6, .cellSize = 64, .gridLineWidth = 0, .kinds = kSuitcaseKinds,
         .lineLength = 4, .perTurn = 3};
    return true;
  }
  if (cellSize == 48) {
    s = {.columns = 8, .rows = 8, .cellSize = 48, .gridLineWidth = 0, .kinds = kSuitcaseKinds,
         .lineLength = 5, .perTurn = 3};
    return true;
  }
  return false;
}

void BagageBoard::NewBagageGame(ui::Random& random) {
  for (auto& column : cells_)
    for (BagageCell& c : column) c = BagageCell{.labelled = true};
  held = {};
  AnnounceSuitcases(random);
  MaterializeAnnounced();
  moves = 0;
  labelledTaken = 0;
}

void BagageBoard::AnnounceSuitcases(ui::Random& random) {
  int pending = 0;
  for (int c = 0; c < settings.columns; ++c)
    for (int r = 0; r < settings.rows; ++r) {
      BagageCell& cell = at(c, r);
      // A suitcase on an announced cell cancels the announcement before the count, so a placed
      // suitcase frees a slot for a new one.
      if (cell.kind != 0) cell.announced = 0;
      if (cell.announced != 0) ++pending;
    }
  // Blind draws rather than a pick among the free cells: on a nearly full board the last
  // free cell is still found, and a board with none gives up after a bounded number of tries.
  for (int n = settings.perTurn - pending; n > 0; --n) {
    bool placed = false;
    for (int t = 0; t < kAnnounceTries && !placed; ++t) {
      const int kind = 1 + random.below(settings.kinds);
      const int c = random.below(settings.columns);
      const int r = random.below(settings.rows);
      BagageCell& cell = at(c, r);
      if (cell.kind == 0 && cell.announced == 0) {
        cell.announced = kind;
        placed = true;
      }
    }
    if (!placed) return;
  }
}

void BagageBoard::MaterializeAnnounced() {
  for (int c = 0; c < settings.columns; ++c)
    for (int r = 0; r < settings.rows; ++r) {
      BagageCell& cell = at(c, r);
      if (cell.announced != 0) {
        // The label is left alone: the arriving suitcase is labelled exactly when its cell is.
        cell.kind = cell.announced;
        cell.announced = 0;
      }
    }
}

bool BagageBoard::PathExists(int col, int row) {
  // Nothing held, or either end off the board, means no path.
  if (held.kind == 0 || !inside(col, row) || !inside(held.col, held.row)) return false;
  for (int c = 0; c < settings.columns; ++c)
    for (int r = 0; r < settings.rows; ++r) at(c, r).reached = false;
  BagageCell& from = at(held.col, held.row);
  const int keptKind = from.kind;
  // The held cell is emptied so the flood can end on it, and its kind is put back before
  // returning. The target is seeded as reached whatever stands on it.
  from.kind = 0;
  at(col, row).reached = true;
  // Flood out from the target; the held suitcase's own cell counts as free for the test.
  bool grew = true;
  // Passes repeat until one adds no cell, which on a board of at most 10 x 10 stays small.
  while (grew) {
    grew = false;
    for (int c = 0; c < settings.columns; ++c)
      for (int r = 0; r < settings.rows; ++r) {
        if (!at(c, r).reached) continue;
        static constexpr int kSteps[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
        for (const auto& s : kSteps) {
          const int nc = c + s[0], nr = r + s[1];
          if (!inside(nc, nr)) continue;
          BagageCell& next = at(nc, nr);
          if (!next.reached && next.kind == 0) {
            next.reached = true;
            grew = true;
          }
        }
      }
  }
  from.kind = keptKind;
  return from.reached;
}

LineResult BagageBoard::FindLines() {
  for (int c = 0; c < settings.columns; ++c)
    for (int r = 0; r < settings.rows; ++r) at(c, r).marked = false;
  bool any = false, full = true;
  // The four directions are up-right, right, down-right and down, so each run is found from its
  // leftmost cell, or for a column its top one.
  static constexpr int kDirections[4][2] = {{1, -1}, {1, 0}, {1, 1}, {0, 1}};
  for (int c = 0; c < settings.columns; ++c)
    for (int r = 0; r < settings.rows; ++r) {
      const int kind = at(c, r).kind;
      if (kind == 0) {
        full = false;
        continue;
      }
      for (const auto& d : kDirections) {
        int n = 0;
        while (inside(c + n * d[0], r + n * d[1]) && at(c + n * d[0], r + n * d[1]).kind == kind) ++n;
        if (n < settings.lineLength) continue;
        for (int i = 0; i < n; ++i) at(c + i * d[0], r + i * d[1]).marked = true;
        any = true;
      }
    }
  // Runs win over a full board, so a move that fills the last cell but makes a run is not lost.
  if (any) return LineResult::Lines;
  return full ? LineResult::Full : LineResult::None;
}

bool BagageBoard::RemoveMarked() {
  bool labelledGone = false;
  for (int c = 0; c < settings.columns; ++c)
    for (int r = 0; r < settings.rows; ++r) {
      BagageCell& cell = at(c, r);
      if (!cell.marked) continue;
      if (cell.labelled) {
        ++labelledTaken;
        labelledGone = true;
      }
      // The reset drops the label, the mark and any announcement along with the suitcase.
      cell = BagageCell{};
    }
  return labelledGone;
}

bool BagageBoard::AllLabelsCleared() {
  // Empty labelled cells do not count; only labelled suitcases keep the game going.
  if (labelledSuitcaseCount() > 0) return false;
  for (int c = 0; c < settings.columns; ++c)
    for (int r = 0; r < settings.rows; ++r) at(c, r).announced = 0;
  return true;
}

void BagageBoard::Hold(int col, int row) {
  if (!inside(col, row) || at(col, row).kind == 0) return;
  // The previously held suitcase loses its mark.
  if (held.kind != 0 && inside(held.col, held.row)) at(held.col, held.row).marked = false;
  const BagageCell& cell = at(col, row);
  held = {.kind = cell.kind, .labelled = cell.labelled, .col = col, .row = row};
  at(col, row).marked = true;
}

void BagageBoard::LiftHeld() {
  BagageCell& from = at(held.col, held.row);
  // The label stays on the cell the suitcase leaves; the held record carries the suitcase's own
  // label to the target.
  from.kind = 0;
  from.marked = false;
}

void BagageBoard::PlaceHeld() {
  BagageCell& to = at(targetCol, targetRow);
  to.kind = held.kind;
  to.labelled = held.labelled;
  to.marked = false;
  to.announced = 0;
  held = {};
}

int BagageBoard::suitcaseCount() const {
  int n = 0;
  for (int c = 0; c < settings.columns; ++c)
    for (int r = 0; r < settings.rows; ++r) n += at(c, r).kind != 0;
  return n;
}

int BagageBoard::announcedCount() const {
  int n = 0;
  for (int c = 0; c < settings.columns; ++c)
    for (int r = 0; r < settings.rows; ++r) n += at(c, r).announced != 0;
  return n;
}

int BagageBoard::labelledSuitcaseCount() const {
  int n = 0;
  for (int c = 0; c < settings.columns; ++c)
    for (int r = 0; r < settings.rows; ++r) n += at(c, r).kind != 0 && at(c, r).labelled;
  return n;
}

namespace PackedBest {

namespace {
// A half outside 1 to 9998 reads as no result, so a damaged value never beats a real one.
int sane(int half) { return half >= 1 && half <= kNone ? half : kNone; }
// A packed value below 1 holds no results. Example: 370052 gives low 52 for the 6 x 6 board and
// high 37 for the 8 x 8 board.
int lowOf(int packed) { return packed < 1 ? kNone : sane(packed % 10000); }
int highOf(int packed) { return packed < 1 ? kNone : sane(packed / 10000); }
}  // namespace

int BestOf(int packed, int cellSize) { return cellSize == 48 ? highOf(packed) : lowOf(packed); }

int WithBest(int packed, int cellSize, int moves) {
  const int best = sane(moves);
  // Only the played mode's half changes. The other half is read through sane(), so a damaged half
  // comes back as 9998.
  return cellSize == 48 ? best * 10000 + lowOf(packed) : highOf(packed) * 10000 + best;
}

}  // namespace PackedBest

WinRecord RecordWin(int packed, int cellSize, int moves) {
  WinRecord w;
  w.previousBest = PackedBest::BestOf(packed, cellSize);
  // Fewer moves is better. A tie keeps the stored best, and the packed value is returned
  // unchanged.
  w.newBest = moves < w.previousBest;
  w.packed = w.newBest ? PackedBest::WithBest(packed, cellSize, moves) : packed;
  return w;
}

}  // namespace bagage
