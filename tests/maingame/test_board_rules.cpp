// Tests of the board rules without windows: swaps, the line search by starred runs, new
// icon rolls, and the numbers of score and clock.
#include "maingame/Board.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace maingame;

// A board from ten lines of 13 letters ("A" to "N"; "." an empty cell; "#" a no-cell with
// the blank icon), with an optional grid of kinds.
Board boardOf(const std::vector<std::string>& icons, const std::vector<std::string>& kinds = {}) {
  Board b;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      BoardCell& cell = b.at(c, r);
      const char ch = r < int(icons.size()) ? icons[r][c] : '.';
      cell.icon = ch == '.' ? 0 : ch == '#' ? kBlankIcon : ch - 64;
      cell.kind = ch == '#' ? 4 : r < int(kinds.size()) ? kinds[r][c] - '0' : 0;
    }
  return b;
}

// No line anywhere: five letters on a diagonal pattern.
std::vector<std::string> quietRows() {
  std::vector<std::string> rows;
  for (int r = 0; r < kRows; ++r) {
    std::string row;
    for (int c = 0; c < kColumns; ++c) row += "BCDEF"[(c + 2 * r) % 5];
    rows.push_back(row);
  }
  return rows;
}

std::vector<CellPos> clearedCells(const Board& b) {
  const IconTable scratch = LineScratch(b);
  std::vector<CellPos> cells;
  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r < kRows; ++r)
      if (scratch[c][r] == 0) cells.push_back({c, r});
  return cells;
}

