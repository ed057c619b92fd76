// Blok's rules without a display: groups, what a press may remove, the fall and the
// closing of columns towards the middle, pairs left, undo, dealing, the sign letters, the
// best result, and a soak bot playing thousands of random games.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "BlokText.h"
#include "bonus/BlokRules.h"

namespace {

using namespace blok;
using bloktext::board;
using bloktext::text;
using Rows = std::vector<std::string>;

// A small generator of the test's own (splitmix64), so the soak needs no window system.
class TestRandom : public ui::Random {
 public:
  explicit TestRandom(std::uint64_t s = 1) : state_(s) {}
  void seed(std::uint64_t s) override { state_ = s; }
  void randomize() override { ++randomizeCalls; }
  int below(int n) override { return n <= 0 ? 0 : int(next() % std::uint64_t(n)); }
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  int randomizeCalls = 0;

 private:
  std::uint64_t state_;
};

BlokGame gameOn(const Rows& rows) {
  BlokGame g;
  g.board = board(rows);
  g.BlocksLeft = g.countBlocks();
  return g;
}

// Hovers the cell and presses it, as the page does; the waits the removal asks for.
std::vector<int> removeAt(BlokGame& g, int col, int row) {
  std::vector<int> waits;
  g.SelectGroup(col, row);
  if (!g.CanRemoveSelection()) return waits;
  g.RemoveSelection([&](int ms) {
    waits.push_back(ms);
    return true;
  });
  return waits;
}

TEST(BlokRules, SelectGroupFollowsEdgesOfOneKindOnly) {
  BlokGame g = gameOn({
      "1.3...........",
      "1.1...........",
      "112...........",
  });
  g.SelectGroup(0, 8);
  EXPECT_EQ(g.SelectedCount, 4);  // the L of 1s; the 1 at (2, 9) touches it only by a corner
  EXPECT_EQ(g.BlocksLeft, 7);
  EXPECT_TRUE(g.board[1][10].selected);
  EXPECT_FALSE(g.board[2][9].selected);
  EXPECT_EQ(g.HoverCell, (BlokPos{0, 8}));

  // An empty cell and a point off the board highlight nothing but are remembered.
  for (BlokPos p : {BlokPos{5, 5}, BlokPos{-1, -1}}) {
    g.SelectGroup(p.col, p.row);
    EXPECT_EQ(g.SelectedCount, 0);
    EXPECT_EQ(g.HoverCell, p);
    EXPECT_EQ(g.countSelected(), 0);
  }
}

TEST(BlokRules, APressRemovesTwoOrMoreOrTheLastBlock) {
  struct Case {
    Rows rows;
    BlokPos at;
    bool removes;
  } cases[] = {
      {{"1.2"}, {0, 10}, false},  // a single block while another is left
      {{"1"}, {0, 10}, true},     // the last block alone
      {{"11"}, {1, 10}, true},
      {{"11"}, {5, 10}, false},   // nothing highlighted
  };
  for (const Case& c : cases) {
    BlokGame g = gameOn(c.rows);
    g.SelectGroup(c.at.col, c.at.row);
    EXPECT_EQ(g.CanRemoveSelection(), c.removes) << c.rows[0] << " at " << c.at.col;
  }
}

TEST(BlokRules, BlocksFallThenColumnsCloseTowardsTheMiddle) {
  struct Case {
    const char* name;
    Rows before;
    BlokPos press;
    Rows after;
    std::vector<int> waits;
  } cases[] = {
      {"fall, then the lone column travels to the middle",
       {"1.............", "2.............", "2.............", "3............."},
       {0, 8},
       {"..............", "..............", "......1.......", "......3......."},
       {100, 5, 5}},
      {"column 4 emptied: columns 0 to 3 shift right one by one",
       {"12123121212121", "21213212121212"},
       {4, 10},
       {".1212121212121", ".2121212121212"},
       {100, 5, 5, 5, 5}},
      {"column 9 emptied: columns 10 to 13 shift left one by one",
       {"12121212131212", "21212121232121"},
       {9, 9},
       {"1212121211212.", "2121212122121."},
       {100, 5, 5, 5, 5}},
      {"columns 6 and 7 emptied: both halves move in until they meet",
       {"12121233121212"},
       {7, 10},
       {".121212121212."},
       {100, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BlokGame g = gameOn(c.before);
    const std::vector<int> waits = removeAt(g, c.press.col, c.press.row);
    EXPECT_EQ(text(g.board, static_cast<int>(c.after.size())), c.after);
    EXPECT_EQ(g.countBlocks(), g.BlocksLeft);
    EXPECT_EQ(g.SelectedCount, 0);
    EXPECT_EQ(g.countSelected(), 0);
    EXPECT_FALSE(g.BlokBusy);
    EXPECT_EQ(waits, c.waits);
  }
}

TEST(BlokRules, PairsAreSideNeighboursOnTheBoardOnly) {
  struct Case {
    Rows rows;
    bool pair;
  } cases[] = {
      {{"12", "21"}, false},
      {{"11"}, true},
      {{"1.", "1."}, true},
      {{"1.1"}, false},                               // a gap between
      {{".............1", "1............."}, false},  // no wrapping at the edge
      {{"3"}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(gameOn(c.rows).AnyPairLeft(), c.pair) << c.rows[0];
}

TEST(BlokRules, UndoRestoresTheBoardButNotTheMoves) {
  BlokGame g = gameOn({"113", "223"});
  g.SelectGroup(0, 9);
  g.SaveUndo();
  const BlokBoard before = g.board;
  ++g.BlokMoves;
  g.RemoveSelection();
  ASSERT_NE(g.board, before);
  for (int undo = 0; undo < 2; ++undo) {
    g.RestoreUndo();
    EXPECT_EQ(g.board, before);
    EXPECT_EQ(g.SelectedCount, 2);  // the removed group comes back highlighted
    EXPECT_EQ(g.BlocksLeft, 6);
    EXPECT_EQ(g.BlokMoves, 1);
  }
  EXPECT_TRUE(g.CanRemoveSelection());
}

TEST(BlokRules, DealAndReplay) {
  TestRandom random(7);
  BlokGame g;
  g.NewBlokGame(true, random);  // nothing stored yet: a fresh deal
  EXPECT_EQ(random.randomizeCalls, 1);
  int i = 0;
  for (int c = 0; c < kBlokColumns; ++c)
    for (int r = 0; r < kBlokRows; ++r) {
      ASSERT_GE(g.board[c][r].kind, 1);
      ASSERT_LE(g.board[c][r].kind, 3);
      ASSERT_EQ(g.board[c][r].kind, g.StoredLayout[i++]);
    }
  EXPECT_EQ(g.BlocksLeft, kBlokCells);
  const BlokBoard dealt = g.board;

  removeAt(g, 0, 10);
  g.BlokMoves = 3;
  g.HoverCell = {2, 2};
  g.NewBlokGame(true, random);
  EXPECT_EQ(random.randomizeCalls, 1);
  EXPECT_EQ(g.board, dealt);
  EXPECT_EQ(g.BlokMoves, 0);
  EXPECT_EQ(g.HoverCell, BlokPos{});
  EXPECT_EQ(g.BlocksLeft, kBlokCells);

  g.NewBlokGame(false, random);
  EXPECT_EQ(random.randomizeCalls, 2);
  EXPECT_NE(g.board, dealt);
}

TEST(BlokRules, SignLetters) {
  struct Valid {
    const char* in;
    const char* shown;
  } valid[] = {{"ABC", "ABC"}, {"CCB", "CCB"}, {"", "AAA"},    {"AB", "AAA"},  {"ABCA", "AAA"},
               {"abc", "AAA"}, {"ABD", "AAA"}, {"A B", "AAA"}, {"12x", "AAA"}, {"ÆØÅ", "AAA"}};
  for (const Valid& v : valid) EXPECT_EQ(ValidBlokIcons(QString::fromUtf8(v.in)), QLatin1String(v.shown)) << v.in;

  struct Next {
    const char* stored;
    int kind;
    const char* next;
  } next[] = {{"ABC", 3, "ABA"}, {"ABC", 1, "BBC"}, {"CAA", 1, "AAA"},
              {"AAA", 2, "ABA"}, {"AD", 2, "AE "}, {"", 1, "!  "}};
  for (const Next& n : next) EXPECT_EQ(NextBlokIcons(QLatin1String(n.stored), n.kind), QLatin1String(n.next)) << n.stored;

  // The table of sign pictures: letters A, B, C for kinds 1, 2, 3 give 8, 2, 3.
  EXPECT_EQ(BlokIconIndex(1, u'A'), 8);
  EXPECT_EQ(BlokIconIndex(2, u'B'), 2);
  EXPECT_EQ(BlokIconIndex(3, u'C'), 3);
  EXPECT_EQ(BlokSignName(2, u'B'), QLatin1String("skiltb2"));
  std::vector<int> seen;
  for (int kind = 1; kind <= 3; ++kind)
    for (QChar l : {u'A', u'B', u'C'}) seen.push_back(BlokIconIndex(kind, l));
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(BlokRules, BestResult) {
  EXPECT_TRUE(IsNewBlokBest(154, kBlokBestNone));
  EXPECT_TRUE(IsNewBlokBest(20, 21));
  EXPECT_FALSE(IsNewBlokBest(21, 21));
}

// Random presses (and now and then an undo) over many deals; after every move the board
// must be at rest: no block over a hole, no empty column between a half's blocks and the
// middle, the counters true to the board. Every game must end won or stuck.
TEST(BlokSoak, RandomGamesEndWonOrStuckWithTheBoardAtRest) {
  auto checkAtRest = [](const BlokGame& g) {
    for (int c = 0; c < kBlokColumns; ++c)
      for (int r = 0; r + 1 < kBlokRows; ++r)
        if (g.board[c][r].kind && !g.board[c][r + 1].kind) return ::testing::AssertionFailure() << "floating at " << c << "," << r;
    // With nothing floating, a column is empty when its bottom cell is.
    auto empty = [&](int c) { return g.board[c][kBlokRows - 1].kind == 0; };
    for (int c = 1; c <= 6; ++c)
      if (empty(c) && !empty(c - 1)) return ::testing::AssertionFailure() << "gap at column " << c;
    for (int c = 7; c <= 12; ++c)
      if (empty(c) && !empty(c + 1)) return ::testing::AssertionFailure() << "gap at column " << c;
    if (g.countBlocks() != g.BlocksLeft) return ::testing::AssertionFailure() << "BlocksLeft";
    if (g.countSelected() != g.SelectedCount) return ::testing::AssertionFailure() << "SelectedCount";
    return ::testing::AssertionSuccess();
  };
  int won = 0, stuck = 0;
  for (std::uint64_t seed = 1; seed <= 1000; ++seed) {
    TestRandom random(seed);
    BlokGame g;
    g.NewBlokGame(false, random);
    g.SaveUndo();
    int presses = 0;
    while (true) {
      ASSERT_LT(++presses, 20000) << "seed " << seed << " never ended";
      if (random.below(25) == 0) {
        g.RestoreUndo();
        ASSERT_TRUE(checkAtRest(g)) << "seed " << seed << " after undo";
        continue;
      }
      g.SelectGroup(random.below(kBlokColumns), random.below(kBlokRows));
      ASSERT_EQ(g.countSelected(), g.SelectedCount);
      if (!g.CanRemoveSelection()) continue;
      const int before = g.BlocksLeft, removed = g.SelectedCount;
      g.SaveUndo();
      ++g.BlokMoves;
      g.RemoveSelection();
      ASSERT_EQ(g.BlocksLeft, before - removed) << "seed " << seed;
      ASSERT_TRUE(checkAtRest(g)) << "seed " << seed << " move " << g.BlokMoves;
      if (g.BlocksLeft == 0) {
        ++won;
        break;
      }
      if (!g.AnyPairLeft() && g.BlocksLeft > 1) {
        ++stuck;
        break;
      }
    }
  }
  EXPECT_EQ(won + stuck, 1000);
  EXPECT_GT(stuck, 0);
}

}  // namespace
