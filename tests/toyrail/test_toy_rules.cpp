// The toy railway's rules without a display: the track map and its colour code, the
// exits, the demos, the layout file, and the train on the demos.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "toyrail/Layout.h"
#include "toyrail/TrackMap.h"
#include "toyrail/Train.h"

using namespace toyrail;

namespace {

// The tile k's pixel of the strip.
long long tilePixel(int kind, int x, int y) { return TrackTiles().pixel(kTile * kind + x, y); }

// ---- the track map ---------------------------------------------------------------

TEST(TrackMap, EveryEdgeMiddleIsTrackExactlyWhereTheKindHasAnExit) {
  struct Middle {
    int x, y, side, orientation;
  };
  const Middle middles[] = {{0, 43, kWest, 0}, {86, 43, kEast, 0}, {43, 0, kNorth, 9}, {43, 86, kSouth, 9}};
  for (int kind = 0; kind < kTileKinds; ++kind)
    for (const Middle& m : middles) {
      SCOPED_TRACE("kind " + std::to_string(kind) + " side " + std::to_string(m.side));
      const long long v = tilePixel(kind, m.x, m.y);
      EXPECT_EQ(IsTrackColour(v), HasExit(kind, m.side));
      if (HasExit(kind, m.side)) {
        EXPECT_EQ(OrientationCode(v), m.orientation);
      }
    }
}

TEST(TrackMap, PointsOfTheTiles) {
  struct Case {
    int kind, x, y;
    bool track;
    int orientation;  // -1: none
  };
  const Case cases[] = {
      {1, 20, 43, true, 0},   {1, 43, 42, false, -1}, {3, 43, 60, true, 9},  {3, 42, 60, false, -1},
      {2, 43, 43, true, -1},  {2, 43, 44, true, 9},   {2, 44, 43, true, 0},  // the crossing's centre
      {10, 42, 42, false, -1}, {10, 44, 44, false, -1}, {10, 43, 43, false, -1}, {10, 41, 43, true, 0},
      {11, 43, 45, true, 9},  {11, 45, 43, true, 0},  {11, 43, 41, true, 9},
      {0, 43, 43, false, -1}, {12, 43, 43, false, -1}, {15, 0, 43, false, -1},
      {7, 82, 43, true, 0},   {7, 81, 43, true, 17},  // the east end's run of 0, then the arc bending down
      {4, 43, 86, true, 9},   {4, 0, 43, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
    const long long v = tilePixel(c.kind, c.x, c.y);
    EXPECT_EQ(IsTrackColour(v), c.track);
    EXPECT_EQ(OrientationCode(v), c.orientation);
  }
  // The background is white and the border cyan: neither is track.
  EXPECT_EQ(tilePixel(1, 20, 20), kMapBackground);
  EXPECT_EQ(tilePixel(1, 0, 20), kMapBorder);
}

// Every arc is one pixel wide and 8-connected from edge middle to edge middle, and each of
// its pixels carries the rail's direction to within 10 degrees.
TEST(TrackMap, ArcsAreThinConnectedAndCarryTheirDirection) {
  struct Arc {
    int kind, cx, cy;
  };
  const Arc arcs[] = {{4, 0, 86}, {5, 0, 0}, {6, 86, 0}, {7, 86, 86}};
  for (const Arc& a : arcs) {
    SCOPED_TRACE("kind " + std::to_string(a.kind));
    std::vector<std::pair<int, int>> pixels;
    for (int y = 0; y < kTile; ++y)
      for (int x = 0; x < kTile; ++x)
        if (IsTrackColour(tilePixel(a.kind, x, y))) pixels.push_back({x, y});
    ASSERT_GT(pixels.size(), 55u);
    for (auto [x, y] : pixels) {
      const double r = std::hypot(x - a.cx, y - a.cy);
      EXPECT_NEAR(r, 43.0, 0.75) << x << "," << y;
      int neighbours = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if ((dx || dy) && IsTrackColour(tilePixel(a.kind, x + dx, y + dy)) && x + dx >= 0 && x + dx < kTile)
            ++neighbours;
      const bool end = (x == 0 || x == 86 || y == 0 || y == 86);
      EXPECT_EQ(neighbours, end ? 1 : 2) << x << "," << y;
      const int f = OrientationCode(tilePixel(a.kind, x, y));
      ASSERT_GE(f, 0);
      const bool nearEdge = x < 5 || x > 81 || y < 5 || y > 81;
      if (nearEdge) {
        EXPECT_TRUE(f == 0 || f == 9);
        continue;
      }
      const double tangent =
          std::fmod(std::atan2(y - a.cy, x - a.cx) * 180 / std::numbers::pi + 90 + 360, 180);
      double diff = std::fabs(tangent - 10 * f);
      diff = std::min(diff, 180 - diff);
      EXPECT_LE(diff, 10.0) << x << "," << y;
    }
  }
  // The double curves hold both their arcs.
  for (int y = 0; y < kTile; ++y)
    for (int x = 0; x < kTile; ++x) {
      EXPECT_EQ(tilePixel(8, x, y), IsTrackColour(tilePixel(4, x, y)) ? tilePixel(4, x, y) : tilePixel(6, x, y));
      EXPECT_EQ(tilePixel(9, x, y), IsTrackColour(tilePixel(5, x, y)) ? tilePixel(5, x, y) : tilePixel(7, x, y));
    }
}

TEST(TrackMap, OrientationCodeReadsTheColours) {
  struct Case {
    int r, g, b;
    bool track;
    int orientation;
  };
  const Case cases[] = {
      {20, 40, 0, true, 9},  {20, 20, 0, true, 0},    {10, 0, 0, true, -1}, {0, 255, 255, false, -1},
      {0, 0, 0, false, -1},  {5, 0, 0, false, -1},    {6, 0, 0, true, -1},  {180, 20, 0, true, 8},
      {180, 79, 0, true, 17}, {40, 60, 0, true, 1},  {40, 79, 0, true, 10}, {13, 11, 0, true, 0},
      {30, 20, 0, true, -1}, {190, 20, 0, true, -1}, {20, 10, 0, true, -1}, {20, 30, 0, true, -1},
      {20, 20, 169, true, 0}, {20, 20, 170, false, -1}, {255, 255, 255, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b));
    const long long v = ColourValue(c.r, c.g, c.b);
    EXPECT_EQ(IsTrackColour(v), c.track);
    EXPECT_EQ(OrientationCode(v), c.orientation);
  }
  EXPECT_FALSE(IsTrackColour(-1));  // outside the picture
  for (int f = 0; f < 18; ++f) EXPECT_EQ(OrientationCode(OrientationColour(f)), f);
}

TEST(TrackMap, KeepsEveryColourOfItsCodeAndNoOther) {
  TrackMap map(4, 4, kMapBackground);
  EXPECT_EQ(map.pixel(3, 3), kMapBackground);
  for (std::uint32_t colour : kMapPalette) {
    map.setPixel(1, 2, colour);
    EXPECT_EQ(map.pixel(1, 2), colour);
  }
  map.setPixel(1, 2, ColourValue(1, 2, 3));  // no colour of the map: not track
  EXPECT_EQ(map.pixel(1, 2), 0);
  EXPECT_EQ(map.pixel(4, 0), -1);
}

TEST(TrackMap, KindsWithoutATileHaveNoTrack) {
  Layout layout;
  layout.set(0, 0, 16);
  layout.set(1, 0, 17);
  layout.set(2, 0, -3);
  TrackMap map(kLayoutWidth, kLayoutHeight);
  DrawTrackMap(map, layout);
  for (int x = 0; x < 3 * kTile; ++x) EXPECT_FALSE(map.isTrack(x, 43));
}

// A map redrawn for another layout, or after something else was drawn on it, shows what
// a fresh map shows.
bool samePixels(const TrackMap& a, const TrackMap& b) {
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) return false;
  return a.width() == b.width() && a.height() == b.height();
}

