// Bane's rules: the deal, the walk along the track, moves, scoring and the refill.
#include "bonus/BaneRules.h"

#include <algorithm>
#include <cstdlib>

#include "ui/Ports.h"

namespace bane {

namespace {

// Sounds of the game (segments of tog.wav).
constexpr int kSoundSwap = 51;
constexpr int kSoundArrived = 52;
constexpr int kSoundTurn = 55;
constexpr int kSoundLonger = 56;
constexpr int kSoundBonusOrCut = 58;

// A walk longer than this runs in a circle; it is cut off.
constexpr int kStepLimit = 9999;
// Random site draws before a placement falls back to the first free site in its range;
// with at most seven special pieces on 176 cells a draw finds one long before.
constexpr int kSiteDraws = 10000;
// New stations that happen to be joined already are placed again this often at most.
constexpr int kStationDeals = 100;

}  // namespace

const std::array<Exits, kKindCount> ExitTable = {{
    {kNoSide, kNoSide},    // empty ground
    {kLeft, kRight},       // straight left-right
    {kThrough, kThrough},  // crossing
    {kTop, kBottom},       // straight top-bottom
    {kLeft, kBottom},      // curves
    {kLeft, kTop},
    {kRight, kTop},
    {kRight, kBottom},
    {kRight, kNoSide},  // station A
    {kLeft, kNoSide},
    {kTop, kNoSide},
    {kBottom, kNoSide},
    {kRight, kNoSide},  // station B
    {kLeft, kNoSide},
    {kTop, kNoSide},
    {kBottom, kNoSide},
    {kNoSide, kNoSide},  // house, tree, fence, locomotive
    {kNoSide, kNoSide},
    {kNoSide, kNoSide},
    {kNoSide, kNoSide},
}};

const std::array<int, 49> TrackDealTable = {1, 3, 4, 5, 6, 7, 7, 6, 5, 4, 3, 1, 1, 3, 4, 5, 6,
                                            7, 7, 6, 5, 4, 3, 1, 3, 7, 5, 4, 1, 6, 1, 3, 4, 5,
                                            6, 7, 4, 5, 4, 5, 6, 7, 6, 7, 4, 5, 6, 7, 2};

int BaneBoard::connectedCount() const {
  return int(std::count_if(cells_.begin(), cells_.end(), [](const TrackCell& c) { return c.connected; }));
}

WalkEnd WalkTrack(BaneBoard& board, CellPos from, CellPos to) {
  if (!BaneBoard::inside(from)) return {from, false};
  constexpr int kNone = -1;  // no side: the walk would leave the board or has no heading
  CellPos cur = from;
  int heading = ExitTable[board.at(cur).kind].first;
  int steps = 0;
  bool taken = false;
  do {
    CellPos next = cur;
    int entry = kNone;
    if (heading == kLeft && cur.col > 0) {
      --next.col;
      entry = kRight;
    } else if (heading == kRight && cur.col < kColumns - 1) {
      ++next.col;
      entry = kLeft;
    } else if (heading == kTop && cur.row > 0) {
      --next.row;
      entry = kBottom;
    } else if (heading == kBottom && cur.row < kRows - 1) {
      ++next.row;
      entry = kTop;
    }
    const Exits x = ExitTable[board.at(next).kind];
    taken = false;
    if (x.first == kThrough) {
      // Heading off the board through a crossing would go on for ever.
      if (entry == kNone) return {cur, true};
      taken = true;
    } else if (entry == x.first) {
      heading = x.second;
      taken = true;
    } else if (entry == x.second) {
      heading = x.first;
      taken = true;
    }
    ++steps;
    if (taken) {
      board.at(cur).connected = true;
      cur = next;
      board.at(cur).connected = true;
    }
  } while (taken && cur != to && steps <= kStepLimit);
  return {cur, steps > kStepLimit};
}

void BaneGame::setFuel(int value) { fuel_ = std::clamp(value, 0, kFuelMax); }

void BaneGame::spendFuel() {
  setFuel(fuel_ - 1);
  if (fuel_ == 0) RouteDone = true;
}

void BaneGame::NewBaneGame() {
  ++generation_;
  BaneTotal = 0;
  RoutePoints = 0;
  random_.randomize();
  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r < kRows; ++r) board.at(c, r) = {TrackDealTable[random_.below(int(TrackDealTable.size()))]};
  placeStations();
  for (Special s : {Special::House, Special::Tree, Special::Tree, Special::House, Special::Fence}) PlaceSpecial(s);
  host_.drawAll();
  DragSource = DragTarget = kNoCell;
  BaneBusy = RouteDone = DragActive = Swapped = BonusTaken = false;
  pressTaken_ = false;
  LiftedPieces.clear();
  setFuel(kFuelMax);
  TraceRoute(false);
}

