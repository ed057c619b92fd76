// The main game's board rules: the 13 x 10 cells, which exchanges make lines, which cells
// a clearing pass empties, what a new icon becomes, and the numbers of score and clock.
// Nothing here draws or waits; the board engine (MainGame) calls these between its steps.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

#include "maingame/LevelCatalogue.h"

namespace maingame {

inline constexpr int kColumns = levels::kBoardColumns;
inline constexpr int kRows = levels::kBoardRows;
inline constexpr int kCellSize = 42;
// Sprites are parked at this top, just below the 420 visible pixels of the board.
inline constexpr int kHiddenTop = 424;
// Sprites 1 to 130 carry icons, 131 to 260 the tiles (131 + row * 13 + column).
inline constexpr int kIconSprites = 130;
inline constexpr int kFirstTileSprite = 131;
inline constexpr int kSpriteCount = 260;

// Icon codes: 1 to 14 are the letters "A" to "N" and the only icons that form lines.
inline constexpr int kEmptyIcon = 0;
inline constexpr int kLastMatchIcon = 14;
inline constexpr int kLanternIcon = 10;
inline constexpr int kBlankIcon = 15;  // what a cell of kind 4 shows
inline constexpr int kAreaPrize = 27;
inline constexpr int kColumnPrize = 28;
inline constexpr int kRowPrize = 29;
inline constexpr int kIconCount = 30;

// Tiles of the tile strips: 0 to 4 are the cell kinds, 5 the magic charge's star burst.
inline constexpr int kStarTile = 5;
inline constexpr int kTileCount = 6;

struct CellPos {
  int col = 0;
  int row = 0;
  constexpr bool operator==(const CellPos&) const = default;
};

// After a finished move both chosen cells go far off the board, and to two different
// places, so that the next press can neither pair with them nor equal them.
inline constexpr CellPos kParkedSel{30, 60};
inline constexpr CellPos kParkedPrev{60, 30};

constexpr bool onBoard(int col, int row) { return col >= 0 && col < kColumns && row >= 0 && row < kRows; }
constexpr bool onBoard(CellPos p) { return onBoard(p.col, p.row); }
// Directly above, below, left or right; the cells need not lie on the board.
constexpr bool sideNeighbours(CellPos a, CellPos b) {
  const int dc = a.col - b.col, dr = a.row - b.row;
  return (dc == 0 && (dr == 1 || dr == -1)) || (dr == 0 && (dc == 1 || dc == -1));
}
constexpr int tileSpriteOf(int col, int row) { return kFirstTileSprite + row * kColumns + col; }

struct BoardCell {
  int sprite = 0;      // icon sprite 1 to 130 showing the icon; 0 when empty
  int tileSprite = 0;  // 131 to 260, fixed
  std::uint8_t kind = 0;
  std::uint8_t icon = 0;
  std::uint8_t faceUp = 0;  // pairs levels: the card is shown
};

struct Board {
  std::array<std::array<BoardCell, kRows>, kColumns> cells{};

  BoardCell& at(int col, int row) { return cells[col][row]; }
  const BoardCell& at(int col, int row) const { return cells[col][row]; }
  BoardCell& at(CellPos p) { return cells[p.col][p.row]; }
  const BoardCell& at(CellPos p) const { return cells[p.col][p.row]; }
  // The icon of a cell, or -1 off the board (never equal to an icon).
  int iconAt(int col, int row) const { return onBoard(col, row) ? at(col, row).icon : -1; }
};

// Whether a new icon at (col, row) leaves no line, judging only the two cells to its left
// and the two above: a board filled column by column from the top has no others yet.
bool NoLineAt(const Board& board, int col, int row, int icon);

// Whether the cell's icon is the middle, end or start of three equal icons in its row
// (its column), looking two cells either way. Any icon code counts, as the swap test asks.
bool HasRowLine(const Board& board, CellPos cell);
bool HasColumnLine(const Board& board, CellPos cell);

// Whether exchanging the icons of a and b makes a line at either cell. Locked cells
// (kind 3) and no-cells (kind 4) never move; cells off the board are no move either.
// The board is left as it was.
bool CanSwap(Board& board, CellPos a, CellPos b);

// A swap that makes a line, for the player's hint: the first pair of side neighbours in
// reading order (each cell with the one to its right, then the one below) that CanSwap
// allows, with icons that differ; none when no swap on the board makes a line.
struct SwapHint {
  CellPos a, b;
  constexpr bool operator==(const SwapHint&) const = default;
};
std::optional<SwapHint> FindLineSwap(const Board& board);

// The clearing pass's scratch table: every cell's icon, with 0 wherever a line of three or
// more of one of the icons 1 to 14 runs through it. Runs are found as text: each row and
// column is spelled with "A" to "N", and per letter every run of five, then of four, then
// of three is starred, each scanning left to right without overlap. So a run of six or
// seven keeps its last icons, while eight and nine are cleared whole (five and three, five
// and four). Cells that were empty already keep their 0.
using IconTable = std::array<std::array<std::uint8_t, kRows>, kColumns>;
IconTable LineScratch(const Board& board);

// The starred form of one row or column text, as LineScratch builds it.
QString StarRuns(QString text);

// No cell of kind 1, 2 or 3 is left.
bool IsLevelCleared(const Board& board);

// What a new icon becomes for a roll r from 1 to 2000. An icon of 0 means "a letter of
// the level", with an optional marker; otherwise the icon is the lantern or a prize. A
// prize roll whose prize is on the board already gives a plain letter.
struct RollOutcome {
  int icon = 0;
  char marker = 0;  // 0, 'M' (a magic charge) or 'T' (extra time)
  constexpr bool operator==(const RollOutcome&) const = default;
};
// prizeOnBoard[0..2] are the flags of prizes 27, 28 and 29.
RollOutcome ClassifyRoll(int r, const std::array<bool, 3>& prizeOnBoard);
inline constexpr int kRollRange = 2000;

// Points of one clearing pass: the pass right after a move or activation counts more
// than a chain pass that the refill made.
constexpr int PassScore(bool firstPass, int clearedCount, int layersRemoved) {
  return firstPass ? 5 * clearedCount + 14 * layersRemoved : 2 * clearedCount + 5 * layersRemoved;
}
// The green bar grows by 6 pixels a layer for passes of two layers or more, until it has
// passed 690 pixels.
constexpr int GreenBarWidth(int width, int layersRemoved) {
  return (layersRemoved > 1 && width < 690) ? width + 6 * layersRemoved : width;
}

// The clock's numbers for a level, from its stored limit and the extra-time option. With
// extra time the limit is 1.8 times as long and the train moves 1 pixel a second instead
// of 1.8, so it starts at the same place.
struct TimeSettings {
  int timeLimit = 0;
  double trainFactor = 1.8;
  int timeBonus = 15;
};
TimeSettings TimeSettingsFor(int levelTime, bool extraTime);
// Seconds left after elapsedMs on the clock: whole minutes and seconds of the elapsed
// time (hours dropped), never below 0.
int RemainingSeconds(int timeLimit, std::int64_t elapsedMs);
// "mm:ss" with leading zeros.
QString ClockText(int seconds);
// The train's left edge for the seconds left: x0 when the time is out.
int TrainLeft(int remaining, double trainFactor, int trainX0);

}  // namespace maingame
