// The rules of Bagage without a display: modes, runs in the four directions, free paths,
// arrivals, labels and the packed bests.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "bonus/BagageRules.h"
#include "ui/Random.h"

using namespace bagage;

namespace {

// A board from text, one string per row: '.' a labelled empty cell, '_' an unlabelled
// one, '1'..'5' a labelled suitcase, 'a'..'e' an unlabelled suitcase of kind 1..5.
BagageBoard boardOf(int cellSize, const std::vector<std::string>& rows) {
  // Setting the mode first fixes the rows and columns the loops walk, so each row string must be
  // at least that long and there must be at least that many strings, or at() throws
  // std::out_of_range.
  BagageBoard b;
  SetBagageMode(b.settings, cellSize);
  for (int r = 0; r < b.settings.rows; ++r)
    for (int c = 0; c < b.settings.columns; ++c) {
      const char ch = rows.at(r).at(c);
      BagageCell& cell = b.at(c, r);
      // Resetting the whole cell first clears marks, discs and any other state, so only the fields
      // set below differ from a default cell.
      cell = {};
      // Only '.' and the digits are labelled; '_', the letters and any other character give an
      // unlabelled cell.
      cell.labelled = ch == '.' || (ch >= '1' && ch <= '5');
      if (ch >= '1' && ch <= '5') cell.kind = ch - '0';
      // Letters map from 'a' upward, so 'c' becomes kind 3, the same kind as '3' but without the
      // label.
      if (ch >= 'a' && ch <= 'e') cell.kind = ch - 'a' + 1;
    }
  return b;
}

// Renders the marks as rows of 'X' and '.', so FindLines results can be compared with pictures
// written in the test.
std::vector<std::string> marks(const BagageBoard& b) {
  std::vector<std::string> rows;
  for (int r = 0; r < b.settings.rows; ++r) {
    std::string row;
    for (int c = 0; c < b.settings.columns; ++c) row += b.at(c, r).marked ? 'X' : '.';
    rows.push_back(row);
  }
  return rows;
}

// Draws come from a script first, then count up.
class ScriptedRandom : public ui::Random {
 public:
  // Seeding is ignored, so the draws depend only on the script and the counter.
  void seed(std::uint64_t) override {}
  void randomize() override {}
  // A bound of zero or less returns 0 without using up a draw; otherwise each draw is reduced
  // modulo n, so a script of {7} gives below(5) == 2, then 0, 1, 2 from the counter.
  int below(int n) override {
    if (n <= 0) return 0;
    if (!draws.empty()) {
      const int d = draws.front();
      draws.pop_front();
      return d % n;
    }
    return counter++ % n;
  }
  std::deque<int> draws;
  int counter = 0;
};

}  // namespace

TEST(BagageMode, TheTwoSizesAndNothingElse) {
  BagageSettings s;
  ASSERT_TRUE(SetBagageMode(s, 48));
  EXPECT_EQ(s.columns, 8);
  EXPECT_EQ(s.rows, 8);
  EXPECT_EQ(s.lineLength, 5);
  EXPECT_EQ(s.columns * s.cellSize, 384);
  // A refused size returns false and leaves the settings of the mode set before untouched.
  EXPECT_FALSE(SetBagageMode(s, 32));
  EXPECT_EQ(s.cellSize, 48);
  ASSERT_TRUE(SetBagageMode(s, 64));
  EXPECT_EQ(s.columns, 6);
  EXPECT_EQ(s.lineLength, 4);
  EXPECT_EQ(s.perTurn, 3);
  EXPECT_EQ(s.columns * s.cellSize, 384);
}

TEST(BagageLines, RunsInEveryDirectionAtEachModesLength) {
  struct Case {
    const char* name;
    int size;
    std::vector<std::string> board, marked;
    LineResult result;
  };
  // Runs may be longer than the mode's length and are then marked whole, an unlabelled 'c' counts
  // like its labelled kind, and two runs may share a cell. A full board with no run reports Full
  // rather than None.
  const Case cases[] = {
      {"64: five in a row go whole", 64,
       {"......", "22222.", "......", "......", "......", "......"},
       {"......", "XXXXX.", "......", "......", "......", "......"}, LineResult::Lines},
      {"64: three stay", 64,
       {"......", "222...", "......", "......", "......", "......"},
       {"......", "......", "......", "......", "......", "......"}, LineResult::None},
      {"64: four down", 64,
       {"..3...", "..3...", "..c...", "..3...", "......", "......"},
       {"..X...", "..X...", "..X...", "..X...", "......", "......"}, LineResult::Lines},
      {"64: four falling to the right, and a run across sharing a cell", 64,
       {"4.....", ".4....", "..4...", "4444..", "......", "......"},
       {"X.....", ".X....", "..X...", "XXXX..", "......", "......"}, LineResult::Lines},
      {"48: five rising to the right", 48,
       {"........", "........", "........", "....5...", "...5....", "..5.....", ".5......", "5......."},
       {"........", "........", "........", "....X...", "...X....", "..X.....", ".X......", "X......."},
       LineResult::Lines},
      {"48: four rising to the right stay", 48,
       {"........", "........", "........", "........", "...5....", "..5.....", ".5......", "5......."},
       {"........", "........", "........", "........", "........", "........", "........", "........"},
       LineResult::None},
      {"48: four across stay, runs of mixed kinds too", 48,
       {"1111....", "........", "22122...", "........", "........", "........", "........", "........"},
       {"........", "........", "........", "........", "........", "........", "........", "........"},
       LineResult::None},
      {"64: a full board without runs", 64,
       {"123451", "451234", "234512", "512345", "345123", "123451"},
       {"......", "......", "......", "......", "......", "......"}, LineResult::Full},
  };
  // Each case gets a fresh board, since FindLines leaves its marks on the cells.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BagageBoard b = boardOf(c.size, c.board);
    EXPECT_EQ(b.FindLines(), c.result);
    EXPECT_EQ(marks(b), c.marked);
  }
}

