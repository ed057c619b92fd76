// The Bane page on the whole program over fake ports, driven through its handlers in
// virtual time: layout in both languages, a route scored through its timed sequence, the
// end with the best result, the reminders, pictures, and a soak bot.
#include <QFile>
#include <algorithm>
#include <cstdio>

#include "../app/AppFixture.h"
#include "BaneTestBoard.h"
#include "bonus/BanePage.h"
#include "sound/SoundService.h"
#include "ui/ArtCache.h"

namespace {

using namespace ui;
using namespace bane;

class BanePageTest : public ShownAppTest {
 protected:
  void SetUp() override {
    ShownAppTest::SetUp();
    page = dynamic_cast<BanePage*>(main().pageGame(7));
    ASSERT_NE(page, nullptr);
    timer1().onTimer = [this] {
      states.push_back(timer1().tag());
      main().Timer1Timer();
    };
    main().BonusBtnClick(3);
  }
  BaneGame& game() { return page->game(); }
  DrawGrid& grid() { return main().get<DrawGrid>("BaneGrid"); }
  ProgressBar& bar() { return main().get<ProgressBar>("BaneBar"); }
  Timer& timer1() { return main().get<Timer>("Timer1"); }
  Timer& timer2() { return main().get<Timer>("Timer2"); }

