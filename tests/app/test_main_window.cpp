// The main window's navigation: the page buttons, the way back, the keys and the cursor;
// and its end by a signal while a question waits for the player.
#include "AppFixture.h"
#include <QTimer>
#include <QWidget>

#include <csignal>

#include "app/Shutdown.h"
#include "maingame/MainGame.h"
#include "toyrail/ToyRailwayPage.h"

using namespace ui;

namespace {

using MainWindowTest = AppTest;

TEST_F(MainWindowTest, EveryPageButtonOpensItsPageAndBothWaysBackLeadToTheStartPage) {
  main().FormShow();
  struct Case {
    const char* button;
    int page;
    const char* back;
  };
  const Case cases[] = {
      {"BonusBtn0", 8, "ReturBtn6"}, {"BonusBtn1", 6, "ReturBtn4"}, {"BonusBtn2", 5, "ReturBtn3"},
      {"BonusBtn3", 7, "ReturBtn5"}, {"BonusBtn4", 4, "ReturBtn2"}, {"HlpBtn", 3, "ReturBtn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    auto& button = main().get<SpeedButton>(QString::fromLatin1(c.button));
    ASSERT_TRUE(main().page(2).isActive());
    ui::cursors().set(5);  // the magic cursor, as a level may leave it
    button.onClick();
    EXPECT_TRUE(main().page(c.page).isActive());
    EXPECT_EQ(ui::cursors().current(), main().defaultCursor) << "a page switch restores the cursor";
    int key = 27;
    main().FormKeyDown(key, Shift{});
    EXPECT_EQ(key, 0) << "Escape is taken";
    EXPECT_TRUE(main().page(2).isActive());
    button.onClick();
    main().get<SpeedButton>(QString::fromLatin1(c.back)).onClick();
    EXPECT_TRUE(main().page(2).isActive());
  }
  // On the start page itself Escape does nothing and is passed on.
  int key = 27;
  main().FormKeyDown(key, Shift{});
  EXPECT_EQ(key, 27);
  EXPECT_TRUE(main().page(2).isActive());
}

TEST_F(MainWindowTest, TheCaptionCarriesTheVersionAndTheBonusPagesStartOnlyAfterStartUp) {
  EXPECT_FALSE(main().startupDone);
  main().FormShow();
  EXPECT_TRUE(main().startupDone);
  // The fixture's executable is the game built beside it, whose version record is 5.0.3.0.
  EXPECT_TRUE(main().caption().endsWith(QStringLiteral("    v 5.0.3.0"))) << main().caption().toStdString();
  // A language switch retitles the window and keeps the version on it, once.
  const QString danishTitle = main().caption();
  for (const char* language : {"UKRB", "DKRB", "DKRB"}) {
    main().get<CheckBox>(QString::fromLatin1(language)).setChecked(true);
    main().DKRBClick();
    EXPECT_TRUE(main().caption().endsWith(QStringLiteral("    v 5.0.3.0"))) << language;
    EXPECT_EQ(main().caption().count(QStringLiteral(" v 5.0.3.0")), 1) << main().caption().toStdString();
  }
  EXPECT_EQ(main().caption(), danishTitle);
  EXPECT_EQ(main().clientWidth(), 708);
  EXPECT_EQ(main().clientHeight(), 556);
  EXPECT_FALSE(main().get<Image>("TogImg").visible());
  EXPECT_FALSE(main().get<Timer>("Timer1").armed());
  EXPECT_FALSE(main().get<Timer>("Timer2").armed());
}

// The pairs games' instruction hides nothing the player needs: it stands right of the
// station's column (the lighthouse with its lamp room, the signal, the station), under the
// lowest card and above the train, whole, in both languages.
TEST_F(MainWindowTest, ThePairsInstructionStandsUnderTheCardsClearOfTheStationAndTheTrain) {
  main().FormShow();
  auto& instruction = main().get<Label>("Label9");
  const QRect board = main().get<Panel>("Panel1").bounds();
  for (const char* language : {"DKRB", "UKRB"}) {
    main().get<CheckBox>(QString::fromLatin1(language)).setChecked(true);
    main().DKRBClick();
    for (int game : {2, 5}) {
      SCOPED_TRACE(testing::Message() << language << " game " << game);
      main().currentGame = game;
      main().StartupBtnClick();
      ASSERT_TRUE(instruction.visible());
      const QRect box = instruction.bounds();
      EXPECT_GE(instruction.caption().count(QStringLiteral("\r\n")), 1) << "the text is the language file's";
      EXPECT_EQ(box.size(), instruction.widget()->sizeHint()) << "the whole text, not cut";
      EXPECT_GE(box.left(), board.left()) << "clear of the station's column";
      EXPECT_LE(box.right(), board.right());
      EXPECT_LT(box.bottom(), main().get<Image>("TogImg").top()) << "clear of the train";
      int lowestCard = 0;
      for (int c = 0; c < maingame::kColumns; ++c)
        for (int r = 0; r < maingame::kRows; ++r)
          if (main().mainGame->board.at(c, r).kind == 1) lowestCard = std::max(lowestCard, board.top() + (r + 1) * 42);
      EXPECT_GT(lowestCard, 0);
      EXPECT_GT(box.top(), lowestCard) << "under the lowest card";
      main().MenuBtnClick();
    }
  }
}

// A termination signal while a message, a question or a file dialog waits for the player
// (each in an event loop of its own) closes it unanswered and closes the game as its Quit
// button does, which saves. The real dialogs of the window system, and a real signal.
TEST_F(MainWindowTest, ASignalWhileTheGameWaitsOnThePlayerClosesItAndSaves) {
  struct Case {
    const char* what;
    std::function<void()> open;
  };
  const std::vector<Case> cases = {
      {"message", [] { ui::dialogs().message(QStringLiteral("A message nobody reads")); }},
      // The reset question: a yes would wipe the game chosen.
      {"question", [this] { main().Spil1Click(); }},
      {"file dialog", [this] { main().get<SpeedButton>("toyloadbtn").onClick(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The Qt dialogs in place of the scripted ones; the other ports stay fakes.
    ui::ports().dialogs = ui::makeQtDialogs();
    ui::ports().fileDialogs = ui::makeQtFileDialogs();

    main().FormShow();
    app::finishStartUp();
    main().currentGame = 4;
    bool closed = false;
    app::installShutdownHandlers(
        [&] {
          main().close();
          closed = true;
        },
        [] {});
    // Raised once the dialog's own loop runs; the guard ends a dialog the signal left open.
    QTimer::singleShot(0, [] { std::raise(SIGTERM); });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
      ADD_FAILURE() << "still waiting 20 s after the signal";
      ui::endWaitingOnThePlayer();
    });
    guard.start(20000);
    c.open();
    guard.stop();
    EXPECT_TRUE(closed);
    EXPECT_TRUE(app::closedBySignal());
    EXPECT_TRUE(QApplication::topLevelWidgets().size() > 0);
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->isVisible() && w->isModal());
    // Saved as a close saves, the question unanswered: the game chosen is still there.
    fake = fakes::installFakePorts();
    fake.system->exe = QStringLiteral(ROLVEX_TEST_DATA_DIR "/rolvex");
    setSettingsFile(iniFile);
    ui::Application::instance().destroyForms();
    settings::current().release();
    app::createForms();
    main().FormShow();
    EXPECT_EQ(main().currentGame, 4);
    main().currentGame = 0;
    main().FormClose();
    ui::Application::instance().destroyForms();
    app::createForms();
  }
}

}  // namespace
