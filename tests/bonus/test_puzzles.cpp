// The two puzzle windows on the whole program in virtual time: opening and placing them, the
// slide puzzle's watched shuffle and moves, the mini puzzle's swaps and its timed finish,
// and what the player reads in both languages.
#include <QLocale>
#include <QWidget>
#include <algorithm>
#include <set>
#include <string>

#include "app/AppFixture.h"
#include "bonus/MiniPuzzle.h"
#include "bonus/PuzzleWindow.h"
#include "bonus/SlidePuzzle.h"
#include "sound/SoundService.h"

namespace {

using ui::MouseButton;

class PuzzleTest : public ShownAppTest {
 protected:
  slide::TSlideF& slide() { return static_cast<slide::TSlideF&>(form("SlideF")); }
  mini::TMiniF& mini() { return static_cast<mini::TMiniF&>(form("MiniF")); }
  ui::Timer& timer(ui::Form& f) { return f.get<ui::Timer>("Timer1"); }

  void useLanguage(bool danish) {
    main().get<ui::CheckBox>(danish ? "DKRB" : "UKRB").setChecked(true);
    main().DKRBClick();
  }
  // The text a label shows fits inside it.
  static bool fits(ui::Label& label) {
    const QWidget* w = label.widget();
    return label.width() > 0 && label.height() > 0 && w->sizeHint().width() <= label.width() &&
           w->sizeHint().height() <= label.height() + 2;
  }

  // ---- slide puzzle ----
  void clickBonusLabel() { main().get<ui::Image>("bonuslabel").onClick(); }
  // Opens the slide puzzle from the start page and lets its shuffle run to the end.
  void openShuffled() {
    clickBonusLabel();
    fake.clock->advance(1000);
    ASSERT_TRUE(slide().SlideInput);
  }
  void clickTile(int column, int row) { slide().TableMouseDown(41 * column + 20, 41 * row + 20); }
  void setTable(const std::vector<int>& readingOrder) {
    for (int i = 0; i < 25; ++i) slide().grid.set(i % 5, i / 5, readingOrder[i]);
  }
  static std::vector<int> solvedHoleBottomRight() {
    std::vector<int> v;
    for (int i = 1; i <= 24; ++i) v.push_back(i);
    v.push_back(0);
    return v;
  }

