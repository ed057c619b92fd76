// Tests of the main game's catalogue: the stored sets and layouts, and what loading a
// game leaves in the working level tables.
#include "maingame/LevelCatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

// Declaring PrintTo for QString inside Qt's namespace lets googletest find it by
// argument-dependent lookup, so a failed comparison prints the quoted text instead of raw bytes.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

using namespace levels;

// Turns a layout into ten strings, top row first, each character the kind digit of a column from
// left to right, so an expected layout can be written as rows of text such as "0011111111004".
std::vector<std::string> rowsOf(const LevelLayout& layout) {
  std::vector<std::string> rows;
  for (int row = 0; row < kBoardRows; ++row) {
    std::string text;
    for (int col = 0; col < kBoardColumns; ++col) text += char('0' + layout.kind(col, row));
    rows.push_back(text);
  }
  return rows;
}

// Dereferences without a check: levelSet gives nullptr for a name outside the catalogue ('F'
// below), so callers pass only 'A' to 'E'.
const LevelLayout& stored(char set, int index) { return *levelSet(set)->layouts[index]; }

// The time limits and charges per level played, as they result from each set's order.
struct PlayedLevels {
  // Game number in the catalogue; games 2 and 5 have no entry here because they are pairs games.
  int game;
  // Seconds allowed for each level index, 0 to 14.
  std::array<int, kLevelCount> time;
  // Level indices whose levelMagic must be 1; every other level must be 0.
  std::vector<int> chargedLevels;
  // The seven-letter set, of which five letters are drawn per level.
  const char* letters;
};

// Games 1 and 6 list the same times and charges but different letters; the shared-layout test
// below relies on this.
const PlayedLevels kPlayedLevels[] = {
    {0, {240, 240, 240, 240, 240, 300, 300, 300, 320, 240, 240, 320, 320, 300, 300}, {},
     "BGKHIDF"},
    {1, {240, 240, 240, 240, 240, 320, 300, 300, 320, 300, 340, 320, 320, 300, 340}, {10, 14},
     "CALMNDF"},
    {3, {240, 240, 240, 240, 240, 300, 300, 300, 320, 300, 320, 320, 320, 340, 340}, {13, 14},
     "BALENHF"},
    {4, {240, 240, 240, 240, 240, 300, 320, 320, 340, 300, 320, 300, 300, 320, 340}, {8, 14},
     "CNKHIDE"},
    {6, {240, 240, 240, 240, 240, 320, 300, 300, 320, 300, 340, 320, 320, 300, 340}, {10, 14},
     "CGKHNID"},
    {7, {240, 240, 240, 240, 240, 320, 300, 300, 320, 300, 340, 320, 320, 300, 260}, {10},
     "BALENHF"},
};

TEST(LevelsTables, MatchGameGivesTimesChargesAndLettersPerLevelPlayed) {
  for (const PlayedLevels& expected : kPlayedLevels) {
    SCOPED_TRACE("game " + std::to_string(expected.game));
    LoadLevelTables(expected.game);
    EXPECT_EQ(levelTables.levelTime, expected.time);
    for (int level = 0; level < kLevelCount; ++level) {
      // Membership test: for game 1, level 10 is in {10, 14}, so its levelMagic must be 1.
      const bool charged = std::ranges::count(expected.chargedLevels, level) > 0;
      EXPECT_EQ(levelTables.levelMagic[level], charged ? 1 : 0) << "level " << level;
    }
    EXPECT_EQ(levelTables.letterSet, QString::fromLatin1(expected.letters));
    EXPECT_EQ(levelTables.letterSetLength, 7);
    EXPECT_EQ(levelTables.lettersToDraw, 5);
  }
}

