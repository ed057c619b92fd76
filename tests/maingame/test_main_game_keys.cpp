// The main game from the keyboard on the real main window in virtual time: the board's
// cursor, Return as a press, arrow keys as drags, the clock at the first press by key, the
// pairs levels' cards, and the hint on H.
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "GameFixture.h"
#include "ui/Keys.h"

namespace {

using namespace gamefixture;
using maingame::CellPos;
using maingame::SwapHint;

constexpr int kL = ui::kKeyLeft, kR = ui::kKeyRight, kU = ui::kKeyUp, kD = ui::kKeyDown;
constexpr int kRet = ui::kKeyReturn, kSpace = ui::kKeySpace, kH = 'H';

class KeysTest : public GameTest {
 protected:
  void keys(const std::vector<int>& pressed) {
    for (int k : pressed) {
      int key = k;
      main->FormKeyDown(key, {});
    }
  }
  // Row 5 "G G x" with a G above x at (5, 4): moving that G down makes a line.
  void swapBoard() {
    auto rows = quietRows();
    rows[5].replace(3, 2, "GG");
    rows[4][5] = 'G';
    auto kinds = kindRows();
    kinds[0][12] = '2';  // the level goes on after the move
    loadBoard(rows, kinds);
  }
  QPoint cursorCell() { return game->cursor.cell(); }
  // Arrow keys to a cell, the first one showing the cursor.
  void goTo(CellPos p) {
    if (!game->cursor.shown()) keys({kR});
    while (cursorCell().x() < p.col) keys({kR});
    while (cursorCell().x() > p.col) keys({kL});
    while (cursorCell().y() < p.row) keys({kD});
    while (cursorCell().y() > p.row) keys({kU});
  }
};

// Each case starts a fresh level with the cursor hidden; the cursor appears in the board's
// middle (6, 5), as no pointer has been over the board.
TEST_F(KeysTest, KeysMoveTheCursorPickDropAndSwapAsThePointerDoes) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    bool shown;
    QPoint cursor;
    std::optional<CellPos> picked;
    bool clock;
    int firstState;  // Timer1's first state; 0 when the board did not move
  };
  const Case cases[] = {
      {"the first arrow shows the cursor where it is", {kR}, true, {6, 5}, {}, false, 0},
      {"later arrows move it", {kR, kR, kD}, true, {7, 6}, {}, false, 0},
      {"left and up stop at the edges", {kL, kL, kL, kL, kL, kL, kL, kL, kU, kU, kU, kU, kU, kU, kU}, true,
       {0, 0}, {}, false, 0},
      {"right and down stop at the edges", std::vector<int>(20, kR), true, {12, 5}, {}, false, 0},
      {"the first Return only shows the cursor", {kRet}, true, {6, 5}, {}, false, 0},
      {"Return picks as a press, and starts the clock", {kRet, kRet}, true, {6, 5}, CellPos{6, 5}, true, 0},
      {"Return on the picked icon drops it", {kRet, kRet, kRet}, true, {6, 5}, {}, true, 0},
      {"Space keeps its pause and presses nothing", {kR, kSpace}, true, {6, 5}, {}, false, 0},
      {"an arrow swaps the picked icon as a drag", {kL, kL, kU, kRet, kD}, true, {5, 5}, {}, true, 2},
      {"no line: the cursor moves on, the icon stays picked", {kL, kL, kU, kRet, kR}, true, {6, 4},
       CellPos{5, 4}, true, 0},
      {"Return on a neighbour is a second press", {kL, kL, kU, kRet, kR, kD, kL, kRet}, true, {5, 5}, {}, true, 2},
      {"a picked icon at the edge goes nowhere", {kL, kL, kL, kL, kL, kL, kL, kRet, kL}, true, {0, 5}, CellPos{0, 5},
       true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startLevel(0, 0);
    swapBoard();
    timer1States.clear();
    EXPECT_FALSE(game->cursor.shown());
    keys(c.keys);
    EXPECT_EQ(game->cursor.shown(), c.shown);
    EXPECT_EQ(cursorCell(), c.cursor);
    EXPECT_EQ(game->selected, c.picked.has_value());
    if (c.picked) { EXPECT_EQ(game->selCell, *c.picked); }
    fakes.clock->advance(20);
    EXPECT_EQ(game->clockRunning, c.clock);
    ASSERT_TRUE(settle());
    EXPECT_EQ(timer1States.empty() ? 0 : timer1States.front(), c.firstState);
    game->cursor.hide();
  }
}