bool BaneGame::SiteIsFree(int col, int row) const {
  if (!BaneBoard::inside(col, row) || !isPlainTrack(board.at(col, row).kind)) return false;
  // Off the board there is nothing to stand next to, so a house, tree or fence may stand
  // on the edge (stations are always placed one cell in or more).
  constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (const auto& s : kSteps) {
    const int c = col + s[0], r = row + s[1];
    if (BaneBoard::inside(c, r) && !isPlainTrack(board.at(c, r).kind)) return false;
  }
  return true;
}

void BaneGame::PlaceSpecial(Special which) {
  int col0 = 0, cols = kColumns, row0 = 0, rows = kRows, kind = kEmpty;
  switch (which) {
    case Special::StationA:
      col0 = 1, cols = 6, row0 = 1, rows = 8;
      kind = kStationA + random_.below(4);
      break;
    case Special::StationB:
      col0 = 9, cols = 6, row0 = 2, rows = 8;
      kind = kStationB + random_.below(4);
      break;
    case Special::House: kind = kHouse; break;
    case Special::Tree: kind = kTree; break;
    case Special::Fence: kind = kFence; break;
  }
  CellPos site = kNoCell;
  for (int i = 0; i < kSiteDraws && site == kNoCell; ++i) {
    const int c = col0 + random_.below(cols), r = row0 + random_.below(rows);
    if (SiteIsFree(c, r)) site = {c, r};
  }
  for (int c = col0; c < col0 + cols && site == kNoCell; ++c)
    for (int r = row0; r < row0 + rows && site == kNoCell; ++r)
      if (SiteIsFree(c, r)) site = {c, r};
  if (site == kNoCell) return;
  board.at(site) = {kind};
  if (which == Special::StationA) StationA = site;
  if (which == Special::StationB) {
    StationB = site;
    stationBKind = kind;
  }
  host_.drawCell(site.col, site.row);
}

bool BaneGame::joined(CellPos a, CellPos b) const {
  BaneBoard copy = board;
  return BaneBoard::inside(b) && WalkTrack(copy, a, b).end == b;
}

// Two stations the deal joined already would score without a move, so they are placed
// again elsewhere; the board under them is put back first.
void BaneGame::placeStations() {
  for (int deal = 0; deal < kStationDeals; ++deal) {
    const BaneBoard before = board;
    PlaceSpecial(Special::StationA);
    PlaceSpecial(Special::StationB);
    if (!joined(StationA, StationB)) return;
    board = before;
  }
  PlaceSpecial(Special::StationA);
  PlaceSpecial(Special::StationB);
}

CellPos BaneGame::FollowTrack(CellPos from, CellPos to) {
  const WalkEnd end = WalkTrack(board, from, to);
  if (end.cutOff) {
    host_.playSound(kSoundBonusOrCut);
    host_.pause(100);
  }
  return end.end;
}

