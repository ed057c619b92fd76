// Tests of the main game's scene on the real main window in virtual time: each game's
// pictures and places, the night scene behind the message before the last level, the
// train's way, the level pointer's colours, the hidden sound test field, and the pairs
// levels from the deal to their two ends.
#include <gtest/gtest.h>

#include <QPoint>
#include <cmath>
#include <map>

#include "GameFixture.h"
#include "maingame/LevelCatalogue.h"
#include "support/RatioCheck.h"
#include "texts/Language.h"
#include "ui/ArtCache.h"
#include "ui/PixelRatio.h"

namespace {

using namespace gamefixture;
using maingame::CellPos;

constexpr int kSilver = 12632256;
constexpr int kClockGreen = 490056;
constexpr int kPointerNormal = 13156564;
constexpr int kPointerLime = 65280;
const QPoint kClockAt(14, 431);

class SceneTest : public GameTest {
 protected:
  const QImage& picture(const char* name) { return res->ScenePicture(QString::fromLatin1(name)).canvas().image(); }
  const QImage& shown(const char* image) { return control<ui::Image>(image).canvas().image(); }
  QPoint at(const char* name) {
    auto* c = dynamic_cast<ui::Control*>(main->find(QString::fromLatin1(name)));
    return c ? QPoint(c->left(), c->top()) : QPoint(-1, -1);
  }
  bool visible(const char* name) { return dynamic_cast<ui::Control&>(*main->find(QString::fromLatin1(name))).visible(); }
  void clickTile(CellPos p) { game->sprite(game->board.at(p).tileSprite).onClick(); }
};

// ---- the scenes -------------------------------------------------------------------

struct MatchScene {
  int game, level;
  const char *station, *strip, *person;
  QPoint personAt;
  const char* train;
  QPoint magic, magicno, clock;
  int clockColour;
  int pointerTop, pointerLeft;  // at level 0
  int stripTop, stripFirstWidth;
};

const MatchScene kMatchScenes[] = {
    {0, 3, "SpilBG1", "SpilMG1", "Person1", {640, 448}, "Tog1", {24, 248}, {44, 272}, kClockAt, kClockGreen, 66, 54, 426, 406},
    {1, 0, "SpilBG2", "SpilMG2", "Person2", {633, 448}, "Tog2", {60, 218}, {80, 242}, kClockAt, kClockGreen, 172, 11, 426, 406},
    {3, 7, "SpilBG3", "SpilMG3", "Person3", {661, 448}, "Tog1", {66, 202}, {95, 232}, kClockAt, 128, 157, 17, 426, 406},
    {4, 14, "SpilBG4", "SpilMG4", "person5", {595, 448}, "Tog3", {110, 420}, {126, 450}, kClockAt, 0, 154, 6, 426, 406},
    {6, 9, "SpilBG5", "SpilMG5", "person6", {651, 448}, "Tog4", {18, 180}, {18, 218}, kClockAt, kSilver, 126, 70, 426, 406},
    {7, 13, "SpilBG7", "SpilMG7", "person4", {651, 450}, "Tog1", {24, 248}, {44, 272}, kClockAt, kClockGreen, 65, 54, 427, 440},
    {7, 14, "SpilBG7A", "SpilMG7A", "person7", {611, 433}, "Tog1", {30, 220}, {55, 240}, kClockAt, kSilver, 126, -70, 427, 443},
};

TEST_F(SceneTest, EveryMatchGameSetsItsPicturesAndPlaces) {
  // The table below can only tell pictures apart if they differ.
  const QStringList names = resources::ScenePictureNames();
  for (int i = 0; i < names.size(); ++i)
    for (int j = i + 1; j < names.size(); ++j)
      EXPECT_NE(res->ScenePicture(names[i]).canvas().image(), res->ScenePicture(names[j]).canvas().image())
          << names[i].toStdString() << " " << names[j].toStdString();

  for (const MatchScene& s : kMatchScenes) {
    SCOPED_TRACE(testing::Message() << "game " << s.game << " level " << s.level);
    startLevel(s.game, s.level);
    EXPECT_EQ(shown("StationImg"), picture(s.station));
    // The board shows the station's right-hand 546 pixels, so it sits seamlessly on it.
    // The part of the station under the board, which keeps clear of the window's frame.
    EXPECT_EQ(control<ui::Panel>("Panel1").bounds(), QRect(150, 4, 546, 420));
    EXPECT_EQ(shown("TableImg"), picture(s.station).copy(150, 4, 546, 420));
    EXPECT_EQ(shown("TableImg").constBits(), picture(s.station).constBits() + 4 * picture(s.station).bytesPerLine() + 150 * 4)
        << "a copy of the station";
    EXPECT_EQ(shown("MellemImg"), picture(s.strip));
    EXPECT_EQ(shown("PersonImg"), picture(s.person));
    EXPECT_EQ(shown("TogImg"), picture(s.train));
    EXPECT_EQ(at("PersonImg"), s.personAt);
    EXPECT_EQ(at("Magic"), s.magic);
    EXPECT_EQ(at("Magicno"), s.magicno);
    EXPECT_EQ(at("TimeLabel"), s.clock);
    EXPECT_EQ(control<ui::Label>("TimeLabel").font().colour, s.clockColour);
    EXPECT_EQ(game->scene.pointerBase, s.pointerTop);
    EXPECT_EQ(at("ViserImg"), QPoint(s.pointerLeft, s.pointerTop + 10 * s.level));
    EXPECT_EQ(at("MellemImg"), QPoint(162, s.stripTop));
    EXPECT_EQ(control<ui::Image>("MellemImg").width(), s.stripFirstWidth);
    EXPECT_EQ(game->scene.mellemSecondWidth, 514);
    EXPECT_FALSE(visible("MellemImg"));
    EXPECT_FALSE(visible("PersonImg"));
    EXPECT_EQ(game->scene.trainX0, 51);
    EXPECT_EQ(at("TogImg").y(), 433);
    // The tables of this game, not of the one before.
    const levels::LevelTables loaded = levels::levelTables;
    levels::LoadLevelTables(s.game);
    EXPECT_EQ(loaded, levels::levelTables);
  }
}

// The disc and its count stand beside the water tower's gauge: neither covers the gauge's
// board nor the pointer at any level, also with a two-digit count.
TEST_F(SceneTest, TheDiscAndItsCountLeaveTheGaugeAndThePointerFree) {
  auto& art = ui::ArtCache::instance();
  for (const MatchScene& s : kMatchScenes) {
    const QString gaugeId = QStringLiteral("station_%1_gauge").arg(QString::fromLatin1(s.station).mid(6));
    if (!art.hasElement(gaugeId)) continue;  // the night scene has no gauge in sight
    SCOPED_TRACE(gaugeId.toStdString());
    startLevel(s.game, s.level);
    game->magicCharges = 10;
    game->showMagic();
    const QRect gauge = art.elementBounds(gaugeId).toAlignedRect();
    ASSERT_FALSE(gauge.isEmpty());
    const QRect disc = control<ui::Image>("Magic").bounds();
    const QRect count = control<ui::Label>("Magicno").bounds();
    EXPECT_FALSE(disc.intersects(gauge));
    EXPECT_FALSE(count.intersects(gauge));
    for (int level = 0; level <= 14; ++level) {
      const QRect pointer(s.pointerLeft, s.pointerTop + 10 * level, 25, 14);
      EXPECT_TRUE(gauge.contains(pointer.topLeft()) || gauge.contains(pointer.bottomLeft())) << "level " << level;
      EXPECT_FALSE(disc.intersects(pointer)) << "level " << level;
      EXPECT_FALSE(count.intersects(pointer)) << "level " << level;
    }
  }
}

struct PairsScene {
  int game;
  int completedLevels;
  const char *station, *table;
  QPoint clock;
  int clockColour;
};

TEST_F(SceneTest, PairsGamesShowTheirStationAndGame5RewardsMoreThan90Levels) {
  const PairsScene kScenes[] = {
      {2, 1, "SpilBG8", "SpilBG8", kClockAt, kSilver},
      {2, 200, "SpilBG8", "SpilBG8", kClockAt, kSilver},
      {5, 90, "SpilBG6", "SpilBG6", kClockAt, kClockGreen},
      {5, 91, "SpilBG6", "TableBG6", kClockAt, kClockGreen},
  };
  for (const PairsScene& s : kScenes) {
    SCOPED_TRACE(testing::Message() << "game " << s.game << " after " << s.completedLevels);
    control<ui::SpeedButton>("AllowEditBtn").setTag(s.completedLevels);
    startLevel(s.game, 0);
    EXPECT_EQ(main->currentLevel, 14);
    EXPECT_EQ(shown("StationImg"), picture(s.station));
    const QImage& table = picture(s.table);
    EXPECT_EQ(shown("TableImg"), table.width() == 546 ? table : table.copy(150, 4, 546, 420));
    EXPECT_EQ(shown("TogImg"), picture("Tog1"));
    EXPECT_EQ(at("TimeLabel"), s.clock);
    EXPECT_EQ(control<ui::Label>("TimeLabel").font().colour, s.clockColour);
    EXPECT_EQ(at("TogImg").y(), 433);
    for (const char* hidden : {"Magic", "Magicno", "ViserImg", "MellemImg", "PersonImg", "GreenImg"})
      EXPECT_FALSE(visible(hidden)) << hidden;
    EXPECT_TRUE(visible("Label9"));
    EXPECT_TRUE(visible("Panel1"));
  }
}

TEST_F(SceneTest, TheLastLevelShowsTheMessageBeforeItsBoardAndPlaysAtNight) {
  // Coming from a match level: its board is still on the sprites until the next build.
  startLevel(7, 13);
  bool checked = false;
  onPanel = [&](int kind) {
    ASSERT_EQ(kind, 2);
    checked = true;
    EXPECT_FALSE(visible("Panel1"));
    EXPECT_EQ(shown("StationImg"), picture("SpilBG7"));
    // The pointer marks the last level on the evening scene; the disc is away.
    EXPECT_TRUE(visible("ViserImg"));
    EXPECT_EQ(at("ViserImg"), QPoint(54, 65 + 140));
    EXPECT_EQ(control<ui::Image>("ViserImg").canvas().pixel(1, 1), kPointerNormal);
    EXPECT_FALSE(visible("Magic"));
    EXPECT_FALSE(visible("Magicno"));
  };
  startLevel(7, 14);
  EXPECT_TRUE(checked);
  EXPECT_EQ(panels, std::vector<int>{2});
  EXPECT_EQ(shown("StationImg"), picture("SpilBG7A"));
  EXPECT_TRUE(visible("Panel1"));
  EXPECT_FALSE(game->busy);
  // Pointer and bar are out of sight for the whole level.
  const auto& pointer = control<ui::Image>("ViserImg");
  EXPECT_LE(pointer.left() + pointer.width(), 0);
  const auto& green = control<ui::Image>("GreenImg");
  EXPECT_GE(green.top(), 545 + 2);
  EXPECT_GE(green.top(), main->page(1).height());
  // The next level start puts the bar back at the bottom of the station.
  startLevel(0, 0);
  EXPECT_EQ(green.top(), 545 - 11);

  // Quitting while the message is up leaves the board unbuilt.
  onPanel = [&](int) { fakes.clock->quit = true; };
  startLevel(7, 14);
  EXPECT_FALSE(visible("Panel1"));
}

// Whatever a level's layout fills, its first row or its last column included, every cell
// keeps a strip of the station between it and the window's frame.
TEST_F(SceneTest, EveryBoardStandsClearOfTheWindowFrame) {
  const QRect inside = QRect(0, 0, 700, 545).adjusted(4, 4, -4, -4);
  for (const int g : {0, 1, 3, 4, 6, 7, 2, 5})
    for (int level = 0; level < 15; ++level) {
      if ((g == 2 || g == 5) && level != 14) continue;
      SCOPED_TRACE(testing::Message() << "game " << g << " level " << level);
      startLevel(g, level);
      const QRect board = control<ui::Panel>("Panel1").bounds();
      int cells = 0;
      for (int c = 0; c < maingame::kColumns; ++c)
        for (int r = 0; r < maingame::kRows; ++r) {
          if (game->board.at(c, r).kind == 4) continue;
          ++cells;
          const QRect tile = game->sprite(game->board.at(c, r).tileSprite).bounds().translated(board.topLeft());
          EXPECT_TRUE(inside.contains(tile)) << c << "," << r;
        }
      EXPECT_GT(cells, 0);
    }
}

// ---- the train and the level pointer -----------------------------------------------

TEST_F(SceneTest, TheTrainRollsInOverTheLevelsTimeWithOrWithoutExtraTime) {
  for (const bool extra : {false, true}) {
    SCOPED_TRACE(extra ? "extra time" : "normal time");
    check("CheckBox3", extra);
    auto& train = control<ui::Image>("TogImg");
    std::vector<int> whileBuilding;
    fakes.clock->onPause = [&](int) { whileBuilding.push_back(train.left()); };
    startLevel(0, 0);
    fakes.clock->onPause = nullptr;
    // Out of sight while the board builds, then at its start for the whole limit.
    ASSERT_FALSE(whileBuilding.empty());
    for (int left : whileBuilding) EXPECT_EQ(left, 800);
    const int limit = extra ? 432 : 240;
    const double factor = extra ? 1.0 : 1.8;
    EXPECT_EQ(game->timeLimit, limit);
    EXPECT_EQ(train.left(), 483);
    EXPECT_EQ(train.top(), 433);

    std::vector<std::pair<int, int>> ticks;  // remaining, train left
    timer2().onTimer = [&] {
      const bool ticking = timer2().tag() < 24;  // 24 and 25 end the level without a tick
      main->Timer2Timer();
      if (ticking) ticks.push_back({game->remaining, train.left()});
    };
    startClock({12, 5});
    for (int t = 0; t < (limit + 10) * 1000 && control<ui::Label>("GameLabel").caption().isEmpty(); t += 1000) {
      fakes.clock->advance(1000);
      fakes.sound->finish();
    }
    ASSERT_GT(ticks.size(), size_t(limit - 2));
    int last = 483;
    for (const auto& [remaining, left] : ticks) {
      EXPECT_EQ(left, 51 + int(std::lround(remaining * factor))) << remaining;
      EXPECT_LE(left, last);
      last = left;
    }
    // Time is out: the train stands at the platform's end.
    EXPECT_EQ(train.left(), 51);
    timer2().onTimer = [this] { main->Timer2Timer(); };
  }
}

// When the time is out the train stands at its end mark: at every station, the night scene
// and the pairs stations included, its locomotive (chimney, buffers and all) leaves the
// clock sign free, and the clock's figures stand on the sign.
TEST_F(SceneTest, AtTimeOutTheTrainStopsClearOfTheClockSign) {
  struct Station {
    int game, level;
    const char* clock;
  };
  const Station kStations[] = {{0, 0, "station_1_clock"}, {1, 0, "station_2_clock"},  {3, 0, "station_3_clock"},
                               {4, 0, "station_4_clock"}, {6, 0, "station_5_clock"},  {7, 0, "station_7_clock"},
                               {7, 14, "station_7A_clock"}, {2, 14, "station_8_clock"}, {5, 14, "station_6_clock"}};
  auto& art = ui::ArtCache::instance();
  for (const Station& s : kStations) {
    SCOPED_TRACE(s.clock);
    const QString id = QString::fromLatin1(s.clock);
    ASSERT_TRUE(art.hasElement(id));
    // The sign in page pixels (as for the gauges, the bounds are in the station's own
    // coordinates), with its outline.
    const QRect sign = art.elementBounds(id).adjusted(-1, -1, 1, 1).toAlignedRect();
    ASSERT_TRUE(QRect(0, 0, 700, 545).contains(sign));
    startLevel(s.game, s.level);
    if (game->specialLevel) {
      for (int c = 0; c < 13 && !game->clockRunning; ++c)
        for (int r = 0; r < 10 && !game->clockRunning; ++r)
          if (game->board.at(c, r).kind == 1) clickTile({c, r});
    } else {
      startClock({12, 5});
    }
    ASSERT_TRUE(game->clockRunning);
    for (int t = 0; t < 500'000 && control<ui::Label>("GameLabel").caption().isEmpty(); t += 1000) {
      fakes.clock->advance(1000);
      fakes.sound->finish();
    }
    ASSERT_FALSE(control<ui::Label>("GameLabel").caption().isEmpty());
    auto& train = control<ui::Image>("TogImg");
    ASSERT_EQ(QPoint(train.left(), train.top()), QPoint(51, 433));
    const QImage picture = train.canvas().image().convertToFormat(QImage::Format_ARGB32);
    const qreal dpr = picture.devicePixelRatio();
    int covered = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x)
        if (qAlpha(picture.pixel(x, y)) > 0 && sign.contains(QPoint(51 + int(x / dpr), 433 + int(y / dpr)))) ++covered;
    EXPECT_EQ(covered, 0);
    EXPECT_TRUE(sign.contains(control<ui::Label>("TimeLabel").bounds()));
  }
}

