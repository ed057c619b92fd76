// Tests of the main game on the real main window in virtual time: presses and drags on
// the sprites start the step machine, which clears, refills and scores; the clock runs
// its marks to time-out; levels end, advance and are left.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>

#include "GameFixture.h"
#include "maingame/LevelCatalogue.h"

namespace {

using namespace gamefixture;
using maingame::Board;
using maingame::CellPos;
using States = std::vector<int>;

// Row 9 "G G K" under row 8 "_ _ G H H" and an H at (2, 7): moving the G at (2, 8) down
// clears row 9's three G; column 2 then falls and its H meets the two at (3, 8) and (4, 8).
// Every pass that clears is followed by a fall and a pass more, so a move with one chain
// runs 20, 22 three times: the line, the chain, and the pass that finds nothing.
const States kChain = {20, 22, 20, 22, 20, 22, 24};
States with(int first, const States& rest) {
  States all{first};
  all.insert(all.end(), rest.begin(), rest.end());
  return all;
}
std::vector<std::string> chainRows() {
  auto rows = GameTest::quietRows();
  rows[9].replace(0, 3, "GGK");
  rows[8].replace(2, 3, "GHH");
  rows[7][2] = 'H';
  return rows;
}
std::vector<std::string> chainKinds() {
  auto kinds = GameTest::kindRows();
  kinds[9].replace(0, 3, "110");  // two layers under the first line
  kinds[8].replace(2, 3, "110");  // two under the chain's line once column 2 has fallen
  kinds[0][12] = '2';             // the level goes on
  return kinds;
}

TEST_F(GameTest, ClickMoveClearsALineThenAChainAndScoresBothPasses) {
  scriptRandom();
  startLevel(0, 0);
  loadBoard(chainRows(), chainKinds());
  click({2, 8});
  click({2, 9});
  ASSERT_TRUE(settle());
  EXPECT_EQ(timer1States, with(2, kChain));
  // The line right after the exchange, then the chain at its lower rates.
  EXPECT_EQ(after(20, 1).levelScore, 43);
  EXPECT_EQ(after(20, 2).levelScore, 43 + 16);
  EXPECT_EQ(after(20, 2).clearedCount, 3);
  EXPECT_EQ(after(20, 2).layersRemoved, 2);
  EXPECT_EQ(after(20, 3).clearedCount, 0);
  EXPECT_EQ(game->levelScore, 43 + 16);
  EXPECT_EQ(game->board.at(2, 8).kind, 0);
  EXPECT_EQ(game->board.at(3, 8).kind, 0);
  EXPECT_EQ(game->board.at(0, 9).kind, 0);
  EXPECT_EQ(game->board.at(1, 9).kind, 0);
  EXPECT_EQ(game->board.at(12, 0).kind, 2);
  // The exchange's slide, six cleared cells and the layers' sound per pass.
  EXPECT_EQ(count(1), 1);
  EXPECT_EQ(count(9), 6);
  EXPECT_EQ(count(7), 2);
  // Idle again: only the clock ticks, once a second.
  EXPECT_FALSE(game->busy);
  EXPECT_FALSE(timer1().armed());
  EXPECT_EQ(timer2().interval(), 1000);
  EXPECT_TRUE(game->clockRunning);
}

// The swap's six 30 ms waits end 180 ms after its tick was due although every wake-up is
// 5 ms late and each step works 4 ms: each wait counts from the previous one's deadline.
TEST_F(GameTest, ASwapsSixWaitsKeepTheirStatedSum) {
  scriptRandom();
  startLevel(0, 0);
  loadBoard(chainRows(), chainKinds());
  int swapWaits = 0;
  fakes.clock->onPause = [&](int ms) {
    if (timer1().tag() != 2 || ms != 30) return;
    ++swapWaits;
    fakes.clock->work(4);
  };
  std::int64_t swapDue = -1, lastWaitEnd = -1;
  auto inner = timer1().onTimer;
  timer1().onTimer = [&] {
    const int state = timer1().tag();
    if (state == 2) swapDue = timer1().due();
    inner();
    // The next state counts from the last wait's deadline.
    if (state == 2) lastWaitEnd = timer1().due() - timer1().interval();
  };
  click({2, 8});
  fakes.clock->lateWakeups.assign(200, 5);
  click({2, 9});
  ASSERT_TRUE(settle());
  EXPECT_EQ(swapWaits, 6);
  ASSERT_GE(swapDue, 0);
  EXPECT_EQ(lastWaitEnd - swapDue, 180);
}

TEST_F(GameTest, DragMoveRunsTheDragStateAndTheSameSequence) {
  scriptRandom();
  startLevel(0, 0);
  loadBoard(chainRows(), chainKinds());
  drag({2, 8}, {2, 9});
  ASSERT_TRUE(settle());
  EXPECT_EQ(timer1States, with(1, kChain));
  EXPECT_EQ(game->levelScore, 59);
  // Every sprite ended on its cell.
  for (int c = 0; c < maingame::kColumns; ++c)
    for (int r = 0; r < maingame::kRows; ++r) {
      const ui::Image& s = game->sprite(game->board.at(c, r).sprite);
      EXPECT_EQ(s.left(), c * 42);
      EXPECT_EQ(s.top(), r * 42);
    }
}

TEST_F(GameTest, DragOntoANeighbourThatMakesNoLineReturnsTheIconAndChoosesTheCell) {
  startLevel(0, 0);
  loadBoard(quietRows());
  const int s = game->board.at(5, 5).sprite;
  drag({5, 5}, {6, 5});
  EXPECT_TRUE(timer1States.empty());
  EXPECT_EQ(game->sprite(s).left(), 5 * 42);
  EXPECT_EQ(game->sprite(s).top(), 5 * 42);
  EXPECT_TRUE(game->selected);
  EXPECT_EQ(game->selCell, (CellPos{5, 5}));
  EXPECT_TRUE(game->spriteState[game->board.at(5, 5).tileSprite].active);
}

TEST_F(GameTest, ClicksChooseExchangeOrRechoose) {
  startLevel(0, 0);
  auto rows = quietRows();
  rows[5].replace(3, 2, "GG");
  rows[4][5] = 'G';
  auto kinds = kindRows();
  kinds[6][7] = '3';
  loadBoard(rows, kinds);
  auto highlighted = [&](CellPos p) { return game->spriteState[game->board.at(p).tileSprite].active; };

  // The chosen cell clicked again is chosen no more.
  click({8, 2});
  EXPECT_TRUE(game->selected);
  EXPECT_TRUE(highlighted({8, 2}));
  click({8, 2});
  EXPECT_FALSE(game->selected);
  EXPECT_FALSE(highlighted({8, 2}));

  // A neighbour that makes no line becomes the chosen cell.
  click({8, 4});
  click({9, 4});
  EXPECT_TRUE(timer1States.empty());
  EXPECT_EQ(game->selCell, (CellPos{9, 4}));
  EXPECT_TRUE(highlighted({9, 4}));
  EXPECT_FALSE(highlighted({8, 4}));

  // A locked cell is no partner, even where the exchange would make a line.
  click({7, 6});
  click({7, 5});
  EXPECT_TRUE(timer1States.empty());

  // A neighbour that makes a line exchanges the two.
  click({5, 4});
  click({5, 5});
  EXPECT_FALSE(game->selected);
  ASSERT_TRUE(settle());
  ASSERT_FALSE(timer1States.empty());
  EXPECT_EQ(timer1States.front(), 2);
}

TEST_F(GameTest, PressesDuringASequenceAreIgnoredButTheFirstStartsTheClock) {
  scriptRandom();
  startLevel(0, 0);
  loadBoard(chainRows(), chainKinds());
  click({2, 8});
  EXPECT_EQ(timer2().tag(), 1);  // the first press of the level starts the clock
  click({2, 9});
  int pressesDuringPauses = 0;
  fakes.clock->onPause = [&](int) {
    if (!game->busy || pressesDuringPauses > 20) return;
    ++pressesDuringPauses;
    const CellPos before = game->selCell;
    click({8, 5});
    EXPECT_EQ(game->selCell, before);
  };
  ASSERT_TRUE(settle());
  fakes.clock->onPause = nullptr;
  EXPECT_GT(pressesDuringPauses, 0);
  EXPECT_EQ(timer1States, with(2, kChain));
  EXPECT_FALSE(game->selected);
}

TEST_F(GameTest, RunOfSixClearsFiveAndACornerClearsFive) {
  scriptRandom();
  startLevel(0, 0);
  auto rows = quietRows();
  rows[1].replace(0, 6, "AAAAAA");  // left at rest by a fixture: a pass cuts it to five
  // The move: the G at (6, 5) goes left into a row "G G _" and a column "_ G G".
  rows[5].replace(3, 2, "GG");
  rows[5][6] = 'G';
  rows[6][5] = 'G';
  rows[7][5] = 'G';
  auto kinds = kindRows();
  kinds[9][12] = '1';  // the level goes on
  loadBoard(rows, kinds);
  click({6, 5});
  click({5, 5});
  ASSERT_TRUE(settle());
  // The first pass: five of the six A, and the corner's five G.
  const auto& pass = after(20);
  EXPECT_EQ(pass.clearedCount, 10);
  EXPECT_EQ(pass.levelScore, 5 * 10);
  for (int c = 0; c < 5; ++c) EXPECT_EQ(pass.board.at(c, 1).icon, 0) << c;
  EXPECT_EQ(pass.board.at(5, 1).icon, 1);
  for (CellPos p : {CellPos{3, 5}, CellPos{4, 5}, CellPos{5, 5}, CellPos{5, 6}, CellPos{5, 7}})
    EXPECT_EQ(pass.board.at(p).icon, 0) << p.col << "," << p.row;
}

TEST_F(GameTest, PrizesClearTheirAreaFullyOrOneLayer) {
  struct Case {
    int prize;
    bool clearFully;
    const char* column4;  // kinds of column 4 after the first pass, top to bottom
  };
  const Case cases[] = {
      {28, true, "0000000004"},
      {28, false, "1102000004"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clearFully);
    TearDown();
    SetUp();
    scriptRandom();
    check("CheckBox4", c.clearFully);
    startLevel(0, 0);
    auto rows = quietRows();
    rows[3][4] = '|';
    rows[9][4] = '#';
    auto kinds = kindRows();
    for (int r = 0; r < 9; ++r) kinds[r][4] = "2203100000"[r];
    kinds[0][0] = '1';
    loadBoard(rows, kinds);
    click({4, 3});
    ASSERT_TRUE(settle());
    ASSERT_GE(timer1States.size(), 2u);
    EXPECT_EQ(timer1States[0], 8);
    EXPECT_EQ(timer1States[1], 20);
    std::string kindsAfter;
    for (int r = 0; r < 10; ++r) kindsAfter += char('0' + after(20).board.at(4, r).kind);
    EXPECT_EQ(kindsAfter, c.column4);
    EXPECT_FALSE(game->prizeOnBoard[1]);
    EXPECT_EQ(count(5), 1);  // the column prize's sound
  }
}

TEST_F(GameTest, AreaPrizeAtTheEdgeClearsWhatLiesOnTheBoard) {
  scriptRandom();
  check("CheckBox4", true);
  startLevel(0, 0);
  auto rows = quietRows();
  rows[0][0] = '*';
  auto kinds = kindRows();
  kinds[0][1] = '3';
  kinds[1][1] = '2';
  kinds[2][2] = '2';  // outside the 3 x 3 area
  loadBoard(rows, kinds);
  click({0, 0});
  ASSERT_TRUE(settle());
  EXPECT_EQ(game->board.at(1, 0).kind, 0);
  EXPECT_EQ(game->board.at(1, 1).kind, 0);
  EXPECT_EQ(game->board.at(2, 2).kind, 2);
  EXPECT_EQ(count(44), 1);
  // Four cells cleared, each counted with a layer in the first pass.
  EXPECT_EQ(after(20).levelScore, 5 * 4 + 14 * 4);
}

TEST_F(GameTest, MagicChargeClearsEveryLayerOfKindThreeAndNothingOnANoCell) {
  for (const bool onNoCell : {false, true}) {
    SCOPED_TRACE(onNoCell);
    TearDown();
    SetUp();
    scriptRandom();
    startLevel(0, 0);
    auto rows = quietRows();
    rows[9][0] = '#';
    auto kinds = kindRows();
    kinds[4][6] = '3';
    kinds[0][10] = '1';
    loadBoard(rows, kinds);
    game->magicCharges = 1;
    game->showMagic();
    startClock();
    auto& disc = control<ui::Image>("Magic");
    ASSERT_TRUE(disc.visible());
    disc.onClick();
    EXPECT_TRUE(game->magicMode);
    EXPECT_EQ(fakes.cursors->current(), maingame::kMagicCursor);
    EXPECT_FALSE(disc.visible());  // the last charge is armed
    const CellPos target = onNoCell ? CellPos{0, 9} : CellPos{6, 4};
    click(target);
    ASSERT_TRUE(settle());
    EXPECT_EQ(fakes.cursors->current(), 0);
    EXPECT_FALSE(game->magicMode);
    if (onNoCell) {
      EXPECT_EQ(game->board.at(target).kind, 4);
      EXPECT_EQ(game->board.at(target).icon, maingame::kBlankIcon);
      EXPECT_EQ(count(3), 0);
      EXPECT_EQ(game->levelScore, 0);
      EXPECT_EQ(timer1States, (States{8, 10, 11, 20, 22, 24}));
    } else {
      EXPECT_EQ(game->board.at(target).kind, 0);
      EXPECT_EQ(count(3), 1);
      EXPECT_EQ(game->levelScore, 5 + 14);
      EXPECT_EQ(timer1States, (States{8, 10, 11, 20, 22, 20, 22, 24}));
    }
  }
}

TEST_F(GameTest, ArmingAndDisarmingCostsACharge) {
  startLevel(0, 0);
  loadBoard(quietRows());
  game->magicCharges = 2;
  game->showMagic();
  startClock();
  auto& disc = control<ui::Image>("Magic");
  disc.onClick();
  EXPECT_TRUE(game->magicMode);
  EXPECT_EQ(fakes.cursors->current(), 5);
  EXPECT_EQ(game->magicCharges, 1);
  EXPECT_EQ(control<ui::Label>("Magicno").caption(), QStringLiteral(" x 1"));
  disc.onClick();
  EXPECT_FALSE(game->magicMode);
  EXPECT_EQ(fakes.cursors->current(), 0);
  EXPECT_EQ(game->magicCharges, 0);
  EXPECT_FALSE(disc.visible());
}

TEST_F(GameTest, ReleaseOnTheTrainActsOnTheDiscOrBeeps) {
  startLevel(0, 0);
  loadBoard(quietRows());
  game->magicCharges = 1;
  game->showMagic();
  startClock();
  auto& train = control<ui::Image>("TogImg");
  auto& disc = control<ui::Image>("Magic");
  // A release far from the disc.
  train.onMouseUp(ui::MouseButton::Left, {}, 5, 5);
  EXPECT_EQ(fakes.system->beeps, 1);
  EXPECT_FALSE(game->magicMode);
  // The train moved over the disc: a release on the disc's far corner arms the charge.
  train.setLeft(disc.left() - 100);
  train.setTop(disc.top() - 10);
  train.onMouseUp(ui::MouseButton::Left, {}, 100 + disc.width(), 10 + disc.height());
  EXPECT_TRUE(game->magicMode);
  EXPECT_EQ(fakes.system->beeps, 1);
  // With no charge left the disc is hidden and a release there beeps.
  train.onMouseUp(ui::MouseButton::Left, {}, 100, 10);
  EXPECT_EQ(fakes.system->beeps, 2);
  EXPECT_TRUE(game->magicMode);
}

TEST_F(GameTest, PersonGivesACharge) {
  startLevel(1, 0);
  auto& person = control<ui::Image>("PersonImg");
  person.setVisible(true);
  person.onClick();
  EXPECT_EQ(game->magicCharges, 1);
  EXPECT_FALSE(person.visible());
  EXPECT_TRUE(control<ui::Image>("Magic").visible());
  EXPECT_EQ(control<ui::Label>("Magicno").caption(), QStringLiteral(" x 1"));
}

TEST_F(GameTest, TimeMarkerAddsSecondsAndHoldsTheTrain) {
  scriptRandom();
  startLevel(0, 0);
  loadBoard(chainRows(), chainKinds());
  game->spriteState[game->board.at(0, 9).sprite].marker = 'T';
  auto& train = control<ui::Image>("TogImg");
  struct Tick {
    int remaining, hold, trainLeft;
  };
  std::vector<Tick> clockTicks;
  timer2().onTimer = [&] {
    main->Timer2Timer();
    clockTicks.push_back({game->remaining, game->trainHold, train.left()});
  };
  startClock({12, 5});
  fakes.clock->advance(140'000);
  fakes.sound->finish();  // the bell at two minutes has rung out
  EXPECT_EQ(game->remaining, 100);
  EXPECT_EQ(train.left(), 51 + 180);
  const size_t before = clockTicks.size();
  click({2, 8});
  click({2, 9});
  ASSERT_TRUE(settle());
  fakes.clock->advance(20'000);
  EXPECT_EQ(game->timeLimit, 240 + 15);
  EXPECT_EQ(count(2), 1);
  // A second later the clock shows one second less and fifteen more; the train stands
  // for fifteen ticks and then goes on from the time left.
  ASSERT_GT(clockTicks.size(), before + 17);
  EXPECT_EQ(clockTicks[before].remaining, 100 - 1 + 15);
  for (size_t i = before; i < before + 15; ++i) EXPECT_EQ(clockTicks[i].trainLeft, 51 + 180) << i;
  const Tick& moved = clockTicks[before + 15];
  EXPECT_EQ(moved.hold, 0);
  EXPECT_EQ(moved.trainLeft, 51 + int(std::lround(moved.remaining * 1.8)));
}

// Icons are seen to drop: each pass of a column's fall, which moves everything above the
// lowest gap down one row, gets a frame of its own; columns without gaps take none.
TEST_F(GameTest, FallShowsEachPassForAFrame) {
  startLevel(0, 0);
  auto rows = quietRows();
  rows[7][0] = 'G';
  rows[9][0] = 'G';
  rows[8][1] = 'G';
  auto kinds = kindRows();
  kinds[0][12] = '1';  // a layer left, so the level goes on after the move
  loadBoard(rows, kinds);
  const int falling = game->board.at(0, 6).sprite;  // drops three rows, one a frame
  std::vector<int> tops;
  fakes.clock->onPause = [&](int ms) {
    if (ms == 16) tops.push_back(game->sprite(falling).top());
  };
  click({1, 8});
  click({0, 8});
  const bool settled = settle();
  fakes.clock->onPause = nullptr;
  ASSERT_TRUE(settled);
  EXPECT_EQ(tops, (std::vector<int>{7 * 42, 8 * 42, 9 * 42}));
}

TEST_F(GameTest, FallingLanternLaysALayerOnEachCellItEnters) {
  auto& random = scriptRandom();
  random.rolls = {88};  // the first new icon is the red lantern
  check("CheckBox4", false);
  startLevel(0, 0);
  auto rows = quietRows();
  // Column 0 rows 6, 7, 9 and a G at (1, 8): moving it left makes a line of four.
  rows[6][0] = 'G';
  rows[7][0] = 'G';
  rows[9][0] = 'G';
  rows[8][1] = 'G';
  auto kinds = kindRows();
  kinds[0][12] = '1';
  loadBoard(rows, kinds);
  click({1, 8});
  click({0, 8});
  ASSERT_TRUE(settle());
  EXPECT_EQ(game->board.at(0, 3).icon, maingame::kLanternIcon);
  std::string column;
  for (int r = 0; r < 10; ++r) column += char('0' + game->board.at(0, r).kind);
  EXPECT_EQ(column, "0111000000");
  EXPECT_EQ(count(10), 1);
  for (int r : {1, 2, 3}) EXPECT_EQ(game->spriteState[game->board.at(0, r).tileSprite].picture, 1);
}

TEST_F(GameTest, ClockMarksBlinksAndTimeOut) {
  startLevel(0, 0);
  setTemplate("M3a", "Still #1 left.");
  setTemplate("M3c", " Again?");
  auto kinds = kindRows();
  for (int c = 0; c < 5; ++c) kinds[2][c] = '1';
  loadBoard(quietRows(), kinds);
  auto& person = control<ui::Image>("PersonImg");
  auto& strip = control<ui::Image>("MellemImg");
  startClock({12, 5});
  EXPECT_TRUE(game->clockRunning);
  EXPECT_TRUE(strip.visible());
  EXPECT_EQ(strip.width(), game->scene.mellemFirstWidth);
  auto highlighted = [&] { return game->spriteState[game->board.at(0, 2).tileSprite].active; };

  std::vector<bool> blinks;
  bool personSeen = false;
  int bellsBeforePerson = -1;
  for (int second = 0; second < 245 && control<ui::Label>("GameLabel").caption().isEmpty(); ++second) {
    fakes.clock->advance(1000);
    if (person.visible() && !personSeen) {
      personSeen = true;
      bellsBeforePerson = count(16);
      EXPECT_LT(game->remaining, 122);
      EXPECT_GE(game->remaining, 118);
    }
    fakes.sound->finish();  // a bell rings out before the next second
    if (game->remaining < 35 && game->remaining > 25) blinks.push_back(highlighted());
    if (game->remaining == 100) {
      EXPECT_FALSE(person.visible());
      EXPECT_EQ(strip.width(), 514);
    }
  }
  EXPECT_TRUE(personSeen);
  EXPECT_EQ(bellsBeforePerson, 1);
  EXPECT_EQ(count(16), 2);
  EXPECT_EQ(count(11), 1);
  // Three blinks after the second bell.
  EXPECT_EQ(std::count(blinks.begin(), blinks.end(), true), 3);
  EXPECT_EQ(control<ui::Label>("TimeLabel").caption(), QStringLiteral("00:00"));
  EXPECT_EQ(control<ui::Label>("GameLabel").caption(), QStringLiteral("Still 5 left. Again?"));
  // Time is out: the train stands at the platform's end.
  EXPECT_EQ(control<ui::Image>("TogImg").left(), 51);
  EXPECT_TRUE(control<ui::Panel>("Panel1").visible());
  fakes.clock->advance(2100);
  EXPECT_FALSE(control<ui::Panel>("Panel1").visible());
  EXPECT_FALSE(game->clockRunning);
  EXPECT_FALSE(timer2().armed());
  // The start button repeats the level.
  control<ui::SpeedButton>("StartBtn").onClick();
  EXPECT_TRUE(control<ui::Panel>("Panel1").visible());
  EXPECT_EQ(main->currentLevel, 0);
}

TEST_F(GameTest, TimeOutWithOneCellLeftAndShortLimitsSkipTheBell) {
  startLevel(0, 0);
  setTemplate("M3b", "So close.");
  setTemplate("M3c", " Again?");
  auto kinds = kindRows();
  kinds[7][7] = '2';
  loadBoard(quietRows(), kinds);
  game->timeLimit = 200;  // below 240: straight to the last marks
  startClock({12, 5});
  EXPECT_EQ(timer2().tag(), 16);
  fakes.clock->advance(205'000);
  EXPECT_EQ(control<ui::Label>("GameLabel").caption(), QStringLiteral("So close. Again?"));
  EXPECT_FALSE(control<ui::Image>("PersonImg").visible());
}

TEST_F(GameTest, TimeOutWaitsForARunningMove) {
  scriptRandom();
  startLevel(0, 0);
  loadBoard(chainRows(), chainKinds());
  game->timeLimit = 3;
  startClock({12, 5});
  for (int t = 0; t < 20'000 && timer2().tag() != 24; t += 100) fakes.clock->advance(100);
  ASSERT_EQ(timer2().tag(), 24);  // due within a second
  click({2, 8});
  click({2, 9});
  fakes.clock->advance(1200);
  EXPECT_TRUE(game->busy);
  EXPECT_EQ(timer2().tag(), 24);
  EXPECT_TRUE(control<ui::Label>("GameLabel").caption().isEmpty());
  ASSERT_TRUE(settle());
  EXPECT_EQ(timer1States, with(2, kChain));
  fakes.clock->advance(600);
  EXPECT_FALSE(control<ui::Label>("GameLabel").caption().isEmpty());
}

TEST_F(GameTest, PauseDoesNotUseTime) {
  startLevel(0, 0);
  loadBoard(quietRows());
  startClock({12, 5});
  fakes.clock->advance(30'000);
  EXPECT_EQ(game->remaining, 210);
  onPanel = [this](int) { fakes.clock->advance(60'000); };
  int key = 32;
  main->FormKeyDown(key, {});
  EXPECT_EQ(panels, (std::vector<int>{0}));
  fakes.clock->advance(20);
  EXPECT_EQ(game->remaining, 210);
  EXPECT_EQ(control<ui::Label>("TimeLabel").caption(), QStringLiteral("03:30"));
  fakes.clock->advance(1000);
  EXPECT_EQ(game->remaining, 209);
}

// A held Space or Escape acts once: the keyboard's repeats neither close the panel the
// press opened nor open it again.
TEST_F(GameTest, HeldPauseAndEscapeKeysActOnce) {
  startLevel(0, 0);
  loadBoard(quietRows());
  startClock({12, 5});
  for (int key : {32, 80, 112, 27}) {
    int k = key;
    main->FormKeyDown(k, ui::Shift{.repeat = true});
    EXPECT_EQ(k, 0) << key << " is still the game's";
  }
  EXPECT_TRUE(panels.empty());
  int key = 80;
  main->FormKeyDown(key, {});
  EXPECT_EQ(panels, (std::vector<int>{0}));
}

TEST_F(GameTest, CompletingALevelWalksThePointerAndSaves) {
  scriptRandom();
  startLevel(0, 3);
  setTemplate("M1", "Well done");
  auto& pointer = control<ui::Image>("ViserImg");
  const int base = game->scene.pointerBase;
  EXPECT_EQ(pointer.top(), base + 30);
  auto kinds = chainKinds();
  kinds[0][12] = '0';
  loadBoard(chainRows(), kinds);
  const int completed = control<ui::SpeedButton>("AllowEditBtn").tag();
  main->totalScore = 100;
  click({2, 8});
  click({2, 9});
  fakes.clock->advance(10'000);
  States expected = with(2, kChain);
  expected.insert(expected.end(), {49, 50, 51, 51, 51, 51, 51, 51, 51, 51, 51, 51, 51, 52, 53});
  EXPECT_EQ(timer1States, expected);
  EXPECT_EQ(pointer.top(), base + 40);
  EXPECT_EQ(main->currentLevel, 4);
  EXPECT_EQ(main->totalScore, 100 + 59);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(control<ui::SpeedButton>("AllowEditBtn").tag(), completed + 1);
  EXPECT_EQ(control<ui::Label>("GameLabel").caption(), QStringLiteral("Well done"));
  EXPECT_FALSE(control<ui::Panel>("Panel1").visible());
  EXPECT_FALSE(game->clockRunning);
  EXPECT_FALSE(timer2().armed());
  EXPECT_EQ(count(14), 1);
  EXPECT_EQ(count(21), 10);
  // The start button plays the next level.
  control<ui::SpeedButton>("StartBtn").onClick();
  EXPECT_EQ(pointer.top(), base + 40);
  EXPECT_TRUE(control<ui::Panel>("Panel1").visible());
}

TEST_F(GameTest, CompletingTheLastLevelOfTheLastGameStartsOver) {
  scriptRandom();
  startLevel(7, 14);
  EXPECT_EQ(game->timeLimit, 260);
  setTemplate("M2", "All done");
  auto kinds = chainKinds();
  kinds[0][12] = '0';
  loadBoard(chainRows(), kinds);
  main->totalScore = 500;
  click({2, 8});
  click({2, 9});
  fakes.clock->advance(10'000);
  EXPECT_EQ(main->currentGame, 0);
  EXPECT_EQ(main->currentLevel, 0);
  EXPECT_EQ(main->totalScore, 559);
  EXPECT_EQ(control<ui::Label>("GameLabel").caption(), QStringLiteral("All done"));
  EXPECT_EQ(timer1States.back(), 54);
  EXPECT_EQ(count(15), 1);
  // No walk: the new level 0 lies above the old mark.
  EXPECT_EQ(std::count(timer1States.begin(), timer1States.end(), 51), 1);
  control<ui::SpeedButton>("StartBtn").onClick();
  EXPECT_EQ(main->totalScore, 0);
}

TEST_F(GameTest, EscapeAsksWhileALevelRunsAndNoKeepsItRunning) {
  startLevel(0, 0);
  loadBoard(quietRows());
  // Before the first press the clock is not running: Escape leaves without asking.
  int key = 27;
  main->FormKeyDown(key, {});
  EXPECT_TRUE(panels.empty());
  EXPECT_TRUE(main->page(2).isActive());

  startLevel(0, 0);
  startClock({12, 5});
  fakes.clock->advance(5000);
  key = 27;
  main->FormKeyDown(key, {});
  EXPECT_EQ(panels, (std::vector<int>{1}));
  EXPECT_TRUE(main->page(1).isActive());
  EXPECT_TRUE(game->clockRunning);
  const int shown = game->remaining;
  fakes.clock->advance(3000);
  EXPECT_EQ(game->remaining, shown - 3);

  answerYes = true;
  key = 27;
  main->FormKeyDown(key, {});
  EXPECT_TRUE(main->page(2).isActive());
  EXPECT_FALSE(game->clockRunning);
  EXPECT_EQ(timer1().tag(), 0);
  EXPECT_EQ(timer2().tag(), 0);
}

TEST_F(GameTest, LeavingDuringAClearingStopsIt) {
  scriptRandom();
  startLevel(0, 0);
  loadBoard(chainRows(), chainKinds());
  answerYes = true;
  click({2, 8});
  click({2, 9});
  bool left = false;
  fakes.clock->onPause = [&](int) {
    if (!left && game->clearedCount == 2) {
      left = true;
      main->MenuBtnClick();
    }
  };
  fakes.clock->advance(5000);
  fakes.clock->onPause = nullptr;
  EXPECT_TRUE(left);
  EXPECT_TRUE(main->page(2).isActive());
  EXPECT_FALSE(timer1().armed());
  EXPECT_EQ(timer1States, (States{2, 20}));
  // The next start builds a fresh, quiet board.
  main->StartupBtnClick();
  EXPECT_FALSE(game->busy);
  EXPECT_EQ(game->clearedCount, 2);
}

TEST_F(GameTest, FreshBoardFollowsTheLayoutAndFillsRowByRow) {
  std::vector<int> visibleAtPause;
  fakes.clock->onPause = [&](int) {
    int shown = 0;
    for (int n = 1; n <= maingame::kIconSprites; ++n) shown += !game->spriteHidden(n);
    visibleAtPause.push_back(shown);
  };
  startLevel(3, 4);  // C4
  fakes.clock->onPause = nullptr;
  EXPECT_EQ(visibleAtPause, (std::vector<int>{13, 26, 39, 52, 65, 78, 91, 104, 117, 130}));
  const auto& layout = levels::levelTables.levelLayouts[4];
  QString letters;
  for (int c = 0; c < 13; ++c)
    for (int r = 0; r < 10; ++r) {
      const auto& cell = game->board.at(c, r);
      EXPECT_EQ(cell.kind, layout.kind(c, r));
      EXPECT_EQ(game->spriteState[cell.tileSprite].picture, cell.kind);
      if (cell.kind == 4) {
        EXPECT_EQ(cell.icon, maingame::kBlankIcon);
      } else {
        EXPECT_TRUE(QStringLiteral("BALENHF").contains(QChar(cell.icon + 64)));
        if (!letters.contains(QChar(cell.icon + 64))) letters += QChar(cell.icon + 64);
        EXPECT_FALSE(maingame::HasRowLine(game->board, {c, r}) || maingame::HasColumnLine(game->board, {c, r}));
      }
    }
  EXPECT_EQ(game->drawnLetters.size(), 5);
  for (QChar l : letters) EXPECT_TRUE(game->drawnLetters.contains(l));
  EXPECT_FALSE(game->busy);
  EXPECT_FALSE(game->clockRunning);
  EXPECT_EQ(control<ui::Image>("TogImg").left(), 483);
  EXPECT_EQ(game->magicCharges, 0);
}

TEST_F(GameTest, ExtraTimeLengthensTheLimitButNotTheTrainsWay) {
  check("CheckBox3", true);
  startLevel(0, 0);
  EXPECT_EQ(game->timeLimit, 432);
  EXPECT_EQ(game->timeBonus, 27);
  EXPECT_EQ(control<ui::Image>("TogImg").left(), 483);
}

TEST_F(GameTest, ClearingAtTheEndCountsCellsLeft) {
  startLevel(0, 0);
  auto kinds = kindRows();
  for (int i = 0; i < 7; ++i) kinds[i][i + 2] = "1233211"[i];
  kinds[9] = std::string(13, '4');
  loadBoard(quietRows(), kinds);
  EXPECT_EQ(game->ClearBoardAnimated(true), 7);
  for (int n = 1; n <= maingame::kIconSprites; ++n) EXPECT_TRUE(game->spriteHidden(n));
  EXPECT_EQ(count(12), 1);
}

TEST_F(GameTest, BellOffPlaysTheClickAndDoesNotBlock) {
  check("CheckBox2", false);
  sound::PlaySound(16);
  sound::PlaySound(1);
  EXPECT_EQ(sounds(), (std::vector<int>{2, 1}));
  check("CheckBox2", true);
  sound::PlaySound(16);
  sound::PlaySound(1);
  EXPECT_EQ(sounds(), (std::vector<int>{2, 1, 16}));
  fakes.sound->finish();
  sound::PlaySound(1);
  EXPECT_EQ(sounds(), (std::vector<int>{2, 1, 16, 1}));
}

}  // namespace

namespace {

// The message must be seen where the player looks: whole, over the emptied board, in
// front of everything else on the page, clear of the clock and the train.
void expectReadableMessage(GameTest& t, ui::Form& main, const QString& text) {
  auto& label = main.get<ui::Label>("GameLabel");
  ASSERT_EQ(label.caption(), text);
  QWidget* w = label.widget();
  EXPECT_TRUE(label.visible());
  const QSize need = w->sizeHint();
  EXPECT_GE(w->width(), need.width()) << text.toStdString();
  EXPECT_GE(w->height(), need.height()) << text.toStdString();
  const QRect at = w->geometry();
  const QRect board = main.get<ui::Panel>("Panel1").widget()->geometry();
  EXPECT_TRUE(board.contains(at)) << "over the board area";
  EXPECT_FALSE(at.intersects(main.get<ui::Label>("TimeLabel").widget()->geometry()));
  EXPECT_FALSE(at.intersects(main.get<ui::Image>("TogImg").widget()->geometry()));
  EXPECT_EQ(w->parentWidget()->children().last(), w) << "in front";
  (void)t;
}

const char* const kMessages[][2] = {
    // Danish and English as the language files word them, line breaks and all.
    {"Godt klaret!\r\nTryk på Start for\r\nnæste niveau.", "Well done!\r\nPress Start for the\r\nnext level."},
    {"Tiden er gået!\r\nDer var stadig #1\r\nfelter tilbage.", "Time is up!\r\nThere were still\r\n#1 cells left."},
};

TEST_F(GameTest, EndOfLevelMessagesStandReadableOverTheBoardInBothLanguages) {
  for (int language = 0; language < 2; ++language) {
    SCOPED_TRACE(language);
    scriptRandom();
    startLevel(0, 3);
    res->get<ui::Label>("M1").setCaption(QString::fromUtf8(kMessages[0][language]));
    EXPECT_FALSE(control<ui::Label>("GameLabel").visible()) << "no plate without a message";
    auto kinds = chainKinds();
    kinds[0][12] = '0';
    loadBoard(chainRows(), kinds);
    click({2, 8});
    click({2, 9});
    fakes.clock->advance(10'000);
    expectReadableMessage(*this, *main, QString::fromUtf8(kMessages[0][language]));

    startLevel(0, 0);
    res->get<ui::Label>("M3a").setCaption(QString::fromUtf8(kMessages[1][language]));
    res->get<ui::Label>("M3c").setCaption(QString());
    auto few = kindRows();
    for (int c = 0; c < 5; ++c) few[2][c] = '1';
    loadBoard(quietRows(), few);
    game->timeLimit = 3;
    startClock({12, 5});
    for (int s = 0; s < 10 && control<ui::Label>("GameLabel").caption().isEmpty(); ++s) fakes.clock->advance(1000);
    expectReadableMessage(*this, *main, QString::fromUtf8(kMessages[1][language]).replace("#1", "5"));
  }
}

// Space during the winning move: the end sequence runs on behind the pause panel, and
// closing the panel must not start the clock of the level already won.
TEST_F(GameTest, PauseDuringTheWinningMoveLeavesTheClockStopped) {
  scriptRandom();
  startLevel(0, 3);
  auto kinds = chainKinds();
  kinds[0][12] = '0';
  loadBoard(chainRows(), kinds);
  click({2, 8});
  click({2, 9});
  fakes.clock->advance(30);
  ASSERT_TRUE(timer2().armed());
  ASSERT_TRUE(game->busy);
  onPanel = [this](int) { fakes.clock->advance(10'000); };
  int key = 32;
  main->FormKeyDown(key, {});
  onPanel = nullptr;
  ASSERT_EQ(panels, (std::vector<int>{0}));
  EXPECT_EQ(timer1States.back(), 53) << "the end sequence ran to its end";
  EXPECT_FALSE(timer2().armed());
  fakes.clock->advance(300'000);
  EXPECT_FALSE(timer2().armed());
  EXPECT_EQ(count(16), 0) << "no bell on a level already won";
  EXPECT_FALSE(control<ui::Image>("PersonImg").visible());
}

// A press while the board of a match level is being built, right after a pairs game:
// the clock it starts must run the match level's course (bell, person, strip).
TEST_F(GameTest, APressDuringTheBuildAfterAPairsGameStartsTheLevelsOwnClock) {
  startLevel(2, 14);
  ASSERT_TRUE(game->specialLevel);
  bool pressed = false;
  fakes.clock->onPause = [&](int) {
    if (pressed || !game->busy || !control<ui::Panel>("Panel1").visible()) return;
    pressed = true;
    game->Image1MouseDown(1, ui::MouseButton::Left, 21, 21);
    game->Image1MouseUp(1, ui::MouseButton::Left, 21, 21);
  };
  startLevel(0, 0);
  fakes.clock->onPause = nullptr;
  ASSERT_TRUE(pressed);
  ASSERT_GE(game->timeLimit, 240);
  fakes.clock->advance(1000);
  EXPECT_TRUE(game->clockRunning);
  EXPECT_FALSE(game->specialLevel);
  EXPECT_TRUE(control<ui::Image>("MellemImg").visible()) << "the strip of a match level";
  EXPECT_EQ(timer2().tag(), 2) << "the long course with the bell and the person";
  bool personSeen = false;
  for (int s = 0; s < 130 && !personSeen; ++s) {
    fakes.clock->advance(1000);
    fakes.sound->finish();
    personSeen = control<ui::Image>("PersonImg").visible();
  }
  EXPECT_TRUE(personSeen);
  EXPECT_EQ(count(16), 1);
}

// Escape while the pointer walks after a won level: the level is over, so nothing is
// asked, and leaving keeps it: saved, and counted as completed.
TEST_F(GameTest, LeavingDuringTheEndOfAWonLevelKeepsIt) {
  for (bool quitInstead : {false, true}) {
    SCOPED_TRACE(quitInstead);
    scriptRandom();
    startLevel(0, 3);
    panels.clear();
    saves = 0;
    auto kinds = chainKinds();
    kinds[0][12] = '0';
    loadBoard(chainRows(), kinds);
    const int completed = control<ui::SpeedButton>("AllowEditBtn").tag();
    click({2, 8});
    click({2, 9});
    for (int t = 0; t < 10'000 && timer1().tag() != 51; t += 10) fakes.clock->advance(10);
    ASSERT_EQ(timer1().tag(), 51);
    EXPECT_EQ(main->currentLevel, 4);
    answerYes = true;
    if (quitInstead) {
      main->FormClose();
    } else {
      int key = 27;
      main->FormKeyDown(key, {});
      EXPECT_TRUE(panels.empty()) << "nothing to ask";
      EXPECT_TRUE(main->page(2).isActive());
    }
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(control<ui::SpeedButton>("AllowEditBtn").tag(), completed + 1);
    fakes.clock->advance(5000);
    EXPECT_EQ(control<ui::SpeedButton>("AllowEditBtn").tag(), completed + 1) << "counted once";
    answerYes = false;
  }
}

// Start after a level left mid-play: the page must not show the old board or clock, not
// even for the first frames.
TEST_F(GameTest, StartShowsNeitherThePreviousBoardNorItsClock) {
  startLevel(0, 0);
  loadBoard(quietRows());
  startClock({12, 5});
  fakes.clock->advance(20'000);
  answerYes = true;
  main->MenuBtnClick();
  ASSERT_TRUE(main->page(2).isActive());
  ASSERT_NE(control<ui::Label>("TimeLabel").caption(), QStringLiteral("00:00"));

  bool boardShown = true;
  QString clock;
  auto& sheet = control<ui::TabSheet>("TabSheet1");
  auto before = sheet.onShow;
  sheet.onShow = [&] {
    boardShown = control<ui::Panel>("Panel1").visible();
    clock = control<ui::Label>("TimeLabel").caption();
    if (before) before();
  };
  main->StartupBtnClick();
  sheet.onShow = before;
  EXPECT_FALSE(boardShown);
  EXPECT_EQ(clock, QStringLiteral("00:00"));
}

}  // namespace

// The cards of a pairs level lie on an enamel back, not on the blank cream plate; a card
// turned up shows the plate under its picture and turns back over when the next card
// does not match.
TEST_F(GameTest, PairsCardsShowTheirBackUntilTurnedUp) {
  startLevel(2, 14);
  ASSERT_TRUE(game->isPairsGame());
  std::vector<CellPos> cards;
  for (int c = 0; c < maingame::kColumns; ++c)
    for (int r = 0; r < maingame::kRows; ++r)
      if (game->board.at(c, r).kind == 1) cards.push_back({c, r});
  ASSERT_GE(cards.size(), 2u);
  const CellPos a = cards[0];
  CellPos b = cards[1];
  for (const CellPos& p : cards)
    if (game->board.at(p).icon != game->board.at(a).icon) b = p;
  ASSERT_NE(game->board.at(a).icon, game->board.at(b).icon);
  auto tile = [&](CellPos p) { return game->sprite(game->board.at(p).tileSprite).canvas().image(); };
  // Left of the emblem, inside the border: blue enamel on the back, cream on the plate.
  auto bluish = [](const QImage& img) {
    const QColor c = img.pixelColor(QPointF(9, 21).toPoint() * img.devicePixelRatio());
    return c.blue() > c.red();
  };
  const QImage back = tile(a);
  EXPECT_EQ(tile(b), back);
  EXPECT_TRUE(bluish(back));
  game->Image260Click(game->board.at(a).tileSprite);
  ASSERT_TRUE(game->board.at(a).faceUp);
  EXPECT_FALSE(bluish(tile(a))) << "a card turned up lies on the cream plate";
  game->Image260Click(game->board.at(b).tileSprite);
  ASSERT_FALSE(game->board.at(a).faceUp);
  EXPECT_EQ(tile(a), back) << "no pair: the first card turns back over";
  EXPECT_FALSE(bluish(tile(b)));
}