  QPoint centre(CellPos p) { return grid().cellRect(p.col, p.row).center(); }
  void press(CellPos p, Shift s = {}) { grid().onMouseDown(MouseButton::Left, s, centre(p).x(), centre(p).y()); }
  void moveTo(CellPos p) { grid().onMouseMove({}, centre(p).x(), centre(p).y()); }
  void release(CellPos p, Shift s = {}) { grid().onMouseUp(MouseButton::Left, s, centre(p).x(), centre(p).y()); }
  void click(CellPos p, Shift s = {}) {
    press(p, s);
    release(p, s);
  }
  // Lets virtual time run until Timer1's sequence is over; the states it ran, in order.
  std::vector<int> runSequence() {
    states.clear();
    for (int t = 0; t < 10'000 && timer1().armed(); t += 10) fake.clock->advance(10);
    return states;
  }
  std::vector<int> states;

  // Bane's sounds played so far (the segments of 51 to 60).
  std::vector<int> sounds() const { return soundsPlayed(soundRange(51, 60)); }
  int count(int n) const {
    const auto s = sounds();
    return int(std::count(s.begin(), s.end(), n));
  }

  // A at (3, 5) leaving right, B at (10, 5) leaving left; turning (6, 5) joins them.
  void loadStraightRoute() {
    std::vector<std::string> rows(kRows, std::string(kColumns, 'J'));
    rows[5] = "...A--|---B.....";
    banetest::loadBoard(game(), rows);
    grid().repaint();
  }

  void language(bool danish) {
    main().get<CheckBox>(danish ? "DKRB" : "UKRB").setChecked(true);
    main().DKRBClick();
  }

  BanePage* page = nullptr;
};

TEST_F(BanePageTest, ThePageIsLaidOutFromItsReturnButtonAndItsTextsFitInBothLanguages) {
  auto& back = control<SpeedButton>("ReturBtn5");
  EXPECT_EQ(back.bounds(), QRect(56, 40, 100, 27));
  EXPECT_EQ(grid().bounds(), QRect(56, 88, 559, 384));
  EXPECT_EQ(bar().bounds(), QRect(625, 88, 15, 384));
  EXPECT_EQ(control<Panel>("BanePanel").bounds(), QRect(220, 232, 246, 77));
  EXPECT_FALSE(control<Panel>("BanePanel").visible());
  EXPECT_EQ(bar().max(), 100);
  EXPECT_TRUE(bar().showHint());
  for (bool danish : {true, false}) {
    SCOPED_TRACE(danish ? "DK" : "UK");
    language(danish);
    auto& title = control<Label>("Label15");
    EXPECT_EQ(title.top(), 42);
    EXPECT_TRUE(title.caption().contains(QStringLiteral("100")));
    EXPECT_FALSE(title.caption().contains(QStringLiteral("#1")));
    for (const char* name : {"Label15", "Label14"}) {
      auto& l = control<Label>(name);
      EXPECT_GT(l.width(), 40) << name;
      EXPECT_GT(l.height(), 8) << name;
      EXPECT_LE(l.left() + l.width(), 694) << name;
      EXPECT_LE(l.top() + l.height(), 532) << name;
    }
    // The help text keeps clear of the points at the right.
    EXPECT_LE(control<Label>("Label14").left() + control<Label>("Label14").width(), 560);
    EXPECT_FALSE(control<SpeedButton>("IgenBtn2").hint().isEmpty());
    EXPECT_NE(control<SpeedButton>("IgenBtn2").glyph().pixel(65, 13), -1);
  }
}

TEST_F(BanePageTest, ShowingThePageStartsANewGameWithAFullTankAndStopsBothTimers) {
  timer1().setTag(10);
  timer1().setInterval(500);
  timer2().setTag(3);
  timer2().setInterval(1000);
  game().setFuel(30);
  main().ReturBtnClick();
  main().BonusBtnClick(3);
  EXPECT_FALSE(timer1().armed());
  EXPECT_FALSE(timer2().armed());
  EXPECT_EQ(game().fuel(), 100);
  EXPECT_EQ(bar().position(), 100);
  EXPECT_EQ(bar().hint(), QStringLiteral("100"));
  EXPECT_TRUE(BaneBoard::inside(game().StationA));
  EXPECT_TRUE(BaneBoard::inside(game().StationB));
}

TEST_F(BanePageTest, ARouteRunsItsSequenceScoresRefillsAndPlacesNewStations) {
  loadStraightRoute();
  game().setFuel(50);
  click({6, 5});
  EXPECT_EQ(timer1().tag(), kStateScore);
  EXPECT_EQ(count(52), 1);
  // Clicks while the sequence runs change nothing.
  const BaneBoard during = game().board;
  click({4, 5});
  EXPECT_EQ(game().board, during);

  EXPECT_EQ(runSequence(), (std::vector<int>{300, 310, 320, 330, 340}));
  EXPECT_EQ(count(53), 1);
  EXPECT_EQ(game().BaneTotal, 7);
  EXPECT_EQ(game().fuel(), 57);
  EXPECT_EQ(bar().position(), 57);
  EXPECT_EQ(bar().hint(), QStringLiteral("57"));
  auto& points = control<Label>("BanePoint");
  EXPECT_TRUE(points.visible());
  EXPECT_EQ(points.caption(), QStringLiteral("+7  (7)"));
  EXPECT_EQ(points.left() + points.width(), 641);
  EXPECT_FALSE(game().RouteDone);
  EXPECT_FALSE(game().BaneBusy);
  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r < kRows; ++r) EXPECT_NE(game().board.at(c, r).kind, kEmpty);
  // Saved after the route.
  EXPECT_TRUE(QFile::exists(iniFile));
  // And play goes on.
  const int fuel = game().fuel();
  game().board.at(0, 0).kind = kStraightLR;
  click({0, 0});
  EXPECT_EQ(game().fuel(), fuel - 1);
}

TEST_F(BanePageTest, TheLastFuelEndsTheGameWithTheResultAndANewBestSavedAtOnce) {
  for (bool danish : {true, false}) {
    SCOPED_TRACE(danish ? "DK" : "UK");
    language(danish);
    main().ReturBtnClick();
    main().BonusBtnClick(3);
    form("BaneF").setTag(danish ? 5 : 1000);
    loadStraightRoute();
    game().BaneTotal = 12;
    game().setFuel(1);
    click({4, 5});
    EXPECT_EQ(timer1().tag(), kStateEnd);
    EXPECT_EQ(runSequence(), (std::vector<int>{350}));
    EXPECT_EQ(count(54), danish ? 1 : 2);
    auto& panel = control<Panel>("BanePanel");
    auto& message = control<Label>("Label16");
    EXPECT_TRUE(panel.visible());
    EXPECT_FALSE(control<Label>("BanePoint").visible());
    EXPECT_TRUE(message.caption().contains(QStringLiteral("12")));
    EXPECT_FALSE(message.caption().contains(QLatin1Char('#')));
    EXPECT_GT(message.width(), 40);
    EXPECT_GE(message.left(), 0);
    EXPECT_LE(message.left() + message.width(), panel.width());
    EXPECT_LE(message.top() + message.height(), panel.height());
    if (danish) {
      EXPECT_EQ(form("BaneF").tag(), 12);
      EXPECT_TRUE(QString::fromLatin1(iniBytes()).contains(QStringLiteral("BaneF")));
      EXPECT_TRUE(iniLines().filter(QStringLiteral("BaneF")).join(QString()).contains(QStringLiteral("12")));
    } else {
      EXPECT_EQ(form("BaneF").tag(), 1000);
      EXPECT_TRUE(message.caption().contains(QStringLiteral("1000")));
    }
    // After the end the board takes no input, and no reminder runs.
    const BaneBoard ended = game().board;
    click({6, 5});
    press({5, 5});
    moveTo({6, 5});
    release({6, 5});
    EXPECT_EQ(game().board, ended);
    EXPECT_FALSE(timer1().armed());
    EXPECT_FALSE(timer2().armed());
  }
}

// A first game that scores nothing has no record to compare with: the message says so with a
// dash, not with "0 points", and the stored 0 stays.
TEST_F(BanePageTest, AFirstGameWithoutPointsShowsNoRecordAsADash) {
  for (bool danish : {true, false}) {
    SCOPED_TRACE(danish ? "DK" : "UK");
    language(danish);
    main().ReturBtnClick();
    main().BonusBtnClick(3);
    form("BaneF").setTag(0);
    loadStraightRoute();
    game().BaneTotal = 0;
    game().setFuel(1);
    click({4, 5});
    runSequence();
    const QString text = control<Label>("Label16").caption();
    EXPECT_TRUE(text.contains(QStringLiteral("\u2013"))) << text.toStdString();
    EXPECT_EQ(text.count(QLatin1Char('0')), 1) << "only the score is a 0: " << text.toStdString();
    EXPECT_EQ(form("BaneF").tag(), 0);
  }
}

TEST_F(BanePageTest, RemindersSoundAfterAReleaseAndTickEverySecondOnLowFuel) {
  loadStraightRoute();
  click({4, 5});
  EXPECT_EQ(timer2().tag(), kStateRemind);
  EXPECT_EQ(fake.clock->dueTime(&timer2()) - fake.clock->now(), 5500);
  fake.clock->advance(5500);
  EXPECT_EQ(count(57), 1);
  fake.clock->advance(200);
  EXPECT_EQ(count(60), 1);
  fake.clock->advance(12000);
  EXPECT_EQ(count(57), 2);
  // A press held down keeps it quiet, and the timer stays stopped until the next release.
  fake.clock->advance(200);
  press({4, 5});
  fake.clock->advance(12000);
  EXPECT_EQ(count(57), 2);
  EXPECT_FALSE(timer2().armed());
  release({4, 5});

  game().setFuel(5);
  click({4, 5});
  EXPECT_EQ(timer2().tag(), kStateLowFuel);
  fake.clock->advance(600);
  click({4, 5});  // a release while the tick runs keeps its beat
  fake.clock->advance(400);
  EXPECT_EQ(count(59), 1);
  fake.clock->advance(3000);
  EXPECT_EQ(count(59), 4);
  EXPECT_EQ(bar().position(), 3);
}

TEST_F(BanePageTest, TheBoardIsDrawnFromTheStripsAtTheScreensPixelRatio) {
  for (qreal dpr : {1.0, 2.0}) {
    const QImage icons = IconStrip(dpr), con = ConStrip(dpr);
    EXPECT_EQ(icons.size(), QSize(680, 34) * dpr);
    EXPECT_EQ(con.size(), QSize(680, 34) * dpr);
    // Every kind is drawn (opaque ground), and the connected strip differs on track,
    // stations and obstacles but not on the ground or the locomotive.
    for (int kind = 0; kind < kKindCount; ++kind) {
      const int x = int((kind * 34 + 2) * dpr);
      EXPECT_EQ(qAlpha(icons.pixel(x, int(2 * dpr))), 255) << kind;
      bool differs = false;
      for (int y = 0; y < 34 * dpr && !differs; ++y)
        for (int xx = int(kind * 34 * dpr); xx < int((kind + 1) * 34 * dpr) && !differs; ++xx)
          differs = icons.pixel(xx, y) != con.pixel(xx, y);
      EXPECT_EQ(differs, kind != kEmpty && kind != kLocomotive) << kind;
    }
  }
  for (const QString& id : ArtIds()) EXPECT_TRUE(ArtCache::instance().hasElement(id)) << id.toStdString();
  EXPECT_EQ(PagePicture().size(), QSize(700, 545));
  EXPECT_EQ(PanelPicture().size(), QSize(246, 77));
  // The page's pictures were made on its first show.
  EXPECT_EQ(control<Image>("StifinderImg").canvas().width(), 700);
  EXPECT_EQ(form("BaneF").get<Image>("IconImg").canvas().width(), 680);
}

// How far the track from both stations reaches with `cell` turned `turns` times clockwise;
// a complete route counts above everything.
int reach(const BaneGame& game, CellPos cell, int turns) {
  BaneBoard b = game.board;
  int& k = b.at(cell).kind;
  for (int i = 0; i < turns; ++i)
    k = k == kStraightLR ? kStraightTB : k == kStraightTB ? kStraightLR : kCurveLB + (k - kCurveLB + 1) % 4;
  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r < kRows; ++r) b.at(c, r).connected = false;
  if (WalkTrack(b, game.StationA, game.StationB).end == game.StationB) return 1000;
  WalkTrack(b, game.StationB, game.StationA);
  return b.connectedCount();
}