  // ---- mini puzzle ----
  QPoint cellCentre(int column, int row) {
    const QRect r = mini().get<ui::DrawGrid>("DrawGrid").cellRect(column, row);
    return r.center();
  }
  void clickCell(int column, int row, MouseButton button = MouseButton::Left) {
    const QPoint at = cellCentre(column, row);
    mini().DrawGridMouseDown(button, at.x(), at.y());
  }
  // Puts every piece in its place by swapping, as a player who knows the picture would.
  void solveByHand() {
    auto& m = mini();
    const int cols = m.grid.columns(), rows = m.grid.rows();
    auto where = [&](int piece) {
      for (int x = 0; x < cols; ++x)
        for (int y = 0; y < rows; ++y)
          if (m.grid.pieceAt(x, y) == piece) return QPoint(x, y);
      return QPoint(-1, -1);
    };
    for (int want = 0; want < cols * rows; ++want) {
      const int c = want % cols, r = want / cols;
      if (m.grid.pieceAt(c, r) == want) continue;
      const QPoint from = where(want);
      clickCell(c, r);
      clickCell(from.x(), from.y());
    }
  }
  QSize gridSize() {
    auto& g = mini().get<ui::DrawGrid>("DrawGrid");
    return {g.width(), g.height()};
  }
  QSize clientSize(ui::Form& f) { return {f.clientWidth(), f.clientHeight()}; }
};

// ---- slide puzzle ---------------------------------------------------------------------

TEST_F(PuzzleTest, SlidePuzzleOpensBesideTheMainWindowWholeOnTheScreen) {
  struct Case {
    int mainLeft, mainTop;
    QPoint expected;
  };
  const Case cases[] = {
      {300, 100, {84, 130}},           // room on the left: beside it there, 30 lower
      {216, 100, {0, 130}},            // just room on the left
      {41, 100, {41 + 708 + 8, 130}},  // at the screen's left edge: beside it on the right
      {100, 100, {100 + 708 + 8, 130}},  // just room on the right
      // no room on either side of the 708 pixels on a 1024 screen: over its left edge
      {200, 100, {160, 130}},
      {200, 700, {160, 768 - 208}},  // would hang below the screen
      {200, -60, {160, 0}},          // would stick out above it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mainLeft * 10000 + c.mainTop);
    restart();
    main().setLeft(c.mainLeft);
    main().setTop(c.mainTop);
    clickBonusLabel();
    ASSERT_TRUE(slide().visible());
    EXPECT_EQ(QPoint(slide().left(), slide().top()), c.expected);
    EXPECT_EQ(clientSize(slide()), QSize(208, 208));
    slide().close();
  }
}

TEST_F(PuzzleTest, KeepOnScreenClampsEverySide) {
  const QRect area(10, 20, 1000, 700);
  const QSize frame(200, 100);
  struct Case {
    QPoint wanted, expected;
  };
  const Case cases[] = {
      {{100, 100}, {100, 100}}, {{-50, 100}, {10, 100}},  {{100, -5}, {100, 20}},
      {{900, 100}, {810, 100}}, {{100, 690}, {100, 620}}, {{2000, 2000}, {810, 620}},
  };
  for (const Case& c : cases) EXPECT_EQ(puzzles::keepOnScreen(c.wanted, frame, area), c.expected);
  // Larger than the area: the top-left corner stays on it.
  EXPECT_EQ(puzzles::keepOnScreen({500, 500}, QSize(2000, 900), area), QPoint(10, 20));
}

TEST_F(PuzzleTest, SlidePuzzleShufflesInViewAfterASecondAndASecondClickChangesNothing) {
  main().setLeft(300);
  main().setTop(100);
  clickBonusLabel();
  EXPECT_TRUE(slide().grid.SlideSolved());
  EXPECT_FALSE(slide().SlideInput);
  EXPECT_EQ(timer(slide()).tag(), 0);
  EXPECT_EQ(fake.clock->dueTime(&timer(slide())), fake.clock->now() + 1000);
  // Clicks before and during the shuffle are ignored.
  clickTile(1, 0);
  EXPECT_EQ(slide().grid.at(1, 0), 1);

  std::vector<slide::SlideGrid> seen;
  const int pausesBefore = fake.clock->pauses;
  fake.clock->onPause = [&](int ms) {
    EXPECT_EQ(ms, 20);
    clickTile(4, 4);
    seen.push_back(slide().grid);
  };
  fake.clock->advance(1000);
  fake.clock->onPause = nullptr;
  EXPECT_EQ(fake.clock->pauses - pausesBefore, 80);
  EXPECT_TRUE(slide().SlideInput);
  EXPECT_EQ(slide().SlideMoves, 0);
  EXPECT_FALSE(timer(slide()).armed());
  // Every step changed the table (a hole or an off-line cell is no step).
  for (size_t i = 1; i < seen.size(); ++i) {
    bool changed = false;
    for (int c = 0; c < 5; ++c)
      for (int r = 0; r < 5; ++r) changed |= seen[i].at(c, r) != seen[i - 1].at(c, r);
    EXPECT_TRUE(changed) << i;
  }

  // Reopening while open keeps the window where it is and the table as it is.
  const slide::SlideGrid shuffled = slide().grid;
  main().setLeft(500);
  clickBonusLabel();
  EXPECT_EQ(slide().left(), 84);
  EXPECT_TRUE(slide().SlideInput);
  for (int c = 0; c < 5; ++c)
    for (int r = 0; r < 5; ++r) EXPECT_EQ(slide().grid.at(c, r), shuffled.at(c, r));
}

TEST_F(PuzzleTest, SlideMovesCountOncePerMoveAndTheFinishClosesTheWindow) {
  useLanguage(false);
  openShuffled();
  // One row short of solved: the hole at the left end of the bottom row.
  std::vector<int> table = solvedHoleBottomRight();
  table.pop_back();
  table.insert(table.begin() + 20, 0);
  setTable(table);
  clickTile(2, 2);  // shares neither row nor column with the hole
  clickTile(0, 4);  // the hole itself
  EXPECT_EQ(slide().SlideMoves, 0);
  clickTile(0, 1);  // three tiles of the left column slide down: one move
  EXPECT_EQ(slide().SlideMoves, 1);
  EXPECT_EQ(slide().grid.at(0, 1), 0);
  EXPECT_EQ(slide().grid.at(0, 4), 16);
  clickTile(0, 4);  // and back up
  EXPECT_EQ(slide().SlideMoves, 2);
  EXPECT_TRUE(slide().SlideInput);
  EXPECT_FALSE(timer(slide()).armed());

  clickTile(4, 4);  // the far end of the row: four tiles slide left, and it is solved
  EXPECT_EQ(slide().SlideMoves, 3);
  EXPECT_TRUE(slide().grid.SlideSolved());
  EXPECT_FALSE(slide().SlideInput);
  EXPECT_TRUE(slide().ShuffleStop);
  clickTile(3, 4);
  EXPECT_EQ(slide().grid.at(4, 4), 0);

  auto& info = slide().get<ui::Panel>("Panel2");
  fake.clock->advance(999);
  EXPECT_FALSE(info.visible());
  EXPECT_EQ(plays(13), 0);
  fake.clock->advance(1);
  EXPECT_TRUE(info.visible());
  EXPECT_EQ(plays(13), 1);
  EXPECT_EQ(slide().get<ui::Label>("Panel2Text").caption(), QStringLiteral("Solved in 3 moves!"));
  fake.clock->advance(7999);
  EXPECT_TRUE(slide().visible());
  fake.clock->advance(1);
  EXPECT_FALSE(slide().visible());
}

TEST_F(PuzzleTest, ATableTheShuffleLeftSolvedEndsAtTheFirstClick) {
  struct Case {
    const char* name;
    std::vector<int> table;
    int column, row;  // the first click
  };
  std::vector<int> holeTopLeft;
  for (int i = 0; i < 25; ++i) holeTopLeft.push_back(i);
  const Case cases[] = {
      {"hole top left, a tile beside it", holeTopLeft, 1, 0},
      {"hole top left, a tile off its lines", holeTopLeft, 3, 3},
      {"hole bottom right, the hole", solvedHoleBottomRight(), 4, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    openShuffled();
    setTable(c.table);
    clickTile(c.column, c.row);
    EXPECT_FALSE(slide().SlideInput);
    EXPECT_EQ(slide().SlideMoves, 0);
    EXPECT_TRUE(slide().grid.SlideSolved());
    EXPECT_EQ(timer(slide()).tag(), 1);
    fake.clock->advance(1000 + 8000);
    EXPECT_FALSE(slide().visible());
  }
}

TEST_F(PuzzleTest, ClosingDuringTheShuffleEndsItAndReopeningShufflesAnew) {
  clickBonusLabel();
  const int start = fake.clock->pauses;
  fake.clock->onPause = [&](int) {
    if (fake.clock->pauses - start == 10) slide().close();
  };
  fake.clock->advance(1000);
  EXPECT_EQ(fake.clock->pauses - start, 10);
  EXPECT_FALSE(slide().visible());
  EXPECT_FALSE(slide().shuffling());
  EXPECT_FALSE(timer(slide()).armed());

  clickBonusLabel();
  EXPECT_TRUE(slide().grid.SlideSolved());
  fake.clock->onPause = nullptr;
  fake.clock->advance(1000);
  EXPECT_EQ(fake.clock->pauses - start, 10 + 80);
  EXPECT_TRUE(slide().SlideInput);

  // Closed and opened again within one step of the shuffle: the old shuffle stops at once
  // and the new opening gets one whole shuffle of its own, not two at once.
  slide().close();
  clickBonusLabel();
  const int again = fake.clock->pauses;
  bool reopened = false;
  fake.clock->onPause = [&](int) {
    if (!reopened && fake.clock->pauses - again == 5) {
      reopened = true;
      slide().close();
      clickBonusLabel();
      EXPECT_TRUE(slide().grid.SlideSolved());
    }
  };
  fake.clock->advance(1000);
  EXPECT_FALSE(slide().shuffling());
  fake.clock->advance(1000 + 20);
  fake.clock->onPause = nullptr;
  EXPECT_EQ(fake.clock->pauses - again, 5 + 80);
  EXPECT_TRUE(slide().SlideInput);
  EXPECT_EQ(slide().SlideMoves, 0);
  EXPECT_FALSE(timer(slide()).armed());
}

TEST_F(PuzzleTest, SlideTableShowsTheHoleAndNumberedTilesAndTheMessageFitsInBothLanguages) {
  clickBonusLabel();
  const ui::Canvas& table = slide().get<ui::Image>("Table").canvas();
  ASSERT_EQ(QSize(table.width(), table.height()), QSize(208, 208));
  EXPECT_EQ(table.pixel(20, 20), 4210816);  // the hole
  EXPECT_EQ(table.pixel(41 + 31, 33), 4929241);  // the face of tile 1 beside its number
  // The number is written in the pale pink of the panel's font.
  auto numberPixels = [&](int column, int row) {
    int n = 0;
    for (int y = 41 * row + 8; y < 41 * row + 32; ++y)
      for (int x = 41 * column + 6; x < 41 * column + 36; ++x) {
        const QColor c = ui::toQColor(table.pixel(x, y));
        n += c.red() > 220 && c.green() > 200 && c.blue() > 220;
      }
    return n;
  };
  EXPECT_GT(numberPixels(1, 0), 15);
  EXPECT_GT(numberPixels(4, 4), 30);  // 24: two digits
  EXPECT_EQ(numberPixels(0, 0), 0);

  for (bool danish : {true, false}) {
    SCOPED_TRACE(danish ? "DK" : "UK");
    useLanguage(danish);
    slide().SlideMoves = 80;
    timer(slide()).setTag(1);
    timer(slide()).setInterval(1);
    fake.clock->advance(1);
    auto& text = slide().get<ui::Label>("Panel2Text");
    EXPECT_TRUE(text.caption().contains(QStringLiteral("80")));
    EXPECT_FALSE(text.caption().contains(QStringLiteral("#1")));
    EXPECT_TRUE(fits(text));
  }
}

// ---- mini puzzle ----------------------------------------------------------------------

TEST_F(PuzzleTest, SetUpOneIsAFourByThreeGridThatLosesItsLinesWhenSolved) {
  useLanguage(false);
  main().setLeft(100);
  main().setTop(50);
  mini().OpenMiniPuzzle(main(), 1);
  ASSERT_TRUE(mini().visible());
  EXPECT_EQ(mini().caption(), QStringLiteral("Made in China"));
  EXPECT_EQ(gridSize(), QSize(268, 201));
  EXPECT_EQ(clientSize(mini()), QSize(268, 201));
  // Beside the main window's lower right corner.
  EXPECT_EQ(mini().left(), qMin(100 + main().width() - 140, 1024 - mini().width() - 30));
  EXPECT_EQ(mini().top(), qMin(50 + main().height() - 220, 768 - mini().height() - 50));
  EXPECT_FALSE(mini().grid.solved());

  fake.clock->advance(83'000);  // a minute and 23 seconds of thought
  solveByHand();
  EXPECT_TRUE(mini().grid.solved());
  EXPECT_EQ(timer(mini()).tag(), 10);
  fake.clock->advance(10);
  EXPECT_EQ(gridSize(), QSize(264, 198));
  EXPECT_EQ(clientSize(mini()), QSize(264, 198));
  EXPECT_EQ(plays(13), 1);
  auto& panel = mini().get<ui::Panel>("Panel1");
  EXPECT_FALSE(panel.visible());
  fake.clock->advance(1500);
  EXPECT_TRUE(panel.visible());
  auto& text = mini().get<ui::Label>("Panel1Text");
  EXPECT_TRUE(text.caption().startsWith(QStringLiteral("Well done! Your time: "))) << text.caption().toStdString();
  EXPECT_TRUE(text.caption().contains(QStringLiteral("1:23"))) << text.caption().toStdString();
  EXPECT_TRUE(fits(text));
  // Centred across the window, at three quarters of its height.
  EXPECT_EQ(panel.left(), (264 - 217) / 2);
  EXPECT_EQ(panel.top(), 198 * 3 / 4);
  fake.clock->advance(9999);
  EXPECT_TRUE(mini().visible());
  fake.clock->advance(1);
  EXPECT_FALSE(mini().visible());
  EXPECT_EQ(timer(mini()).tag(), 0);
}

// The finish time is a duration, minutes and seconds, whatever the locale's clock: one of
// 12 hours, the Danish one, and one with digits of its own. Seconds are whole ones gone by.
// CMakeLists.txt runs this once more under a system locale with a 12-hour clock.
TEST_F(PuzzleTest, MiniPuzzleTimeIsMinutesAndSecondsInEveryLocale) {
  struct Case {
    int ms;  // from the shuffle to the last swap; the message comes 10 ms later
    const char* shown;
  };
  const Case cases[] = {{7'000, "0:07"}, {59'985, "0:59"}, {83'000, "1:23"}, {3'725'000, "62:05"}};
  const QLocale before;
  for (const char* locale : {"en_US", "da_DK", "ar_EG"}) {
    QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
    for (bool danish : {false, true}) {
      useLanguage(danish);
      for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << locale << (danish ? " DK " : " UK ") << c.ms);
        mini().OpenMiniPuzzle(main(), 2);
        fake.clock->advance(c.ms);
        solveByHand();
        ASSERT_EQ(timer(mini()).tag(), 10);
        fake.clock->advance(10);
        EXPECT_EQ(mini().get<ui::Label>("Panel1Text").caption().toStdString(),
                  std::string(danish ? "Flot! Din tid: " : "Well done! Your time: ") + c.shown);
        mini().close();
      }
    }
  }
  QLocale::setDefault(before);
}

TEST_F(PuzzleTest, MiniPuzzleClicksChooseSwapAndDuringTheFinish) {
  mini().OpenMiniPuzzle(main(), 2);
  ASSERT_TRUE(mini().visible());
  auto& m = mini();
  const int clicks = plays(31);
  // The same cell twice: swapped with itself, choice cleared.
  const int piece = m.grid.pieceAt(2, 1);
  clickCell(2, 1);
  EXPECT_TRUE(m.grid.hasSelection());
  clickCell(2, 1);
  EXPECT_FALSE(m.grid.hasSelection());
  EXPECT_EQ(m.grid.pieceAt(2, 1), piece);
  EXPECT_EQ(plays(31), clicks + 2);
  // The right button and points between no cells do nothing.
  clickCell(0, 0, MouseButton::Right);
  m.DrawGridMouseDown(MouseButton::Left, 5000, 5);
  EXPECT_FALSE(m.grid.hasSelection());
  EXPECT_EQ(plays(31), clicks + 2);

  solveByHand();
  ASSERT_EQ(timer(m).tag(), 10);
  // State 10 still waiting: the click chooses a cell as any other.
  clickCell(1, 1);
  EXPECT_TRUE(m.grid.hasSelection());
  fake.clock->advance(10);  // state 10 puts the pieces in order and clears the choice
  EXPECT_FALSE(m.grid.hasSelection());
  EXPECT_TRUE(m.grid.solved());
  ASSERT_EQ(timer(m).tag(), 20);
  // State 20 waiting: two clicks swap two pieces; the finish goes on regardless.
  clickCell(0, 0);
  clickCell(1, 0);
  EXPECT_EQ(m.grid.pieceAt(0, 0), 1);
  fake.clock->advance(1500);
  ASSERT_EQ(timer(m).tag(), 30);
  EXPECT_TRUE(m.get<ui::Panel>("Panel1").visible());
  // State 30: any click closes.
  clickCell(3, 2, MouseButton::Right);
  EXPECT_FALSE(m.visible());
  EXPECT_FALSE(timer(m).armed());
  EXPECT_EQ(timer(m).tag(), 0);
}

TEST_F(PuzzleTest, MiniPuzzleOpensOnceWithARandomAvailablePicture) {
  const std::vector<int> available = mini().availableSetUps();
  for (int n : {2, 4, 6, 7}) EXPECT_NE(std::find(available.begin(), available.end(), n), available.end()) << n;
  std::set<int> chosen;
  for (int i = 0; i < 120; ++i) {
    mini::OpenMiniPuzzle();
    ASSERT_TRUE(mini().visible());
    chosen.insert(mini().setUp);
    const auto& s = mini::kPuzzleSpecs[mini().setUp - 1];
    EXPECT_EQ(clientSize(mini()), QSize((s.pieceWidth + 1) * s.columns, (s.pieceHeight + 1) * s.rows));
    EXPECT_EQ(mini().caption(), QString::fromStdString(mini::windowCaption(s)));
    mini().close();
  }
  EXPECT_EQ(chosen, std::set<int>(available.begin(), available.end()));

  // Opening while open changes nothing: not the picture, the pieces, the place or the choice.
  mini::OpenMiniPuzzle();
  clickCell(0, 0);
  const int setUp = mini().setUp;
  const QPoint at(mini().left(), mini().top());
  std::vector<int> pieces;
  for (int c = 0; c < mini().grid.columns(); ++c)
    for (int r = 0; r < mini().grid.rows(); ++r) pieces.push_back(mini().grid.pieceAt(c, r));
  main().setLeft(main().left() + 50);
  for (int i = 0; i < 10; ++i) mini::OpenMiniPuzzle();
  EXPECT_EQ(mini().setUp, setUp);
  EXPECT_EQ(QPoint(mini().left(), mini().top()), at);
  EXPECT_TRUE(mini().grid.hasSelection());
  std::vector<int> now;
  for (int c = 0; c < mini().grid.columns(); ++c)
    for (int r = 0; r < mini().grid.rows(); ++r) now.push_back(mini().grid.pieceAt(c, r));
  EXPECT_EQ(now, pieces);
}

TEST_F(PuzzleTest, EveryCellShowsItsPieceAndTheChosenCellIsMarked) {
  mini().OpenMiniPuzzle(main(), 4);
  auto& m = mini();
  auto& grid = m.get<ui::DrawGrid>("DrawGrid");
  const QImage& whole = m.get<ui::Image>("PuzzleImg").canvas().image();
  const auto& s = mini::kPuzzleSpecs[3];
  ASSERT_EQ(whole.size(), QSize(s.width(), s.height()));
  auto shown = [&] { return grid.widget()->grab().toImage(); };
  QImage view = shown();
  for (int c = 0; c < s.columns; ++c)
    for (int r = 0; r < s.rows; ++r) {
      const int piece = m.grid.pieceAt(c, r);
      const QRect cell = grid.cellRect(c, r);
      for (QPoint d : {QPoint(3, 3), QPoint(s.pieceWidth / 2, s.pieceHeight / 2), QPoint(s.pieceWidth - 4, s.pieceHeight - 4)})
        EXPECT_EQ(view.pixel(cell.topLeft() + d),
                  whole.pixel((piece % s.columns) * s.pieceWidth + d.x(), (piece / s.columns) * s.pieceHeight + d.y()))
            << c << "," << r;
    }
  clickCell(1, 2);
  view = shown();
  const QRect cell = grid.cellRect(1, 2);
  const QColor frame = view.pixelColor(cell.left() + 2, cell.top() + cell.height() / 2);
  EXPECT_GT(frame.red(), 200);  // the brass frame
  EXPECT_GT(frame.green(), 170);
  EXPECT_LT(frame.blue(), 140);
}

// Two pieces a player cannot tell apart make a picture that looks whole but is not solved:
// every two pieces of every set-up differ clearly (a channel by 40 or more) in at least 3 %
// of their pixels, about an 11 x 11 patch. Plain sky or grass with a stray tuft differs in
// under 2 %.
TEST_F(PuzzleTest, EveryTwoPiecesOfEverySetUpDifferVisibly) {
  ASSERT_EQ(mini().availableSetUps().size(), std::size_t(mini::kSetUpCount));
  for (int n = 1; n <= mini::kSetUpCount; ++n) {
    SCOPED_TRACE(n);
    mini().OpenMiniPuzzle(main(), n);
    ASSERT_EQ(mini().setUp, n);
    const auto& s = mini::kPuzzleSpecs[n - 1];
    const QImage whole = mini().get<ui::Image>("PuzzleImg").canvas().image().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(whole.size(), QSize(s.width(), s.height()));
    auto origin = [&](int piece) { return QPoint(piece % s.columns * s.pieceWidth, piece / s.columns * s.pieceHeight); };
    const int area = s.pieceWidth * s.pieceHeight;
    std::string alike;
    for (int a = 0; a < s.columns * s.rows; ++a)
      for (int b = a + 1; b < s.columns * s.rows; ++b) {
        int differing = 0;
        for (int y = 0; y < s.pieceHeight; ++y)
          for (int x = 0; x < s.pieceWidth; ++x) {
            const QRgb p = whole.pixel(origin(a) + QPoint(x, y)), q = whole.pixel(origin(b) + QPoint(x, y));
            if (std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))}) >= 40)
              ++differing;
          }
        if (differing * 100 < area * 3)
          alike += " " + std::to_string(a) + "/" + std::to_string(b) + " (" + std::to_string(differing) + ")";
      }
    EXPECT_TRUE(alike.empty()) << "pieces alike (pixels that differ, of " << area << "):" << alike;
    mini().close();
  }
}

