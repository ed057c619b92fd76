// Bane's rules without a display: the walk along the track, turns and swaps with their
// fuel, scoring, the refill and the placement of new stations.
#include <gtest/gtest.h>

#include <algorithm>

#include "BaneTestBoard.h"

using namespace banetest;

namespace {

const std::string kDots(16, '.');

// Rows of dots with some rows replaced.
std::vector<std::string> board(std::initializer_list<std::pair<int, std::string>> rows) {
  std::vector<std::string> b(kRows, kDots);
  for (const auto& [r, text] : rows) b[r] = text;
  return b;
}

class BaneRulesTest : public ::testing::Test {
 protected:
  BaneGame game{random, host};
  ScriptedRandom random;
  RecordingHost host;

  void click(CellPos p, bool shift = false) {
    game.press(p, true);
    last = game.release(true, shift);
  }
  void drag(std::initializer_list<CellPos> path, bool shift = false) {
    game.press(*path.begin(), true);
    for (auto it = path.begin() + 1; it != path.end(); ++it) game.dragTo(*it);
    last = game.release(true, shift);
  }
  int count(int sound) const { return int(std::count(host.sounds.begin(), host.sounds.end(), sound)); }
  ReleaseResult last;
};

// A at (3, 5) leaving right; B at (10, 5). Straights join them once (6, 5) is turned.
const auto kStraightRoute = board({{5, "...A--|---B....."}});
// B leaves right: the track comes round above it and enters from the right.
const auto kRoundRoute = board({{4, ".........r-7...."}, {5, "...A--|--JBJ...."}});

TEST_F(BaneRulesTest, RoutesScoreTheirDistancePlusAPointForAnExitFacingAway) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    int bKind;
    int points;
  };
  const Case cases[] = {
      {"straight, B leaves left", kStraightRoute, kStationB + 1, 7},
      {"round, B leaves right", kRoundRoute, kStationB, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.sounds.clear();
    loadBoard(game, c.rows, kStationA, c.bKind);
    game.BaneBusy = game.RouteDone = false;
    game.setFuel(40);
    click({6, 5});
    EXPECT_EQ(last.run, ReleaseOutcome::Score);
    EXPECT_TRUE(game.BaneBusy);
    EXPECT_EQ(game.board.at(game.StationB).kind, kLocomotive);
    // The completing turn costs nothing.
    EXPECT_EQ(game.fuel(), 40);
    EXPECT_EQ(count(52), 1);
    game.ScoreRoute();
    EXPECT_EQ(game.RoutePoints, c.points);
    // The route, stations included, is gone.
    EXPECT_EQ(game.board.at(game.StationA).kind, kEmpty);
    EXPECT_EQ(game.board.at(game.StationB).kind, kEmpty);
    EXPECT_EQ(game.board.at(5, 5).kind, kEmpty);
    game.BankRoute();
    EXPECT_EQ(game.fuel(), 40 + c.points);
  }
}

TEST_F(BaneRulesTest, ScoringCountsBothAxesAndTheExtraPointPerAxis) {
  struct Case {
    CellPos a, b;
    int aKind, bKind, points;
  };
  const Case cases[] = {
      {{3, 2}, {10, 7}, kStationA + 2, kStationB + 1, 7 + 5 + 1},  // A leaves upwards, B is below
      {{5, 8}, {10, 3}, kStationA + 3, kStationB + 3, 5 + 5 + 1},  // A leaves downwards, B is above
      {{2, 4}, {12, 4}, kStationA + 1, kStationB, 10 + 1},         // both face away: one point per axis
      {{2, 4}, {12, 6}, kStationA, kStationB + 1, 10 + 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.aKind << " " << c.bKind);
    loadBoard(game, board({}));
    game.StationA = c.a;
    game.StationB = c.b;
    game.board.at(c.a).kind = c.aKind;
    game.board.at(c.b).kind = kLocomotive;
    game.stationBKind = c.bKind;
    game.ScoreRoute();
    EXPECT_EQ(game.RoutePoints, c.points);
  }
}

TEST_F(BaneRulesTest, TrackEnteringBThroughAnotherSideDoesNotComplete) {
  loadBoard(game, kRoundRoute, kStationA, kStationB + 1);
  click({6, 5});
  EXPECT_EQ(last.run, ReleaseOutcome::None);
  EXPECT_FALSE(game.RouteDone);
  EXPECT_EQ(game.board.at(game.StationB).kind, kStationB + 1);
  EXPECT_EQ(game.fuel(), 99);
  // The track from A is highlighted all the way round to B's side.
  EXPECT_TRUE(game.board.at(11, 5).connected);
  EXPECT_FALSE(game.board.at(game.StationB).connected);
}

