// The Gods page on the real main window over fake ports, in virtual time: its layout, a
// new game on show, the keys, the drop and the Timer1 states, the locomotive, the end with
// its message in both languages, the hints and the stored best.
#include <QWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "app/AppFixture.h"
#include "bonus/GodsPage.h"
#include "sound/SoundService.h"
#include "ui/ArtCache.h"
#include "ui/Timer.h"

using namespace ui;
using gods::GodsGame;
using gods::GodsPage;

namespace {

class GodsPageTest : public ShownAppTest {
 protected:
  GodsPage& gods() { return static_cast<GodsPage&>(*main().pageGame(8)); }
  GodsGame& game() { return gods().game(); }
  Timer& timer1() { return main().get<Timer>("Timer1"); }
  int key(int k) {
    main().FormKeyDown(k, {});
    return k;
  }
  // Gods' sounds (71 to 77) played since the last call.
  std::vector<int> sounds() {
    std::vector<int> numbers = soundsPlayed(soundRange(71, 77));
    forgetSounds();
    sound::soundService().playerFree = true;
    return numbers;
  }
  // A board from six rows of eleven characters: '.' empty, 1-9 the kinds.
  void load(const std::vector<std::string>& rows) {
    for (int r = 0; r < gods::kGodsRows; ++r)
      for (int c = 0; c < gods::kGodsColumns; ++c) {
        const char ch = rows[r][c];
        game().board.at(c, r).kind = ch == '.' ? 0 : ch - '0';
      }
    game().pieceA = {game().board.at(0, 2).kind, 0, 2};
    game().pieceB = {game().board.at(0, 3).kind, 0, 3};
  }
  // Right, then the states 400 and 450 as the timer brings them.
  void dropAndSettle() {
    ASSERT_EQ(key(kKeyRight), 0);
    fake.clock->runUntilIdle();
  }
};

TEST_F(GodsPageTest, StartUpPlacesThePageFromItsReturnButton) {
  auto& back = control<SpeedButton>("ReturBtn6");
  auto& grid = control<DrawGrid>("GodsGrid");
  EXPECT_EQ(QPoint(back.left(), back.top()), QPoint(56, 40));
  EXPECT_EQ(grid.bounds(), QRect(56, 88, 583, 228));
  EXPECT_EQ(grid.cellRect(10, 5), QRect(530, 190, 53, 38));
  EXPECT_EQ(control<Panel>("GodsPanel").bounds(), QRect(280, 132, 252, 72));
  EXPECT_EQ(control<Label>("Label18").top(), 42);
  EXPECT_EQ(control<Image>("LastImg").bounds(), QRect(342, 324, 358, 221));
  EXPECT_EQ(QPoint(control<Image>("NextVognImg").left(), control<SpeedButton>("LocoBtn").left()), QPoint(56, 600));
  for (const char* hidden : {"NextVognImg", "LocoBtn", "Label23", "Label24", "GodsPanel", "LastImg"})
    EXPECT_FALSE(control<Control>(hidden).visible()) << hidden;
  EXPECT_TRUE(control<Label>("Label20").visible());
  // Nothing was drawn for the page yet: its pictures come with its first show.
  EXPECT_TRUE(control<Image>("GodsImg").canvas().isEmpty());
  EXPECT_FALSE(game().KeysEnabled);
}

TEST_F(GodsPageTest, ShowingThePageStartsAGameAndTheYardTakesEveryKey) {
  main().BonusBtnClick(0);
  ASSERT_TRUE(control<TabSheet>("TabSheet8").isActive());
  EXPECT_EQ(control<Image>("GodsImg").canvas().width(), 700);
  EXPECT_TRUE(game().KeysEnabled);
  EXPECT_EQ(game().WagonCount, 2);
  EXPECT_EQ(game().LocoPrice, 20) << "the number in the Danish price text";
  for (const char* shown : {"NextVognImg", "LocoBtn", "Label23", "Label24"})
    EXPECT_TRUE(control<Control>(shown).visible()) << shown;
  EXPECT_FALSE(control<SpeedButton>("LocoBtn").enabled());
  // The preview keeps its aqua fill until the first pair has gone.
  EXPECT_EQ(control<Image>("NextVognImg").canvas().pixel(20, 15), gods::PreviewColour());

  // Up, Down and Left move the pair; any other key is swallowed and changes nothing.
  EXPECT_EQ(key(kKeyUp), 0);
  EXPECT_EQ(game().pieceA.row, 1);
  EXPECT_EQ(key(kKeyDown), 0);
  EXPECT_EQ(key(kKeyLeft), 0);
  EXPECT_EQ(game().pieceB.column, 1);
  for (int k : {32, 80, 112, 65, 8}) EXPECT_EQ(key(k), 0) << k;
  EXPECT_TRUE(control<TabSheet>("TabSheet8").isActive());
  EXPECT_EQ(game().LoadingCount(), 2);

  // A language switch changes the price with the text that names it.
  control<CheckBox>("UKRB").setChecked(true);
  main().DKRBClick();
  control<Label>("Label24").setCaption(QStringLiteral("A locomotive costs 15 points"));
  control<SpeedButton>("IgenBtn3").onClick();
  EXPECT_EQ(game().LocoPrice, 15);
  EXPECT_EQ(game().TurnPhase, 0);

  // The rules text stands on the notice board of the page picture (356..686, 318..470).
  for (const char* rb : {"DKRB", "UKRB"}) {
    control<CheckBox>(rb).setChecked(true);
    main().DKRBClick();
    for (const char* name : {"Label20", "Label24"}) {
      auto& label = control<Label>(name);
      EXPECT_FALSE(label.caption().isEmpty());
      EXPECT_TRUE(QRect(QPoint(360, 322), QPoint(682, 466)).contains(label.bounds())) << rb << " " << name;
    }
    // The title on its enamel sign (398..668, 34..64).
    EXPECT_TRUE(QRect(QPoint(402, 36), QPoint(664, 62)).contains(control<Label>("Label18").bounds())) << rb;
  }
  control<Label>("Label24").setCaption(QStringLiteral("A locomotive costs 15 points"));
  control<SpeedButton>("IgenBtn3").onClick();

  // Escape leads back to the start page, and a game's timer does not go on behind it.
  key(kKeyRight);
  ASSERT_TRUE(timer1().armed());
  EXPECT_EQ(key(kKeyEscape), 0);
  EXPECT_TRUE(control<TabSheet>("TabSheet2").isActive());
  EXPECT_FALSE(timer1().armed());
}

TEST_F(GodsPageTest, ADropRunsTheTimerStatesAndKeysWaitUntilTheNextPair) {
  main().BonusBtnClick(0);
  load({"...........", "...........", "1.........2", "2.........1", "...........", "..........."});
  game().nextKindA = 3;
  game().nextKindB = 4;
  sounds();
  // Keys held down while the wagons roll (auto-repeat) reach the yard only as swallowed keys.
  int pausesSeen = 0;
  fake.clock->onPause = [&](int) {
    if (++pausesSeen % 3 == 0) {
      for (int k : {kKeyRight, kKeyUp, kKeyLeft}) EXPECT_EQ(key(k), 0);
    }
  };
  ASSERT_EQ(key(kKeyRight), 0);
  fake.clock->onPause = nullptr;
  EXPECT_GT(pausesSeen, 3);
  EXPECT_EQ(game().board.at(9, 2).kind, 1);
  EXPECT_EQ(game().board.at(9, 3).kind, 2);
  EXPECT_EQ(sounds(), (std::vector<int>{72, 72}));
  EXPECT_FALSE(game().KeysEnabled);
  EXPECT_EQ(timer1().tag(), gods::kStateClear);
  EXPECT_EQ(timer1().interval(), 400);
  EXPECT_EQ(key(kKeyUp), 0);  // still in motion: nothing moves
  fake.clock->advance(400);
  EXPECT_EQ(timer1().tag(), gods::kStateNextPair);
  EXPECT_EQ(timer1().interval(), 100);
  fake.clock->advance(100);
  EXPECT_FALSE(timer1().armed());
  EXPECT_TRUE(game().KeysEnabled);
  EXPECT_EQ(game().pieceA.kind, 3);
  EXPECT_EQ(game().board.at(0, 3).kind, 4);
  EXPECT_EQ(game().WagonCount, 4);
  EXPECT_EQ(control<Label>("Label23").caption(), QStringLiteral("Vogne: 2   Point: 0"));
  // The status line is sized for its text as soon as it is set, and stays left of the
  // locomotive button.
  QWidget* status = control<Label>("Label23").widget();
  EXPECT_GE(status->width(), status->sizeHint().width());
  EXPECT_GE(status->height(), status->sizeHint().height());
  EXPECT_LT(status->geometry().right(), control<SpeedButton>("LocoBtn").left());
  // The announced pair now shows in the preview.
  EXPECT_NE(control<Image>("NextVognImg").canvas().pixel(27, 15), gods::PreviewColour());
}

// What the player sees of the yard: grass in the loading area, rails on the tracks, each
// wagon on its cell, and the vanishing puff where a group goes.
TEST_F(GodsPageTest, TheYardShowsGrassRailsAndWagons) {
  main().BonusBtnClick(0);
  load({"..........1", "..........2", "...........", "...........", "...........", "........fff"});
  game().board.at(8, 5).kind = gods::kKindVanishing;
  auto& grid = control<DrawGrid>("GodsGrid");
  const QImage yard = grid.widget()->grab().toImage();
  ASSERT_EQ(yard.size(), QSize(583, 228));
  auto at = [&](int c, int r, int dx, int dy) { return yard.pixelColor(grid.cellRect(c, r).topLeft() + QPoint(dx, dy)); };
  const QColor grass = at(1, 0, 26, 8), ballast = at(5, 0, 26, 8);
  EXPECT_GT(grass.green(), grass.red() + 20);
  EXPECT_GT(grass.green(), grass.blue() + 40);
  EXPECT_GT(ballast.red(), ballast.blue() + 10);
  EXPECT_GT(ballast.red(), 170);
  EXPECT_NE(ballast, toQColor(6320192)) << "the grid's own colour shows through";
  // The red box van in row 0 and the blue tank wagon in row 1, beside empty rails.
  const QColor van = at(10, 0, 12, 20), tank = at(10, 1, 12, 20);
  EXPECT_GT(van.red(), van.blue() + 60);
  EXPECT_GT(tank.blue(), tank.red() + 40);
  EXPECT_NE(at(8, 5, 26, 14), at(7, 5, 26, 14)) << "a vanishing wagon looks like an empty cell";
  EXPECT_NE(at(8, 5, 26, 14), at(9, 5, 26, 14));
  // The end picture: one track across the yard, grass everywhere else.
  game().ShowEndPicture();
  const QImage end = grid.widget()->grab().toImage();
  const QColor track = end.pixelColor(grid.cellRect(6, 4).topLeft() + QPoint(26, 8));
  const QColor field = end.pixelColor(grid.cellRect(6, 3).topLeft() + QPoint(26, 8));
  EXPECT_GT(track.red(), track.green() - 10);
  EXPECT_GT(field.green(), field.red() + 20);
}

TEST_F(GodsPageTest, ABoughtLocomotiveClearsItsTrack) {
  main().BonusBtnClick(0);
  load({"...........", "...........", "1..........", "2..........", "....3434343", "..........."});
  game().LocoPoints = 25;
  game().nextKindA = 5, game().nextKindB = 6;
  dropAndSettle();
  ASSERT_TRUE(control<SpeedButton>("LocoBtn").enabled());
  sounds();
  control<SpeedButton>("LocoBtn").onClick();
  EXPECT_EQ(sounds(), std::vector<int>{77});
  EXPECT_FALSE(control<SpeedButton>("LocoBtn").enabled());
  EXPECT_EQ(game().LocoPoints, 5);
  EXPECT_EQ(control<Label>("Label23").caption(), QStringLiteral("Vogne: 2   Point: 5"));
  dropAndSettle();  // the waiting pair 5 6 goes first
  ASSERT_EQ(game().pieceA.kind, gods::kKindLoco);
  EXPECT_EQ(game().board.at(1, 2).kind, gods::kKindLoco);
  const int announced = game().nextKindA;
  key(kKeyDown), key(kKeyDown);  // onto the track that is full from column 4
  EXPECT_EQ(game().board.at(1, 4).kind, gods::kKindLoco);
  dropAndSettle();
  for (int c = 0; c < gods::kGodsColumns; ++c) EXPECT_EQ(game().board.at(c, 4).kind, 0) << c;
  EXPECT_FALSE(game().GameOver);
  EXPECT_EQ(game().pieceA.kind, announced) << "the announced pair followed the locomotive";
  EXPECT_EQ(game().WagonCount, 6);  // the locomotive counts no wagons
}

TEST_F(GodsPageTest, TheEndShowsTheResultOnItsPlateInBothLanguages) {
  struct Case {
    bool english;
    int best;  // before the game
    int score;
    bool record;
  };
  const Case cases[] = {{false, 0, 9999, true}, {true, 12, 12, false}, {true, 500, 8, false}, {false, 4, 30, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    control<CheckBox>(c.english ? "UKRB" : "DKRB").setChecked(true);
    main().DKRBClick();
    main().BonusBtnClick(0);
    form("GodsF").setTag(c.best);
    load({"...........", "...........", "1..12121212", "2..21212121", "...........", "..........."});
    game().WagonCount = c.score + 2;  // the two wagons stuck in the loading area come off
    sounds();
    dropAndSettle();
    ASSERT_TRUE(game().GameOver);
    EXPECT_EQ(game().WagonCount, c.score);
    EXPECT_EQ(sounds(), (std::vector<int>{72, 72, 76}));
    EXPECT_FALSE(game().KeysEnabled);
    EXPECT_EQ(form("GodsF").tag(), std::max(c.best, c.score));
    auto& panel = control<Panel>("GodsPanel");
    auto& message = control<Label>("Label19");
    ASSERT_TRUE(panel.visible());
    EXPECT_TRUE(control<Image>("LastImg").visible());
    for (const char* hidden : {"Label20", "NextVognImg", "LocoBtn", "Label23", "Label24"})
      EXPECT_FALSE(control<Control>(hidden).visible()) << hidden;
    const QString text = message.caption();
    EXPECT_TRUE(text.contains(QString::number(c.score)));
    EXPECT_EQ(text.contains(QString::number(c.best)), !c.record);
    const QString recordWord = c.english ? QStringLiteral("new best") : QStringLiteral("ny rekord");
    EXPECT_EQ(text.contains(recordWord), c.record);
    // The message stands whole on its plate.
    EXPECT_GT(message.width(), 40);
    EXPECT_GT(message.height(), 20);
    // The page picture lost the preview's frame and the status board with them; the end
    // picture's plate keeps clear of the page's right and bottom edges.
    EXPECT_EQ(control<Image>("GodsImg").canvas().image(), gods::YardPicture(ui::pixelRatio(), false));
    const QImage end = control<Image>("LastImg").canvas().image().convertToFormat(QImage::Format_ARGB32);
    const qreal dpr = end.devicePixelRatio();
    int opaqueNearEdge = 0;
    for (int y = 0; y < end.height(); ++y)
      for (int x = 0; x < end.width(); ++x)
        if ((x >= end.width() - 6 * dpr || y >= end.height() - 6 * dpr) && qAlpha(end.pixel(x, y)) > 0) ++opaqueNearEdge;
    EXPECT_EQ(opaqueNearEdge, 0);
    EXPECT_GT(qAlpha(end.pixel(end.width() / 2, end.height() / 2)), 0);
    EXPECT_TRUE(QRect(0, 0, panel.width(), panel.height()).contains(message.bounds())) << message.bounds().x();
    // The end picture: a locomotive and a wagon on one track.
    EXPECT_EQ(game().board.at(2, 4).kind, gods::kKindLoco);
    EXPECT_EQ(game().board.at(1, 4).kind, 12);
    EXPECT_EQ(key(kKeyRight), 0);
    EXPECT_FALSE(timer1().armed());
    // Again: the frame and the board are back for the new game.
    main().get<SpeedButton>("IgenBtn3").onClick();
    EXPECT_EQ(control<Image>("GodsImg").canvas().image(), gods::YardPicture(ui::pixelRatio(), true));
    main().ReturBtnClick();
  }
  // A new best is written to the settings file at once.
  EXPECT_TRUE(iniLines().filter(QStringLiteral("F:GodsF")).join(QString()).contains(QStringLiteral("\u00B630\u00B6")));
  // The next game starts afresh with six kinds.
  main().BonusBtnClick(0);
  EXPECT_FALSE(control<Panel>("GodsPanel").visible());
  EXPECT_EQ(game().KindCount, 6);
  EXPECT_TRUE(control<Label>("Label20").visible());
}

TEST_F(GodsPageTest, HintsNameThePicturedToys) {
  main().BonusBtnClick(0);
  auto& picture = control<Image>("GodsImg");
  struct Point {
    int x, y;
    const char* danish;  // a word of the hint, or null for none
  };
  const Point points[] = {{150, 450, "Rangerlokomotiv"}, {500, 490, "Fladvogn"}, {500, 400, nullptr}, {20, 20, nullptr}};
  for (const Point& p : points) {
    gods().GodsImgMouseMove(p.x, p.y);
    EXPECT_EQ(picture.showHint(), p.danish != nullptr) << p.x;
    if (p.danish) {
      EXPECT_TRUE(picture.hint().contains(QString::fromUtf8(p.danish))) << p.x;
    }
    EXPECT_EQ(picture.hint().count(QStringLiteral("\r\n")), 2);
  }
  EXPECT_TRUE(control<Image>("LastImg").showHint());
  EXPECT_TRUE(control<Image>("LastImg").hint().startsWith(QStringLiteral("Fladvogn")));
}

TEST_F(GodsPageTest, AStoredBestOfAnyContentGivesANumber) {
  const std::pair<const char*, int> table[] = {{"77", 77}, {"abc", 0}, {"-40", 0}, {"99999999999999", 0}, {"", 0}};
  main().FormClose();
  const QStringList original = iniLines();
  for (auto [text, best] : table) {
    QStringList lines = original;
    for (QString& line : lines) {
      if (!line.startsWith(QStringLiteral("F:GodsF\u00B6"))) continue;
      QStringList fields = line.split(QChar(0xB6));
      ASSERT_EQ(fields.size(), 9);
      fields[7] = QString::fromLatin1(text);
      line = fields.join(QChar(0xB6));
    }
    writeIni(lines);
    ui::Application::instance().destroyForms();
    app::createForms();
    main().FormShow();
    app::finishStartUp();
    EXPECT_EQ(form("GodsF").tag(), best) << text;
  }
}

// Every picture the page asks for exists at its size, and the strips differ picture by
// picture.
TEST(GodsArt, StripsAndPicturesHaveTheirSizes) {
  for (auto [strip, height] : {std::pair{gods::Strip::Rails, 45}, {gods::Strip::Grass, 45}, {gods::Strip::Preview, 30}}) {
    const QImage image = gods::WagonStrip(strip);
    ASSERT_EQ(image.size(), QSize(848, height));
    std::vector<QImage> pictures;
    for (int k = 0; k < 16; ++k) pictures.push_back(image.copy(k * 53, 0, 53, height));
    for (int k = 1; k <= 14; ++k) {
      EXPECT_NE(pictures[k], pictures[0]) << "picture " << k << " shows no wagon";
      for (int j = 1; j < k; ++j) EXPECT_NE(pictures[k], pictures[j]) << k << " and " << j;
    }
  }
  EXPECT_EQ(gods::WagonStrip(gods::Strip::Rails, 2.0).size(), QSize(1696, 90));
  for (auto [name, size] : {std::pair{"GodsImg", QSize(700, 545)}, {"LastImg", QSize(358, 221)},
                            {"GodsPanelImg", QSize(252, 72)}, {"LocoBtn", QSize(64, 44)}}) {
    const QImage image = gods::GodsPicture(QString::fromLatin1(name));
    EXPECT_EQ(image.size(), size) << name;
    EXPECT_GT(image.pixelColor(size.width() / 2, size.height() / 2).alpha(), 0) << name;
  }
  for (const char* id : {"gods_rails", "gods_grass", "gods_vanish", "gods_yard", "gods_yard_status", "gods_flatcar",
                         "gods_panel", "gods_locobtn"})
    EXPECT_TRUE(ArtCache::instance().hasElement(QString::fromLatin1(id))) << id;
  for (int k = 1; k <= 14; ++k) EXPECT_TRUE(ArtCache::instance().hasElement(QStringLiteral("gods_wagon_%1").arg(k)));
}

}  // namespace

namespace {

// A bot plays whole games through the page's keys and button in virtual time, over many
// seeds: after every settled drop the yard is at rest (no wagon floats, kinds in range),
// the status line matches the counters, and every game reaches its end message.
TEST_F(GodsPageTest, SoakBotPlaysWholeGamesThroughTheKeys) {
  main().BonusBtnClick(0);
  ui::Pcg32Random bot(99);
  int drops = 0;
  for (int gameNo = 0; gameNo < 25; ++gameNo) {
    control<Label>("Label24").setCaption(QStringLiteral("%1 points").arg(bot.below(4)));
    control<SpeedButton>("IgenBtn3").onClick();
    int guard = 0;
    while (!game().GameOver) {
      ASSERT_LT(++guard, 2000) << "game " << gameNo << " does not end";
      for (int n = bot.below(5); n > 0; --n) {
        static constexpr int kMoves[] = {kKeyUp, kKeyDown, kKeyLeft};
        ASSERT_EQ(key(kMoves[bot.below(3)]), 0);
      }
      auto& loco = control<SpeedButton>("LocoBtn");
      if (loco.enabled() && bot.below(3) == 0) loco.onClick();
      dropAndSettle();
      ++drops;
      ASSERT_FALSE(timer1().armed());
      if (game().GameOver) break;
      ASSERT_TRUE(game().KeysEnabled);
      EXPECT_EQ(control<Label>("Label23").caption(),
                QStringLiteral("Vogne: %1   Point: %2").arg(game().StatusWagons()).arg(game().LocoPoints));
      for (int r = 0; r < gods::kGodsRows; ++r) {
        bool seen = false;
        for (int c = gods::kLoadingColumns; c < gods::kGodsColumns; ++c) {
          const int k = game().board.at(c, r).kind;
          ASSERT_TRUE(k >= 0 && k <= gods::kWagonKinds);
          seen |= k != 0;
          ASSERT_FALSE(seen && k == 0) << "a wagon floats in row " << r;
        }
      }
      EXPECT_EQ(control<SpeedButton>("LocoBtn").enabled(), game().CanBuyLoco());
    }
    EXPECT_TRUE(control<Panel>("GodsPanel").visible());
    EXPECT_EQ(form("GodsF").tag() >= game().WagonCount, true);
  }
  EXPECT_GT(drops, 300);
}

}  // namespace
