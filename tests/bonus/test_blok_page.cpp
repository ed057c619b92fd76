// The Blok page on the real main window over fake ports, in virtual time: placement and
// pictures, hover and press, sounds, the stuck and win panels, undo, input during a
// removal, the sign choice, damaged settings, and texts that fit in both languages.
#include <QApplication>
#include <QFontMetrics>
#include <QWidget>

#include "BlokText.h"
#include "app/AppFixture.h"
#include "bonus/BlokPage.h"
#include "sound/SoundService.h"
#include "sound/SoundTable.h"
#include "ui/ArtCache.h"
#include "ui/PixelRatio.h"

namespace {

using namespace ui;
using blok::BlokPos;
using Rows = std::vector<std::string>;

constexpr int kCell = blok::kBlokCellSize + 1;

class BlokPageTest : public AppTest {
 protected:
  void TearDown() override {
    sound::soundService() = {};
    AppTest::TearDown();
  }

  // Start-up, then sounds recorded from here on.
  void start() {
    main().FormShow();
    app::finishStartUp();
    sound::soundService() = {true, true};
  }
  void showPage() { main().BonusBtnClick(1); }

  blok::BlokPage& blok() { return dynamic_cast<blok::BlokPage&>(*main().pageGame(6)); }
  blok::BlokGame& game() { return blok().game; }
  DrawGrid& grid() { return main().get<DrawGrid>("BlokGrid"); }
  template <class T = Control>
  T& on(const char* name) {
    return main().get<T>(QString::fromLatin1(name));
  }
  QString status() { return on<Label>("Label26").caption(); }
  int best() { return form("BlokF").tag(); }

  // A board of the test's own in a running game, as if just dealt.
  void setBoard(const Rows& rows) {
    game().board = bloktext::board(rows);
    game().BlocksLeft = game().countBlocks();
    game().SelectedCount = 0;
    game().HoverCell = {};
    game().SaveUndo();
    blok().DrawBoard();
  }
  Rows bottom(int rows) { return bloktext::text(game().board, rows); }

  void hover(int col, int row) { grid().onMouseMove({}, col * kCell + 17, row * kCell + 17); }
  void press(int col, int row, MouseButton b = MouseButton::Left) {
    hover(col, row);
    grid().onMouseDown(b, {}, col * kCell + 17, row * kCell + 17);
  }
  void backspace() {
    int key = 8;
    main().FormKeyDown(key, {});
  }