TEST(StarRuns, ReplacementOrderDecidesHowLongRunsAreCut) {
  struct Case {
    const char* text;
    const char* starred;
  };
  const Case cases[] = {
      {"AAB", "AAB"},
      {"AAAB", "***B"},
      {"BAAAAC", "B****C"},
      {"AAAAA", "*****"},
      {"AAAAAA", "*****A"},            // six: the last stays
      {"AAAAAAA", "*****AA"},          // seven: five
      {"AAAAAAAA", "********"},        // eight: five and three
      {"AAAAAAAAA", "*********"},      // nine: five and four
      {"AAABBBNNN@", "*********@"},    // every letter up to N
      {"OOOJJJ[[[", "OOO***[[["},      // the blank (O) and prizes never match; the lantern does
      {"AAAAAAABBBB", "*****AA****"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StarRuns(QString::fromLatin1(c.text)), QString::fromLatin1(c.starred)) << c.text;
}

TEST(LineScratch, RowAndColumnSharingACornerClearFiveCells) {
  auto rows = quietRows();
  rows[2].replace(4, 3, "AAA");  // row 2, columns 4 to 6
  rows[3][4] = 'A';
  rows[4][4] = 'A';
  const Board b = boardOf(rows);
  const std::vector<CellPos> expected = {{4, 2}, {4, 3}, {4, 4}, {5, 2}, {6, 2}};
  EXPECT_EQ(clearedCells(b), expected);
}

TEST(LineScratch, EmptyCellsCountAsClearedAndBlanksNever) {
  auto rows = quietRows();
  rows[0][0] = '.';
  rows[9].replace(0, 3, "###");
  const Board b = boardOf(rows);
  const std::vector<CellPos> expected = {{0, 0}};
  EXPECT_EQ(clearedCells(b), expected);
}

TEST(SwapRules, ExchangeMustMakeALineAndLockedCellsNeverMove) {
  auto rows = quietRows();
  // Row 5: "G G x G" with x at column 5; moving the G at (6, 4) down makes "GGG".
  rows[5].replace(3, 2, "GG");
  rows[4][5] = 'G';
  Board b = boardOf(rows);
  const Board before = b;
  EXPECT_TRUE(CanSwap(b, {5, 4}, {5, 5}));
  EXPECT_TRUE(CanSwap(b, {5, 5}, {5, 4}));
  EXPECT_FALSE(CanSwap(b, {5, 4}, {6, 4}));
  EXPECT_EQ(b.at(5, 4).icon, before.at(5, 4).icon);
  EXPECT_EQ(b.at(5, 5).icon, before.at(5, 5).icon);
  // Off the board is no move (a drag can end past the edge).
  EXPECT_FALSE(CanSwap(b, {12, 0}, {13, 0}));
  EXPECT_FALSE(CanSwap(b, {0, 0}, {0, -1}));
  // A locked cell can neither move nor be the partner; a no-cell neither.
  for (int kind : {3, 4}) {
    Board locked = b;
    locked.at(5, 4).kind = kind;
    EXPECT_FALSE(CanSwap(locked, {5, 4}, {5, 5})) << kind;
    locked = b;
    locked.at(5, 5).kind = kind;
    EXPECT_FALSE(CanSwap(locked, {5, 4}, {5, 5})) << kind;
  }
  // A locked icon still completes a line that others make.
  Board partner = b;
  partner.at(3, 5).kind = 3;
  EXPECT_TRUE(CanSwap(partner, {5, 4}, {5, 5}));
}

TEST(SwapRules, LineTestsLookTwoCellsEachWay) {
  auto rows = quietRows();
  rows[0].replace(0, 13, "GGHGGHIIJIIKK");
  Board b = boardOf(rows);
  EXPECT_FALSE(HasRowLine(b, {0, 0}));
  EXPECT_FALSE(HasRowLine(b, {1, 0}));
  b.at(2, 0).icon = 7;
  for (int c : {0, 1, 2, 3, 4}) EXPECT_TRUE(HasRowLine(b, {c, 0})) << c;
  EXPECT_FALSE(HasColumnLine(b, {2, 0}));
}

// The hint shows the first legal swap in reading order, and none on a board where no
// swap makes a line; a hint's swap is always one that CanSwap allows.
TEST(SwapHint, FirstLegalSwapInReadingOrderOrNone) {
  struct Case {
    const char* name;
    std::vector<std::pair<CellPos, char>> icons;  // letters put on the quiet board
    std::vector<CellPos> locked;
    std::optional<SwapHint> hint;
  };
  const Case cases[] = {
      {"quiet board", {}, {}, std::nullopt},
      {"down into a row", {{{3, 5}, 'G'}, {{4, 5}, 'G'}, {{5, 4}, 'G'}}, {}, SwapHint{{5, 4}, {5, 5}}},
      {"locked mover", {{{3, 5}, 'G'}, {{4, 5}, 'G'}, {{5, 4}, 'G'}}, {{5, 4}}, std::nullopt},
      {"locked partner", {{{3, 5}, 'G'}, {{4, 5}, 'G'}, {{5, 4}, 'G'}}, {{5, 5}}, std::nullopt},
      {"right into a column", {{{2, 1}, 'H'}, {{2, 2}, 'H'}, {{1, 3}, 'H'}}, {}, SwapHint{{1, 3}, {2, 3}}},
      {"the last corner", {{{12, 7}, 'K'}, {{12, 8}, 'K'}, {{11, 9}, 'K'}}, {}, SwapHint{{11, 9}, {12, 9}}},
      {"first of two", {{{12, 7}, 'K'}, {{12, 8}, 'K'}, {{11, 9}, 'K'}, {{0, 0}, 'L'}, {{1, 1}, 'L'}, {{2, 0}, 'L'}},
       {}, SwapHint{{1, 0}, {1, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto rows = quietRows();
    for (const auto& [at, letter] : c.icons) rows[at.row][at.col] = letter;
    Board b = boardOf(rows);
    for (const CellPos at : c.locked) b.at(at).kind = 3;
    const Board before = b;
    const std::optional<SwapHint> hint = FindLineSwap(b);
    EXPECT_EQ(hint, c.hint);
    if (hint) {
      EXPECT_TRUE(sideNeighbours(hint->a, hint->b));
      EXPECT_TRUE(CanSwap(b, hint->a, hint->b));
    }
    for (int col = 0; col < kColumns; ++col)
      for (int row = 0; row < kRows; ++row) EXPECT_EQ(b.at(col, row).icon, before.at(col, row).icon);
  }
}

TEST(NoLineAt, LooksOnlyLeftAndUp) {
  auto rows = quietRows();
  rows[4].replace(2, 2, "GG");
  rows[2][6] = 'H';
  rows[3][6] = 'H';
  const Board b = boardOf(rows);
  EXPECT_FALSE(NoLineAt(b, 4, 4, 7));
  EXPECT_TRUE(NoLineAt(b, 1, 4, 7));  // the two to the right are not looked at
  EXPECT_FALSE(NoLineAt(b, 6, 4, 8));
  EXPECT_TRUE(NoLineAt(b, 6, 1, 8));
  EXPECT_TRUE(NoLineAt(b, 0, 0, 2));  // off the board never matches
}

TEST(IsLevelCleared, OnlyKindsOneToThreeCount) {
  std::vector<std::string> kinds(kRows, std::string(kColumns, '0'));
  kinds[9] = std::string(kColumns, '4');
  Board b = boardOf(quietRows(), kinds);
  EXPECT_TRUE(IsLevelCleared(b));
  b.at(7, 3).kind = 3;
  EXPECT_FALSE(IsLevelCleared(b));
}

TEST(ClassifyRoll, TheTableOfDraws) {
  const std::array<bool, 3> none{};
  int lanterns = 0, p27 = 0, p28 = 0, p29 = 0, m = 0, t = 0;
  for (int r = 1; r <= kRollRange; ++r) {
    const RollOutcome o = ClassifyRoll(r, none);
    lanterns += o.icon == kLanternIcon;
    p27 += o.icon == kAreaPrize;
    p28 += o.icon == kColumnPrize;
    p29 += o.icon == kRowPrize;
    m += o.marker == 'M';
    t += o.marker == 'T';
    EXPECT_TRUE(o.icon == 0 || o.marker == 0) << r;
  }
  EXPECT_EQ(lanterns, 3);
  EXPECT_EQ(p27, 6);
  EXPECT_EQ(p28, 4);
  EXPECT_EQ(p29, 4);
  EXPECT_EQ(m, 16);
  EXPECT_EQ(t, 20);

  struct Case {
    int r;
    std::array<bool, 3> onBoard;
    RollOutcome expected;
  };
  const Case cases[] = {
      {87, {}, {kLanternIcon, 0}},         {89, {true, true, true}, {kLanternIcon, 0}},
      {10, {}, {kColumnPrize, 0}},         {10, {false, true, false}, {0, 0}},
      {81, {}, {kRowPrize, 0}},            {81, {true, true, false}, {kRowPrize, 0}},
      {83, {true, false, false}, {0, 0}},  {24, {}, {kAreaPrize, 0}},
      {30, {}, {0, 'M'}},                  {250, {}, {0, 'M'}},
      {246, {}, {0, 'T'}},                 {190, {}, {0, 'T'}},
      {1, {}, {0, 0}},                     {2000, {}, {0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(ClassifyRoll(c.r, c.onBoard), c.expected) << c.r;
}

TEST(Score, PassesAndTheGreenBar) {
  EXPECT_EQ(PassScore(true, 3, 2), 43);
  EXPECT_EQ(PassScore(false, 3, 2), 16);
  EXPECT_EQ(GreenBarWidth(6, 1), 6);
  EXPECT_EQ(GreenBarWidth(6, 2), 18);
  EXPECT_EQ(GreenBarWidth(684, 5), 714);  // may end past 690
  EXPECT_EQ(GreenBarWidth(690, 5), 690);
}

TEST(ClockNumbers, LimitsTrainAndText) {
  const TimeSettings plain = TimeSettingsFor(240, false);
  EXPECT_EQ(plain.timeLimit, 240);
  EXPECT_EQ(plain.timeBonus, 15);
  const TimeSettings extra = TimeSettingsFor(240, true);
  EXPECT_EQ(extra.timeLimit, 432);
  EXPECT_EQ(extra.timeBonus, 27);
  // The train starts at the same place either way and ends at x0.
  EXPECT_EQ(TrainLeft(plain.timeLimit, plain.trainFactor, 51), 483);
  EXPECT_EQ(TrainLeft(extra.timeLimit, extra.trainFactor, 51), 483);
  EXPECT_EQ(TrainLeft(0, plain.trainFactor, 51), 51);

  EXPECT_EQ(RemainingSeconds(240, 0), 240);
  EXPECT_EQ(RemainingSeconds(240, 999), 240);
  EXPECT_EQ(RemainingSeconds(240, 61'500), 179);
  EXPECT_EQ(RemainingSeconds(240, 300'000), 0);
  EXPECT_EQ(RemainingSeconds(240, 3'600'000 + 5'000), 235);  // hours are dropped
  EXPECT_EQ(ClockText(245), QStringLiteral("04:05"));
  EXPECT_EQ(ClockText(0), QStringLiteral("00:00"));
}

}  // namespace