TEST_F(SceneTest, ThePointerTurnsLimeForItsWalkAndBack) {
  scriptRandom();
  startLevel(1, 4);
  auto& pointer = control<ui::Image>("ViserImg");
  const ui::Canvas& frame = pointer.canvas();
  auto count = [&](int colour) {
    int n = 0;
    for (int y = 0; y < frame.height(); ++y)
      for (int x = 0; x < frame.width(); ++x) n += frame.pixel(x, y) == colour;
    return n;
  };
  ASSERT_EQ(frame.pixel(1, 1), kPointerNormal);
  const int inside = count(kPointerNormal);
  const int edge = frame.pixel(0, 0);
  EXPECT_GT(inside, 100);
  EXPECT_NE(edge, kPointerNormal);
  EXPECT_EQ(pointer.top(), 172 + 40);

  // A level cleared by one move: the pointer walks one mark down, lime all the way.
  auto rows = quietRows();
  rows[9].replace(0, 3, "GGK");
  rows[8][2] = 'G';
  auto kinds = kindRows();
  kinds[9][0] = '1';
  loadBoard(rows, kinds);
  struct Step {
    int state, top, colour;
  };
  std::vector<Step> steps;
  timer1().onTimer = [&] {
    const int state = timer1().tag();
    main->Timer1Timer();
    steps.push_back({state, pointer.top(), frame.pixel(1, 1)});
  };
  click({2, 8});
  click({2, 9});
  fakes.clock->advance(5000);
  std::vector<int> walk;
  for (const Step& s : steps) {
    if (s.state == 24 || s.state == 49 || s.state == 50) {
      EXPECT_EQ(s.colour, kPointerLime) << s.state;
    }
    if (s.state == 51) walk.push_back(s.top);
  }
  EXPECT_EQ(walk, (std::vector<int>{213, 214, 215, 216, 217, 218, 219, 220, 221, 222, 222}));
  for (const Step& s : steps) {
    if (s.state == 51 && s.top < 222) {
      EXPECT_EQ(s.colour, kPointerLime);
    }
  }
  // Back to normal at the new mark: the whole inside, and only the inside, changed twice.
  EXPECT_EQ(frame.pixel(1, 1), kPointerNormal);
  EXPECT_EQ(count(kPointerNormal), inside);
  EXPECT_EQ(frame.pixel(0, 0), edge);
  EXPECT_EQ(plays(21), 10);
}