  // The sound numbers played, by their segments.
  std::vector<std::pair<int, int>> played() {
    std::vector<std::pair<int, int>> out;
    for (const auto& p : fake.sound->played) out.push_back({p.fromMs, p.toMs});
    return out;
  }
  static std::pair<int, int> segment(int n) {
    for (const auto& s : sound::kSoundTable)
      if (s.number == n) return {s.startMs, s.endMs};
    return {};
  }
};

TEST_F(BlokPageTest, StartUpPlacesThePageAndThePicturesWaitForItsFirstShow) {
  start();
  EXPECT_EQ(grid().bounds(), QRect(56, 88, 489, 384));
  EXPECT_EQ(on("BlokPanel").bounds(), QRect(178, 244, 252, 82));
  EXPECT_EQ(on("BlokPanel2").bounds(), QRect(100, 128, 109, 149));
  EXPECT_FALSE(on("BlokPanel").visible());
  EXPECT_FALSE(on("BlokPanel2").visible());
  EXPECT_EQ(on("Label10").top(), on("ReturBtn4").top() + 2);
  EXPECT_EQ(on("ReturBtn4").bounds().topLeft(), QPoint(56, 40));
  EXPECT_TRUE(status().isEmpty());
  for (const char* s : {"skilta1", "skiltb1", "skiltc1", "skilta2", "skiltb2", "skiltc2", "skilta3", "skiltb3", "skiltc3"})
    EXPECT_EQ(on(s).left(), 564) << s;
  EXPECT_EQ(on("skilta2").top(), 222);
  EXPECT_EQ(on("skilta3").top(), 356);
  EXPECT_TRUE(form("BlokF").get<Image>("IconImg").canvas().isEmpty()) << "no pictures at start-up";
  EXPECT_TRUE(on<Image>("ReklameImg").canvas().isEmpty());

  showPage();
  EXPECT_EQ(form("BlokF").get<Image>("IconImg").canvas().image().size(), QSize(340, 34));
  EXPECT_EQ(form("BlokF").get<Image>("SelImg").canvas().image().size(), QSize(340, 34));
  EXPECT_EQ(on<Image>("ReklameImg").canvas().image().size(), QSize(700, 545));
  EXPECT_EQ(on<Image>("BlokpanelImg").canvas().image().size(), QSize(252, 82));
  EXPECT_EQ(on<Image>("BlokpanelImg2").canvas().image().size(), QSize(109, 149));
  EXPECT_EQ(on<Image>("skiltb2").canvas().image().size(), QSize(120, 120));
  EXPECT_EQ(game().BlocksLeft, blok::kBlokCells);
  EXPECT_EQ(game().countBlocks(), blok::kBlokCells);
}

TEST_F(BlokPageTest, EveryArtIdExistsAndTheStripsHaveTheirSize) {
  for (const QString& id : blok::BlokArtIds()) EXPECT_TRUE(ArtCache::instance().hasElement(id)) << id.toStdString();
  for (qreal dpr : {1.0, 2.0}) {
    for (bool sel : {false, true}) {
      const QImage strip = blok::BlokStrip(sel, dpr);
      EXPECT_EQ(strip.size(), QSize(340, 34) * dpr);
      EXPECT_EQ(strip.devicePixelRatio(), dpr);
    }
  }
  // Ten different pictures, each covering its cell, and every highlight lighter.
  const QImage plain = blok::BlokStrip(false), bright = blok::BlokStrip(true);
  std::vector<QImage> cells;
  for (int i = 0; i < 10; ++i) {
    const QImage cell = plain.copy(i * 34, 0, 34, 34);
    for (const QImage& other : cells) EXPECT_NE(cell, other) << "picture " << i;
    cells.push_back(cell);
    EXPECT_EQ(qAlpha(cell.pixel(1, 1)), 255) << "the empty cell lies under every sign";
    auto lum = [](const QImage& img, int x0) {
      long sum = 0;
      for (int y = 0; y < 34; ++y)
        for (int x = x0; x < x0 + 34; ++x) sum += qGray(img.pixel(x, y));
      return sum;
    };
    EXPECT_GT(lum(bright, i * 34), lum(plain, i * 34)) << "picture " << i;
  }
}

TEST_F(BlokPageTest, HoverHighlightsTheGroupAndTheBackgroundClearsIt) {
  start();
  showPage();
  setBoard({"11.2", "1222"});
  hover(0, 9);
  EXPECT_EQ(game().SelectedCount, 3);
  EXPECT_EQ(game().HoverCell, (BlokPos{0, 9}));

  // What the player sees: the highlighted sign is lighter than the same sign unlit.
  QApplication::processEvents();
  const QImage shot = grid().widget()->grab().toImage();
  const QImage lit = shot.copy(QRect(QPoint(0, 9 * kCell) * shot.devicePixelRatio(), QSize(34, 34) * shot.devicePixelRatio()));
  game().ClearSelection();
  blok().DrawBoard();
  QApplication::processEvents();
  const QImage unlit = grid().widget()->grab().toImage().copy(
      QRect(QPoint(0, 9 * kCell) * shot.devicePixelRatio(), QSize(34, 34) * shot.devicePixelRatio()));
  EXPECT_NE(lit, unlit);

  hover(0, 9);
  EXPECT_EQ(game().SelectedCount, 0) << "the same cell again changes nothing";
  on<Image>("ReklameImg").onMouseMove({}, 10, 10);
  EXPECT_EQ(game().countSelected(), 0) << "the background clears the highlight";
  // Back from the background onto the same cell: the group lights again and a press takes
  // it (a bottom-row group is often left downwards and met again).
  press(0, 9);
  EXPECT_EQ(game().BlokMoves, 1);
  EXPECT_EQ(game().BlocksLeft, 4);
  setBoard({"11.2", "1222"});
  hover(1, 9);
  EXPECT_EQ(game().SelectedCount, 3);
  hover(2, 9);
  EXPECT_EQ(game().SelectedCount, 0) << "an empty cell";
  hover(3, 10);
  EXPECT_EQ(game().SelectedCount, 4);
}

TEST_F(BlokPageTest, APressRemovesOnlyAGroupOfTwoOrMoreWithTheLeftButton) {
  start();
  showPage();
  setBoard({"1.2", "3123"});
  press(0, 10);  // a single block while others are left
  press(3, 10);
  press(1, 9);   // nothing there
  press(2, 9, MouseButton::Right);  // a group, but not the left button
  EXPECT_EQ(game().BlokMoves, 0);
  EXPECT_EQ(game().BlocksLeft, 6);
  EXPECT_EQ(status(), QStringLiteral("Træk: 0   Skilte tilbage: 6")) << "every press refreshes the status";
  EXPECT_TRUE(fake.sound->played.empty());
}

TEST_F(BlokPageTest, TheGroupUnderThePointerAfterAMoveChoosesTheSound) {
  struct Case {
    const char* name;
    Rows rows;
    BlokPos press;
    int sound;
  } cases[] = {
      // Removing the 3s drops the pointer's column onto a group of nine 1s.
      {"nine", {"11111111232323", "33123232323232"}, {0, 10}, 7},
      {"eight", {"11111112323232", "33123232323232"}, {0, 10}, 8},
      // The pointer's cell is empty after the removal.
      {"empty", {"33.............", "12............."}, {0, 9}, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start();
    showPage();
    setBoard(c.rows);
    fake.sound->played.clear();
    press(c.press.col, c.press.row);
    ASSERT_EQ(game().BlokMoves, 1);
    ASSERT_FALSE(fake.sound->played.empty());
    EXPECT_EQ(played().front(), segment(c.sound));
  }
}

TEST_F(BlokPageTest, StuckShowsThePanelAfter200msAndReplaysTheSameLayoutFromZero) {
  start();
  showPage();
  const auto layout = game().StoredLayout;
  setBoard({"2...........3.", "11..........1."});
  fake.sound->played.clear();
  bool panelBeforeTheWait = true;
  fake.clock->onPause = [&](int ms) {
    if (ms == blok::kStuckWaitMs) panelBeforeTheWait = on("BlokPanel2").visible();
  };
  const auto t0 = fake.clock->now();
  press(0, 10);
  fake.clock->onPause = nullptr;
  EXPECT_FALSE(panelBeforeTheWait);
  EXPECT_TRUE(on("BlokPanel2").visible());
  EXPECT_GE(fake.clock->now() - t0, blok::kStuckWaitMs);
  EXPECT_EQ(played(), (std::vector<std::pair<int, int>>{segment(8), segment(33)}));
  const Rows stuck{".......3......", "......21......"};
  EXPECT_EQ(bottom(2), stuck);

  backspace();
  EXPECT_EQ(bottom(2), stuck) << "nothing to undo once stuck";

  on("Label22").onClick();
  EXPECT_FALSE(on("BlokPanel2").visible());
  EXPECT_EQ(game().StoredLayout, layout);
  EXPECT_EQ(game().BlokMoves, 0);
  EXPECT_EQ(game().BlocksLeft, blok::kBlokCells);
  int i = 0;
  for (int c = 0; c < blok::kBlokColumns; ++c)
    for (int r = 0; r < blok::kBlokRows; ++r) ASSERT_EQ(game().board[c][r].kind, layout[i++]);
  EXPECT_TRUE(status().isEmpty());
}

// The stuck and win panels are rounded plates: outside their rounded corners the board
// beneath shows through, with no light square behind them, at both pixel ratios.
TEST_F(BlokPageTest, ThePanelsCornersShowTheBoardBeneath) {
  start();
  for (const qreal dpr : {1.0, 2.0}) {
    ui::setPixelRatio(dpr);
    showPage();
    for (const char* name : {"BlokPanel", "BlokPanel2"}) {
      SCOPED_TRACE(testing::Message() << name << " at " << dpr);
      auto& panel = on<Panel>(name);
      QWidget* page = main().get<TabSheet>("TabSheet6").widget();
      auto grab = [&] {
        QImage image(qRound(panel.width() * dpr), qRound(panel.height() * dpr), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dpr);
        page->render(&image, QPoint(), QRegion(panel.bounds()), QWidget::DrawChildren);
        return image.convertToFormat(QImage::Format_RGB32);
      };
      panel.setVisible(false);
      const QImage without = grab();
      panel.setVisible(true);
      panel.widget()->raise();
      const QImage with = grab();
      panel.setVisible(false);
      // The picture's middle covers the board; its four corner pixels leave it as it was.
      EXPECT_NE(with.pixel(with.width() / 2, with.height() / 2), without.pixel(with.width() / 2, with.height() / 2));
      for (const QPoint corner : {QPoint(0, 0), QPoint(with.width() - 1, 0), QPoint(0, with.height() - 1),
                                  QPoint(with.width() - 1, with.height() - 1)})
        EXPECT_EQ(with.pixel(corner), without.pixel(corner)) << corner.x() << "," << corner.y();
    }
  }
  ui::setPixelRatio(0);
}

TEST_F(BlokPageTest, TheLastBlockAloneIsNotStuckAndAWinSetsTheBestOnlyWhenBeaten) {
  start();
  showPage();
  const int counted = on("AllowEditBtn").tag();
  ASSERT_EQ(best(), blok::kBlokBestNone);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    main().ReturBtnClick();
    showPage();
    setBoard({"112"});
    press(0, 10);
    EXPECT_EQ(game().BlocksLeft, 1);
    EXPECT_FALSE(on("BlokPanel2").visible()) << "one block left is not stuck";
    fake.sound->played.clear();
    press(6, 10);  // the 2 moved to the middle
    EXPECT_EQ(game().BlocksLeft, 0);
    EXPECT_EQ(game().BlokMoves, 2);
    EXPECT_EQ(game().SelectedCount, 0);
    EXPECT_TRUE(on("BlokPanel").visible());
    EXPECT_EQ(played().back(), segment(38));
    EXPECT_EQ(on("AllowEditBtn").tag(), counted + round + 1);
    EXPECT_EQ(best(), 2);
    EXPECT_EQ(on<Label>("Label12").caption(),
              round == 0 ? QStringLiteral("Bordet er ryddet på 2 træk.\r\nDet er ny rekord!")
                         : QStringLiteral("Bordet er ryddet på 2 træk.\r\nRekorden er 2 træk."));
    // The board stays empty: presses only refresh the status, Backspace brings nothing back.
    press(6, 10);
    backspace();
    EXPECT_EQ(game().BlocksLeft, 0);
    EXPECT_EQ(game().BlokMoves, 2);
    EXPECT_EQ(status(), QStringLiteral("Træk: 2   Skilte tilbage: 0"));
  }
}

// A won game's count and a new best are on disk at once: killed right after the win (no
// close to save them), the program starts again with both.
TEST_F(BlokPageTest, AWinsCountAndBestSurviveAKill) {
  start();
  showPage();
  const int counted = on("AllowEditBtn").tag();
  setBoard({"11"});
  press(0, 10);
  ASSERT_EQ(game().BlocksLeft, 0);
  ASSERT_EQ(best(), 1);
  restartAfterKill();
  EXPECT_EQ(best(), 1);
  EXPECT_EQ(on("AllowEditBtn").tag(), counted + 1);
}

TEST_F(BlokPageTest, BackspaceUndoesTheLastMoveOnceButNotItsCount) {
  start();
  showPage();
  setBoard({"2213", "1133"});
  const blok::BlokBoard before = bloktext::board({"2213", "1133"});
  press(0, 9);
  ASSERT_EQ(game().BlokMoves, 1);
  const Rows afterMove = bottom(2);
  for (int i = 0; i < 2; ++i) {
    backspace();
    EXPECT_EQ(bottom(2), bloktext::text(before, 2));
    EXPECT_EQ(game().BlokMoves, 1);
    EXPECT_EQ(game().SelectedCount, 2) << "the removed group comes back highlighted";
    EXPECT_EQ(status(), QStringLiteral("Træk: 1   Skilte tilbage: 8"));
  }
  press(0, 9);
  EXPECT_EQ(bottom(2), afterMove);
  EXPECT_EQ(game().BlokMoves, 2);
}

// While a removal animates, input comes in between its steps; none of it may touch the
// board, start a game or undo (held keys repeat, a nervous player clicks on).
TEST_F(BlokPageTest, InputDuringARemovalChangesNothing) {
  start();
  showPage();
  setBoard({"1.............", "2.............", "2.............", "1............."});
  int pauses = 0;
  fake.clock->onPause = [&](int) {
    ++pauses;
    EXPECT_TRUE(game().BlokBusy);
    press(6, 10);
    hover(0, 0);
    backspace();
    main().get<SpeedButton>("IgenBtn1").onClick();
    on("Label22").onClick();
    on<Image>("ReklameImg").onMouseMove({}, 1, 1);
  };
  press(0, 8);
  fake.clock->onPause = nullptr;
  EXPECT_GE(pauses, 3);
  EXPECT_FALSE(game().BlokBusy);
  EXPECT_EQ(game().BlokMoves, 1);
  EXPECT_EQ(bottom(2), (Rows{"......1.......", "......1......."}));
  EXPECT_EQ(game().BlocksLeft, 2);
  EXPECT_EQ(status(), QStringLiteral("Træk: 1   Skilte tilbage: 2"));
  backspace();
  EXPECT_EQ(game().BlocksLeft, 4) << "the move is still there to undo";
}

// Every show of the page deals a new layout, also when the player leaves in the middle of
// a move (Escape while its group vanishes or while the stuck panel waits) and comes back:
// the old move ends where it was, with no sound, panel or count of its own.
TEST_F(BlokPageTest, ShowingThePageDuringAMoveDealsANewLayout) {
  struct Case {
    const char* when;
    Rows board;
    int pause;  // the wait of the move in which the player leaves and comes back
  };
  const Case cases[] = {
      {"while the group vanishes", {"1.............", "2.............", "2.............", "1............."},
       blok::kBlokVanishMs},
      {"while blocks fall", {"1.............", "2.............", "2.............", "1............."},
       blok::kBlokStepMs},
      {"while the stuck panel waits", {"1.............", "2.............", "2.............", "3............."},
       blok::kStuckWaitMs},
  };
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    showPage();
    setBoard(c.board);
    bool back = false;
    fake.clock->onPause = [&](int ms) {
      if (back || ms != c.pause) return;
      back = true;
      int escape = 27;
      main().FormKeyDown(escape, {});
      ASSERT_EQ(main().get<PageControl>("PageControl1").activePage(), &main().page(2));
      showPage();
      fake.sound->played.clear();
    };
    press(0, 8);
    fake.clock->onPause = nullptr;
    ASSERT_TRUE(back);
    EXPECT_FALSE(game().BlokBusy);
    EXPECT_EQ(game().BlocksLeft, blok::kBlokCells) << "a new layout, not the old board";
    EXPECT_EQ(game().BlokMoves, 0);
    EXPECT_TRUE(status().isEmpty());
    EXPECT_FALSE(on("BlokPanel2").visible());
    EXPECT_FALSE(on("BlokPanel").visible());
    EXPECT_TRUE(played().empty()) << "the old move makes no sound after the deal";
    // The new game takes moves at once.
    BlokPos group;
    for (int col = 0; col < blok::kBlokColumns && group.col < 0; ++col)
      for (int row = 0; row < blok::kBlokRows && group.col < 0; ++row) {
        game().SelectGroup(col, row);
        if (game().SelectedCount >= 2) group = {col, row};
      }
    ASSERT_GE(group.col, 0);
    game().HoverCell = {};
    press(group.col, group.row);
    EXPECT_EQ(game().BlokMoves, 1);
    EXPECT_LT(game().BlocksLeft, blok::kBlokCells);
  }
}