// H shows the first swap that makes a line for a second and changes nothing else; on a
// board with none it says so briefly. Neither starts the clock.
TEST_F(KeysTest, HintPulsesALegalSwapOrSaysThereIsNone) {
  startLevel(0, 0);
  swapBoard();
  const maingame::Board before = game->board;
  keys({kH});
  ASSERT_TRUE(game->hintShown().has_value());
  EXPECT_EQ(*game->hintShown(), (SwapHint{{5, 4}, {5, 5}}));
  EXPECT_TRUE(game->CanSwap(game->hintShown()->a, game->hintShown()->b));
  EXPECT_FALSE(game->clockRunning);
  EXPECT_FALSE(game->selected);
  EXPECT_FALSE(game->busy);
  fakes.clock->advance(1100);
  EXPECT_FALSE(game->hintShown().has_value()) << "the pulse lasts a second";
  for (int col = 0; col < maingame::kColumns; ++col)
    for (int row = 0; row < maingame::kRows; ++row) EXPECT_EQ(game->board.at(col, row).icon, before.at(col, row).icon);
  EXPECT_TRUE(timer1States.empty());

  setTemplate("nohint", "none");
  loadBoard(quietRows());
  keys({kH});
  EXPECT_FALSE(game->hintShown().has_value());
  auto& label = control<ui::Label>("GameLabel");
  EXPECT_TRUE(label.visible());
  EXPECT_EQ(label.caption(), QStringLiteral("none"));
  fakes.clock->advance(1600);
  EXPECT_FALSE(label.visible());
  EXPECT_FALSE(game->clockRunning);
}

// On a pairs level Return turns the card under the cursor as a click does, and the first
// turn starts the clock; a card already shown is not pressed again.
TEST_F(KeysTest, ReturnTurnsACardOnAPairsLevel) {
  startLevel(2, 14);
  ASSERT_TRUE(settle());
  // Walk to the first card of the board in reading order.
  CellPos card{-1, -1};
  for (int r = 0; r < maingame::kRows && card.col < 0; ++r)
    for (int c = 0; c < maingame::kColumns && card.col < 0; ++c)
      if (game->board.at(c, r).kind == 1) card = {c, r};
  ASSERT_GE(card.col, 0);
  keys({kRet});
  EXPECT_FALSE(game->clockRunning);
  game->cursor.moveTo({card.col, card.row});
  keys({kRet});
  fakes.clock->advance(100);
  EXPECT_TRUE(game->clockRunning);
  EXPECT_EQ(game->board.at(card).faceUp, 1);
  keys({kRet});
  fakes.clock->advance(100);
  EXPECT_EQ(game->board.at(card).faceUp, 1);
}

// A level played to its end with keys alone: the hint shows the swap, the cursor walks to
// it, Return picks the icon up and the arrow towards the other swaps; the last layer goes
// and the level is won as with the mouse.
TEST_F(KeysTest, AMatchLevelIsPlayedToItsEndWithKeysAlone) {
  scriptRandom();
  startLevel(0, 0);
  auto rows = quietRows();
  rows[9].replace(0, 4, "GGHG");
  auto kinds = kindRows();
  kinds[9].replace(0, 3, "111");
  loadBoard(rows, kinds);
  int moves = 0;
  while (!game->levelWon() && moves < 10) {
    keys({kH});
    ASSERT_TRUE(game->hintShown().has_value());
    const SwapHint hint = *game->hintShown();
    goTo(hint.a);
    keys({kRet});
    ASSERT_TRUE(game->selected);
    const int dc = hint.b.col - hint.a.col, dr = hint.b.row - hint.a.row;
    keys({dc > 0 ? kR : dc < 0 ? kL : dr > 0 ? kD : kU});
    ++moves;
    for (int t = 0; t < 5000 && (game->busy || timer1().armed()) && !game->levelWon(); t += 10) fakes.clock->advance(10);
  }
  EXPECT_TRUE(game->levelWon());
  EXPECT_EQ(moves, 1);
  EXPECT_EQ(main->currentLevel, 1) << "the pointer walked on";
}

// A pairs level played to its end with keys alone: each pair turned with Return.
TEST_F(KeysTest, APairsLevelIsPlayedToItsEndWithKeysAlone) {
  startLevel(2, 14);
  ASSERT_TRUE(settle());
  std::map<int, std::vector<CellPos>> pairs;
  for (int c = 0; c < maingame::kColumns; ++c)
    for (int r = 0; r < maingame::kRows; ++r)
      if (game->board.at(c, r).kind == 1) pairs[game->board.at(c, r).icon].push_back({c, r});
  ASSERT_FALSE(pairs.empty());
  for (const auto& [icon, cells] : pairs)
    for (std::size_t i = 0; i + 1 < cells.size(); i += 2)
      for (const CellPos p : {cells[i], cells[i + 1]}) {
        goTo(p);
        keys({kRet});
        fakes.clock->advance(600);
      }
  for (int t = 0; t < 20000 && !game->levelWon(); t += 10) fakes.clock->advance(10);
  EXPECT_TRUE(game->levelWon());
}

}  // namespace
