// Every board of the bonus games, the puzzles and the toy railway played from the keyboard,
// with the keys pressed on the shown windows as a player presses them: the shared cursor,
// the moves the keys make in virtual time, and Tab on each page.
#include <QApplication>
#include <QWidget>

#include "BaneTestBoard.h"
#include "BlokText.h"
#include "app/AppFixture.h"
#include "bonus/BagagePage.h"
#include "bonus/BanePage.h"
#include "bonus/BlokPage.h"
#include "bonus/MiniPuzzle.h"
#include "bonus/SlidePuzzle.h"
#include "toyrail/ToyRailwayPage.h"

namespace {

using namespace ui;
using K = Qt::Key;

class BoardKeysTest : public ShownAppTest {
 protected:
  void SetUp() override {
    ShownAppTest::SetUp();
    showActive(main());
  }
  // Keys pressed and let go on a window, each with the same modifiers.
  void keys(Form& f, std::initializer_list<int> pressed, Qt::KeyboardModifiers m = Qt::NoModifier) {
    for (int k : pressed) pressKey(f, k, m);
  }
  void keys(std::initializer_list<int> pressed, Qt::KeyboardModifiers m = Qt::NoModifier) {
    keys(main(), pressed, m);
  }
  void run(int ms = 3000) {
    for (int t = 0; t < ms; t += 10) fake.clock->advance(10);
  }
  QString focused() {
    QWidget* w = QApplication::focusWidget();
    for (const auto& c : main().components())
      if (c->widget() && c->widget() == w) return c->name();
    return w ? QStringLiteral("?") : QString();
  }
};

// ---- the cursor every board shares ------------------------------------------------------

// Shown at the first arrow where the pointer last was over the board (or in the middle),
// moved one cell by each later arrow and stopped at the edges, hidden by a mouse press.
TEST_F(BoardKeysTest, TheCursorStartsAtThePointerOrInTheMiddleAndStopsAtTheEdges) {
  main().BonusBtnClick(1);
  auto& cursor = dynamic_cast<blok::BlokPage&>(*main().pageGame(6)).cursor;
  struct Case {
    const char* name;
    QPoint pointer;  // (-1, -1): none over the board
    std::vector<int> keys;
    QPoint cell;
  };
  const int kCell = blok::kBlokCellSize + 1;
  const Case cases[] = {
      {"middle", {-1, -1}, {K::Key_Left}, {7, 5}},
      {"pointer", {3 * kCell + 5, 2 * kCell + 5}, {K::Key_Down}, {3, 2}},
      {"pointer off the board", {5000, 5}, {K::Key_Up}, {7, 5}},
      {"moves", {-1, -1}, {K::Key_Left, K::Key_Left, K::Key_Up}, {6, 4}},
      {"left edge", {0, 0}, {K::Key_Left, K::Key_Left, K::Key_Left}, {0, 0}},
      {"bottom right edge", {13 * kCell + 2, 10 * kCell + 2}, {K::Key_Right, K::Key_Down, K::Key_Right}, {13, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cursor.pointerAt(c.pointer);
    EXPECT_FALSE(cursor.shown());
    for (int k : c.keys) pressKey(main(), k);
    EXPECT_TRUE(cursor.shown());
    EXPECT_EQ(cursor.cell(), c.cell);
    // A mouse press anywhere hides it.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(main().widget(), &press);
    EXPECT_FALSE(cursor.shown());
  }
}

// ---- Blok --------------------------------------------------------------------------------

TEST_F(BoardKeysTest, BlokCursorLightsTheGroupAndSpaceOrReturnRemovesIt) {
  main().BonusBtnClick(1);
  auto& page = dynamic_cast<blok::BlokPage&>(*main().pageGame(6));
  auto& game = page.game;
  struct Case {
    const char* name;
    std::vector<int> keys;
    int moves, left, lit;
  };
  // The bottom row "11122..1": the cursor starts in the middle (7, 5) and walks down to the
  // single sign at (7, 10), then left into the group of three.
  const Case cases[] = {
      {"arrows light the group under the cursor", {K::Key_Down, K::Key_Down, K::Key_Down, K::Key_Down, K::Key_Down,
                                                    K::Key_Down, K::Key_Left, K::Key_Left, K::Key_Left, K::Key_Left,
                                                    K::Key_Left, K::Key_Left},
       0, 6, 3},
      {"Space removes it", {K::Key_Down, K::Key_Down, K::Key_Down, K::Key_Down, K::Key_Down, K::Key_Down,
                            K::Key_Left, K::Key_Left, K::Key_Left, K::Key_Left, K::Key_Left, K::Key_Left,
                            K::Key_Space},
       1, 3, -1},
      {"and Return too", {K::Key_Down, K::Key_Down, K::Key_Down, K::Key_Down, K::Key_Down, K::Key_Down,
                          K::Key_Left, K::Key_Left, K::Key_Left, K::Key_Left, K::Key_Left, K::Key_Left,
                          K::Key_Return},
       1, 3, -1},
      {"a single sign stays", {K::Key_Down, K::Key_Down, K::Key_Down, K::Key_Down, K::Key_Down, K::Key_Down,
                               K::Key_Space, K::Key_Space},
       0, 6, 1},
      {"Backspace undoes the removal", {K::Key_Down, K::Key_Down, K::Key_Down, K::Key_Down, K::Key_Down, K::Key_Down,
                                        K::Key_Left, K::Key_Left, K::Key_Left, K::Key_Left, K::Key_Left, K::Key_Left,
                                        K::Key_Space, K::Key_Backspace},
       1, 6, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    page.cursor.hide();
    page.cursor.pointerAt({-1, -1});
    game.board = bloktext::board({"11122..1......"});
    game.BlocksLeft = game.countBlocks();
    game.BlokMoves = 0;
    game.SelectedCount = 0;
    game.HoverCell = {};
    game.SaveUndo();
    for (int k : c.keys) pressKey(main(), k);
    run(1000);
    EXPECT_EQ(game.BlokMoves, c.moves);
    EXPECT_EQ(game.BlocksLeft, c.left);
    if (c.lit >= 0) { EXPECT_EQ(game.SelectedCount, c.lit); }
  }
}

// ---- Bagage ------------------------------------------------------------------------------

TEST_F(BoardKeysTest, BagageSpacePicksASuitcaseAndMovesItAlongAFreePath) {
  main().showPage(4);
  auto& page = dynamic_cast<bagage::BagagePage&>(*main().pageGame(4));
  auto& b = page.board;
  for (int c = 0; c < 6; ++c)
    for (int r = 0; r < 6; ++r) b.at(c, r) = {};
  b.at(3, 3).kind = 2;  // under the cursor as it appears
  keys({K::Key_Space});  // shows the cursor on (3, 3)
  EXPECT_EQ(b.held.kind, 0);
  keys({K::Key_Space});
  EXPECT_EQ(b.held.kind, 2);
  keys({K::Key_Right, K::Key_Right, K::Key_Return});
  run();
  EXPECT_EQ(b.at(5, 3).kind, 2);
  EXPECT_EQ(b.at(3, 3).kind, 0);
  EXPECT_EQ(b.moves, 1);
}

// ---- Bane --------------------------------------------------------------------------------

TEST_F(BoardKeysTest, BaneSpaceTurnsShiftSpaceTurnsBackAndShiftArrowSwapsAtTheSameCost) {
  main().BonusBtnClick(3);
  auto& page = dynamic_cast<bane::BanePage&>(*main().pageGame(7));
  auto& game = page.game();
  struct Case {
    const char* name;
    std::vector<int> keys;
    Qt::KeyboardModifiers modifiers;
    int kindAt85, kindAt95, fuelSpent;
  };
  using namespace bane;
  // (8, 5) the cursor's first cell holds a straight across, (9, 5) a curve.
  const Case cases[] = {
      {"the first Space shows the cursor", {K::Key_Space}, Qt::NoModifier, kStraightLR, kCurveLT, 0},
      {"Space turns", {K::Key_Space, K::Key_Space}, Qt::NoModifier, kStraightTB, kCurveLT, 1},
      {"Shift+Space turns the other way", {K::Key_Space, K::Key_Space}, Qt::ShiftModifier, kStraightTB, kCurveLT, 1},
      {"Shift+arrow swaps with the neighbour", {K::Key_Right, K::Key_Right}, Qt::ShiftModifier, kCurveLT, kStraightLR,
       1},
      {"Shift+arrow onto an obstacle changes nothing", {K::Key_Left, K::Key_Left}, Qt::ShiftModifier, kStraightLR,
       kCurveLT, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    page.cursor.hide();
    page.cursor.pointerAt({-1, -1});
    std::vector<std::string> rows(kRows, std::string(kColumns, 'J'));
    rows[5] = "A......H-J.....B";
    banetest::loadBoard(game, rows);
    game.setFuel(50);
    for (int k : c.keys) pressKey(main(), k, c.modifiers);
    EXPECT_EQ(game.board.at(8, 5).kind, c.kindAt85);
    EXPECT_EQ(game.board.at(9, 5).kind, c.kindAt95);
    EXPECT_EQ(50 - game.fuel(), c.fuelSpent);
  }
}

// ---- the puzzles -------------------------------------------------------------------------

// The arrow names the way the tile moves: the tile on the hole's other side slides in.
TEST_F(BoardKeysTest, SlidePuzzleArrowsSlideTheTileBesideTheHoleAndCountAMoveEach) {
  main().get<Image>("bonuslabel").onClick();
  auto& slide = static_cast<slide::TSlideF&>(form("SlideF"));
  fake.clock->advance(1000);
  ASSERT_TRUE(slide.SlideInput);
  showActive(slide);
  struct Case {
    int key;
    QPoint hole, holeAfter;
  };
  const Case cases[] = {
      {K::Key_Left, {2, 2}, {3, 2}}, {K::Key_Right, {2, 2}, {1, 2}}, {K::Key_Up, {2, 2}, {2, 3}},
      {K::Key_Down, {2, 2}, {2, 1}}, {K::Key_Left, {4, 0}, {4, 0}},  {K::Key_Down, {4, 0}, {4, 0}},
      {K::Key_Right, {0, 4}, {0, 4}}, {K::Key_Up, {0, 4}, {0, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // A table far from solved with the hole where the case wants it.
    std::vector<int> order = {3, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
    order.insert(order.begin() + c.hole.y() * 5 + c.hole.x(), 0);
    for (int i = 0; i < 25; ++i) slide.grid.set(i % 5, i / 5, order[i]);
    const int moves = slide.SlideMoves;
    pressKey(slide, c.key);
    EXPECT_EQ(slide.grid.hole(), c.holeAfter);
    EXPECT_EQ(slide.SlideMoves, moves + (c.hole == c.holeAfter ? 0 : 1));
  }
}

TEST_F(BoardKeysTest, MiniPuzzleSpacePicksAPieceAndTheNextSpaceSwaps) {
  auto& m = static_cast<mini::TMiniF&>(form("MiniF"));
  m.OpenMiniPuzzle(main(), 2);
  showActive(m);
  const int cols = m.grid.columns(), rows = m.grid.rows();
  const QPoint middle(cols / 2, rows / 2);
  const int a = m.grid.pieceAt(middle.x(), middle.y()), b = m.grid.pieceAt(middle.x() + 1, middle.y());
  keys(m, {K::Key_Space});  // shows the cursor
  EXPECT_FALSE(m.grid.hasSelection());
  keys(m, {K::Key_Space});
  EXPECT_TRUE(m.grid.hasSelection());
  keys(m, {K::Key_Right, K::Key_Space});
  EXPECT_FALSE(m.grid.hasSelection());
  EXPECT_EQ(m.grid.pieceAt(middle.x(), middle.y()), b);
  EXPECT_EQ(m.grid.pieceAt(middle.x() + 1, middle.y()), a);
}

// ---- the toy railway ---------------------------------------------------------------------

TEST_F(BoardKeysTest, ToyRailwayTabReadsThePageAndTheCursorLaysThePieceAndTheEraser) {
  main().BonusBtnClick(2);
  auto& page = dynamic_cast<toyrail::ToyRailwayPage&>(*main().pageGame(5));
  QStringList order{"ReturBtn3", "toyresetbtn", "toyloadbtn", "toysavebtn"};
  for (int i = 0; i < 14; ++i) order << QStringLiteral("trackbtn%1").arg(i);
  // Undo and redo are passed over while there is nothing to undo or redo.
  order << "tintoyminusbtn" << "TrackBar1" << "tintoyplusbtn" << "TintoyStartBtn";
  QStringList reached;
  for (int i = 0; i < order.size(); ++i) {
    keys({K::Key_Tab});
    reached << focused();
  }
  EXPECT_EQ(reached, order);
  // On a palette button Space chooses its piece; an arrow then goes to the table.
  while (focused() != QStringLiteral("trackbtn1")) keys({K::Key_Tab});
  keys({K::Key_Space});
  EXPECT_EQ(page.SelectedTile, 1);
  keys({K::Key_Right});
  EXPECT_TRUE(page.cursor.shown());
  EXPECT_EQ(focused(), QString());
  EXPECT_EQ(page.cursor.cell(), QPoint(3, 2));
  keys({K::Key_Right, K::Key_Space});
  EXPECT_EQ(page.layout.at(4, 2), 1);
  EXPECT_EQ(page.SelectedTile, 1) << "the piece stays chosen for the next cell";
  keys({K::Key_Delete});
  EXPECT_EQ(page.layout.at(4, 2), 0);
  EXPECT_EQ(page.SelectedTile, 1);
  // Ctrl+Z brings the erased piece back, Ctrl+Y erases it again.
  keys({K::Key_Z}, Qt::ControlModifier);
  EXPECT_EQ(page.layout.at(4, 2), 1);
  keys({K::Key_Y}, Qt::ControlModifier);
  EXPECT_EQ(page.layout.at(4, 2), 0);
  // Escape still leads back.
  keys({K::Key_Escape});
  EXPECT_TRUE(main().page(2).isActive());
}

// ---- the bonus pages' buttons ------------------------------------------------------------

TEST_F(BoardKeysTest, TabReachesTheReturnAndAgainButtonsOfEveryBonusPage) {
  const struct {
    int button;
    const char* back;
    const char* again;
    const char* board;
  } pages[] = {{0, "ReturBtn6", "IgenBtn3", "GodsGrid"},
               {1, "ReturBtn4", "IgenBtn1", "BlokGrid"},
               {3, "ReturBtn5", "IgenBtn2", "BaneGrid"},
               {4, "ReturBtn2", "IgenBtn", "BagageGrid"}};
  for (const auto& p : pages) {
    SCOPED_TRACE(p.back);
    main().BonusBtnClick(p.button);
    EXPECT_EQ(focused(), QString()) << "the page's keys go to its board";
    QStringList reached;
    for (int key : {K::Key_Tab, K::Key_Tab, K::Key_Tab, K::Key_Backtab, K::Key_Backtab}) {
      keys({key});
      reached << focused();
    }
    EXPECT_EQ(reached, QStringList({p.back, p.again, p.board, p.again, p.back}));
    keys({K::Key_Return});
    EXPECT_TRUE(main().page(2).isActive()) << "Return on the return button";
    main().BonusBtnClick(p.button);
    keys({K::Key_Escape});
    EXPECT_TRUE(main().page(2).isActive()) << "Escape";
  }
}

}  // namespace
