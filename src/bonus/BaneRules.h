// Bane, the route-building game: a board of track pieces that the player turns and swaps
// to join station A to station B while the fuel lasts. Plain rules, no widgets: the page
// (bane) supplies sounds, waits and redraws through BaneHost.
#pragma once

#include <array>
#include <vector>

namespace ui {
class Random;
}

namespace bane {

inline constexpr int kColumns = 16;
inline constexpr int kRows = 11;
inline constexpr int kFuelMax = 100;
// Fuel a bonus obstacle gives when clicked.
inline constexpr int kBonusFuel = 10;

// What stands in a cell. Stations come in four kinds each, one per exit side.
enum Kind : int {
  kEmpty = 0,
  kStraightLR = 1,
  kCrossing = 2,
  kStraightTB = 3,
  kCurveLB = 4,
  kCurveLT = 5,
  kCurveRT = 6,
  kCurveRB = 7,
  kStationA = 8,  // 8 exit right, 9 left, 10 top, 11 bottom
  kStationB = 12, // 12 exit right, 13 left, 14 top, 15 bottom
  kHouse = 16,
  kTree = 17,
  kFence = 18,
  kLocomotive = 19,
  kKindCount = 20
};

// Sides of a cell as the exit table names them; kThrough marks a crossing, which passes
// track straight on from whichever side it comes in.
enum Side : int { kNoSide = 0, kLeft = 1, kRight = 2, kTop = 3, kBottom = 4, kThrough = 5 };

struct Exits {
  int first, second;
};
extern const std::array<Exits, kKindCount> ExitTable;
// New pieces are drawn from these equally likely slots; curves come most often.
extern const std::array<int, 49> TrackDealTable;

inline bool isPlainTrack(int kind) { return kind >= kStraightLR && kind <= kCurveRB; }
inline bool isObstacle(int kind) { return kind >= kHouse && kind <= kFence; }
inline bool isSpecialPiece(int kind) { return kind >= kStationA && kind <= kLocomotive; }
inline bool isStation(int kind) { return kind >= kStationA && kind < kHouse; }

struct TrackCell {
  int kind = kEmpty;
  bool connected = false;  // reached from a station: drawn highlighted
  bool bonus = false;      // an obstacle that gives fuel when clicked
  bool operator==(const TrackCell&) const = default;
};

struct CellPos {
  int col = -2, row = -2;
  bool operator==(const CellPos&) const = default;
};
inline constexpr CellPos kNoCell{-2, -2};

class BaneBoard {
 public:
  static bool inside(int col, int row) { return col >= 0 && col < kColumns && row >= 0 && row < kRows; }
  static bool inside(CellPos p) { return inside(p.col, p.row); }
  TrackCell& at(int col, int row) { return cells_[col * kRows + row]; }
  const TrackCell& at(int col, int row) const { return cells_[col * kRows + row]; }
  TrackCell& at(CellPos p) { return at(p.col, p.row); }
  const TrackCell& at(CellPos p) const { return at(p.col, p.row); }
  int connectedCount() const;
  bool operator==(const BaneBoard&) const = default;

 private:
  std::array<TrackCell, kColumns * kRows> cells_{};
};

// Where a walk along the track ended; cutOff when it was stopped by the step limit (or
// ran off the board through a crossing, which counts the same).
struct WalkEnd {
  CellPos end;
  bool cutOff = false;
};
// Walks from the station in `from` along the track, marking every cell it passes
// connected, until it stops or reaches `to`.
WalkEnd WalkTrack(BaneBoard& board, CellPos from, CellPos to);

// What the game asks of its page.
class BaneHost {
 public:
  virtual ~BaneHost() = default;
  virtual void playSound(int n) = 0;
  // Waits while the window stays live (input included).
  virtual void pause(int ms) = 0;
  // Lets pending events run once (repaints of a refill in progress).
  virtual void processEvents() = 0;
  virtual void drawCell(int col, int row) = 0;
  virtual void drawAll() = 0;
  // The program is closing: a sequence that waited must stop.
  virtual bool quitting() { return false; }
};

// What a release asks the page to run: nothing, the scoring sequence or the end; and
// whether the idle reminders start again.
enum class ReleaseOutcome { None, Score, End };
struct ReleaseResult {
  ReleaseOutcome run = ReleaseOutcome::None;
  bool remind = false;
};

// The game's single instance of state and its operations.
class BaneGame {
 public:
  BaneGame(ui::Random& random, BaneHost& host) : random_(random), host_(host) {}

  BaneBoard board;
  CellPos StationA = kNoCell, StationB = kNoCell;
  // B's kind as placed; its cell shows the locomotive once the route is complete.
  int stationBKind = kStationB;
  CellPos DragSource = kNoCell, DragTarget = kNoCell;
  bool BaneBusy = false;
  bool RouteDone = false;
  bool DragActive = false;
  bool Swapped = false;
  bool BonusTaken = false;
  int RoutePoints = 0;
  int BaneTotal = 0;
  struct Lifted {
    int kind;
    CellPos at;
  };
  std::vector<Lifted> LiftedPieces;

  int fuel() const { return fuel_; }
  void setFuel(int value);

  void NewBaneGame();
  enum class Special { StationA, StationB, House, Tree, Fence };
  void PlaceSpecial(Special which);
  bool SiteIsFree(int col, int row) const;
  // Walks from one station towards the other (sound 58 when the walk had to be cut off).
  CellPos FollowTrack(CellPos from, CellPos to);
  void TraceRoute(bool trace);
  bool CanSwapTrack() const;
  void SwapTrackCells();
  bool CanTurn() const;
  void TurnPiece(bool reverse);
  void ScoreRoute();
  void RefillColumns();
  void RestoreLifted();
  void NewStations();
  void EndBane();
  // The route's points go to the total and the tank.
  void BankRoute();
  // The two stations are joined without a move of the player's (possible only after new
  // stations were placed, and only when every new placement was joined too).
  bool routeStandsComplete() const { return BaneBoard::inside(StationB) && board.at(StationB).kind == kLocomotive; }

  // The player's input on the board. Shift reverses a turn.
  void press(CellPos cell, bool leftButton);
  void dragTo(CellPos cell);
  ReleaseResult release(bool leftButton, bool shift);

  // Counts new games; a sequence that waited compares it to see that its game is gone.
  int generation() const { return generation_; }

 private:
  bool joined(CellPos a, CellPos b) const;
  void placeStations();
  void spendFuel();
  ui::Random& random_;
  BaneHost& host_;
  int fuel_ = kFuelMax;
  int generation_ = 0;
  // The press that started the current gesture was taken (not during a sequence or after
  // the end); a release without one changes nothing.
  bool pressTaken_ = false;
};

}  // namespace bane
