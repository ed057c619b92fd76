// levels: the fixed catalogue of the main game (games, level sets, stored layouts,
// letter sets) and the working level tables that a loaded game leaves for the board.
#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace levels {

inline constexpr int kBoardColumns = 13;
inline constexpr int kBoardRows = 10;
inline constexpr int kLevelCount = 15;
// A pairs game has a single level and always plays it in this slot of the tables.
inline constexpr int kPairsLevel = 14;
inline constexpr int gameCount = 8;

// What a cell of a layout is; the digit values are those of the layout texts.
enum CellKind : std::uint8_t {
  kOpenCell = 0,    // no layer
  kOneLayer = 1,
  kTwoLayers = 2,
  kThreeLayers = 3, // its icon cannot be moved
  kNoCell = 4,      // not part of the board, holds no icon
};

// Ten rows of 13 kinds, rows from the top, columns from the left.
struct LevelLayout {
  std::array<std::array<std::uint8_t, kBoardColumns>, kBoardRows> rows{};

  constexpr std::uint8_t kind(int col, int row) const { return rows[row][col]; }
  constexpr bool operator==(const LevelLayout&) const = default;
};

// Fifteen stored layouts with their charges and limits, and the order in which a game
// plays them. The same stored layout may appear in several sets (shared, not copied).
struct LevelSet {
  char name;                                           // 'A' to 'E'
  std::array<int, kLevelCount> order;                  // stored layout of each level played
  std::array<const LevelLayout*, kLevelCount> layouts; // per stored layout
  std::array<int, kLevelCount> magic;                  // magic charges per stored layout
  std::array<int, kLevelCount> time;                   // time limit in seconds per stored layout
};

struct PairsLevel {
  const LevelLayout* layout;
  int magic;
  int time; // seconds
};

enum class GameKind { Match, Pairs };

struct GameInfo {
  const char* name;              // station name, UTF-8
  GameKind kind;
  const LevelSet* levelSet;      // match games only
  const PairsLevel* pairsLevel;  // pairs games only
  const char* letters;           // match: the seven icon letters; pairs: the card string
  int letterSetLength;           // 7 for match games; for pairs a fixed figure nothing reads
  int lettersToDraw;             // match: letters used per level; pairs: number of cards

  constexpr bool isPairsGame() const { return kind == GameKind::Pairs; }
};

// Game 0 to 7; anything else gives nullptr.
const GameInfo* gameInfo(int game);
// 'A' to 'E'; anything else gives nullptr.
const LevelSet* levelSet(char name);

// The station name of a game, empty outside 0 to 7.
QString gameName(int game);
// False outside 0 to 7.
bool isPairsGame(int game);

// What the board, clock and scene read for the loaded game, indexed by level played.
struct LevelTables {
  std::array<LevelLayout, kLevelCount> levelLayouts{};
  std::array<int, kLevelCount> levelMagic{};
  std::array<int, kLevelCount> levelTime{};
  QString letterSet;
  int letterSetLength = 0;
  int lettersToDraw = 0;

  bool operator==(const LevelTables&) const = default;
};

extern LevelTables levelTables;

// Fills levelTables for game 0 to 7. A pairs game writes only entry kPairsLevel and
// leaves entries 0 to 13 as an earlier load left them; any other game number changes
// nothing.
void LoadLevelTables(int game);

} // namespace levels