TEST_F(BlokPageTest, SignChoiceShowsOneSignPerKindAndIsStored) {
  writeIni({"[Rolvex]", "[USER]", QStringLiteral("U:blokicons\u00B6ABC"), "[FORM]"});
  start();
  showPage();
  for (const char* s : {"skilta1", "skiltb2", "skiltc3"}) EXPECT_TRUE(on(s).visible()) << s;
  for (const char* s : {"skiltb1", "skiltc1", "skilta2", "skiltc2", "skilta3", "skiltb3"}) EXPECT_FALSE(on(s).visible()) << s;
  EXPECT_EQ(blok().IconMap, (std::array<int, 4>{0, 8, 2, 3}));

  on("skiltc3").onClick();
  EXPECT_EQ(settings::current().ReadUserString(QStringLiteral("blokicons")), QStringLiteral("ABA"));
  EXPECT_TRUE(on("skilta3").visible());
  EXPECT_FALSE(on("skiltc3").visible());
  EXPECT_EQ(blok().IconMap[3], 7);

  fake.dialogs->click(QStringLiteral("JaBtn"));  // the full reset asks first
  main().Spil1Click();
  EXPECT_EQ(settings::current().ReadUserString(QStringLiteral("blokicons")), QStringLiteral("AAA"));
  EXPECT_TRUE(on("skilta2").visible());
  EXPECT_FALSE(on("skiltb2").visible());

  main().FormClose();
  EXPECT_TRUE(iniLines().contains(QStringLiteral("U:blokicons\u00B6AAA")));
}