void BaneGame::TraceRoute(bool trace) {
  const int before = board.connectedCount();
  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r < kRows; ++r) board.at(c, r).connected = false;
  if (trace && BaneBoard::inside(StationA) && BaneBoard::inside(StationB)) {
    const int game = generation_;
    const CellPos end = FollowTrack(StationA, StationB);
    if (game != generation_ || host_.quitting()) return;
    if (end == StationB) {
      board.at(StationB).kind = kLocomotive;
      RouteDone = true;
      host_.drawAll();
      host_.pause(100);
      if (game != generation_ || host_.quitting()) return;
      host_.playSound(kSoundArrived);
    } else {
      FollowTrack(StationB, StationA);
      if (game != generation_ || host_.quitting()) return;
      if (board.connectedCount() >= before + 3) {
        host_.drawAll();
        host_.pause(100);
        if (game != generation_ || host_.quitting()) return;
        host_.playSound(kSoundLonger);
      }
    }
  }
  host_.drawAll();
}

bool BaneGame::CanSwapTrack() const {
  if (!BaneBoard::inside(DragSource) || !BaneBoard::inside(DragTarget)) return false;
  const int dc = std::abs(DragTarget.col - DragSource.col), dr = std::abs(DragTarget.row - DragSource.row);
  return dc + dr == 1 && isPlainTrack(board.at(DragSource).kind) && isPlainTrack(board.at(DragTarget).kind);
}

void BaneGame::SwapTrackCells() {
  std::swap(board.at(DragSource), board.at(DragTarget));
  host_.drawCell(DragSource.col, DragSource.row);
  host_.drawCell(DragTarget.col, DragTarget.row);
  host_.playSound(kSoundSwap);
}

bool BaneGame::CanTurn() const {
  if (!BaneBoard::inside(DragTarget)) return false;
  const int k = board.at(DragTarget).kind;
  return isPlainTrack(k) && k != kCrossing;
}

void BaneGame::TurnPiece(bool reverse) {
  int& k = board.at(DragTarget).kind;
  if (k == kStraightLR || k == kStraightTB)
    k = k == kStraightLR ? kStraightTB : kStraightLR;
  else
    k = kCurveLB + (k - kCurveLB + (reverse ? 3 : 1)) % 4;
  host_.drawCell(DragTarget.col, DragTarget.row);
  host_.playSound(kSoundTurn);
}

void BaneGame::ScoreRoute() {
  const int dc = StationB.col - StationA.col, dr = StationB.row - StationA.row;
  const int a = board.at(StationA).kind, b = stationBKind;
  // An axis gives a point more when a station's exit faces away from the other station
  // along it: the track has to come round.
  int extra = 0;
  if (dc > 0 && (a == kStationA + 1 || b == kStationB + 0)) ++extra;
  if (dc < 0 && (a == kStationA + 0 || b == kStationB + 1)) ++extra;
  if (dr > 0 && (a == kStationA + 2 || b == kStationB + 3)) ++extra;
  if (dr < 0 && (a == kStationA + 3 || b == kStationB + 2)) ++extra;
  RoutePoints = extra + std::abs(dc) + std::abs(dr);
  board.at(StationB).kind = kLocomotive;
  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r < kRows; ++r) {
      TrackCell& cell = board.at(c, r);
      if (cell.connected) cell = {};
      cell.bonus = false;
    }
  host_.drawAll();
}