TEST(BagagePath, OnlyAcrossAndDownOverFreeCells) {
  BagageBoard b = boardOf(64, {
                                  "12....",
                                  "2.....",
                                  "......",
                                  "...33.",
                                  "...3..",
                                  "...3..",
                              });
  // The held suitcase at (0, 0) has suitcases on both its right and below, so nothing is reachable
  // from it.
  b.Hold(0, 0);
  EXPECT_FALSE(b.PathExists(1, 1)) << "no diagonal steps";
  EXPECT_FALSE(b.PathExists(5, 5)) << "walled in by its neighbours";
  // From (1, 0) the free cell below opens the board; (4, 4) sits inside the corner of 3s and is
  // only reached through (5, 4).
  b.Hold(1, 0);
  EXPECT_TRUE(b.PathExists(1, 1));
  EXPECT_TRUE(b.PathExists(4, 4)) << "inside the corner, reached from the right";
  // Discs do not block, and the test leaves the held cell as it was.
  for (int c = 0; c < 6; ++c)
    for (int r = 0; r < 6; ++r)
      if (b.at(c, r).kind == 0) b.at(c, r).announced = 1 + (c + r) % 5;
  // Filling every empty cell with a disc still finds the path, so discs count as free. The held
  // cell's kind stays 2, so the search does not move the suitcase.
  EXPECT_TRUE(b.PathExists(5, 5));
  EXPECT_EQ(b.at(1, 0).kind, 2);
}

TEST(BagageArrivals, ACancelledDiscIsReplacedSoThreeStillArrive) {
  BagageBoard b = boardOf(64, {"......", "......", "......", "......", "......", "......"});
  b.at(0, 0).announced = 1;
  b.at(1, 0).announced = 2;
  b.at(2, 0).announced = 3;
  b.at(5, 5).kind = 4;
  b.Hold(5, 5);
  // The target is set directly, and LiftHeld must come before PlaceHeld to move the held suitcase
  // there.
  b.targetCol = 1;
  b.targetRow = 0;
  b.LiftHeld();
  b.PlaceHeld();
  EXPECT_EQ(b.at(1, 0).announced, 0) << "the move cancelled the disc";
  EXPECT_EQ(b.announcedCount(), 2);
  ScriptedRandom random;
  // With an empty script the counter supplies the draws; one new disc tops the count back up to
  // the mode's three per turn.
  b.AnnounceSuitcases(random);
  EXPECT_EQ(b.announcedCount(), 3);
  b.MaterializeAnnounced();
  // The one moved suitcase plus three discs turned into suitcases makes four.
  EXPECT_EQ(b.suitcaseCount(), 4);
  EXPECT_EQ(b.announcedCount(), 0);
}

TEST(BagageArrivals, OnlyFreeCellsAndNoHangOnAFullBoard) {
  // Only (5, 5) is free, so the search for disc cells must stop after it rather than loop forever
  // looking for the other two.
  BagageBoard b = boardOf(64, {"123451", "451234", "234512", "512345", "345123", "12345."});
  ui::Pcg32Random random(3);
  b.AnnounceSuitcases(random);
  EXPECT_EQ(b.announcedCount(), 1) << "the one free cell, then the search gives up";
  EXPECT_NE(b.at(5, 5).announced, 0);
  b.MaterializeAnnounced();
  b.AnnounceSuitcases(random);
  EXPECT_EQ(b.announcedCount(), 0);
}

TEST(BagageLabels, LabelsTravelWithTheirSuitcases) {
  BagageBoard b = boardOf(64, {"a.....", "......", "3_....", "......", "......", "......"});
  // An unlabelled suitcase onto a labelled cell: the cell is unlabelled now.
  b.Hold(0, 0);
  b.targetCol = 1;
  b.targetRow = 0;
  b.LiftHeld();
  b.PlaceHeld();
  EXPECT_FALSE(b.at(1, 0).labelled);
  EXPECT_EQ(b.at(1, 0).kind, 1);
  // A labelled suitcase leaves its cell labelled and brings its label along.
  b.Hold(0, 2);
  b.targetCol = 1;
  b.targetRow = 2;
  b.LiftHeld();
  b.PlaceHeld();
  // The vacated cell keeps its label while its kind returns to 0; the unlabelled '_' target takes
  // on the label, and nothing is held afterwards.
  EXPECT_TRUE(b.at(0, 2).labelled);
  EXPECT_EQ(b.at(0, 2).kind, 0);
  EXPECT_TRUE(b.at(1, 2).labelled);
  EXPECT_EQ(b.held.kind, 0);
}