// Whatever a hand-edited settings file holds, the page starts with the stated fallback.
TEST_F(BlokPageTest, DamagedSettingsGiveTheFallbacks) {
  struct Case {
    const char* icons;  // null: no line
    const char* tag;
    const char* shownIcons;
    int best;
  } cases[] = {
      {nullptr, "17", "AAA", 17},        {"", "0", "AAA", 99989998},
      {"abc", "-5", "AAA", 99989998},    {"ABCD", "letters", "AAA", 99989998},
      {"CBA", "99999999999", "CBA", 99989998}, {"C", "2147483647", "AAA", 2147483647},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    QStringList lines{"[Rolvex]", "[USER]", "U:VER\u00B65"};
    if (c.icons) lines << QStringLiteral("U:blokicons\u00B6") + QString::fromLatin1(c.icons);
    lines << "[FORM]"
          << QStringLiteral("F:BlokF\u00B60\u00B60\u00B6100\u00B6100\u00B6DejaVu Sansfa:8fb:-16777208fc:\u00B6-16777201\u00B6%1\u00B6false")
                 .arg(QString::fromLatin1(c.tag));
    writeIni(lines);
    start();
    EXPECT_EQ(settings::current().ReadUserString(QStringLiteral("blokicons")), QLatin1String(c.shownIcons));
    EXPECT_EQ(best(), c.best);
    const QString icons = QLatin1String(c.shownIcons);
    for (int kind = 1; kind <= 3; ++kind) EXPECT_TRUE(on(qPrintable(blok::BlokSignName(kind, icons[kind - 1]))).visible());
    ui::Application::instance().destroyForms();
    settings::current().release();
    app::createForms();
  }
}

