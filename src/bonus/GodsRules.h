// The rules of Gods, the freight-yard game: pairs of wagons pushed onto six tracks, groups
// of three or more touching wagons of a kind vanish, a bought locomotive pulls a whole track
// out. Plain C++ over Qt Core; the page (gods) paints and times what these rules do.
#pragma once

#include <QString>

#include "ui/Ports.h"

namespace gods {

constexpr int kGodsColumns = 11;
constexpr int kGodsRows = 6;
// Columns 0..2 are the loading area (grass); a wagon left standing there ends the game.
constexpr int kLoadingColumns = 3;
constexpr int kBufferColumn = kGodsColumns - 1;

constexpr int kKindEmpty = 0;
constexpr int kWagonKinds = 13;  // kinds 1..13
constexpr int kKindLoco = 14;
// Found in a group and about to go; drawn as an empty cell until RemoveVanished closes up.
constexpr int kKindVanishing = 15;

constexpr int kFirstKindCount = 6;
// The price when the price text holds no single number.
constexpr int kFallbackLocoPrice = 43;

// The sounds of the game.
constexpr int kSoundStopAtBuffer = 71;
constexpr int kSoundStopAtWagon = 72;
constexpr int kSoundVanish = 73;
constexpr int kSoundLocoStep = 74;
constexpr int kSoundPullOut = 75;
constexpr int kSoundGameOver = 76;
constexpr int kSoundLocoBought = 77;

struct WagonCell {
  int kind = kKindEmpty;
  bool onTrack = false;  // rails or grass; belongs to the cell, not to the wagon on it
  bool mark = false;     // FindGroup's scratch flag
};

struct GodsBoard {
  WagonCell cells[kGodsColumns][kGodsRows];
  WagonCell& at(int column, int row) { return cells[column][row]; }
  const WagonCell& at(int column, int row) const { return cells[column][row]; }
};

struct WagonPiece {
  int kind = kKindEmpty;
  int column = 0;
  int row = 0;
};

enum class PairMove { Up, Down, Turn };

// What the rules need from whoever shows them: each changed cell is drawn, the
// animations wait in place, and the numbered sounds play. Every call may do nothing.
class GodsView {
 public:
  virtual ~GodsView() = default;
  virtual void drawCell(int /*column*/, int /*row*/) {}
  // Columns 0..lastColumn of every row.
  virtual void drawColumns(int /*lastColumn*/) {}
  virtual void wait(int /*ms*/) {}
  virtual void playSound(int /*n*/) {}
};

// The price named by a text: its one run of digits; kFallbackLocoPrice when it holds none
// or more than one.
int ParseLocoPrice(const QString& text);

class GodsGame {
 public:
  explicit GodsGame(ui::Random& random, GodsView* view = nullptr);

  // A cleared board and the first pair in play with another announced.
  void NewGodsGame();
  // Brings the announced pair (or the bought locomotive) into the loading area and
  // announces the next pair.
  void NextPair();
  // Moves or turns the waiting pair; false when the move is not allowed.
  bool MovePair(PairMove direction);
  // Pushes the pair, or drives the locomotive, to the right; returns when all has stopped.
  void DropPair();
  // Removes every group of three or more, closing the rows up; four passes for chains.
  void ClearGroups();
  // Scores the drop and ends the game when a wagon stands in the loading area; on the end
  // the board becomes the end picture. True when the game is over.
  bool CheckGodsEnd();
  void UpdateKindCount();
  // Buys a locomotive when the points allow: it follows the pair now waiting.
  bool BuyLoco();
  bool CanBuyLoco() const { return LocoPoints >= LocoPrice; }

  // Marks the 4-connected group of the cell's kind; with three or more they become
  // vanishing wagons. True when a group was found.
  bool FindGroup(int column, int row);
  // Closes up every vanishing wagon's row from the left and counts them for this drop.
  void RemoveVanished();

  // Occupied cells of the loading area.
  int LoadingCount() const;
  // The wagons already on the tracks or cleared: the status line's first number.
  int StatusWagons() const { return WagonCount - LoadingCount(); }
  // The end picture: one track, a locomotive with one wagon.
  void ShowEndPicture();

  GodsBoard board;
  WagonPiece pieceA, pieceB;  // the pair in play, also written into the board
  int nextKindA = kKindEmpty, nextKindB = kKindEmpty;  // the announced pair, 0 for none

  int WagonCount = 0;  // the score: wagons brought into play
  int LocoPoints = 0;
  int KindCount = kFirstKindCount;
  int LocoPrice = kFallbackLocoPrice;
  int TurnPhase = 0;
  bool LocoRequested = false;
  bool KeysEnabled = false;
  int RemovalCount = 0;  // wagons removed by the current drop's clearing
  bool GameOver = false;

 private:
  void set(int column, int row, int kind);
  ui::Random& random_;
  GodsView nullView_;
  GodsView* view_;
};

}  // namespace gods