// Random presses, drags and releases over many games; after every move the tank stays in
// range and shows on the bar, and whenever the board is idle it is full, with one station
// of each kind; every game ends.
TEST_F(BanePageTest, SoakRandomPlayKeepsTheBoardWholeAndEveryGameEnds) {
  Pcg32Random bot(99);
  int moves = 0, routes = 0;
  for (int seed = 1; seed <= 60; ++seed) {
    fake.random->seed(seed);
    main().ReturBtnClick();
    main().BonusBtnClick(3);
    int gameMoves = 0;
    while (!control<Panel>("BanePanel").visible()) {
      ASSERT_LT(++gameMoves, 3000) << "seed " << seed << ": the game does not end";
      ++moves;
      // Half the moves extend the track from a station greedily, so routes get built.
      if (bot.below(2) == 0) {
        CellPos best = kNoCell;
        int bestTurns = 0, bestReach = reach(game(), game().StationA, 0);
        for (int c = 0; c < kColumns; ++c)
          for (int r = 0; r < kRows; ++r) {
            const int k = game().board.at(c, r).kind;
            if (!isPlainTrack(k) || k == kCrossing) continue;
            for (int t = 1; t <= 3; ++t)
              if (const int n = reach(game(), {c, r}, t); n > bestReach) {
                best = {c, r};
                bestTurns = t;
                bestReach = n;
              }
          }
        if (best != kNoCell) {
          for (int t = 0; t < bestTurns && !timer1().armed(); ++t) click(best);
          ASSERT_GE(game().fuel(), 0);
          ASSERT_EQ(bar().position(), game().fuel());
          ASSERT_EQ(control<Label>("BaneFuel").caption(), QStringLiteral("%1 l").arg(game().fuel()));
          if (timer1().armed()) {
            routes += timer1().tag() == kStateScore;
            runSequence();
          }
          continue;
        }
      }
      const CellPos from{int(bot.below(kColumns)), int(bot.below(kRows))};
      const Shift shift{.shift = bot.below(4) == 0};
      press(from, shift);
      CellPos at = from;
      for (int steps = bot.below(4); steps > 0; --steps) {
        static constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        const auto& s = kSteps[bot.below(4)];
        at = {std::clamp(at.col + s[0], 0, kColumns - 1), std::clamp(at.row + s[1], 0, kRows - 1)};
        moveTo(at);
      }
      release(at, shift);
      const int fuel = game().fuel();
      ASSERT_GE(fuel, 0);
      ASSERT_LE(fuel, 100);
      ASSERT_EQ(bar().position(), fuel);
      if (timer1().armed()) {
        routes += timer1().tag() == kStateScore;
        runSequence();
      }
      if (game().BaneBusy || game().RouteDone) continue;
      int a = 0, b = 0;
      for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r) {
          const int kind = game().board.at(c, r).kind;
          ASSERT_NE(kind, kEmpty) << "seed " << seed;
          a += kind >= kStationA && kind < kStationB;
          b += kind >= kStationB && kind < kHouse;
        }
      ASSERT_EQ(a, 1);
      ASSERT_EQ(b, 1);
    }
    EXPECT_EQ(game().fuel(), 0);
  }
  EXPECT_GT(moves, 3000);
  // The bot finds routes now and then, so the scoring sequence runs in the soak too.
  EXPECT_GT(routes, 0);
  std::printf("%d moves, %d routes\n", moves, routes);
}

}  // namespace
