// The rules of the two puzzles without a window: sliding tiles, the solved tables, swapping
// pieces, and a soak bot that plays thousands of random moves checking the invariants.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "bonus/MiniGrid.h"
#include "bonus/SlideGrid.h"
#include "ui/Random.h"

namespace {

using slide::SlideGrid;

// A table from five rows of five numbers.
SlideGrid table(const std::vector<std::vector<int>>& rows) {
  // Fills every cell from `rows[y][x]`, row first, so the argument needs five rows of at least
  // five numbers each.
  SlideGrid g;
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) g.set(x, y, rows[y][x]);
  return g;
}

// Reads the table in reading order, row by row, so two tables compare equal only if every cell
// matches.
std::vector<int> cells(const SlideGrid& g) {
  std::vector<int> v;
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) v.push_back(g.at(x, y));
  return v;
}

// Tiles 1 to 24 are in reading order, but the hole sits in the middle cell (2,2), so this table
// must not count as solved.
const std::vector<std::vector<int>> kHoleMiddle = {
    {1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, {11, 12, 0, 13, 14}, {15, 16, 17, 18, 19}, {20, 21, 22, 23, 24}};

TEST(SlideRules, ATileInTheHolesLineSlidesEverythingBetweenAsOneMove) {
  struct Case {
    const char* name;
    int column, row;
    std::vector<int> line;  // the hole's row (or column, for a click in the column) afterwards
  };
  // Worked case for the top of the column: column 2 reads 3, 8, 0, 17, 22. A click on (2,0) shifts
  // 3 and 8 down one cell each and the hole takes row 0, giving 0, 3, 8, 17, 22.
  const Case cases[] = {
      {"left end of the row", 0, 2, {0, 11, 12, 13, 14}},
      {"right end of the row", 4, 2, {11, 12, 13, 14, 0}},
      {"next to the hole", 1, 2, {11, 0, 12, 13, 14}},
      {"top of the column", 2, 0, {0, 3, 8, 17, 22}},
      {"bottom of the column", 2, 4, {3, 8, 17, 22, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SlideGrid g = table(kHoleMiddle);
    EXPECT_TRUE(g.SlideTile(c.column, c.row));
    std::vector<int> line;
    // Each case clicks either in row 2 or in column 2, so only the line the move happened in is
    // read back.
    for (int i = 0; i < 5; ++i) line.push_back(c.row == 2 ? g.at(i, 2) : g.at(2, i));
    EXPECT_EQ(line, c.line);
  }
  // The first move of an opened table: the far end of the top row moves four tiles.
  SlideGrid opened;
  // The expected cells show that a new grid holds 0 to 24 in reading order, with the hole at top
  // left. So a click on (4,0) slides tiles 1 to 4 left one cell each.
  EXPECT_TRUE(opened.SlideTile(4, 0));
  EXPECT_EQ(cells(opened), (std::vector<int>{1, 2, 3, 4, 0, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                                             17, 18, 19, 20, 21, 22, 23, 24}));
}

TEST(SlideRules, CellsThatMoveNothingReportNoMove) {
  // These are the two corners and (1,3), which are off both of the hole's lines, the hole itself,
  // and three cells outside the 5 x 5 table.
  const std::pair<int, int> still[] = {{0, 0}, {4, 4}, {1, 3}, {2, 2}, {5, 0}, {0, 5}, {-1, 2}};
  for (auto [c, r] : still) {
    SCOPED_TRACE(std::to_string(c) + "," + std::to_string(r));
    SlideGrid g = table(kHoleMiddle);
    EXPECT_FALSE(g.SlideTile(c, r));
    // A refused click must leave every cell untouched, not just report false.
    EXPECT_EQ(cells(g), cells(table(kHoleMiddle)));
  }
}

TEST(SlideRules, SolvedWithTheHoleInEitherCornerOnly) {
  struct Case {
    const char* name;
    std::vector<std::vector<int>> rows;
    bool solved;
  };
  const Case cases[] = {
      {"hole top left", {{0, 1, 2, 3, 4}, {5, 6, 7, 8, 9}, {10, 11, 12, 13, 14}, {15, 16, 17, 18, 19}, {20, 21, 22, 23, 24}}, true},
      {"hole bottom right", {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, {11, 12, 13, 14, 15}, {16, 17, 18, 19, 20}, {21, 22, 23, 24, 0}}, true},
      {"in order, hole in the middle", kHoleMiddle, false},
      {"hole top right", {{1, 2, 3, 4, 0}, {5, 6, 7, 8, 9}, {10, 11, 12, 13, 14}, {15, 16, 17, 18, 19}, {20, 21, 22, 23, 24}}, false},
      {"two tiles exchanged", {{0, 2, 1, 3, 4}, {5, 6, 7, 8, 9}, {10, 11, 12, 13, 14}, {15, 16, 17, 18, 19}, {20, 21, 22, 23, 24}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(table(c.rows).SlideSolved(), c.solved);
  }
}

TEST(MiniRules, TwoClicksSwapAndASecondClickOnTheSameCellOnlyClearsTheChoice) {
  mini::MiniGrid g;
  // Right after `setUp` the pieces are in order (`solved()` holds), so cell (3,2) of a 4 x 3 grid
  // holds piece 2 * 4 + 3 = 11.
  g.setUp(4, 3);
  g.click(1, 2);
  EXPECT_EQ(g.selectedColumn, 1);
  EXPECT_EQ(g.selectedRow, 2);
  g.click(1, 2);
  EXPECT_FALSE(g.hasSelection());
  EXPECT_TRUE(g.solved());
  // Column 4 is one past the last of four columns.
  g.click(4, 0);  // off the grid
  EXPECT_FALSE(g.hasSelection());
  g.click(0, 0);
  g.click(3, 2);
  EXPECT_FALSE(g.hasSelection());
  EXPECT_EQ(g.pieceAt(0, 0), 11);
  EXPECT_EQ(g.pieceAt(3, 2), 0);
  EXPECT_FALSE(g.solved());
}

TEST(MiniRules, CaptionsJoinTheFirstTwoLinesAndEverySetUpFitsTheGrid) {
  EXPECT_EQ(mini::windowCaption(mini::kPuzzleSpecs[0]), "Made in China");
  EXPECT_EQ(mini::windowCaption(mini::kPuzzleSpecs[1]), "Holm Brothers R 12 0-4-0 Steam Loco");
  EXPECT_EQ(mini::windowCaption(mini::kPuzzleSpecs[4]), "Holm Brothers Flat Car");
  for (const auto& s : mini::kPuzzleSpecs) {
    EXPECT_LE(s.columns, mini::kMaxSide);
    EXPECT_LE(s.rows, mini::kMaxSide);
  }
}

// Thousands of random clicks over many seeds; after every one the table is still the
// numbers 0 to 24 once each, a reported move moved the hole onto the clicked cell, and no
// move changed anything.
TEST(PuzzleSoak, RandomPlayKeepsBothGridsWhole) {
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    ui::Pcg32Random random(seed);
    SlideGrid slide;
    mini::MiniGrid mini;
    // `seed % kSetUpCount` cycles the soak through the set-ups, so over 60 seeds each one gets
    // played.
    const auto& spec = mini::kPuzzleSpecs[seed % mini::kSetUpCount];
    mini.setUp(spec.columns, spec.rows);
    mini.shuffle(random);
    for (int step = 0; step < 2000; ++step) {
      // `below(7) - 1` ranges from -1 to 5, one cell past each side of the table, so refused
      // off-grid clicks get exercised too.
      const int c = random.below(7) - 1, r = random.below(7) - 1;
      const std::vector<int> before = cells(slide);
      const bool moved = slide.SlideTile(c, r);
      const std::vector<int> after = cells(slide);
      // Twenty-five distinct values with a minimum of 0 and a maximum of 24 can only be 0 to 24,
      // each once.
      ASSERT_EQ(std::set<int>(after.begin(), after.end()).size(), 25u);
      ASSERT_EQ(*std::min_element(after.begin(), after.end()), 0);
      ASSERT_EQ(*std::max_element(after.begin(), after.end()), 24);
      if (moved) {
        ASSERT_NE(before, after);
        // After a reported move the hole must be on the clicked cell.
        ASSERT_EQ(slide.at(c, r), 0);
      } else {
        ASSERT_EQ(before, after);
      }

      // The click can land one column or row past the grid, never before it.
      mini.click(random.below(spec.columns + 1), random.below(spec.rows + 1));
      std::set<int> pieces;
      bool inOrder = true;
      for (int x = 0; x < spec.columns; ++x)
        for (int y = 0; y < spec.rows; ++y) {
          pieces.insert(mini.pieceAt(x, y));
          // The solved order is reading order: piece y * columns + x belongs at (x, y).
          inOrder &= mini.pieceAt(x, y) == y * spec.columns + x;
        }
      ASSERT_EQ(int(pieces.size()), spec.columns * spec.rows);
      // This checks the distinct-piece count and the top value; together they catch a duplicated
      // or out-of-range piece that replaces the largest one.
      ASSERT_EQ(*pieces.rbegin(), spec.columns * spec.rows - 1);
      ASSERT_EQ(mini.solved(), inOrder);
    }
  }
}

}  // namespace