TEST_F(BaneRulesTest, CrossingsPassTrackStraightOnAndTheWalkIsCutOffWhenOneLeadsOffTheBoard) {
  loadBoard(game, board({{5, "...A--+-+-B....."}}));
  game.TraceRoute(true);
  EXPECT_TRUE(game.RouteDone);

  host.sounds.clear();
  loadBoard(game, board({{5, "...A-----------+"}, {8, "..........B....."}}));
  game.RouteDone = false;
  game.TraceRoute(true);
  EXPECT_FALSE(game.RouteDone);
  EXPECT_EQ(count(58), 1);
  EXPECT_NE(std::find(host.pauses.begin(), host.pauses.end(), 100), host.pauses.end());
  EXPECT_TRUE(game.board.at(14, 5).connected);
}

TEST_F(BaneRulesTest, TurnsGoRoundClockwiseOrBackWithShiftAndCostOneEach) {
  loadBoard(game, board({{5, "...A....r-|.B..."}}));
  const CellPos curve{8, 5}, straight{10, 5};
  for (int i = 0; i < 4; ++i) click(curve);
  EXPECT_EQ(game.board.at(curve).kind, kCurveRB);
  EXPECT_EQ(game.fuel(), 96);
  EXPECT_EQ(count(55), 4);

  click(curve);
  EXPECT_EQ(game.board.at(curve).kind, kCurveLB);  // 7 -> 4
  click(curve, true);
  EXPECT_EQ(game.board.at(curve).kind, kCurveRB);  // and back
  click(curve, true);
  EXPECT_EQ(game.board.at(curve).kind, kCurveRT);
  click(straight, true);
  EXPECT_EQ(game.board.at(straight).kind, kStraightLR);
  click(straight);
  EXPECT_EQ(game.board.at(straight).kind, kStraightTB);
  EXPECT_EQ(game.fuel(), 91);
}

TEST_F(BaneRulesTest, DraggingPullsAPieceOnCellByCellOneFuelPerSwap) {
  loadBoard(game, board({{2, ".....|---......."}, {5, "...A-+H...B....."}}));
  drag({{5, 2}, {6, 2}, {6, 2}, {7, 2}, {8, 2}});
  EXPECT_EQ(game.board.at(8, 2).kind, kStraightTB);
  EXPECT_EQ(game.board.at(5, 2).kind, kStraightLR);
  EXPECT_EQ(game.fuel(), 97);
  EXPECT_EQ(count(51), 3);
  EXPECT_EQ(count(55), 0);  // a drag that swapped turns nothing

  // Onto a station or an obstacle nothing moves, and the release there turns nothing.
  const BaneBoard before = game.board;
  drag({{4, 5}, {3, 5}});
  drag({{5, 5}, {6, 5}});
  EXPECT_EQ(game.board, before);
  EXPECT_EQ(game.fuel(), 97);
  // Not a neighbour: no swap, and the release turns the piece it ended on.
  drag({{4, 5}, {5, 6}, {5, 2}});
  EXPECT_EQ(game.board.at(4, 5).kind, kStraightLR);
  EXPECT_EQ(game.board.at(5, 2).kind, kStraightTB);
  EXPECT_EQ(game.fuel(), 96);
}

TEST_F(BaneRulesTest, ClicksOnCrossingsStationsObstaclesAndGroundChangeNothing) {
  loadBoard(game, board({{5, "...A-+H...B....."}}));
  const BaneBoard before = game.board;
  for (CellPos p : {CellPos{5, 5}, CellPos{3, 5}, CellPos{10, 5}, CellPos{6, 5}, CellPos{0, 0}, CellPos{-1, -1}})
    click(p);
  EXPECT_EQ(game.board, before);
  EXPECT_EQ(game.fuel(), 100);
  EXPECT_TRUE(host.sounds.empty());
}

TEST_F(BaneRulesTest, ABonusObstacleGivesTenFuelUpToTheFullTankOnce) {
  loadBoard(game, board({{5, "...A-+H...B....."}}));
  game.board.at(6, 5).bonus = true;
  game.setFuel(95);
  click({6, 5});
  EXPECT_EQ(game.fuel(), 100);
  EXPECT_FALSE(game.board.at(6, 5).bonus);
  EXPECT_EQ(count(58), 1);
  EXPECT_FALSE(last.remind);  // the release after a bonus re-arms nothing
  game.setFuel(50);
  click({6, 5});
  EXPECT_EQ(game.fuel(), 50);
}

TEST_F(BaneRulesTest, WithOneFuelLeftACompletingTurnScoresAndAnyOtherEndsTheGame) {
  loadBoard(game, kStraightRoute);
  game.setFuel(1);
  click({6, 5});
  EXPECT_EQ(last.run, ReleaseOutcome::Score);
  EXPECT_EQ(game.fuel(), 1);

  loadBoard(game, kStraightRoute);
  game.BaneBusy = game.RouteDone = false;
  click({4, 5});
  EXPECT_EQ(last.run, ReleaseOutcome::End);
  EXPECT_EQ(game.fuel(), 0);
  EXPECT_TRUE(game.RouteDone);
  EXPECT_FALSE(last.remind);

  // After the end the board takes no more input.
  const BaneBoard ended = game.board;
  click({4, 5});
  drag({{5, 5}, {6, 5}});
  EXPECT_EQ(game.board, ended);
  EXPECT_EQ(last.run, ReleaseOutcome::None);
}