// ---- the sound test field ----------------------------------------------------------

TEST_F(SceneTest, TheSoundTestFieldPlaysTheNumberTypedOnSpace) {
  auto& field = control<ui::Edit>("auxED");
  field.setText(QStringLiteral("14"));
  int key = '5';
  field.onKeyDown(key, {});
  EXPECT_EQ(key, '5');
  EXPECT_TRUE(fakes.sound->played.empty());
  key = 32;
  field.onKeyDown(key, {});
  EXPECT_EQ(key, 0);  // the space is not typed
  EXPECT_EQ(sounds(), std::vector<int>{14});
  field.setText(QStringLiteral("abc"));
  field.onKeyDown(key = 32, {});
  EXPECT_EQ(fakes.sound->played.size(), 1u);
}

// ---- pairs levels -------------------------------------------------------------------

// ---- the end-of-level messages -----------------------------------------------------

// The messages in the game's own words: language files of the build.
class MessageTest : public SceneTest {
 protected:
  void TearDown() override {
    ui::setPixelRatio(0);
    SceneTest::TearDown();
  }
  void loadLanguage(const char* file) {
    ASSERT_TRUE(language::LoadLanguageFile(QStringLiteral(ROLVEX_TEST_DATA_DIR "/") + QLatin1String(file)));
  }
  QString text(const char* name) { return res->get<ui::Label>(QString::fromLatin1(name)).caption(); }
  // Every message GameLabel shows at a level's end, the longest count of cells included.
  std::vector<QString> messages() {
    return {text("M1"), text("M2"), text("M4"), language::FillTemplate(text("M3a"), QStringLiteral("#1"), 130) + text("M3c"),
            text("M3b") + text("M3c")};
  }
  ui::Label& message() { return control<ui::Label>("GameLabel"); }
};