TEST(LevelsTables, LevelsPlayTheStoredLayoutsInTheSetsOrder) {
  LoadLevelTables(0);
  EXPECT_EQ(rowsOf(levelTables.levelLayouts[0]),
            (std::vector<std::string>{"0000000000004", "0000000000004", "0011111111004",
                                      "0011111111004", "0011111111004", "0011111111004",
                                      "0000000000004", "0000000000004", "4444444444444",
                                      "4444444444444"}));
  // Level 1 of the first game is stored layout 2, not 1.
  EXPECT_EQ(rowsOf(levelTables.levelLayouts[1]),
            (std::vector<std::string>{"0000000000004", "0111100111104", "0122100122104",
                                      "0122111122104", "0122111122104", "0122100122104",
                                      "0111100111104", "0000000000004", "4444444444444",
                                      "4444444444444"}));
  // The level tables hold copies equal to the stored layouts, so order[1] being 2 is what makes
  // level 1 match stored layout 2.
  EXPECT_EQ(levelTables.levelLayouts[1], stored('A', 2));
  for (int level = 0; level < kLevelCount; ++level)
    EXPECT_EQ(levelTables.levelLayouts[level], stored('A', levelSet('A')->order[level]));

  // Game 7's last level is the one place where set E differs from B: its own layout, 260 seconds
  // and no charge.
  LoadLevelTables(7);
  EXPECT_EQ(rowsOf(levelTables.levelLayouts[14]),
            (std::vector<std::string>{"1111111111111", "1111111111111", "1111111111111",
                                      "1111111111111", "1111122211111", "1111122211111",
                                      "1111122211111", "2222222222222", "2222222222222",
                                      "4444444444444"}));
  EXPECT_EQ(levelTables.levelTime[14], 260);
  EXPECT_EQ(levelTables.levelMagic[14], 0);
}

TEST(LevelsTables, SharedStoredLayoutsGiveTheSameLevels) {
  LoadLevelTables(1);
  // Copied, because the next load overwrites the global tables.
  const LevelTables game1 = levelTables;
  LoadLevelTables(6);
  EXPECT_EQ(levelTables.levelLayouts, game1.levelLayouts);
  EXPECT_EQ(levelTables.levelTime, game1.levelTime);
  EXPECT_EQ(levelTables.levelMagic, game1.levelMagic);
  EXPECT_NE(levelTables.letterSet, game1.letterSet);

  // Set E reuses B's first 14 layouts in B's order; only its final level differs.
  LoadLevelTables(7);
  // Stops one short of kLevelCount: level 14 is expected to differ.
  for (int level = 0; level < kLevelCount - 1; ++level)
    EXPECT_EQ(levelTables.levelLayouts[level], game1.levelLayouts[level]) << "level " << level;
  EXPECT_NE(levelTables.levelLayouts[14], game1.levelLayouts[14]);

  // Sets C and D point at B's and A's layouts where they repeat them.
  EXPECT_EQ(stored('C', 9), stored('B', 8));
  EXPECT_EQ(stored('C', 14), stored('B', 14));
  EXPECT_EQ(stored('D', 4), stored('B', 4));
  EXPECT_EQ(stored('D', 11), stored('A', 11));
  EXPECT_NE(stored('D', 5), stored('B', 5));
}

// A pairs game's expected values: its last level's time, the card string of letters in pairs, the
// number of distinct letters (half the string: 24 characters give 12), and the number of cards
// dealt.
struct PairsCase {
  int game;
  int time;
  const char* cards;
  int letterSetLength;
  int cardCount;
};

// Game 4 is loaded first, so levels before kPairsLevel hold known content that a pairs load must
// leave untouched.
TEST(LevelsTables, PairsGameWritesOnlyTheLastLevel) {
  const PairsCase cases[] = {
      {2, 220, "DDJJPPQQRRSSTTUUVVWWYYZZ", 12, 48},
      {5, 280, "DDJJRRSSTTUUVVWWXXYY", 10, 70},
  };
  for (const PairsCase& c : cases) {
    SCOPED_TRACE("game " + std::to_string(c.game));
    // Reloaded on each case so both cases start from the same tables.
    LoadLevelTables(4);
    const LevelTables before = levelTables;
    LoadLevelTables(c.game);
    for (int level = 0; level < kPairsLevel; ++level) {
      EXPECT_EQ(levelTables.levelLayouts[level], before.levelLayouts[level]) << "level " << level;
      EXPECT_EQ(levelTables.levelTime[level], before.levelTime[level]) << "level " << level;
      EXPECT_EQ(levelTables.levelMagic[level], before.levelMagic[level]) << "level " << level;
    }
    EXPECT_EQ(levelTables.levelLayouts[kPairsLevel], *gameInfo(c.game)->pairsLevel->layout);
    EXPECT_EQ(levelTables.levelTime[kPairsLevel], c.time);
    EXPECT_EQ(levelTables.levelMagic[kPairsLevel], 0);
    EXPECT_EQ(levelTables.letterSet, QString::fromLatin1(c.cards));
    EXPECT_EQ(levelTables.letterSetLength, c.letterSetLength);
    EXPECT_EQ(levelTables.lettersToDraw, c.cardCount);
  }
}