void BaneGame::RefillColumns() {
  random_.randomize();
  LiftedPieces.clear();
  const int game = generation_;
  auto gone = [&] {
    host_.processEvents();
    return game != generation_ || host_.quitting();
  };
  for (int c = 0; c < kColumns; ++c) {
    // Special pieces above a gap are held aside, so that the track falls past them.
    bool gap = false;
    for (int r = kRows - 1; r >= 0; --r) {
      TrackCell& cell = board.at(c, r);
      if (cell.kind == kEmpty) {
        gap = true;
      } else if (gap && isSpecialPiece(cell.kind)) {
        LiftedPieces.push_back({cell.kind, {c, r}});
        cell = {};
        host_.drawCell(c, r);
      }
    }
    // Each sweep moves every gap one piece up; a gap that reaches the top row is filled.
    bool filledTop = true;
    while (filledTop) {
      filledTop = false;
      for (int r = kRows - 1; r >= 0; --r) {
        TrackCell& cell = board.at(c, r);
        if (cell.kind == kEmpty) {
          if (r > 0) {
            cell = board.at(c, r - 1);
            board.at(c, r - 1) = {};
            host_.drawCell(c, r - 1);
          } else {
            cell = {TrackDealTable[random_.below(int(TrackDealTable.size()))]};
            filledTop = true;
          }
          host_.drawCell(c, r);
        }
        if (gone()) return;
      }
    }
    if (gone()) return;
  }
}

void BaneGame::RestoreLifted() {
  for (const Lifted& l : LiftedPieces) {
    board.at(l.at) = {l.kind};
    host_.drawCell(l.at.col, l.at.row);
  }
  LiftedPieces.clear();
}

void BaneGame::NewStations() {
  // With five obstacles on the board, one in ten times one of them carries the bonus.
  int draw = random_.below(50);
  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r < kRows; ++r) {
      TrackCell& cell = board.at(c, r);
      if (!isObstacle(cell.kind)) continue;
      cell.bonus = draw == 0;
      --draw;
    }
  host_.drawAll();
  const int game = generation_;
  host_.pause(200);
  if (game != generation_ || host_.quitting()) return;
  placeStations();
  DragSource = DragTarget = kNoCell;
  TraceRoute(true);
}

void BaneGame::EndBane() {
  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r < kRows; ++r) {
      board.at(c, r).connected = false;
      board.at(c, r).bonus = false;
    }
  host_.drawAll();
}

void BaneGame::BankRoute() {
  BaneTotal += RoutePoints;
  setFuel(fuel_ + RoutePoints);
}

void BaneGame::press(CellPos cell, bool leftButton) {
  if (BaneBusy || RouteDone) return;
  pressTaken_ = true;
  DragActive = Swapped = BonusTaken = false;
  if (!leftButton) return;
  DragSource = DragTarget = cell;
  if (BaneBoard::inside(cell) && isObstacle(board.at(cell).kind) && board.at(cell).bonus) {
    host_.playSound(kSoundBonusOrCut);
    board.at(cell).bonus = false;
    host_.drawCell(cell.col, cell.row);
    setFuel(fuel_ + kBonusFuel);
    BonusTaken = true;
  } else {
    DragActive = true;
  }
}

void BaneGame::dragTo(CellPos cell) {
  if (!DragActive || BaneBusy || RouteDone) return;
  DragTarget = cell;
  if (!CanSwapTrack()) return;
  BaneBusy = Swapped = true;
  const int game = generation_;
  SwapTrackCells();
  TraceRoute(true);
  if (game != generation_) return;
  DragSource = DragTarget;
  // The move that completes a route costs nothing.
  if (RouteDone)
    DragActive = false;
  else
    spendFuel();
  BaneBusy = false;
}

ReleaseResult BaneGame::release(bool leftButton, bool shift) {
  if (!pressTaken_) return {};
  pressTaken_ = false;
  if (BaneBusy || BonusTaken) {
    BonusTaken = false;
    return {};
  }
  ReleaseResult result;
  if (leftButton) {
    if (!Swapped && CanTurn()) {
      const int game = generation_;
      TurnPiece(shift);
      TraceRoute(true);
      if (game != generation_) return {};
      if (!RouteDone) spendFuel();
    }
    if (RouteDone) {
      BaneBusy = true;
      result.run = fuel_ == 0 ? ReleaseOutcome::End : ReleaseOutcome::Score;
    }
  }
  result.remind = fuel_ > 0;
  DragActive = false;
  return result;
}

}  // namespace bane
