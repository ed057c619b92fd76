// The Bagage page on the real main window over fake ports, in virtual time: the page's
// set-up in both sizes and languages, moves through the timer states with their sounds,
// wins and losses with the messages and the bests, clicks that must change nothing, the
// toy's hint, the pictures, and a soak bot playing thousands of random moves.
#include <QSet>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/AppFixture.h"
#include "bonus/BagagePage.h"
#include "sound/SoundService.h"
#include "texts/Language.h"
#include "ui/ArtCache.h"
#include "ui/Random.h"

namespace {

using namespace ui;
using bagage::BagagePage;

const std::vector<std::string> kAlmostFull = {"A23451", "451234", "234512", "512345", "345123", "1234.1"};

class BagageTest : public ShownAppTest {
 protected:
  void SetUp() override {
    ShownAppTest::SetUp();
    auto& t1 = main().get<Timer>("Timer1");
    t1.onTimer = [this, &t1] {
      states.push_back(t1.tag());
      main().Timer1Timer();
    };
  }
  BagagePage& page() { return static_cast<BagagePage&>(*main().pageGame(4)); }
  bagage::BagageBoard& board() { return page().board; }
  DrawGrid& grid() { return main().get<DrawGrid>("BagageGrid"); }
  Label& message() { return main().get<Label>("Label4"); }
  Image& app() { return main().get<Image>("BagageApp"); }
  Form& bagF() { return form("BagF"); }
  QString templ(const char* label) { return bagF().get<Label>(QString::fromLatin1(label)).caption(); }

  void openPage() { main().showPage(4); }
  void choose(const char* radio) {
    auto& rb = main().get<RadioButton>(QString::fromLatin1(radio));
    rb.setChecked(true);
    rb.onClick();
  }
  void click(int col, int row, MouseButton button = MouseButton::Left) {
    const QRect r = grid().cellRect(col, row);
    grid().onMouseDown(button, Shift{}, r.center().x(), r.center().y());
  }
  void run() { fake.clock->runUntilIdle(); }

  // A board from text as in the rules' tests: '.' labelled empty, '_' unlabelled empty,
  // '1'..'5' labelled suitcases, 'a'..'e' unlabelled ones, 'A'..'E' a disc of 1..5 on a
  // labelled empty cell.
  void setBoard(const std::vector<std::string>& rows) {
    auto& b = board();
    for (int r = 0; r < b.settings.rows; ++r)
      for (int c = 0; c < b.settings.columns; ++c) {
        const char ch = rows.at(r).at(c);
        bagage::BagageCell cell;
        cell.labelled = ch == '.' || (ch >= '1' && ch <= '5') || (ch >= 'A' && ch <= 'E');
        if (ch >= '1' && ch <= '5') cell.kind = ch - '0';
        if (ch >= 'a' && ch <= 'e') cell.kind = ch - 'a' + 1;
        if (ch >= 'A' && ch <= 'E') cell.announced = ch - 'A' + 1;
        b.at(c, r) = cell;
      }
  }

  // The numbers of the sounds played (Bagage's own numbers, found by their segments).
  std::vector<int> sounds() const { return soundsPlayed({9, 10, 26, 27, 41, 76, 78, 86}); }
  void forget() {
    states.clear();
    forgetSounds();
  }

