// The freight-yard rules without a display: turns, drops, groups and points, the
// locomotive, the end, the price text; and a soak bot over many seeds.
#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <string>
#include <vector>

#include "bonus/GodsRules.h"
#include "ui/Random.h"

using namespace gods;

namespace {

// Records what the rules asked of the page: sounds in order and the time waited.
class RecordingView : public GodsView {
 public:
  void wait(int ms) override { waited += ms; }
  void playSound(int n) override { sounds.push_back(n); }
  std::vector<int> sounds;
  long waited = 0;
};

// A board from six rows of eleven characters: '.' empty, 1-9 and a-d the kinds 1..13,
// 'L' the locomotive.
void load(GodsGame& g, const std::vector<std::string>& rows) {
  for (int r = 0; r < kGodsRows; ++r)
    for (int c = 0; c < kGodsColumns; ++c) {
      const char ch = rows[r][c];
      int kind = 0;
      if (ch >= '1' && ch <= '9') kind = ch - '0';
      if (ch >= 'a' && ch <= 'd') kind = ch - 'a' + 10;
      if (ch == 'L') kind = kKindLoco;
      g.board.at(c, r).kind = kind;
    }
}

std::vector<std::string> dump(const GodsGame& g) {
  std::vector<std::string> rows;
  for (int r = 0; r < kGodsRows; ++r) {
    std::string row;
    for (int c = 0; c < kGodsColumns; ++c) {
      const int k = g.board.at(c, r).kind;
      row += k == 0 ? '.' : k <= 9 ? char('0' + k) : k <= 13 ? char('a' + k - 10) : k == 14 ? 'L' : '*';
    }
    rows.push_back(row);
  }
  return rows;
}

// Puts a pair into the loading area as NextPair does: A at (0, 2) above B at (0, 3).
void placePair(GodsGame& g, int kindA, int kindB) {
  g.pieceA = {kindA, 0, 2};
  g.pieceB = {kindB, 0, 3};
  g.board.at(0, 2).kind = kindA;
  g.board.at(0, 3).kind = kindB;
  g.TurnPhase = 0;
}

struct Fixture {
  ui::Pcg32Random random{7};
  RecordingView view;
  GodsGame game{random, &view};
};

}  // namespace

TEST(GodsRules, NewGameDealsOnePairAndAnnouncesAnother) {
  Fixture f;
  GodsGame& g = f.game;
  g.KindCount = 13;
  g.WagonCount = 140;
  g.LocoPoints = 9;
  load(g, {"....1234567", "..........1", "..........2", "...........", "...........", "..........."});
  g.NewGodsGame();
  // A long game before does not carry over: six kinds, no points, one pair counted.
  EXPECT_EQ(g.KindCount, kFirstKindCount);
  EXPECT_EQ(g.WagonCount, 2);
  EXPECT_EQ(g.LocoPoints, 0);
  EXPECT_EQ(g.pieceA.column, 0);
  EXPECT_EQ(g.pieceA.row, 2);
  EXPECT_EQ(g.pieceB.row, 3);
  for (int kind : {g.pieceA.kind, g.pieceB.kind, g.nextKindA, g.nextKindB}) {
    EXPECT_GE(kind, 1);
    EXPECT_LE(kind, kFirstKindCount);
  }
  int occupied = 0;
  for (int c = 0; c < kGodsColumns; ++c)
    for (int r = 0; r < kGodsRows; ++r) {
      occupied += g.board.at(c, r).kind != 0;
      EXPECT_EQ(g.board.at(c, r).onTrack, c >= kLoadingColumns);
    }
  EXPECT_EQ(occupied, 2);
  EXPECT_EQ(g.StatusWagons(), 0);
}