TEST_F(BaneRulesTest, AReleaseWhosePressWasIgnoredStartsNothing) {
  // Between banking a route and the end of its sequence the board is not busy, but play
  // is still halted: a click then must not start another scoring.
  loadBoard(game, kStraightRoute);
  game.RouteDone = true;
  game.DragTarget = {6, 5};
  click({6, 5});
  EXPECT_EQ(last.run, ReleaseOutcome::None);
  EXPECT_FALSE(game.BaneBusy);
  EXPECT_EQ(game.board.at(6, 5).kind, kStraightTB);
}

TEST_F(BaneRulesTest, RefillDropsTrackPastObstaclesAndFillsEveryColumn) {
  // Column 4: the route's cell at row 5 empties; the house above it stays where it is.
  loadBoard(game, board({{2, "....H..........."}, {3, "....|..........."}, {5, "...A------B....."}}));
  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r < kRows; ++r)
      if (game.board.at(c, r).kind == kEmpty) game.board.at(c, r).kind = kCurveLT;
  game.board.at(4, 3).kind = kStraightTB;
  game.board.at(4, 1).kind = kCrossing;
  game.TraceRoute(true);
  ASSERT_TRUE(game.RouteDone);
  game.ScoreRoute();
  game.RefillColumns();
  EXPECT_EQ(game.LiftedPieces.size(), 1u);
  game.RestoreLifted();
  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r < kRows; ++r) EXPECT_NE(game.board.at(c, r).kind, kEmpty) << c << "," << r;
  EXPECT_EQ(game.board.at(4, 2).kind, kHouse);
  EXPECT_EQ(game.board.at(4, 5).kind, kCurveLT);     // row 4 fell one
  EXPECT_EQ(game.board.at(4, 4).kind, kStraightTB);  // and row 3 with it
  EXPECT_EQ(game.board.at(4, 3).kind, kCrossing);   // row 1 fell past it too
}

TEST_F(BaneRulesTest, NewStationsThatAreJoinedAlreadyArePlacedAgain) {
  std::vector<std::string> rows(kRows, std::string(kColumns, '-'));
  loadBoard(game, rows);
  // The bonus draw, then A leaving right at (3, 5) and B leaving left at (10, 5): joined.
  random.script = {1, 0, 2, 4, 1, 1, 3};
  game.NewStations();
  EXPECT_FALSE(game.RouteDone);
  int stations = 0;
  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r < kRows; ++r) stations += isStation(game.board.at(c, r).kind);
  EXPECT_EQ(stations, 2);
  EXPECT_NE(game.StationA, (CellPos{3, 5}));
}

TEST_F(BaneRulesTest, ObstaclesMayStandOnTheEdgeButNeverNextToAnotherSpecialPiece) {
  loadBoard(game, std::vector<std::string>(kRows, std::string(kColumns, '|')));
  EXPECT_TRUE(game.SiteIsFree(0, 0));
  EXPECT_TRUE(game.SiteIsFree(15, 10));
  game.board.at(1, 0).kind = kTree;
  EXPECT_FALSE(game.SiteIsFree(0, 0));
  EXPECT_FALSE(game.SiteIsFree(1, 0));
  EXPECT_FALSE(game.SiteIsFree(16, 0));
}

TEST_F(BaneRulesTest, ANewGameDealsTrackTwoStationsAndFiveObstaclesWithFullFuel) {
  for (int seed = 0; seed < 30; ++seed) {
    random.counter = seed * 7;
    game.NewBaneGame();
    int a = 0, b = 0, obstacles = 0, crossings = 0;
    for (int c = 0; c < kColumns; ++c)
      for (int r = 0; r < kRows; ++r) {
        const TrackCell& cell = game.board.at(c, r);
        a += cell.kind >= kStationA && cell.kind < kStationB;
        b += cell.kind >= kStationB && cell.kind < kHouse;
        obstacles += isObstacle(cell.kind);
        crossings += cell.kind == kCrossing;
        EXPECT_FALSE(cell.connected);
        EXPECT_NE(cell.kind, kEmpty);
      }
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(obstacles, 5);
    EXPECT_EQ(game.fuel(), 100);
    EXPECT_EQ(game.BaneTotal, 0);
    EXPECT_GE(game.StationA.col, 1);
    EXPECT_LE(game.StationA.col, 6);
    EXPECT_GE(game.StationB.col, 9);
  }
}

}  // namespace