  std::vector<int> states;
};

TEST_F(BagageTest, StartUpLaysOutThePageAndShowingItDealsANewGame) {
  EXPECT_EQ(grid().bounds(), QRect(56, 88, 384, 384));
  EXPECT_EQ(grid().left(), main().get<Control>("ReturBtn2").left());
  EXPECT_EQ(main().get<Label>("Label3").top(), grid().top());
  EXPECT_FALSE(app().visible());
  EXPECT_EQ(app().bounds(), QRect(460, 330, bagage::kAppWidth, bagage::kAppHeight));
  EXPECT_TRUE(main().get<RadioButton>("bagageRB1").checked());
  EXPECT_EQ(board().suitcaseCount(), 0) << "no game before the page is shown";

  openPage();
  EXPECT_EQ(board().suitcaseCount(), 3);
  EXPECT_EQ(board().announcedCount(), 0) << "the first turn shows no discs";
  EXPECT_FALSE(page().busy);
  EXPECT_EQ(grid().colCount, 6);

  choose("bagageRB2");
  EXPECT_EQ(grid().colCount, 8);
  EXPECT_EQ(grid().colWidth, 48);
  EXPECT_EQ(grid().bounds(), QRect(56, 88, 384, 384));
  EXPECT_EQ(board().suitcaseCount(), 3);
}

TEST_F(BagageTest, AMoveWithoutARunBringsTheAnnouncedSuitcases) {
  openPage();
  setBoard({"1.....", "......", "..A...", "......", "...B..", "....C."});
  click(0, 0);
  EXPECT_TRUE(board().at(0, 0).marked);
  forget();
  click(2, 2);  // onto a disc: it is cancelled and a new one placed first
  EXPECT_TRUE(page().busy);
  run();
  EXPECT_EQ(states, (std::vector<int>{500, 510, 540, 550}));
  EXPECT_EQ(sounds(), std::vector<int>{9});
  EXPECT_EQ(board().at(2, 2).kind, 1);
  EXPECT_EQ(board().at(0, 0).kind, 0);
  EXPECT_EQ(board().suitcaseCount(), 4) << "three arrived, the replacement included";
  EXPECT_EQ(board().announcedCount(), 3);
  EXPECT_EQ(board().moves, 1);
  EXPECT_FALSE(page().busy);
  EXPECT_EQ(message().caption(), language::FillTemplate(language::FillTemplate(templ("Label5"), "#1", 1), "#3", 0));
}

TEST_F(BagageTest, ARunIsTakenAwayAndNothingArrives) {
  openPage();
  setBoard({"111.1.", "......", "....A.", "....B.", "5.....", "...C.."});
  click(4, 0);
  forget();
  click(3, 0);
  run();
  EXPECT_EQ(states, (std::vector<int>{500, 510, 530, 550}));
  EXPECT_EQ(sounds(), (std::vector<int>{9, 41, 78}));
  EXPECT_EQ(board().suitcaseCount(), 1);
  EXPECT_EQ(board().labelledTaken, 4);
  EXPECT_EQ(board().announcedCount(), 3) << "the discs stay for the next turn";
}

TEST_F(BagageTest, BlockedTargetsAndClicksThatMustChangeNothing) {
  openPage();
  setBoard({"12....", "2.....", "......", "......", "......", "....A."});
  click(0, 0);
  forget();
  click(3, 3);  // walled in
  EXPECT_EQ(sounds(), std::vector<int>{10});
  EXPECT_FALSE(page().busy);
  EXPECT_EQ(board().held.kind, 1);
  EXPECT_TRUE(board().at(0, 0).marked);

  click(1, 0, MouseButton::Right);
  EXPECT_EQ(board().held.col, 0) << "only the left button acts";

  // While the move runs, the board takes no clicks.
  click(1, 0);
  click(1, 1);
  ASSERT_TRUE(page().busy);
  click(1, 0);
  click(5, 5);
  run();
  EXPECT_EQ(board().at(1, 1).kind, 2);
  EXPECT_EQ(board().moves, 1);
  EXPECT_EQ(board().held.kind, 0);

  // A new game starts with nothing held.
  click(0, 1);
  ASSERT_EQ(board().held.kind, 2);
  main().get<SpeedButton>("IgenBtn").onClick();
  EXPECT_EQ(board().held.kind, 0);
  EXPECT_EQ(board().moves, 0);
  for (int c = 0; c < 6; ++c)
    for (int r = 0; r < 6; ++r) EXPECT_FALSE(board().at(c, r).marked);
}

TEST_F(BagageTest, WinsStoreTheBestOfTheModeAndAnEqualOneShowsTheOld) {
  main().get<CheckBox>("UKRB").setChecked(true);
  main().DKRBClick();
  openPage();
  choose("bagageRB2");
  const int low = bagF().tag() % 10000;
  auto winIn37 = [this] {
    setBoard({"2222.2..", "aa......", "........", "........", "........", "........", "........", "..A.B.C."});
    board().moves = 36;
    click(5, 0);
    click(4, 0);
    run();
  };
  winIn37();
  EXPECT_EQ(states.back(), 560);
  EXPECT_EQ(bagF().tag(), 37 * 10000 + low);
  EXPECT_EQ(message().caption(),
            language::FillTemplate(language::FillTemplate(templ("Label2"), "#1", 37), "#3", 5));
  EXPECT_EQ(board().announcedCount(), 0);
  EXPECT_TRUE(page().busy);
  EXPECT_EQ(sounds().back(), 76);

  click(0, 1);  // after the end the board takes no clicks
  EXPECT_EQ(board().held.kind, 0);

  main().get<SpeedButton>("IgenBtn").onClick();
  winIn37();
  EXPECT_EQ(bagF().tag(), 37 * 10000 + low);
  const QString text = message().caption();
  EXPECT_TRUE(text.contains(QStringLiteral("best is 37 moves"))) << text.toStdString();
  EXPECT_EQ(text, language::FillTemplate(
                      language::FillTemplate(language::FillTemplate(templ("Label1"), "#1", 37), "#2", 37), "#3", 5));

  // The 64 board keeps its own best.
  choose("bagageRB1");
  setBoard({"333.3.", "......", "......", "......", "......", "..A.B."});
  click(4, 0);
  click(3, 0);
  run();
  EXPECT_EQ(bagF().tag(), 37 * 10000 + 1);
}

// A new best is on disk the moment it is made: the program killed right after the win
// (no close to save it) still has it at the next start.
TEST_F(BagageTest, ANewBestSurvivesAKillAndADamagedOneCountsAsNone) {
  openPage();
  setBoard({"333.3.", "......", "......", "......", "......", "..A.B."});
  board().moves = 11;
  click(4, 0);
  click(3, 0);
  run();
  ASSERT_EQ(bagF().tag(), 9998 * 10000 + 12);
  restartAfterKill();
  EXPECT_EQ(bagF().tag(), 9998 * 10000 + 12);

  // A settings file whose stored bests are not a number: no best in either size.
  main().FormClose();
  ui::Application::instance().destroyForms();
  settings::current().release();
  QStringList lines = iniLines();
  for (QString& line : lines)
    if (line.startsWith(QStringLiteral("F:BagF\u00B6"))) {
      QStringList fields = line.split(QChar(0x00B6));
      ASSERT_GT(fields.size(), 7);
      fields[7] = QStringLiteral("12x");
      line = fields.join(QChar(0x00B6));
    }
  writeIni(lines);
  app::createForms();
  main().FormShow();
  EXPECT_EQ(bagF().tag(), bagage::PackedBest::kDefault);
}

TEST_F(BagageTest, AFullBoardLosesShowsTheToyAndPlaysTheTune) {
  openPage();
  // The last two suitcases arrive on the disc and on the cell the move left; no kind
  // makes a run there.
  setBoard(kAlmostFull);
  click(5, 5);
  forget();
  click(4, 5);
  run();
  EXPECT_EQ(states, (std::vector<int>{500, 510, 540, 570, 580}));
  EXPECT_EQ(sounds(), (std::vector<int>{9, 86, 26, 27, 26, 27, 26, 27}));
  EXPECT_TRUE(app().visible());
  EXPECT_EQ(message().caption(), language::FillTemplate(language::FillTemplate(templ("Label3"), "#1", 1), "#3", 0));
  click(0, 0);
  EXPECT_EQ(board().held.kind, 0) << "no clicks after the end";

  main().get<SpeedButton>("IgenBtn").onClick();
  EXPECT_FALSE(app().visible());
  EXPECT_TRUE(message().caption().isEmpty());
  EXPECT_FALSE(page().busy);
}

TEST_F(BagageTest, ANewGameInTheLostTunesPausesEndsTheTune) {
  openPage();
  setBoard(kAlmostFull);
  click(5, 5);
  click(4, 5);
  int pauses = 0;
  fake.clock->onPause = [&](int) {
    if (++pauses == 2) main().get<SpeedButton>("IgenBtn").onClick();
  };
  forget();
  run();
  fake.clock->onPause = nullptr;
  EXPECT_EQ(sounds(), (std::vector<int>{9, 86, 26, 27}));
  EXPECT_FALSE(page().busy);
  EXPECT_EQ(board().suitcaseCount(), 3);
}

TEST_F(BagageTest, TheToysHintShowsOnlyOverItsCorner) {
  openPage();
  auto& picture = main().get<Image>("BagageImg");
  for (const char* lang : {"DKRB", "UKRB"}) {
    main().get<CheckBox>(lang).setChecked(true);
    main().DKRBClick();
    picture.onMouseMove(Shift{}, 481, 321);
    EXPECT_TRUE(picture.showHint());
    EXPECT_EQ(picture.hint(), templ("Label4"));
    EXPECT_FALSE(picture.hint().isEmpty());
    EXPECT_EQ(app().hint(), templ("Label4"));
    picture.onMouseMove(Shift{}, 480, 400);
    EXPECT_FALSE(picture.showHint());
    picture.onMouseMove(Shift{}, 600, 320);
    EXPECT_FALSE(picture.showHint());
  }
}

// The contrast of two platform colours (red in the low byte) as the web's accessibility
// guidelines count it: 1 for the same colour, 21 for black on white.
double contrast(int a, int b) {
  auto luminance = [](int colour) {
    auto channel = [](int c) {
      const double v = c / 255.0;
      return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour & 0xFF) + 0.7152 * channel((colour >> 8) & 0xFF) +
           0.0722 * channel((colour >> 16) & 0xFF);
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(BagageTest, TextsFitTheirPlacesInBothLanguages) {
  openPage();
  const QRect pageRect(0, 0, 700, 545);
  for (const char* lang : {"DKRB", "UKRB"}) {
    SCOPED_TRACE(lang);
    main().get<CheckBox>(lang).setChecked(true);
    main().DKRBClick();
    auto& text = main().get<Label>("Label3");
    EXPECT_GT(text.height(), 100);
    EXPECT_GE(text.left(), grid().bounds().right() + 8) << "beside the board";
    EXPECT_LE(text.bounds().right(), 690);
    EXPECT_LT(text.bounds().bottom(), bagage::kToyCornerY) << "above the toy's photo";
    // Wrapped to the sheet's width, and whole: no line falls below the label.
    EXPECT_TRUE(text.wordWrap());
    EXPECT_LE(text.widget()->heightForWidth(text.width()), text.height());
    EXPECT_GT(text.widget()->heightForWidth(text.width()), text.height() / 2) << "the sheet is used, not left empty";
    // The longest message of the game, with large numbers.
    board().moves = 1234;
    board().labelledTaken = 64;
    main().get<Label>("Label4").setCaption(page().BagageMessage(BagagePage::Outcome::Lost));
    EXPECT_GT(message().width(), 100);
    EXPECT_TRUE(pageRect.contains(message().bounds())) << message().width();
    auto& panel = main().get<Panel>("RBpanel");
    for (const char* name : {"bagageRB1", "bagageRB2", "Label21"}) {
      auto& c = main().get<Control>(QString::fromLatin1(name));
      EXPECT_FALSE(c.caption().isEmpty());
      EXPECT_LE(c.widget()->sizeHint().width(), c.width()) << name;
      EXPECT_LE(c.left() + c.widget()->sizeHint().width(), panel.width()) << name;
      EXPECT_GE(contrast(c.font().colour, panel.colour()), 4.5) << name << " is hard to read on its panel";
    }
  }
}

TEST_F(BagageTest, DrawsEveryLookAtTheDevicePixelRatio) {
  for (qreal dpr : {1.0, 2.0})
    for (int size : {64, 48})
      for (int look = 0; look < 4; ++look) {
        const QImage strip = bagage::BagageStrip(look, size, dpr);
        EXPECT_EQ(strip.size(), QSize(7 * size, size) * dpr);
        EXPECT_EQ(strip.deviceIndependentSize().toSize(), QSize(7 * size, size));
      }
  for (const QString& id : bagage::BagageArtIds()) EXPECT_TRUE(ArtCache::instance().hasElement(id)) << id.toStdString();
  EXPECT_EQ(bagage::BagagePagePicture(2.0).size(), QSize(1400, 1090));
  EXPECT_EQ(bagage::BagageAppPicture().size(), QSize(bagage::kAppWidth, bagage::kAppHeight));

  // Every picture of a strip differs from the others, and every look from the others.
  auto square = [](const QImage& strip, int k, int size) { return strip.copy(k * size, 0, size, size); };
  QSet<QByteArray> seen;
  for (int look = 0; look < 4; ++look) {
    const QImage strip = bagage::BagageStrip(look, 64);
    for (int k = 0; k < 7; ++k) {
      const QImage s = square(strip, k, 64);
      seen.insert(QByteArray(reinterpret_cast<const char*>(s.constBits()), int(s.sizeInBytes())));
    }
  }
  EXPECT_EQ(seen.size(), 28);

  // The page shows the strips of its own size: a suitcase's pixels land in its cell.
  openPage();
  setBoard({"......", "......", "......", "......", "......", "......"});
  board().at(2, 3).kind = 4;
  const QImage shot = grid().widget()->grab().toImage();
  const QImage expected = square(bagage::BagageStrip(bagage::kLabelled, 64, shot.devicePixelRatio()), 4, 64);
  EXPECT_EQ(shot.pixel(QPoint(2 * 64 + 32, 3 * 64 + 40) * shot.devicePixelRatio()),
            expected.pixel(QPoint(32, 40) * expected.devicePixelRatio()));
}

// The soak bot: random clicks on random cells, thousands of moves over many seeds, the
// game's invariants checked after every click and every game played to its end.
TEST_F(BagageTest, SoakRandomPlayKeepsTheBoardConsistentAndEveryGameEnds) {
  openPage();
  constexpr int kGames = 400;
  Pcg32Random bot(99);
  int games = 0, won = 0, lost = 0, moves = 0, takenAway = 0;
  for (int seed = 1; seed <= kGames; ++seed) {
    fake.random->seed(seed);
    choose(seed % 2 ? "bagageRB1" : "bagageRB2");
    const int side = board().settings.columns;
    int clicks = 0;
    while (!(page().busy && !main().get<Timer>("Timer1").armed())) {
      ASSERT_LT(++clicks, 200000) << "a game that never ends, seed " << seed;
      const int before = board().suitcaseCount();
      const int movesBefore = board().moves;
      const int labelsBefore = board().labelledTaken;
      // Clicks anywhere, now and then with the wrong button.
      states.clear();
      click(bot.below(side), bot.below(side), bot.below(20) == 0 ? MouseButton::Right : MouseButton::Left);
      run();
      const auto& b = board();
      for (int c = 0; c < side; ++c)
        for (int r = 0; r < side; ++r) {
          const auto& cell = b.at(c, r);
          ASSERT_TRUE(cell.kind >= 0 && cell.kind <= 5);
          ASSERT_TRUE(cell.announced == 0 || cell.kind == 0) << "a disc on a suitcase";
          ASSERT_FALSE(cell.marked && cell.kind == 0);
        }
      ASSERT_LE(b.announcedCount(), 3);
      if (b.moves != movesBefore) {
        ASSERT_EQ(b.moves, movesBefore + 1);
        ++moves;
        // A move takes suitcases away or brings at most three; labels only go.
        ASSERT_LE(b.suitcaseCount(), before + 3);
        ASSERT_GE(b.labelledTaken, labelsBefore);
        takenAway += std::count(states.begin(), states.end(), 530) > 0;
        if (b.labelledTaken > labelsBefore) {
          ASSERT_LT(b.suitcaseCount(), before + 3);
        }
        // Back to idle: the next turn's discs stand on free cells, as many as fit.
        if (!page().busy) {
          ASSERT_EQ(b.announcedCount(), std::min(3, side * side - b.suitcaseCount()));
        }
      } else {
        ASSERT_EQ(b.suitcaseCount(), before) << "a click without a move changed the board";
      }
    }
    ++games;
    const int last = states.back();
    ASSERT_TRUE(last == 560 || last == 580) << last;
    (last == 560 ? won : lost)++;
    if (last == 560) {
      ASSERT_EQ(board().labelledSuitcaseCount(), 0);
    } else {
      ASSERT_EQ(board().suitcaseCount(), side * side);
    }
  }
  EXPECT_EQ(games, kGames);
  EXPECT_GT(moves, 2000);
  EXPECT_GT(takenAway, 40) << "runs were made and taken away along the way";
  std::printf("soak: %d games, %d won, %d lost, %d moves\n", games, won, lost, moves);
}

}  // namespace