// The text's own pixels: the label painted twice, its letters in two colours.
QRect textPixels(ui::Label& label, qreal dpr) {
  const ui::Font font = label.font();
  const QImage first = ratiocheck::grabAt(label.widget(), dpr);
  ui::Font other = font;
  other.colour = ui::rgb(0, 255, 0);
  label.setFont(other);
  const QImage second = ratiocheck::grabAt(label.widget(), dpr);
  label.setFont(font);
  QRect box;
  for (int y = 0; y < first.height(); ++y)
    for (int x = 0; x < first.width(); ++x)
      if (first.pixel(x, y) != second.pixel(x, y)) box |= QRect(x, y, 1, 1);
  return box;
}

// Each message stands whole on the cream face of its framed plate, in both languages and at
// both pixel ratios, and the plate stands on the board's place, clear of the page's edges.
TEST_F(MessageTest, EveryEndMessageStandsWholeOnItsPlate) {
  for (const char* file : {"RolvexLan.DK", "RolvexLan.UK"})
    for (const qreal dpr : {1.0, 2.0}) {
      loadLanguage(file);
      ui::setPixelRatio(dpr);
      startLevel(0, 3);
      for (const QString& words : messages()) {
        SCOPED_TRACE(testing::Message() << file << " at " << dpr << ": " << words.toStdString());
        ASSERT_FALSE(words.isEmpty());
        game->showMessage(words);
        ui::Label& label = message();
        ASSERT_TRUE(label.visible());
        const QRect face = label.plateFace();
        const QRect onFace(face.topLeft() * dpr, face.size() * dpr);
        const QRect letters = textPixels(label, dpr);
        ASSERT_FALSE(letters.isEmpty());
        // A few pixels of cream all round: the letters neither touch the frame nor are cut.
        EXPECT_TRUE(onFace.adjusted(3 * dpr, 3 * dpr, -3 * dpr, -3 * dpr).contains(letters))
            << "face " << onFace.x() << "," << onFace.y() << " " << onFace.width() << "x" << onFace.height()
            << ", letters " << letters.x() << "," << letters.y() << " " << letters.width() << "x" << letters.height();
        EXPECT_TRUE(control<ui::Panel>("Panel1").bounds().contains(label.bounds()));
      }
    }
}