TEST(GodsRules, TurnsWalkRoundAndStayOnTheBoard) {
  Fixture f;
  GodsGame& g = f.game;
  placePair(g, 1, 2);
  // Four turns from A above B: B right of, above, left of, then below A again.
  struct Pos {
    int ac, ar, bc, br;
  };
  const Pos walk[] = {{0, 3, 1, 3}, {0, 3, 0, 2}, {1, 2, 0, 2}, {0, 2, 0, 3}};
  for (const Pos& p : walk) {
    ASSERT_TRUE(g.MovePair(PairMove::Turn));
    EXPECT_EQ(g.pieceA.column, p.ac);
    EXPECT_EQ(g.pieceA.row, p.ar);
    EXPECT_EQ(g.pieceB.column, p.bc);
    EXPECT_EQ(g.pieceB.row, p.br);
    EXPECT_EQ(g.board.at(p.ac, p.ar).kind, 1);
    EXPECT_EQ(g.board.at(p.bc, p.br).kind, 2);
    EXPECT_EQ(g.LoadingCount(), 2);
  }

  // Lying in row 0 with B right of A: the turn would lift B off the board, so the pair
  // moves down and stands with B in row 0 over A in row 1.
  placePair(g, 1, 2);
  g.MovePair(PairMove::Turn);
  while (g.MovePair(PairMove::Up)) {
  }
  ASSERT_EQ(g.pieceA.row, 0);
  ASSERT_TRUE(g.MovePair(PairMove::Turn));
  EXPECT_EQ(g.pieceB.row, 0);
  EXPECT_EQ(g.pieceA.row, 1);
  EXPECT_EQ(g.pieceA.column, 0);
  EXPECT_EQ(g.LoadingCount(), 2);

  // Lying in row 5 with B left of A: the pair moves up, A in row 4 over B in row 5.
  g.board = GodsBoard{};
  placePair(g, 1, 2);
  for (int i = 0; i < 3; ++i) g.MovePair(PairMove::Turn);
  while (g.MovePair(PairMove::Down)) {
  }
  ASSERT_EQ(g.pieceA.row, 5);
  ASSERT_EQ(g.pieceB.column, 0);
  ASSERT_TRUE(g.MovePair(PairMove::Turn));
  EXPECT_EQ(g.pieceA.row, 4);
  EXPECT_EQ(g.pieceB.row, 5);
  EXPECT_EQ(g.LoadingCount(), 2);

  // The edges hold a standing pair, and a locomotive does not turn.
  g.board = GodsBoard{};
  placePair(g, 1, 2);
  g.MovePair(PairMove::Down), g.MovePair(PairMove::Down);
  EXPECT_FALSE(g.MovePair(PairMove::Down));
  EXPECT_EQ(g.pieceB.row, 5);
  g.board = GodsBoard{};
  g.pieceA = {kKindLoco, 1, 2};
  g.pieceB = {kKindEmpty, 0, 2};
  g.board.at(1, 2).kind = kKindLoco;
  EXPECT_FALSE(g.MovePair(PairMove::Turn));
  EXPECT_TRUE(g.MovePair(PairMove::Up));
  EXPECT_EQ(g.board.at(1, 1).kind, kKindLoco);
  EXPECT_EQ(g.board.at(1, 2).kind, kKindEmpty);
}

TEST(GodsRules, DropsRollToTheBufferOrTheNextWagon) {
  Fixture f;
  GodsGame& g = f.game;
  // A lying pair in an empty row: the right wagon reaches the buffer, the left stops
  // against it.
  placePair(g, 1, 2);
  g.MovePair(PairMove::Turn);  // A (0,3), B (1,3)
  g.DropPair();
  EXPECT_EQ(g.board.at(10, 3).kind, 2);
  EXPECT_EQ(g.board.at(9, 3).kind, 1);
  EXPECT_EQ(f.view.sounds, (std::vector<int>{kSoundStopAtBuffer, kSoundStopAtWagon}));
  EXPECT_EQ(g.LoadingCount(), 0);

  // A row full from column 3: the wagon stays in column 2, and the end takes it off the
  // score.
  f.view.sounds.clear();
  load(g, {"...........", "...........", "...34343434", "...........", "...........", "..........."});
  placePair(g, 1, 2);
  g.WagonCount = 12;
  g.DropPair();
  EXPECT_EQ(g.board.at(2, 2).kind, 1);
  EXPECT_EQ(g.board.at(10, 3).kind, 2);
  g.ClearGroups();
  EXPECT_TRUE(g.CheckGodsEnd());
  EXPECT_EQ(g.WagonCount, 11);
  // The end picture: one track with a locomotive and a wagon.
  EXPECT_EQ(dump(g), (std::vector<std::string>{"...........", "...........", "...........", "...........",
                                               ".cL........", "..........."}));
  for (int c = 0; c < kGodsColumns; ++c)
    for (int r = 0; r < kGodsRows; ++r) EXPECT_EQ(g.board.at(c, r).onTrack, r == 4);
}