TEST(TrackMap, ARedrawnMapEqualsAFreshOne) {
  Layout first, second;
  LoadDemoLayout(first, 1);
  LoadDemoLayout(second, 2);
  second.set(6, 4, 17);
  second.set(5, 4, -1);
  TrackMap fresh(kLayoutWidth, kLayoutHeight);
  DrawTrackMap(fresh, second);

  struct Case {
    const char* name;
    std::function<void(TrackMap&)> between;
  };
  const Case cases[] = {
      {"nothing", [](TrackMap&) {}},
      {"a pixel set", [](TrackMap& m) { m.setPixel(kTile + 43, 43, 0); }},
      {"a square copied", [](TrackMap& m) { m.copyFrom(TrackTiles(), kTile * 2, 0, 0, 0, 2 * kTile, kTile); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrackMap map(kLayoutWidth, kLayoutHeight);
    DrawTrackMap(map, first);
    DrawTrackMap(map, second);
    EXPECT_TRUE(samePixels(map, fresh));
    c.between(map);
    DrawTrackMap(map, second);
    EXPECT_TRUE(samePixels(map, fresh));
    DrawTrackMap(map, first);
    DrawTrackMap(map, second);
    EXPECT_TRUE(samePixels(map, fresh));
  }
}

// ---- the table ----------------------------------------------------------------------

TEST(Layout, CanLeaveTowards) {
  Layout demo1;
  LoadDemoLayout(demo1, 1);
  Layout full;
  for (auto& row : full.kind) row.fill(2);
  struct Case {
    const Layout* layout;
    int col, row, direction;
    bool expected;
  };
  const Case cases[] = {
      {&full, 6, 2, kEast, false}, {&full, 0, 2, kWest, false}, {&full, 3, 0, kNorth, false},
      {&full, 3, 4, kSouth, false}, {&full, 3, 2, 5, false},     {&full, 3, 2, kEast, true},
      {&demo1, 3, 2, kSouth, true},  // kind 3 below has a north exit
      {&demo1, 3, 2, kEast, false},  // the empty cell
      {&demo1, 3, 4, kNorth, true},  {&demo1, 3, 4, kEast, false}, {&demo1, 3, 4, kWest, false},
      {&demo1, 0, 1, kNorth, true},  // kind 7 above: a south exit
      {&demo1, 2, 0, kEast, false},  {&demo1, 1, 0, kWest, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CanLeaveTowards(*c.layout, c.col, c.row, c.direction), c.expected)
        << c.col << "," << c.row << " towards " << c.direction;
}

TEST(Layout, DemosAndTheClearedTable) {
  Layout layout;
  LoadDemoLayout(layout, 1);
  EXPECT_EQ(layout.at(3, 4), 10);
  EXPECT_EQ(layout.at(3, 2), 11);
  EXPECT_EQ(layout.sound, (MarkerPos{30, 262}));
  EXPECT_EQ(layout.wind, kWindParked);
  LoadDemoLayout(layout, 2);
  EXPECT_EQ(layout.wind, (MarkerPos{300, 284}));
  EXPECT_EQ(layout.sound, (MarkerPos{456, 354}));
  EXPECT_EQ(layout.at(5, 1), 8);
  LoadDemoLayout(layout, 4);
  EXPECT_EQ(layout.sound, kSoundParked);
  EXPECT_EQ(layout.at(4, 4), 11);
  for (int n : {0, 7, -1}) {
    LoadDemoLayout(layout, n);
    EXPECT_EQ(layout, Layout{}) << n;
    EXPECT_EQ(layout.sound, kSoundParked);
  }
  EXPECT_EQ(CellUnder(-20, 10), std::make_pair(0, 0));
  EXPECT_EQ(CellUnder(-87, 10).first, -1);
  EXPECT_EQ(CellUnder(608, 434), std::make_pair(6, 4));
}

// ---- the layout file -------------------------------------------------------------

TEST(LayoutFile, Demo1IsWrittenByteExact) {
  Layout layout;
  LoadDemoLayout(layout, 1);
  EXPECT_EQ(LayoutFileText(layout),
            "7|1|4|0|0|0|0|\r\n3|7|2|4|13|0|0|\r\n6|2|2|11|0|13|0|\r\n0|6|5|3|15|0|0|\r\n"
            "0|0|0|10|0|0|0|\r\nSRL=30\r\nSRT=262\r\nTRL=646\r\nTRT=316\r\n");
  EXPECT_EQ(ParseLayoutText(LayoutFileText(layout)), layout);
}

TEST(LayoutFile, ReadingRules) {
  using Row = std::array<int, kCols>;
  struct Case {
    const char* name;
    std::string text;
    Row row0, row1;
    MarkerPos sound, wind;
  };
  const Row empty{};
  const Case cases[] = {
      {"one short row", "1|1|1", {1, 1, 1, 0, 0, 0, 0}, empty, kSoundParked, kWindParked},
      {"bad fields", "3|x|40|-2|9", {3, 0, 0, 0, 9, 0, 0}, empty, kSoundParked, kWindParked},
      {"SRL without SRT", "1|\r\n\r\nSRL=100\r\n", {1, 0, 0, 0, 0, 0, 0}, empty, kSoundParked, kWindParked},
      {"empty file", "", empty, empty, kSoundParked, kWindParked},
      {"keys anywhere, any case, first wins",
       "0\n2|2\nsrt=5\nx\ny\nSRL=-7\nSRT=9\ntrl=2000000000\nTRT=-2000000000\n",
       empty, {2, 2, 0, 0, 0, 0, 0}, {-7, 5}, {2000000000, -2000000000}},
      {"numbers beyond int", "17|18|2147483648|-0|+4\nSRL=2147483647\nSRT=-2147483648\nTRL=99999999999\nTRT=1",
       {17, 0, 0, 0, 4, 0, 0}, empty, {2147483647, -2147483648}, kWindParked},
      {"bad marker values", "SRL= 1\nSRT=1\nTRL=1x\nTRT=2\n", empty, empty, kSoundParked, kWindParked},
      {"the key line is a row too", "SRL=1\nSRT=2\n", empty, empty, {1, 2}, kWindParked},
      {"LF and lone CR end lines", "1\r2\r\n", {1, 0, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0, 0}, kSoundParked, kWindParked},
      {"binary", std::string("\0\xff|\x01\x02\r\n\x80|1|", 11), empty, {0, 1, 0, 0, 0, 0, 0}, kSoundParked, kWindParked},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Layout l = ParseLayoutText(c.text);
    EXPECT_EQ(l.kind[0], c.row0);
    EXPECT_EQ(l.kind[1], c.row1);
    for (int r = 2; r < kRows; ++r) EXPECT_EQ(l.kind[r], empty);
    EXPECT_EQ(l.sound, c.sound);
    EXPECT_EQ(l.wind, c.wind);
  }
}

TEST(LayoutFile, HugeLinesCostBoundedWork) {
  // A row of a megabyte: the fields the rules need come from its start.
  std::string text = "1|2|3|4|5|6|7|" + std::string(1 << 20, '9') + "\r\nSRL=" + std::string(1 << 20, '1') + "\r\n";
  const Layout l = ParseLayoutText(text);
  EXPECT_EQ(l.kind[0], (std::array<int, kCols>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(l.sound, kSoundParked);
}

// ---- the train ------------------------------------------------------------------------

// Records what the train asks of its page; pauses only count time.
struct FakeHost : TrainHost {
  void moveLoco(int x, int y) override { lastX = x, lastY = y; }
  void showFrame(int p) override { frames.push_back(p); }
  void playSound(int n) override { sounds.push_back(n); }
  void pause(int ms) override {
    pausedMs += ms;
    if (onPause) onPause();
  }
  bool quitting() override { return false; }
  int lastX = 0, lastY = 0;
  long long pausedMs = 0;
  std::vector<int> frames, sounds;
  std::function<void()> onPause;
};

struct DemoRun {
  explicit DemoRun(int demo) : map(kLayoutWidth, kLayoutHeight), train(layout, map, host) {
    LoadDemoLayout(layout, demo);
    DrawTrackMap(map, layout);
    train.UpdateMarkerZones(layout.sound, layout.wind, 0, 70);
    train.FindStart();
    train.s.running = true;
  }
  Layout layout;
  TrackMap map;
  FakeHost host;
  Train train;
};

TEST(Train, StartPointsOfTheDemos) {
  struct Case {
    int demo, x, y;
  };
  for (const Case& c : {Case{1, 83, 43}, Case{2, 88, 43}, Case{3, 170, 43}, Case{4, 83, 43}}) {
    DemoRun run(c.demo);
    EXPECT_EQ(run.train.s.trainX, c.x) << c.demo;
    EXPECT_EQ(run.train.s.trainY, c.y) << c.demo;
    EXPECT_EQ(run.train.s.stepX, 1);
    EXPECT_EQ(run.train.s.stepY, 0);
    EXPECT_EQ(run.train.s.lokoFrame, -1);
  }
}

// Every demo runs without end; the train stays on track pixels and each tick covers two.
TEST(Train, EveryDemoRunsTenThousandTicks) {
  for (int demo = 1; demo <= 4; ++demo) {
    SCOPED_TRACE("demo " + std::to_string(demo));
    DemoRun run(demo);
    std::set<std::pair<int, int>> visited;
    for (int t = 0; t < 10000; ++t) {
      const TickResult r = run.train.Tick();
      ASSERT_TRUE(r.goOn) << "stopped at tick " << t << " at " << run.train.s.trainX << "," << run.train.s.trainY;
      ASSERT_TRUE(run.map.isTrack(run.train.s.trainX, run.train.s.trainY) ||
                  run.layout.at(run.train.s.trainX / kTile, run.train.s.trainY / kTile) >= 10);
      visited.insert(std::make_pair(run.train.s.trainX / kTile, run.train.s.trainY / kTile));
    }
    EXPECT_EQ(run.train.s.runDistance, 10000);
    // It really travels the layout rather than shuttling on one tile.
    EXPECT_GE(visited.size(), 10u);
  }
}

TEST(Train, Demo1TurnsBackOnTheClockwiseTableAndPassesTheOther) {
  DemoRun run(1);
  int turnsBack = 0, passesSouth = 0;
  int lastTurnFrames = 0;
  for (int t = 0; t < 10000; ++t) {
    const std::size_t before = run.host.frames.size();
    const int frameBefore = run.train.s.lokoFrame;
    const int sounds = static_cast<int>(run.host.sounds.size());
    run.train.Tick();
    bool arrived = false;
    for (std::size_t i = sounds; i < run.host.sounds.size(); ++i)
      if (run.host.sounds[i] == kSoundTurntableArrive) arrived = true;
    if (!arrived) continue;
    const int cell = run.train.s.trainX / kTile + 10 * (run.train.s.trainY / kTile);
    if (cell == 3 + 10 * 4) {
      // A half turn, picture by picture, clockwise.
      lastTurnFrames = static_cast<int>(run.host.frames.size() - before);
      EXPECT_GE(lastTurnFrames, 18);
      for (int i = 0; i < 18; ++i) EXPECT_EQ(run.host.frames[before + i], (frameBefore + 1 + i) % 36);
      ++turnsBack;
    }
    if (cell == 3 + 10 * 2 && frameBefore == kSouth) {
      EXPECT_EQ(run.train.s.lokoFrame, kSouth);
      EXPECT_EQ(run.host.frames.size(), before);  // no turning at all
      ++passesSouth;
    }
  }
  EXPECT_GE(turnsBack, 2);
  EXPECT_GE(passesSouth, 2);
}

TEST(Train, FramesThroughACurve) {
  // Heading east into a curve that turns south: pictures 1 to 8, then 9 on the straight.
  Layout layout;
  layout.set(0, 0, 1);
  layout.set(1, 0, 4);
  layout.set(1, 1, 3);
  TrackMap map(kLayoutWidth, kLayoutHeight);
  DrawTrackMap(map, layout);
  FakeHost host;
  Train train(layout, map, host);
  train.FindStart();
  while (train.s.trainY < 150 && train.StepTrain()) {
  }
  std::vector<int> distinct;
  for (int p : host.frames)
    if (distinct.empty() || distinct.back() != p) distinct.push_back(p);
  EXPECT_EQ(distinct, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  // And back: heading west along a straight the picture is 18.
  EXPECT_EQ(FrameTable(0, 9), 18);
  EXPECT_EQ(FrameTable(17, 11), 35);
  EXPECT_EQ(FrameTable(9, 11), -1);
  EXPECT_EQ(FrameTable(-1, 11), -1);
  EXPECT_EQ(FrameTable(4, 0), -1);
}

TEST(Train, AnEmptyTableEndsAtTheFirstTick) {
  DemoRun run(0);
  EXPECT_EQ(run.train.s.trainX, 609);
  EXPECT_EQ(run.train.s.trainY, 478);
  const TickResult r = run.train.Tick();
  EXPECT_FALSE(r.goOn);
  EXPECT_FALSE(run.train.s.running);
  EXPECT_EQ(run.train.s.runDistance, 0);
  EXPECT_EQ(run.host.sounds, std::vector<int>{kSoundRanOut});
  // A stopped train's tick ends the run with the stop sound instead.
  DemoRun stopped(1);
  stopped.train.s.running = false;
  stopped.train.Tick();
  EXPECT_EQ(stopped.host.sounds, std::vector<int>{kSoundStopped});
}

TEST(Train, TrackEndingAtTheTableEdgeStopsOnTheLastPixel) {
  Layout layout;
  layout.set(5, 0, 1);
  layout.set(6, 0, 1);
  TrackMap map(kLayoutWidth, kLayoutHeight);
  DrawTrackMap(map, layout);
  FakeHost host;
  Train train(layout, map, host);
  train.FindStart();
  train.s.running = true;
  while (train.Tick().goOn) {
  }
  EXPECT_EQ(train.s.trainX, 608);
  EXPECT_EQ(host.sounds.back(), kSoundRanOut);
}

// The markers act once per pass; the sound marker silences the rhythm while the train is
// over it and for 10 ticks after, the wind marker waits for 10 ticks outside it.
TEST(Train, MarkersActOncePerPassWithCooldowns) {
  Layout layout;
  for (int c = 0; c < kCols; ++c) layout.set(c, 0, 1);
  TrackMap map(kLayoutWidth, kLayoutHeight);
  DrawTrackMap(map, layout);
  FakeHost host;
  Train train(layout, map, host);
  // The train runs along y 43, i.e. page top 113; each marker covers x 200..239 of the
  // table, 20 ticks a pass.
  train.UpdateMarkerZones({200, 90}, {400, 90}, 0, 70);
  train.FindStart();
  train.s.running = true;
  std::vector<int> soundTicks, rhythmTicks, windTicks;
  for (int t = 1; train.s.trainX < 600; ++t) {
    host.sounds.clear();
    const TickResult r = train.Tick();
    ASSERT_TRUE(r.goOn);
    for (int s : host.sounds) {
      if (s == kSoundMarker) soundTicks.push_back(train.s.trainX);
      if (s == kSoundRhythmA || s == kSoundRhythmB) rhythmTicks.push_back(train.s.trainX);
    }
    if (r.windHalt) windTicks.push_back(train.s.trainX);
    EXPECT_FALSE(r.turned);
  }
  // The train stands on odd pixels here: it meets each marker at its second column.
  EXPECT_EQ(soundTicks, std::vector<int>{201});
  EXPECT_EQ(windTicks, std::vector<int>{401});
  // No rhythm over the marker and for 10 ticks (20 pixels) after it.
  for (int x : rhythmTicks) EXPECT_FALSE(x >= 200 && x < 260) << x;
  // The page wakes for the rhythm's next beat: 12, 26 and 50 in every 50 ticks.
  for (const auto& [distance, ticks] : std::vector<std::pair<int, int>>{{0, 12}, {11, 1}, {12, 14}, {26, 24}, {49, 1}, {50, 12}}) {
    train.s.runDistance = distance;
    EXPECT_EQ(train.TicksToNextBeat(), ticks) << distance;
  }
  // The wind marker acts again only after 10 ticks outside it.
  train.s.trainX = 380;
  train.s.windCooldown = 0;
  int halts = 0;
  for (int i = 0; i < 20; ++i) halts += train.Tick().windHalt;  // over it: once
  for (int i = 0; i < 9; ++i) train.Tick();                      // 9 ticks outside
  train.s.trainX = 398;
  halts += train.Tick().windHalt;  // back on it too early
  EXPECT_EQ(halts, 1);
}

TEST(Train, TurntableWithNoWayOnTurnsBack) {
  for (int kind : {10, 11}) {
    Layout layout;
    layout.set(0, 0, 1);
    layout.set(1, 0, kind);
    TrackMap map(kLayoutWidth, kLayoutHeight);
    DrawTrackMap(map, layout);
    FakeHost host;
    Train train(layout, map, host);
    train.FindStart();
    train.s.running = true;
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(train.Tick().goOn);
    // 18 pictures, then heading west on picture 18.
    ASSERT_GE(host.frames.size(), 19u);
    EXPECT_EQ(host.frames[0], 0);
    EXPECT_EQ(host.frames[18], 18);
    EXPECT_EQ(host.frames[9], kind == 10 ? 9 : 27);
    EXPECT_EQ(host.pausedMs, kTurnArriveMs + 18 * kTurnFrameMs + kTurnLeaveMs);
    EXPECT_LT(train.s.trainX, 130);
    EXPECT_EQ(std::count(host.sounds.begin(), host.sounds.end(), kSoundTurntableTurn), 1);
  }
}

// The rules' ticks count from the clock, not from the firings: however late and unevenly
// the timer fires, each firing runs the ticks due by then (one at least). A machine that
// stood still for more than a quarter second loses that time instead of running it in a
// burst; a turntable's pauses move the ticks after it on.
TEST(TickPacer, TicksCountFromTheClockWhateverTheFirings) {
  TickPacer pacer;
  pacer.restart(0);
  const int lateness[] = {0, 3, 9, 1, 14, 0, 6, 2, 60, 0, 1};
  std::int64_t now = 0;
  int ticks = 0;
  for (int i = 0; now < 2000; ++i) {
    EXPECT_EQ(pacer.dropStall(now), 0);
    do {
      ++ticks;
      pacer.ticked(1);
    } while (pacer.isDue(now));
    ASSERT_EQ(ticks, now + 1) << "the ticks due at 0, 1, ..., now";
    now = pacer.due() + lateness[i % std::size(lateness)];
  }
  // Early or on time: one tick, and the next a whole interval on.
  pacer.restart(100);
  EXPECT_TRUE(pacer.isDue(100));
  pacer.ticked(25);
  EXPECT_FALSE(pacer.isDue(124));
  EXPECT_TRUE(pacer.isDue(125));
  // A stall: a quarter second is caught up, more is dropped.
  pacer.restart(1000);
  EXPECT_EQ(pacer.dropStall(1250), 0);
  EXPECT_EQ(pacer.due(), 1000);
  EXPECT_EQ(pacer.dropStall(1251), 251);
  EXPECT_EQ(pacer.due(), 1251);
  // A turn of 650 ms inside the tick due at 2000.
  pacer.restart(2000);
  pacer.ticked(1);
  pacer.shift(650);
  EXPECT_EQ(pacer.due(), 2651);
}

TEST(TickPacer, OnePictureAFrameOfTheScreen) {
  EXPECT_EQ(FrameIntervalMs(60), 17);  // rounded up: never two pictures in one frame
  EXPECT_EQ(FrameIntervalMs(59.95), 17);
  EXPECT_EQ(FrameIntervalMs(50), 20);
  EXPECT_EQ(FrameIntervalMs(144), 7);
  EXPECT_EQ(FrameIntervalMs(0), 17);  // unknown
  EXPECT_EQ(FrameIntervalMs(std::nan("")), 17);
}

}  // namespace
