// The rules of the freight-yard game.
#include "bonus/GodsRules.h"

#include <utility>
#include <vector>

namespace gods {

namespace {

// Waits of the animations, in milliseconds.
constexpr int kPairStepMs = 40;
constexpr int kLocoStepMs = 100;
constexpr int kLocoCoupleMs = 200;
constexpr int kPullStepMs = 100;
constexpr int kCloseUpStepMs = 20;

constexpr int kPullSteps = kGodsColumns;  // enough to take a whole row out of the yard
constexpr int kClearPasses = 4;

bool inside(int column, int row) {
  return column >= 0 && column < kGodsColumns && row >= 0 && row < kGodsRows;
}

}  // namespace

int ParseLocoPrice(const QString& text) {
  QString digits = text;
  for (QChar& c : digits)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) c = QLatin1Char(' ');
  bool ok = false;
  const int price = digits.trimmed().toInt(&ok);
  return ok ? price : kFallbackLocoPrice;
}

GodsGame::GodsGame(ui::Random& random, GodsView* view)
    : random_(random), view_(view ? view : &nullView_) {
  for (int c = 0; c < kGodsColumns; ++c)
    for (int r = 0; r < kGodsRows; ++r) board.at(c, r).onTrack = c >= kLoadingColumns;
}

void GodsGame::set(int column, int row, int kind) {
  board.at(column, row).kind = kind;
  view_->drawCell(column, row);
}

void GodsGame::NewGodsGame() {
  for (int c = 0; c < kGodsColumns; ++c)
    for (int r = 0; r < kGodsRows; ++r) {
      board.at(c, r) = WagonCell{kKindEmpty, c >= kLoadingColumns, false};
      view_->drawCell(c, r);
    }
  LocoRequested = false;
  KindCount = kFirstKindCount;
  nextKindA = nextKindB = kKindEmpty;
  RemovalCount = 0;
  GameOver = false;
  // The first call only announces a pair; the second brings it into play.
  NextPair();
  WagonCount = 0;
  LocoPoints = 0;
  NextPair();
  view_->drawColumns(kBufferColumn);
}

void GodsGame::NextPair() {
  random_.randomize();
  if (LocoRequested) {
    // The announced pair waits for the next turn; the locomotive stands alone, its empty
    // partner only keeps the pair's moves the same.
    pieceA = {kKindLoco, 1, 2};
    pieceB = {kKindEmpty, 0, 2};
    board.at(1, 2).kind = kKindLoco;
    LocoRequested = false;
    return;
  }
  if (nextKindA > kKindEmpty) {
    pieceA = {nextKindA, 0, 2};
    pieceB = {nextKindB, 0, 3};
    board.at(0, 2).kind = pieceA.kind;
    board.at(0, 3).kind = pieceB.kind;
  }
  nextKindA = random_.below(KindCount) + 1;
  nextKindB = random_.below(KindCount) + 1;
  TurnPhase = 0;
  WagonCount += 2;
}

bool GodsGame::MovePair(PairMove direction) {
  if (pieceA.column > kLoadingColumns || pieceB.column > kLoadingColumns) return false;
  WagonPiece a = pieceA, b = pieceB;
  switch (direction) {
    case PairMove::Up:
      if (a.row <= 0 || b.row <= 0) return false;
      --a.row;
      --b.row;
      break;
    case PairMove::Down:
      if (a.row >= kGodsRows - 1 || b.row >= kGodsRows - 1) return false;
      ++a.row;
      ++b.row;
      break;
    case PairMove::Turn: {
      if (a.kind == kKindLoco) return false;
      TurnPhase = (TurnPhase + 1) % 4;
      // Each step turns the pair a quarter round A: B below, right of, above, left of A.
      switch (TurnPhase) {
        case 1:
          a.column = 0, b.column = 1, ++a.row;
          break;
        case 2:
          a.column = 0, b.column = 0, --b.row;
          break;
        case 3:
          a.column = 1, b.column = 0, --a.row;
          break;
        default:
          a.column = 0, b.column = 0, ++b.row;
          break;
      }
      if (a.row < 0 || b.row < 0) ++a.row, ++b.row;
      if (a.row >= kGodsRows || b.row >= kGodsRows) --a.row, --b.row;
      break;
    }
  }
  // The loading area holds nothing but the pair, so the new cells are free.
  board.at(pieceA.column, pieceA.row).kind = kKindEmpty;
  board.at(pieceB.column, pieceB.row).kind = kKindEmpty;
  pieceA = a;
  pieceB = b;
  board.at(a.column, a.row).kind = a.kind;
  board.at(b.column, b.row).kind = b.kind;
  return true;
}