// On the pairs levels the instruction stays up at the level's end: the message keeps clear
// of it, after a time-out and after the last pair, in both languages.
TEST_F(MessageTest, OnThePairsLevelsTheMessageLeavesTheInstructionFree) {
  for (const char* file : {"RolvexLan.DK", "RolvexLan.UK"})
    for (const int pairsGame : {2, 5}) {
      SCOPED_TRACE(testing::Message() << file << ", game " << pairsGame);
      loadLanguage(file);
      startLevel(pairsGame, 14);
      const QRect instruction = control<ui::Label>("Label9").bounds();
      for (int c = 0; c < 13 && !game->clockRunning; ++c)
        for (int r = 0; r < 10 && !game->clockRunning; ++r)
          if (game->board.at(c, r).kind == 1) clickTile({c, r});
      ASSERT_TRUE(game->clockRunning);
      fakes.clock->advance(400'000);
      ASSERT_TRUE(message().visible());
      EXPECT_TRUE(visible("Label9"));
      EXPECT_FALSE(message().bounds().intersects(instruction));
      for (const QString& words : messages()) {
        game->showMessage(words);
        EXPECT_FALSE(message().bounds().intersects(control<ui::Label>("Label9").bounds())) << words.toStdString();
      }
    }
}

class PairsTest : public SceneTest {
 protected:
  // The cards still on the board, by picture.
  std::map<int, std::vector<CellPos>> cardsByPicture() {
    std::map<int, std::vector<CellPos>> cards;
    for (int c = 0; c < 13; ++c)
      for (int r = 0; r < 10; ++r)
        if (game->board.at(c, r).kind == 1) cards[game->board.at(c, r).icon].push_back({c, r});
    return cards;
  }
  int cardsLeft() {
    int n = 0;
    for (const auto& [icon, cells] : cardsByPicture()) n += int(cells.size());
    return n;
  }
  std::vector<CellPos> faceUp() {
    std::vector<CellPos> up;
    for (int c = 0; c < 13; ++c)
      for (int r = 0; r < 10; ++r)
        if (game->board.at(c, r).faceUp) up.push_back({c, r});
    return up;
  }
  bool iconShown(CellPos p) {
    const auto& cell = game->board.at(p);
    return !game->spriteHidden(cell.sprite) && game->spriteState[cell.sprite].picture == cell.icon;
  }
};

TEST_F(PairsTest, TheDealPutsEveryCardFaceDownInPairs) {
  const struct {
    int game, cards;
    const char* letters;
  } kDeals[] = {{2, 48, "DJPQRSTUVWYZ"}, {5, 70, "DJRSTUVWXY"}};
  for (const auto& deal : kDeals) {
    SCOPED_TRACE(deal.game);
    startLevel(deal.game, 3);
    EXPECT_EQ(main->currentLevel, 14);
    EXPECT_TRUE(game->specialLevel);
    EXPECT_EQ(cardsLeft(), deal.cards);
    for (const auto& [icon, cells] : cardsByPicture()) {
      EXPECT_TRUE(QString::fromLatin1(deal.letters).contains(QChar(icon + 64))) << icon;
      EXPECT_EQ(cells.size() % 2, 0u) << icon;
    }
    EXPECT_EQ(game->drawnLetters, QString(deal.cards, QChar(u'!')));
    for (int c = 0; c < 13; ++c)
      for (int r = 0; r < 10; ++r) {
        const auto& cell = game->board.at(c, r);
        EXPECT_EQ(cell.faceUp, 0);
        EXPECT_TRUE(game->spriteHidden(cell.sprite));
        EXPECT_EQ(game->spriteState[cell.tileSprite].picture, cell.kind);
        if (cell.kind == 4) {
          EXPECT_EQ(cell.icon, maingame::kBlankIcon);
        }
      }
    EXPECT_EQ(game->board.at(0, 0).kind, 4);
    EXPECT_FALSE(game->clockRunning);
    EXPECT_FALSE(game->busy);
  }
}

TEST_F(PairsTest, CardsTurnUpOneAtATimeAndPairsLeaveTheBoard) {
  startLevel(2, 14);
  auto cards = cardsByPicture();
  ASSERT_GE(cards.size(), 2u);
  const auto& first = cards.begin()->second;
  const auto& second = std::next(cards.begin())->second;
  const CellPos a = first[0], b = second[0], c = second[1], d = first[1];

  // Neither a no-cell nor presses on a shown card start anything.
  clickTile({0, 0});
  fakes.clock->advance(100);
  EXPECT_FALSE(game->clockRunning);
  EXPECT_TRUE(fakes.sound->played.empty());

  clickTile(a);
  fakes.clock->advance(100);
  EXPECT_TRUE(game->clockRunning);
  EXPECT_EQ(faceUp(), std::vector<CellPos>{a});
  EXPECT_TRUE(iconShown(a));
  EXPECT_EQ(plays(40), 1);
  // A shown card lies under its icon, whose presses a pairs level ignores.
  press(a);
  release(a);
  EXPECT_EQ(faceUp(), std::vector<CellPos>{a});

  // A different picture: the earlier card turns down.
  clickTile(b);
  EXPECT_EQ(faceUp(), std::vector<CellPos>{b});
  EXPECT_FALSE(iconShown(a));
  EXPECT_TRUE(iconShown(b));
  // The third card: the second turns down, the first stays down.
  clickTile(d);
  EXPECT_EQ(faceUp(), std::vector<CellPos>{d});

  // Its pair: both stay up for 400 ms, then leave the board; clicks meanwhile are lost.
  const int left = cardsLeft();
  std::vector<std::vector<CellPos>> upDuringWait;
  fakes.clock->onPause = [&](int) {
    upDuringWait.push_back(faceUp());
    clickTile(b);
  };
  const auto clickedAt = fakes.clock->now();
  clickTile(a);
  fakes.clock->onPause = nullptr;
  EXPECT_EQ(upDuringWait, (std::vector<std::vector<CellPos>>{{a, d}}));
  EXPECT_EQ(fakes.clock->now() - clickedAt, 400);
  EXPECT_EQ(cardsLeft(), left - 2);
  for (CellPos p : {a, d}) {
    const auto& cell = game->board.at(p);
    EXPECT_EQ(cell.kind, 4);
    EXPECT_EQ(cell.icon, 0);
    EXPECT_TRUE(game->spriteHidden(cell.sprite));
    EXPECT_EQ(game->spriteState[cell.tileSprite].picture, 0);
  }
  EXPECT_TRUE(faceUp().empty());
  EXPECT_EQ(plays(40), 4);
  EXPECT_EQ(plays(41), 1);
  EXPECT_FALSE(game->busy);

  // A taken card takes no click; the next card is compared with nothing.
  clickTile(a);
  EXPECT_TRUE(faceUp().empty());
  clickTile(c);
  EXPECT_EQ(faceUp(), std::vector<CellPos>{c});
  clickTile(b);
  EXPECT_EQ(cardsLeft(), left - 4);

  // A tile click on a match level does nothing.
  startLevel(0, 0);
  const auto before = game->board;
  clickTile({3, 3});
  EXPECT_FALSE(game->clockRunning);
  EXPECT_EQ(game->board.cells[3][3].kind, before.cells[3][3].kind);
}

TEST_F(PairsTest, TheLastPairEndsTheLevelAndTheGame) {
  setTemplate("M4", "Pairs done");
  const int completed = control<ui::SpeedButton>("AllowEditBtn").tag();
  startLevel(2, 14);
  std::vector<CellPos> order;
  for (const auto& [icon, cells] : cardsByPicture())
    for (CellPos p : cells) order.push_back(p);
  main->totalScore = 70;
  for (size_t i = 0; i + 1 < order.size(); ++i) {
    clickTile(order[i]);
    if (i + 2 == order.size()) break;
  }
  // One card before the last: the clock still runs.
  EXPECT_TRUE(timer2().armed());
  clickTile(order.back());
  EXPECT_EQ(cardsLeft(), 0);
  EXPECT_FALSE(timer2().armed());
  EXPECT_EQ(timer1().tag(), 52);
  EXPECT_EQ(main->currentGame, 3);
  EXPECT_EQ(main->currentLevel, 0);
  fakes.clock->advance(5000);
  EXPECT_EQ(timer1States, (std::vector<int>{52, 53, 54}));
  EXPECT_EQ(control<ui::Label>("GameLabel").caption(), QStringLiteral("Pairs done"));
  EXPECT_FALSE(visible("Panel1"));
  EXPECT_EQ(control<ui::SpeedButton>("AllowEditBtn").tag(), completed + 1);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(main->totalScore, 70);
  EXPECT_EQ(count(15), 1);
}

TEST_F(PairsTest, TimeOutCountsTheCardsLeft) {
  setTemplate("M3a", "#1 cards left.");
  setTemplate("M3c", " Again?");
  startLevel(5, 14);
  // Take all but six cards off the board as play would.
  int keep = 6;
  for (int c = 0; c < 13; ++c)
    for (int r = 0; r < 10; ++r) {
      auto& cell = game->board.at(c, r);
      if (cell.kind != 1) continue;
      if (keep > 0) {
        --keep;
        continue;
      }
      cell.kind = 4;
      cell.icon = 0;
    }
  clickTile(cardsByPicture().begin()->second.front());
  fakes.clock->advance(100);
  ASSERT_TRUE(game->clockRunning);
  fakes.clock->advance(300'000);
  EXPECT_EQ(control<ui::Label>("GameLabel").caption(), QStringLiteral("6 cards left. Again?"));
  EXPECT_EQ(main->currentGame, 5);
  EXPECT_EQ(main->currentLevel, 14);
}

}  // namespace