// The picture cut from the toy railway page is the table as the player sees it, without the
// editor's dashed frame round the cells, which the page itself shows.
TEST_F(PuzzleTest, TheToyRailwayPictureCarriesNoEditorMarks) {
  main().get<ui::SpeedButton>("BonusBtn2").onClick();  // the toy railway page
  const QImage page = main().get<ui::Image>("TintoyImg").canvas().image().convertToFormat(QImage::Format_RGB32);
  mini().OpenMiniPuzzle(main(), 1);
  ASSERT_EQ(mini().setUp, 1);
  const auto& s = mini::kPuzzleSpecs[0];
  const QImage cut = mini().get<ui::Image>("PuzzleImg").canvas().image().convertToFormat(QImage::Format_RGB32);
  // The frame's right side runs down page column 609 and its bottom along row 505; beside
  // them the table is plain (its boards run across), so a mark shows as a pixel lighter than
  // the same row or column 4 pixels off.
  auto lighter = [](QRgb p, QRgb q) { return qGray(p) - qGray(q) > 12; };
  int onPage = 0, inPuzzle = 0;
  for (int y = 346; y < 400; ++y) {
    onPage += lighter(page.pixel(609, y), page.pixel(605, y));
    inPuzzle += lighter(cut.pixel(609 - s.left, y - s.top), cut.pixel(605 - s.left, y - s.top));
  }
  for (int x = 433; x < 475; ++x) {
    onPage += lighter(page.pixel(x, 505), page.pixel(x, 501));
    inPuzzle += lighter(cut.pixel(x - s.left, 505 - s.top), cut.pixel(x - s.left, 501 - s.top));
  }
  EXPECT_GT(onPage, 30) << "the page shows its guides";
  EXPECT_EQ(inPuzzle, 0);
}

}  // namespace