TEST(LevelsTables, GameOutsideTheCatalogueChangesNothing) {
  // Negative, one past the listed games and far out; each must leave the tables equal to game 3's.
  for (int game : {-1, 8, 100}) {
    LoadLevelTables(3);
    const LevelTables before = levelTables;
    LoadLevelTables(game);
    EXPECT_TRUE(levelTables == before) << "game " << game;
  }
}

// Kinds run 0 to kNoCell; once a column has a no-cell, every cell below it must be one too.
TEST(LevelsCatalogue, MatchLayoutsKeepNoCellsAtTheBottomOfTheirColumns) {
  for (char name : {'A', 'B', 'C', 'D', 'E'}) {
    for (int index = 0; index < kLevelCount; ++index) {
      const LevelLayout& layout = stored(name, index);
      for (int col = 0; col < kBoardColumns; ++col) {
        for (int row = 0; row < kBoardRows; ++row) {
          EXPECT_LE(layout.kind(col, row), kNoCell)
              << name << index << " col " << col << " row " << row;
          // The row + 1 check keeps the bottom row from reading past the board.
          if (row + 1 < kBoardRows && layout.kind(col, row) == kNoCell) {
            EXPECT_EQ(layout.kind(col, row + 1), kNoCell)
                << name << index << ": no cell above a cell at col " << col << " row " << row;
          }
        }
      }
    }
  }
}

// Sorting an order and comparing it with 0, 1, ..., 14 proves it is a permutation: no stored
// layout is skipped or played twice.
TEST(LevelsCatalogue, EveryOrderPlaysEachStoredLayoutOnce) {
  for (char name : {'A', 'B', 'C', 'D', 'E'}) {
    std::array<int, kLevelCount> order = levelSet(name)->order;
    std::ranges::sort(order);
    for (int i = 0; i < kLevelCount; ++i) EXPECT_EQ(order[i], i) << "set " << name;
  }
  EXPECT_EQ(levelSet('F'), nullptr);
}

// Every cell of a pairs layout is a one-layer cell or a no-cell, and the one-layer count equals
// the cards drawn (48 and 70).
TEST(LevelsCatalogue, PairsLayoutsHoldOneCellPerCard) {
  for (int game : {2, 5}) {
    const GameInfo& info = *gameInfo(game);
    const LevelLayout& layout = *info.pairsLevel->layout;
    int cards = 0;
    for (int row = 0; row < kBoardRows; ++row) {
      for (int col = 0; col < kBoardColumns; ++col) {
        const int kind = layout.kind(col, row);
        EXPECT_TRUE(kind == kOneLayer || kind == kNoCell) << "game " << game;
        cards += kind == kOneLayer;
      }
    }
    EXPECT_EQ(cards, info.lettersToDraw) << "game " << game;
    // The pairs deal compares the first card with cell (0, 0), which must hold no card.
    EXPECT_EQ(layout.kind(0, 0), kNoCell) << "game " << game;
  }
  // Row 1 of each pairs layout as text; the two games start their cards at different columns.
  EXPECT_EQ(rowsOf(*gameInfo(2)->pairsLevel->layout)[1], "4444111111114");
  EXPECT_EQ(rowsOf(*gameInfo(5)->pairsLevel->layout)[1], "4411111111114");
}

TEST(LevelsCatalogue, NamesAndPairsFlags) {
  const char16_t* names[] = {
      u"S\u00f8ndermark", u"Skovh\u00f8j", u"Bov strand T.", u"S\u00f8hus",
      u"Vibemose",         u"Lynghede T.",  u"N\u00f8rreby",   u"\u00d8lsted",
  };
  const bool pairs[] = {false, false, true, false, false, true, false, false};
  // Names compare as UTF-16 so the Danish letters match exactly; only games 2 and 5 are pairs
  // games.
  for (int game = 0; game < gameCount; ++game) {
    EXPECT_EQ(gameName(game), QString::fromUtf16(names[game]));
    EXPECT_EQ(isPairsGame(game), pairs[game]) << "game " << game;
  }
  // Both one below the first game and gameCount itself are outside the catalogue: an empty name,
  // no pairs flag and a null info.
  for (int game : {-1, gameCount}) {
    EXPECT_TRUE(gameName(game).isEmpty());
    EXPECT_FALSE(isPairsGame(game));
    EXPECT_EQ(gameInfo(game), nullptr);
  }
}

} // namespace