// The texts the page shows must fit where they stand, in both languages.
TEST_F(BlokPageTest, TextsFitInBothLanguages) {
  start();
  showPage();
  for (const char* radio : {"DKRB", "UKRB"}) {
    SCOPED_TRACE(radio);
    on<CheckBox>(radio).setChecked(true);
    main().DKRBClick();
    main().ReturBtnClick();
    showPage();
    game().BlokMoves = 154;
    press(0, 0, MouseButton::Right);  // refreshes the status line only
    ASSERT_EQ(status(), blok().BlokStatusText());
    form("BlokF").setTag(153);
    on<Label>("Label12").setCaption(blok().BlokResultText());
    form("BlokF").setTag(9);
    const QString noBest = blok().BlokResultText();

    auto& help = on<Label>("Label11");
    auto& counter = on<Label>("Label26");
    EXPECT_GT(help.width(), 100);
    EXPECT_EQ(counter.bounds().right() + 1, 682) << "right-aligned to x 682";
    EXPECT_LT(help.bounds().right(), counter.left()) << "the help text and the counter do not overlap";
    EXPECT_LE(help.bounds().bottom(), 540);
    EXPECT_LE(on("Label10").bounds().right(), 692);

    // The win panel holds the longer of its two texts.
    auto& result = on<Label>("Label12");
    for (const QString& text : {result.caption(), noBest}) {
      result.setCaption(text);
      EXPECT_LE(result.bounds().right(), 252 - 6) << text.toStdString();
      EXPECT_LE(result.bounds().bottom(), 82 - 6) << text.toStdString();
      EXPECT_GT(result.width(), 0);
    }
    // The stuck panel's label keeps its size: its text must fit inside.
    auto& stuck = on<Label>("Label22");
    const QRect need = QFontMetrics(stuck.font().toQFont())
                           .boundingRect(QRect(0, 0, 1000, 1000), Qt::AlignRight, stuck.caption().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    EXPECT_LE(need.width(), stuck.width()) << stuck.caption().toStdString();
    EXPECT_LE(need.height(), stuck.height());
    EXPECT_LE(stuck.bounds().bottom(), 149);
  }
}

}  // namespace