TEST(BagageLabels, TakingAwayCountsLabelsAndTheLastOneWins) {
  // Both rows are runs of four in the 64 mode, but only the four labelled 1s count towards
  // labelledTaken.
  BagageBoard b = boardOf(64, {"1111..", "aaaa..", "......", "....4.", "......", "......"});
  b.at(5, 5).announced = 3;
  ASSERT_EQ(b.FindLines(), LineResult::Lines);
  EXPECT_TRUE(b.RemoveMarked());
  EXPECT_EQ(b.labelledTaken, 4);
  EXPECT_FALSE(b.at(0, 0).labelled) << "a cleared cell loses its label";
  // The many labelled empty cells do not block the check once the 4 loses its label, so it goes by
  // labelled suitcases only.
  EXPECT_FALSE(b.AllLabelsCleared()) << "the 4 is still labelled";
  b.at(4, 3).labelled = false;
  EXPECT_TRUE(b.AllLabelsCleared());
  EXPECT_EQ(b.announcedCount(), 0);

  BagageBoard c = boardOf(64, {"aaaa..", "......", "......", "......", "......", "......"});
  c.FindLines();
  // Taking away only unlabelled suitcases reports false.
  EXPECT_FALSE(c.RemoveMarked()) << "no labelled suitcase among them";
  EXPECT_EQ(c.labelledTaken, 0);
}

TEST(BagageHold, TheHighlightFollowsTheLastClickedSuitcase) {
  BagageBoard b = boardOf(64, {"12....", "......", "......", "......", "......", "......"});
  // Each Hold moves the highlight, unmarking the previous held cell; holding the same cell again
  // keeps it marked.
  b.Hold(0, 0);
  b.Hold(1, 0);
  EXPECT_FALSE(b.at(0, 0).marked);
  EXPECT_TRUE(b.at(1, 0).marked);
  b.Hold(1, 0);
  EXPECT_TRUE(b.at(1, 0).marked);
  EXPECT_EQ(b.held.kind, 2);
  // Hold on an empty cell leaves the held suitcase at column 1.
  b.Hold(3, 3);  // an empty cell is not held
  EXPECT_EQ(b.held.col, 1);
}

TEST(BagageNewGame, ThreeSuitcasesEveryCellLabelledNoDiscs) {
  ui::Pcg32Random random(7);
  for (int size : {64, 48}) {
    BagageBoard b;
    SetBagageMode(b.settings, size);
    // The moves are set to 9 beforehand to show that a new game resets them to 0.
    b.moves = 9;
    b.NewBagageGame(random);
    EXPECT_EQ(b.suitcaseCount(), 3);
    EXPECT_EQ(b.labelledSuitcaseCount(), 3);
    EXPECT_EQ(b.announcedCount(), 0);
    EXPECT_EQ(b.moves, 0);
    EXPECT_EQ(b.held.kind, 0);
  }
}

TEST(BagageBest, PackedHalvesPerModeAndDamagedValues) {
  struct Case {
    const char* name;
    int packed, size, moves;
    bool newBest;
    int previous, stored;
  };
  // The packed value keeps the 48 best in the ten-thousands and the 64 best below them; the cases
  // show 9998 as what a missing best reads as. For the first 48 win, 99989998 splits into 9998 and
  // 9998, and 37 moves store 37 * 10000 + 9998. For 2147483647, the upper half 214748 is out of
  // range and is replaced by 9998, while the lower 3647 is beaten by 50, giving 99980050.
  const Case cases[] = {
      {"first 48 win", 99989998, 48, 37, true, 9998, 370000 + 9998},
      {"an equal 48 win", 379998, 48, 37, false, 37, 379998},
      {"a worse 48 win", 370020, 48, 40, false, 37, 370020},
      {"first 64 win", 370000 + 9998, 64, 12, true, 9998, 370012},
      {"a better 64 win", 370012, 64, 11, true, 12, 370011},
      {"zero halves count as none", 5, 48, 30, true, 9998, 300005},
      {"an out-of-range half counts as none", 2147483647, 64, 50, true, 3647, 99980050},
      {"below one: the default", -17, 48, 2, true, 9998, 29998},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // RecordWin reports the mode's previous best and whether the moves beat it; the packed result
    // changes only the half of the played mode.
    const WinRecord w = RecordWin(c.packed, c.size, c.moves);
    EXPECT_EQ(w.newBest, c.newBest);
    EXPECT_EQ(w.previousBest, c.previous);
    EXPECT_EQ(w.packed, c.stored);
  }
}