void GodsGame::DropPair() {
  if (pieceA.kind == kKindLoco) {
    WagonPiece& loco = pieceA;
    const int row = loco.row;
    while (loco.column < kBufferColumn && board.at(loco.column + 1, row).kind == kKindEmpty) {
      view_->wait(kLocoStepMs);
      set(loco.column, row, kKindEmpty);
      ++loco.column;
      set(loco.column, row, kKindLoco);
      if (loco.column < kBufferColumn && board.at(loco.column + 1, row).kind == kKindEmpty)
        view_->playSound(kSoundLocoStep);
    }
    view_->wait(kLocoCoupleMs);
    // Coupled up, the locomotive draws the whole row back out past the loading area.
    for (int step = 0; step < kPullSteps; ++step) {
      for (int c = 0; c < kBufferColumn; ++c) {
        board.at(c, row).kind = board.at(c + 1, row).kind;
        view_->drawCell(c, row);
        view_->drawCell(c + 1, row);
      }
      set(kBufferColumn, row, kKindEmpty);
      view_->playSound(kSoundPullOut);
      view_->wait(kPullStepMs);
    }
    return;
  }
  // The right-hand piece moves first, so a lying pair does not block itself.
  if (pieceA.column < pieceB.column) std::swap(pieceA, pieceB);
  bool moving[2] = {true, true};
  WagonPiece* pieces[2] = {&pieceA, &pieceB};
  while (moving[0] || moving[1]) {
    for (int i = 0; i < 2; ++i) {
      if (!moving[i]) continue;
      WagonPiece& p = *pieces[i];
      if (p.column < kBufferColumn && board.at(p.column + 1, p.row).kind == kKindEmpty) {
        board.at(p.column, p.row).kind = kKindEmpty;
        ++p.column;
        board.at(p.column, p.row).kind = p.kind;
      } else {
        moving[i] = false;
        view_->playSound(p.column == kBufferColumn ? kSoundStopAtBuffer : kSoundStopAtWagon);
      }
    }
    view_->wait(kPairStepMs);
    view_->drawColumns(kBufferColumn);
  }
}

bool GodsGame::FindGroup(int column, int row) {
  for (auto& col : board.cells)
    for (WagonCell& cell : col) cell.mark = false;
  const int kind = board.at(column, row).kind;
  if (kind == kKindEmpty) return false;
  // A flood over the 4-connected neighbours of the same kind.
  std::vector<std::pair<int, int>> group{{column, row}};
  board.at(column, row).mark = true;
  for (std::size_t i = 0; i < group.size(); ++i) {
    const auto [c, r] = group[i];
    static constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& s : kSteps) {
      const int nc = c + s[0], nr = r + s[1];
      if (!inside(nc, nr)) continue;
      WagonCell& n = board.at(nc, nr);
      if (n.mark || n.kind != kind) continue;
      n.mark = true;
      group.push_back({nc, nr});
    }
  }
  const bool found = group.size() >= 3;
  for (const auto& [c, r] : group) {
    WagonCell& cell = board.at(c, r);
    if (found) cell.kind = kKindVanishing;
    cell.mark = false;
    view_->drawCell(c, r);
  }
  return found;
}

void GodsGame::RemoveVanished() {
  view_->playSound(kSoundVanish);
  for (int r = 0; r < kGodsRows; ++r)
    for (int c = 0; c < kGodsColumns; ++c) {
      if (board.at(c, r).kind != kKindVanishing) continue;
      ++RemovalCount;
      for (int x = c; x >= 1; --x) {
        set(x, r, board.at(x - 1, r).kind);
        view_->wait(kCloseUpStepMs);
      }
      set(0, r, kKindEmpty);
    }
}

void GodsGame::ClearGroups() {
  RemovalCount = 0;
  // Closing up can bring new groups together; later passes catch the chain.
  for (int pass = 0; pass < kClearPasses; ++pass)
    for (int c = 0; c < kGodsColumns; ++c)
      for (int r = 0; r < kGodsRows; ++r)
        if (FindGroup(c, r)) RemoveVanished();
}

int GodsGame::LoadingCount() const {
  int n = 0;
  for (int c = 0; c < kLoadingColumns; ++c)
    for (int r = 0; r < kGodsRows; ++r)
      if (board.at(c, r).kind != kKindEmpty) ++n;
  return n;
}

void GodsGame::UpdateKindCount() {
  struct Step {
    int above, kinds;
  };
  static constexpr Step kSteps[] = {{125, 13}, {100, 12}, {75, 11}, {50, 10}, {25, 8}};
  KindCount = kFirstKindCount;
  for (const Step& s : kSteps)
    if (WagonCount > s.above) {
      KindCount = s.kinds;
      break;
    }
}

bool GodsGame::CheckGodsEnd() {
  // The first three wagons of a drop only clear the way; each one beyond earns a point.
  if (RemovalCount > 3) LocoPoints += RemovalCount - 3;
  const int left = LoadingCount();
  if (left > 0) WagonCount -= left;
  UpdateKindCount();
  if (left > 0) {
    GameOver = true;
    KeysEnabled = false;
    ShowEndPicture();
  }
  return left > 0;
}

void GodsGame::ShowEndPicture() {
  for (int c = 0; c < kGodsColumns; ++c)
    for (int r = 0; r < kGodsRows; ++r) board.at(c, r) = WagonCell{kKindEmpty, r == 4, false};
  board.at(2, 4).kind = kKindLoco;
  board.at(1, 4).kind = 12;
  view_->drawColumns(kBufferColumn);
}

bool GodsGame::BuyLoco() {
  if (!CanBuyLoco() || LocoRequested || GameOver) return false;
  LocoRequested = true;
  LocoPoints -= LocoPrice;
  return true;
}

}  // namespace gods