TEST(GodsRules, GroupsVanishAndScoreBeyondThree) {
  struct Case {
    const char* name;
    std::vector<std::string> before;
    std::vector<std::string> after;
    int removed;
    int points;
  };
  const Case cases[] = {
      {"an L of three",
       {"...........", "..........1", "........211", "...........", "...........", "..........."},
       {"...........", "...........", "..........2", "...........", "...........", "..........."}, 3, 0},
      {"four in a row and a column",
       {"...........", "...........", "..........5", ".......3555", "...........", "..........."},
       {"...........", "...........", "...........", "..........3", "...........", "..........."}, 4, 1},
      {"two groups of three",
       {"........111", "...........", "...........", "...........", "........222", "..........."},
       {"...........", "...........", "...........", "...........", "...........", "..........."}, 6, 3},
      // Closing up the middle row brings the 4s together, and they go in the same drop.
      {"a chain",
       {"...........", "..........4", ".......4554", ".........55", "...........", "..........."},
       {"...........", "...........", "...........", "...........", "...........", "..........."}, 7, 4},
      {"a pair stays",
       {"...........", "...........", "........121", "...........", "...........", "..........."},
       {"...........", "...........", "........121", "...........", "...........", "..........."}, 0, 0},
      // A wagon left in the loading area but taken by a group does not end the game.
      {"the loading area cleared",
       {"...........", "...........", "..766666666", "...........", "...........", "..........."},
       {"...........", "...........", "..........7", "...........", "...........", "..........."}, 8, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    GodsGame& g = f.game;
    load(g, c.before);
    g.pieceA = g.pieceB = {1, 5, 5};  // a dropped pair, out of the loading area
    g.ClearGroups();
    EXPECT_EQ(dump(g), c.after);
    EXPECT_EQ(g.RemovalCount, c.removed);
    EXPECT_FALSE(g.CheckGodsEnd());
    EXPECT_EQ(g.LocoPoints, c.points);
    const int vanishSounds = int(std::count(f.view.sounds.begin(), f.view.sounds.end(), kSoundVanish));
    EXPECT_EQ(vanishSounds > 0, c.removed > 0);
  }
}

TEST(GodsRules, LocomotivePullsItsRowOut) {
  struct Case {
    const char* name;
    std::string row;
    int stepSounds;
  };
  // Empty row: nine steps to the buffer, the last without a step sound. Full from
  // column 3: one step to column 2.
  const Case cases[] = {{"empty", "...........", 8}, {"full", "...12345123", 0}, {"half", "......12312", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    GodsGame& g = f.game;
    load(g, {"..........1", "...........", c.row, "...........", "...........", "..........2"});
    g.LocoPoints = 30;
    g.LocoPrice = 20;
    g.WagonCount = 20;
    g.nextKindA = 3, g.nextKindB = 4;
    ASSERT_TRUE(g.BuyLoco());
    EXPECT_FALSE(g.BuyLoco());  // one at a time, and the points are spent
    EXPECT_EQ(g.LocoPoints, 10);
    g.NextPair();
    EXPECT_EQ(g.board.at(1, 2).kind, kKindLoco);
    EXPECT_EQ(g.WagonCount, 20);  // a locomotive is no wagon
    EXPECT_EQ(g.nextKindA, 3);    // the announced pair still waits
    g.DropPair();
    EXPECT_EQ(dump(g)[2], "...........");
    EXPECT_EQ(dump(g)[0], "..........1");
    EXPECT_EQ(dump(g)[5], "..........2");
    EXPECT_EQ(std::count(f.view.sounds.begin(), f.view.sounds.end(), kSoundLocoStep), c.stepSounds);
    EXPECT_EQ(std::count(f.view.sounds.begin(), f.view.sounds.end(), kSoundPullOut), kGodsColumns);
    g.ClearGroups();
    EXPECT_FALSE(g.CheckGodsEnd());
    EXPECT_EQ(g.LocoPoints, 10);  // the pulled-out wagons earn nothing
    g.NextPair();
    EXPECT_EQ(g.pieceA.kind, 3);
    EXPECT_EQ(g.pieceB.kind, 4);
    EXPECT_EQ(g.WagonCount, 22);
  }
}

TEST(GodsRules, KindCountGrowsWithTheScore) {
  const std::pair<int, int> table[] = {{0, 6},  {25, 6},  {26, 8},   {50, 8},   {51, 10},  {75, 10},
                                       {76, 11}, {100, 11}, {101, 12}, {125, 12}, {126, 13}, {900, 13}};
  Fixture f;
  for (auto [count, kinds] : table) {
    f.game.WagonCount = count;
    f.game.UpdateKindCount();
    EXPECT_EQ(f.game.KindCount, kinds) << count;
  }
}

TEST(GodsRules, PriceTextGivesItsOneNumber) {
  const std::pair<const char*, int> table[] = {
      {"Et lokomotiv koster 20 point", 20}, {"Label24", 24}, {"A locomotive costs 20 points", 20},
      {"3 locos cost 20 each", 43},         {"free", 43},    {"", 43},
      {"costs 99999999999999 points", 43},  {"0", 0},        {"½ or 20", 20}};
  for (auto [text, price] : table) EXPECT_EQ(ParseLocoPrice(QString::fromUtf8(text)), price) << text;
}

// A bot plays thousands of random moves over many seeds: after every drop no wagon floats
// on a track, kinds stay in range, the counters match the board, and every game ends.
TEST(GodsRules, SoakBot) {
  long moves = 0;
  for (std::uint64_t seed = 1; seed <= 400; ++seed) {
    ui::Pcg32Random random(seed);
    ui::Pcg32Random bot(seed * 7919);
    RecordingView view;
    GodsGame g(random, &view);
    g.LocoPrice = 5;
    g.NewGodsGame();
    int onBoard = 2, drops = 0;
    bool over = false;
    while (!over) {
      ASSERT_LT(++drops, 5000) << "seed " << seed << ": the game does not end";
      for (int n = bot.below(6); n > 0; --n) {
        static constexpr PairMove kMoves[] = {PairMove::Up, PairMove::Down, PairMove::Turn};
        g.MovePair(kMoves[bot.below(3)]);
        ++moves;
        ASSERT_EQ(g.LoadingCount(), g.pieceA.kind == kKindLoco ? 1 : 2);
      }
      if (g.CanBuyLoco() && bot.below(4) == 0) g.BuyLoco();
      int pulled = 0;
      if (g.pieceA.kind == kKindLoco)
        for (int c = kLoadingColumns; c < kGodsColumns; ++c) pulled += g.board.at(c, g.pieceA.row).kind != 0;
      const int pointsBefore = g.LocoPoints;
      g.DropPair();
      ++moves;
      g.ClearGroups();
      onBoard -= g.RemovalCount + pulled;
      const int scoreBefore = g.WagonCount;
      const int left = g.LoadingCount();
      over = g.CheckGodsEnd();
      ASSERT_EQ(g.LocoPoints - pointsBefore, std::max(0, g.RemovalCount - 3));
      if (over) {
        ASSERT_EQ(g.WagonCount, scoreBefore - left);
        break;
      }
      for (int r = 0; r < kGodsRows; ++r) {
        bool seen = false;
        for (int c = 0; c < kGodsColumns; ++c) {
          const int k = g.board.at(c, r).kind;
          ASSERT_TRUE(k >= 0 && k <= kWagonKinds) << "seed " << seed;
          ASSERT_FALSE(c < kLoadingColumns && k != 0);
          // Tracks fill from the buffer: once a wagon is seen, every cell right of it holds one.
          if (k != 0) seen = true;
          ASSERT_FALSE(seen && k == 0) << "a wagon floats in row " << r << ", seed " << seed;
          ASSERT_FALSE(g.board.at(c, r).mark);
        }
      }
      int count = 0;
      for (int c = 0; c < kGodsColumns; ++c)
        for (int r = 0; r < kGodsRows; ++r) count += g.board.at(c, r).kind != 0;
      ASSERT_EQ(count, onBoard) << "seed " << seed;
      const bool loco = g.LocoRequested;
      const int score = g.WagonCount;
      g.NextPair();
      onBoard += loco ? 0 : 2;
      ASSERT_EQ(g.WagonCount, score + (loco ? 0 : 2));
      ASSERT_LE(g.nextKindA, g.KindCount);
      ASSERT_LE(g.nextKindB, g.KindCount);
    }
    EXPECT_GT(view.waited, 0);
  }
  EXPECT_GT(moves, 10000);
}
