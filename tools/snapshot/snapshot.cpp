// Snapshot tool: starts the game offscreen and saves every page of the main window, in
// both languages, the dialog panels, the start page and the questions with the keyboard's
// focus mark, the end-of-level messages, and the main game's nine scenes with a level on
// them, as PNG files for review and for the README. Run it with
// QT_SCALE_FACTOR=2 for the pictures a HiDPI screen shows.
//   rolvex_snapshot OUTDIR [inifilename=FILE]   (a fresh settings file when none is named)
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/AppMain.h"
#include "app/DialogPanels.h"
#include "app/HelpPages.h"
#include "app/MainWindow.h"
#include "bonus/BagagePage.h"
#include "bonus/BanePage.h"
#include "bonus/BlokPage.h"
#include "bonus/GodsPage.h"
#include "bonus/MiniPuzzle.h"
#include "bonus/SlidePuzzle.h"
#include "texts/Language.h"
#include "toyrail/ToyArt.h"
#include "toyrail/ToyRailwayPage.h"
#include "ui/FocusMark.h"
#include "ui/Form.h"
#include "ui/MessageWindow.h"
#include "ui/PixelRatio.h"
#include "ui/Ports.h"
#include "ui/Random.h"
#include "ui/Timer.h"

namespace {

const char* const kPageNames[] = {"", "game", "start", "help", "bagage", "toyrail", "blok", "bane", "gods"};
const char* const kPanelNames[] = {"pause", "abort", "message", "highscore", "toymenu", "question"};

bool save(QWidget* w, const QString& path) {
  const bool ok = w->grab().save(path);
  std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
  return ok;
}

// The main game's scenes: every match station (game 4 also with the reward count that
// changes nothing there), game 7's night level, and the two pairs games.
struct Scene {
  const char* name;
  int game, level;
  int completedLevels;  // the AllowEditBtn Tag: game 5's board changes above 90
};
const Scene kScenes[] = {
    {"scene-0", 0, 3, 1},         {"scene-1", 1, 5, 1},        {"scene-3", 3, 7, 1},
    {"scene-4", 4, 9, 1},         {"scene-6", 6, 11, 1},       {"scene-7", 7, 13, 1},
    {"scene-7-night", 7, 14, 1},  {"scene-2-pairs", 2, 14, 1}, {"scene-5-pairs", 5, 14, 1},
    {"scene-5-reward", 5, 14, 91},
};

// Starts each scene's level through the game's own start and saves the page as a player
// sees it some minutes in: the strip and the person out, a charge on the disc, the green
// bar grown, the clock and the train two minutes before the end, and on the pairs boards a
// few cards turned up.
bool saveScenes(mainwindow::TForm1& main, const QString& out) {
  auto& game = *main.mainGame;
  auto& allowEdit = main.get<ui::SpeedButton>("AllowEditBtn");
  const int completed = allowEdit.tag();
  // The message before the last level is answered at once: no modal loop runs offscreen.
  auto ask = std::exchange(game.showDialogPanel, [](int) { return true; });
  bool ok = true;
  for (const Scene& s : kScenes) {
    allowEdit.setTag(s.completedLevels);
    main.currentGame = s.game;
    main.currentLevel = s.level;
    main.StartupBtnClick();
    if (game.specialLevel) {
      int shown = 0;
      for (int c = 0; c < maingame::kColumns; ++c)
        for (int r = 0; r < maingame::kRows; ++r)
          if (game.board.at(c, r).kind == 1 && (c + 3 * r) % 4 == 0 && shown < 14) {
            game.board.at(c, r).faceUp = 1;
            ++shown;
          }
      game.ShowCards();
    } else {
      main.get<ui::Image>("MellemImg").setVisible(true);
      main.get<ui::Image>("PersonImg").setVisible(true);
      game.magicCharges = std::max(game.magicCharges, 1);
      game.showMagic();
      main.get<ui::Image>("GreenImg").setWidth(300);
      // The clock and the train as they stand when the person comes, two minutes before
      // the end.
      game.clockStart = ui::clock().now() - std::int64_t(game.timeLimit - 121) * 1000;
      game.UpdateClock();
    }
    QApplication::processEvents();
    ok &= save(main.widget(), QStringLiteral("%1/%2.png").arg(out, QLatin1String(s.name)));
    main.MenuBtnClick();
  }
  game.showDialogPanel = std::move(ask);
  allowEdit.setTag(completed);
  return ok;
}

// The freight yard some pairs into a game, with a locomotive to buy, and a game's end.
bool saveGods(mainwindow::TForm1& main, const QString& out, const QString& lang) {
  auto& gods = static_cast<gods::GodsPage&>(*main.pageGame(8));
  gods::GodsGame& g = gods.game();
  auto load = [&g](const char* const rows[6]) {
    for (int r = 0; r < gods::kGodsRows; ++r)
      for (int c = 0; c < gods::kGodsColumns; ++c) g.board.at(c, r).kind = rows[r][c] == '.' ? 0 : rows[r][c] - 'a' + 1;
  };
  main.showPage(8);
  static const char* const kPlaying[6] = {"........dai", "......bcfeh", ".........gc", "......jkmll", "..........b", ".......ihdf"};
  load(kPlaying);
  g.nextKindA = 3, g.nextKindB = 5;
  g.WagonCount = 46;
  g.LocoPoints = 23;
  gods.timer1(gods::kStateNextPair);
  g.nextKindA = 7, g.nextKindB = 2;
  gods.timer1(gods::kStateNextPair);
  QApplication::processEvents();
  bool ok = save(main.widget(), QStringLiteral("%1/gods-play-%2.png").arg(out, lang));
  static const char* const kEnding[6] = {"...........", "...........", "c..abababab", "e..........", "...........", "..........."};
  load(kEnding);
  g.pieceA = {3, 0, 2};
  g.pieceB = {5, 0, 3};
  int right = 39;
  gods.GodsGridKeyDown(right);
  main.get<ui::Timer>("Timer1").stop();
  gods.timer1(gods::kStateClear);
  QApplication::processEvents();
  ok &= save(main.widget(), QStringLiteral("%1/gods-end-%2.png").arg(out, lang));
  main.showPage(2);
  return ok;
}

// The Bagage page in play on both boards (in Danish): suitcases with and without labels, a held one,
// the next turn's discs; and a lost game with its toy and message (in English).
bool saveBagage(mainwindow::TForm1& main, const QString& out) {
  auto& page = static_cast<bagage::BagagePage&>(*main.pageGame(4));
  bool ok = true;
  for (const char* size : {"bagageRB1", "bagageRB2"}) {
    main.showPage(4);
    main.get<ui::RadioButton>(size).setChecked(true);
    page.IgenBtnClick();
    auto& b = page.board;
    const int n = b.settings.columns;
    for (int c = 0; c < n; ++c)
      for (int r = 0; r < n; ++r) {
        auto& cell = b.at(c, r);
        const int v = (c * 7 + r * 3 + c * r) % 11;
        cell.kind = v < 5 ? 1 + (c + 2 * r) % 5 : 0;
        cell.labelled = (c + r) % 3 != 0;
        cell.announced = cell.kind == 0 && v == 7 ? 1 + (c + r) % 5 : 0;
      }
    for (int c = 0; c < n && b.held.kind == 0; ++c)
      if (b.at(c, 1).kind) b.Hold(c, 1);
    b.moves = 14;
    b.labelledTaken = 9;
    main.get<ui::Label>("Label4").setCaption(page.BagageMessage(bagage::BagagePage::Outcome::Progress));
    main.get<ui::Label>("Label4").syncGeometry();
    main.get<ui::DrawGrid>("BagageGrid").repaint();
    QApplication::processEvents();
    ok &= save(main.widget(), QStringLiteral("%1/bagage-play-%2-dk.png").arg(out, b.settings.cellSize == 64 ? "64" : "48"));
  }
  main.get<ui::CheckBox>("UKRB").setChecked(true);
  main.DKRBClick();
  auto& b = page.board;
  for (int c = 0; c < b.settings.columns; ++c)
    for (int r = 0; r < b.settings.rows; ++r) {
      b.at(c, r).kind = 1 + (c + 2 * r + r / 2) % 5;
      b.at(c, r).announced = 0;
      b.at(c, r).marked = false;
    }
  main.get<ui::Label>("Label4").setCaption(page.BagageMessage(bagage::BagagePage::Outcome::Lost));
  main.get<ui::Label>("Label4").syncGeometry();
  main.get<ui::Image>("BagageApp").setVisible(true);
  main.get<ui::DrawGrid>("BagageGrid").repaint();
  QApplication::processEvents();
  ok &= save(main.widget(), QStringLiteral("%1/bagage-lost-uk.png").arg(out));
  main.get<ui::RadioButton>("bagageRB1").setChecked(true);
  main.get<ui::CheckBox>("DKRB").setChecked(true);
  main.DKRBClick();
  main.showPage(2);
  return ok;
}

// The Blok page in play: a few groups cleared and one highlighted, then the stuck panel and
// the win panel over their boards.
bool saveBlok(mainwindow::TForm1& main, const QString& out, const char* lang) {
  auto* blok = dynamic_cast<blok::BlokPage*>(main.pageGame(6));
  if (!blok) return true;
  main.showPage(6);
  auto& game = blok->game;
  auto& grid = main.get<ui::DrawGrid>("BlokGrid");
  auto at = [&](int col, int row) { return std::pair{col * 35 + 17, row * 35 + 17}; };
  // Presses on the biggest group under a sweep of the board, as a player would.
  for (int move = 0; move < 6; ++move) {
    int bestCol = 0, bestRow = 0, bestSize = 0;
    for (int c = 0; c < blok::kBlokColumns; ++c)
      for (int r = 0; r < blok::kBlokRows; ++r) {
        game.SelectGroup(c, r);
        if (game.SelectedCount > bestSize) bestCol = c, bestRow = r, bestSize = game.SelectedCount;
      }
    game.HoverCell = {};
    const auto [x, y] = at(bestCol, bestRow);
    grid.onMouseMove({}, x, y);
    grid.onMouseDown(ui::MouseButton::Left, {}, x, y);
  }
  game.HoverCell = {};
  const auto [hx, hy] = at(8, 10);
  grid.onMouseMove({}, hx, hy);
  QApplication::processEvents();
  bool ok = save(main.widget(), QStringLiteral("%1/blok-play-%2.png").arg(out, QLatin1String(lang)));

  main.get<ui::Panel>("BlokPanel2").setVisible(true);
  QApplication::processEvents();
  ok &= save(main.widget(), QStringLiteral("%1/blok-stuck-%2.png").arg(out, QLatin1String(lang)));
  main.get<ui::Panel>("BlokPanel2").setVisible(false);

  game.board = {};
  game.BlocksLeft = 0;
  game.BlokMoves = 41;
  blok->DrawBoard();
  blok->setStatus(blok->BlokStatusText());
  main.get<ui::Label>("Label12").setCaption(blok->BlokResultText());
  main.get<ui::Panel>("BlokPanel").setVisible(true);
  QApplication::processEvents();
  ok &= save(main.widget(), QStringLiteral("%1/blok-won-%2.png").arg(out, QLatin1String(lang)));
  main.get<ui::Panel>("BlokPanel").setVisible(false);
  return ok;
}

// The Bane page in play: the track joined to the stations highlighted, a bonus obstacle
// and the points of a route; then its end panel. Nothing is saved.
bool saveBane(mainwindow::TForm1& main, const QString& out, const char* lang) {
  auto* bane = dynamic_cast<bane::BanePage*>(main.pageGame(7));
  if (!bane) return true;
  auto save_ = std::exchange(main.services.saveGameState, [] {});
  main.showPage(7);
  bane::BaneGame& game = bane->game();
  game.TraceRoute(true);
  for (int c = 0; c < bane::kColumns; ++c)
    for (int r = 0; r < bane::kRows; ++r)
      if (bane::isObstacle(game.board.at(c, r).kind) && c > 7) game.board.at(c, r).bonus = true;
  game.BaneTotal = 23;
  game.RoutePoints = 8;
  game.setFuel(64);
  bane->timer1(bane::kStateBanked);
  game.RouteDone = false;
  main.get<ui::Label>("BanePoint").setVisible(true);
  main.get<ui::ProgressBar>("BaneBar").setPosition(64);
  QApplication::processEvents();
  bool ok = save(main.widget(), QStringLiteral("%1/bane-play-%2.png").arg(out, QLatin1String(lang)));
  game.setFuel(0);
  bane->timer1(bane::kStateEnd);
  main.get<ui::ProgressBar>("BaneBar").setPosition(0);
  QApplication::processEvents();
  ok &= save(main.widget(), QStringLiteral("%1/bane-end-%2.png").arg(out, QLatin1String(lang)));
  main.services.saveGameState = std::move(save_);
  main.showPage(2);
  return ok;
}

// The end-of-level messages as the player meets them: after a won level (the board
// gone) and after a time-out (the train at the platform's end, the clock at zero), on a
// match level and on a pairs level.
bool saveMessages(mainwindow::TForm1& main, const QString& out, const char* lang) {
  auto& game = *main.mainGame;
  auto ask = std::exchange(game.showDialogPanel, [](int) { return true; });
  auto templateText = [](const char* name) {
    return ui::Application::instance().find(QStringLiteral("Res"))->get<ui::Label>(QString::fromLatin1(name)).caption();
  };
  main.currentGame = 0;
  main.currentLevel = 3;
  main.StartupBtnClick();
  main.get<ui::Panel>("Panel1").setVisible(false);
  game.showMessage(templateText("M1"));
  QApplication::processEvents();
  bool ok = save(main.widget(), QStringLiteral("%1/message-won-%2.png").arg(out, QLatin1String(lang)));
  main.MenuBtnClick();

  main.StartupBtnClick();
  main.get<ui::Panel>("Panel1").setVisible(false);
  game.PlaceTrain(game.scene.trainX0);
  main.get<ui::Label>("TimeLabel").setCaption(QStringLiteral("00:00"));
  game.showMessage(templateText("M3a").replace(QStringLiteral("#1"), QStringLiteral("7")) + templateText("M3c"));
  QApplication::processEvents();
  ok &= save(main.widget(), QStringLiteral("%1/message-timeout-%2.png").arg(out, QLatin1String(lang)));
  main.MenuBtnClick();

  // The pairs level's time-out: the message above the instruction, which stays.
  main.currentGame = 2;
  main.StartupBtnClick();
  main.get<ui::Panel>("Panel1").setVisible(false);
  game.PlaceTrain(game.scene.trainX0);
  main.get<ui::Label>("TimeLabel").setCaption(QStringLiteral("00:00"));
  game.showMessage(templateText("M3a").replace(QStringLiteral("#1"), QStringLiteral("12")) + templateText("M3c"));
  QApplication::processEvents();
  ok &= save(main.widget(), QStringLiteral("%1/message-pairs-%2.png").arg(out, QLatin1String(lang)));
  main.MenuBtnClick();
  game.showDialogPanel = std::move(ask);
  return ok;
}

// The toy railway with the train on its way round demo 1 at full speed, and with a piece
// chosen on the palette (the guide dashes); the placement cursor beside them.
bool saveToyRailway(mainwindow::TForm1& main, const QString& out, const char* lang) {
  auto* toy = dynamic_cast<toyrail::ToyRailwayPage*>(main.pageGame(toyrail::kToyPage));
  if (!toy) return true;
  main.showPage(toyrail::kToyPage);
  auto& speed = main.get<ui::TrackBar>("TrackBar1");
  const int position = speed.position();
  speed.setPosition(24);
  toy->ToyTrainStartClick();  // the horn first, as a player hears it
  while (toy->trainState().runDistance < 260) ui::clock().pause(20);
  bool ok = save(main.widget(), QStringLiteral("%1/toyrail-run-%2.png").arg(out, QLatin1String(lang)));
  toy->ToyTrainStartClick();
  ui::clock().pause(100);
  speed.setPosition(position);
  toy->PaletteClick(4);
  QApplication::processEvents();
  ok &= save(main.widget(), QStringLiteral("%1/toyrail-place-%2.png").arg(out, QLatin1String(lang)));
  // Drawing: a straight dragged along the top row's empty cells, the next cell previewed
  // under the pointer.
  toy->PaletteClick(1);
  toy->StrokeDown(4 * 87 + 43, 43);
  toy->StrokeMove(5 * 87 + 43, 43);
  toy->StrokeUp();
  toy->ShowPreview(6 * 87 + 43, 43);
  QApplication::processEvents();
  ok &= save(main.widget(), QStringLiteral("%1/toyrail-preview-%2.png").arg(out, QLatin1String(lang)));
  // The question before unsaved changes are lost, grabbed where the modal run would begin.
  struct GrabDialogs : ui::Dialogs {
    QString path;
    bool saved = false;
    bool execModal(ui::Form& form) override {
      form.widget()->show();
      QApplication::processEvents();
      saved = save(form.widget(), path);
      form.widget()->hide();
      return false;
    }
    void message(const QString&) override {}
  };
  auto grab = std::make_unique<GrabDialogs>();
  grab->path = QStringLiteral("%1/toyrail-savefirst-%2.png").arg(out, QLatin1String(lang));
  GrabDialogs* grabbed = grab.get();
  auto previous = std::exchange(ui::ports().dialogs, std::move(grab));
  auto& app = ui::Application::instance();
  static_cast<dialog::TTogDlg&>(*app.find(QStringLiteral("TogDlg")))
      .AskSaveFirst(app.find(QStringLiteral("TintoyF"))->get<ui::Label>(QStringLiteral("savefirst")).caption());
  ok &= grabbed->saved;
  ui::ports().dialogs = std::move(previous);
  toy->UndoClick();                // the drawn straights go again
  toy->PlaceTile(-1000, -1000);  // outside the table: nothing laid, the choice ends
  const QImage cursor = toyrail::PlaceCursorPicture(ui::pixelRatio());
  ok &= cursor.save(QStringLiteral("%1/cursor-place.png").arg(out));
  main.showPage(2);
  return ok;
}

// The two puzzle windows: the slide puzzle shuffled and with its message; the mini puzzle
// with each of its pictures cut and shuffled and a piece chosen, and whole with its message.
bool savePuzzles(mainwindow::TForm1& main, const QString& out, const QString& lang) {
  auto& app = ui::Application::instance();
  bool ok = true;
  auto& slide = static_cast<slide::TSlideF&>(*app.find(QStringLiteral("SlideF")));
  slide.OpenSlidePuzzle(main);
  slide.get<ui::Timer>("Timer1").stop();
  ui::Pcg32Random random(7);
  for (int moves = 0; moves < slide::kShuffleSteps;)
    moves += slide.SlideTile(random.below(5), random.below(5));
  QApplication::processEvents();
  ok &= save(slide.widget(), QStringLiteral("%1/slide-%2.png").arg(out, lang));
  slide.grid.reset();
  slide.DrawTable();
  slide.SlideMoves = 57;
  slide.get<ui::Timer>("Timer1").setTag(1);
  slide.Timer1Timer();
  QApplication::processEvents();
  ok &= save(slide.widget(), QStringLiteral("%1/slide-solved-%2.png").arg(out, lang));
  slide.close();

  auto& mini = static_cast<mini::TMiniF&>(*app.find(QStringLiteral("MiniF")));
  for (int n : mini.availableSetUps()) {
    mini.OpenMiniPuzzle(main, n);
    const QRect cell = mini.get<ui::DrawGrid>("DrawGrid").cellRect(1, 1);
    mini.DrawGridMouseDown(ui::MouseButton::Left, cell.center().x(), cell.center().y());
    QApplication::processEvents();
    ok &= save(mini.widget(), QStringLiteral("%1/mini-%2-%3.png").arg(out).arg(n).arg(lang));
    if (n == mini.availableSetUps().back()) {
      auto& timer = mini.get<ui::Timer>("Timer1");
      timer.setTag(10);
      mini.Timer1Timer();
      timer.setTag(20);
      mini.Timer1Timer();
      QApplication::processEvents();
      ok &= save(mini.widget(), QStringLiteral("%1/mini-solved-%2.png").arg(out, lang));
    }
    mini.close();
  }
  return ok;
}

// The start page and the questions as a keyboard player sees them: the focus mark on a
// start page button and on a choice of the option panel, and on each question's safe answer.
bool saveKeyboard(mainwindow::TForm1& main, dialog::TTogDlg& dlg, const QString& out, QLatin1String lang) {
  bool ok = true;
  ui::FocusMark::setKeyboardInUse(true);
  main.showPage(2);
  QApplication::setActiveWindow(main.widget());
  for (const char* name : {"HlpBtn", "BonusBtn2", "CheckBox2", "CheckBox4", "GameLevelCB"}) {
    // The choice boxes take the focus once unlocked; the page locks them again when shown.
    if (name == std::string("GameLevelCB")) main.AllowEditBtnClick();
    main.get<ui::Control>(QString::fromLatin1(name)).setFocus();
    QApplication::processEvents();
    ok &= save(main.widget(), QStringLiteral("%1/keys-start-%2-%3.png").arg(out, QLatin1String(name), lang));
  }
  for (int kind : {dialog::kPause, dialog::kAbort, dialog::kToyMenu, dialog::kQuestion}) {
    dlg.widget()->show();
    QApplication::setActiveWindow(dlg.widget());
    dlg.ArrangePanel(kind);
    QApplication::processEvents();
    ok &= save(dlg.widget(), QStringLiteral("%1/keys-panel-%2-%3.png").arg(out, QLatin1String(kPanelNames[kind]), lang));
    dlg.widget()->hide();
  }
  ui::FocusMark::setKeyboardInUse(false);
  return ok;
}

// The game's message window as a second copy of the game shows it at start, over the main
// window, and with a file the toy railway could not save.
bool saveMessage(mainwindow::TForm1& main, const QString& out, QLatin1String lang) {
  bool ok = true;
  const QString file = QStringLiteral("/home/player/.config/rolvex/rolvex.ini");
  const std::pair<const char*, const char*> messages[] = {{"inilocked", "second-copy"}, {"filenoaccess", "file-error"}};
  for (const auto& [name, picture] : messages) {
    const QString text = ui::Application::instance().find(QStringLiteral("Res"))->get<ui::Label>(QString::fromLatin1(name)).caption();
    const QString path = QStringLiteral("%1/message-%2-%3.png").arg(out, QLatin1String(picture), lang);
    QTimer::singleShot(0, [&ok, path] {
      QWidget* box = QApplication::activeModalWidget();
      QApplication::processEvents();
      ok &= box && save(box, path);
      if (box) box->close();
    });
    ui::showGameMessage(language::FillTemplate(text, QStringLiteral("#1"), file, true), main.widget());
  }
  return ok;
}

// The option panel as a player changes it: the game and level boxes unlocked, the level
// list open, and the records menu open over the panel with an entry under the pointer.
bool saveOptions(mainwindow::TForm1& main, const QString& out, const char* lang) {
  main.showPage(2);
  main.AllowEditBtnClick();
  QApplication::processEvents();
  bool ok = save(main.widget(), QStringLiteral("%1/start-unlocked-%2.png").arg(out, QLatin1String(lang)));
  QMenu* menu = main.get<ui::PopupMenu>("PopupMenu1").menu();
  menu->popup(main.widget()->mapToGlobal(QPoint(470, 260)));
  menu->setActiveAction(menu->actions().value(2));
  QApplication::processEvents();
  ok &= save(menu, QStringLiteral("%1/records-menu-%2.png").arg(out, QLatin1String(lang)));
  menu->hide();
  main.TabSheet2Show();
  return ok;
}

// Every board as a keyboard player sees it: the cursor on the match board with an icon
// picked and the hint's marks, on Blok, Bagage, Bane, the toy railway's table and the mini
// puzzle.
bool saveBoardKeys(mainwindow::TForm1& main, const QString& out, QLatin1String lang) {
  bool ok = true;
  ui::FocusMark::setKeyboardInUse(true);
  auto& game = *main.mainGame;
  auto ask = std::exchange(game.showDialogPanel, [](int) { return true; });
  main.currentGame = 0;
  main.currentLevel = 3;
  main.StartupBtnClick();
  game.cursor.showAt({4, 3});
  game.PressCell({4, 3});
  game.ShowHint();
  QApplication::processEvents();
  ok &= save(main.widget(), QStringLiteral("%1/keys-game-%2.png").arg(out, lang));
  game.cursor.hide();
  main.MenuBtnClick();
  game.showDialogPanel = std::move(ask);

  const std::pair<int, const char*> pages[] = {{6, "blok"}, {4, "bagage"}, {7, "bane"}, {5, "toyrail"}};
  for (const auto& [n, name] : pages) {
    main.showPage(n);
    ui::BoardCursor* cursor = nullptr;
    if (n == 6) cursor = &dynamic_cast<blok::BlokPage&>(*main.pageGame(n)).cursor;
    if (n == 4) cursor = &dynamic_cast<bagage::BagagePage&>(*main.pageGame(n)).cursor;
    if (n == 7) cursor = &dynamic_cast<bane::BanePage&>(*main.pageGame(n)).cursor;
    if (n == 5) cursor = &dynamic_cast<toyrail::ToyRailwayPage&>(*main.pageGame(n)).cursor;
    cursor->showAt({2, 3});
    QApplication::processEvents();
    ok &= save(main.widget(), QStringLiteral("%1/keys-%2-%3.png").arg(out, QLatin1String(name), lang));
    cursor->hide();
  }
  // The toy railway's palette reached by Tab.
  QApplication::setActiveWindow(main.widget());
  main.get<ui::Control>("trackbtn5").setFocus();
  QApplication::processEvents();
  ok &= save(main.widget(), QStringLiteral("%1/keys-toyrail-palette-%2.png").arg(out, lang));
  main.showPage(2);

  auto& mini = static_cast<mini::TMiniF&>(*ui::Application::instance().find(QStringLiteral("MiniF")));
  const auto setUps = mini.availableSetUps();
  if (!setUps.empty()) {
    mini.OpenMiniPuzzle(main, setUps.front());
    mini.cursor.showAt({1, 1});
    QApplication::processEvents();
    ok &= save(mini.widget(), QStringLiteral("%1/keys-mini-%2.png").arg(out, lang));
    mini.cursor.hide();
    mini.close();
  }
  ui::FocusMark::setKeyboardInUse(false);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (argc < 2) {
    std::fputs("usage: rolvex_snapshot OUTDIR [inifilename=FILE]\n", stderr);
    return 2;
  }
  // Without a settings file named, a fresh one in a temporary folder: every run pictures a
  // first start, whatever an earlier run saved.
  QTemporaryDir fresh;
  std::string freshArg = "inifilename=" + fresh.filePath(QStringLiteral("rolvex.ini")).toStdString();
  std::vector<char*> args(argv, argv + argc);
  if (std::none_of(argv + 1, argv + argc, [](const char* a) { return std::string(a).starts_with("inifilename="); }))
    args.push_back(freshArg.data());
  int count = int(args.size());
  args.push_back(nullptr);
  QApplication qapp(count, args.data());
  const QString out = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(out);
  ui::installQtPorts();
  app::createForms();
  auto& main = static_cast<mainwindow::TForm1&>(*ui::Application::instance().mainForm());
  main.show();
  QApplication::processEvents();
  bool ok = true;
  for (const char* lang : {"dk", "uk"}) {
    main.get<ui::CheckBox>(lang == std::string("dk") ? "DKRB" : "UKRB").setChecked(true);
    main.DKRBClick();
    for (int n = 1; n <= 8; ++n) {
      main.showPage(n);
      QApplication::processEvents();
      ok &= save(main.widget(), QStringLiteral("%1/%2-%3.png").arg(out, QLatin1String(kPageNames[n]), QLatin1String(lang)));
      if (n == 3) {
        main.ShowHelpPage(HelpPages::kToyRailwayPage);
        QApplication::processEvents();
        ok &= save(main.widget(), QStringLiteral("%1/help-toyrail-%2.png").arg(out, QLatin1String(lang)));
        main.ShowHelpPage(HelpPages::kGamesPage);
      }
    }
    ok &= saveOptions(main, out, lang);
    ok &= saveBane(main, out, lang);
    ok &= saveBlok(main, out, lang);
    ok &= saveToyRailway(main, out, lang);
    // The dialog window's panels, arranged as for a modal run but shown without one.
    auto& dlg = static_cast<dialog::TTogDlg&>(*ui::Application::instance().find(QStringLiteral("TogDlg")));
    for (int kind = 0; kind < 6; ++kind) {
      dlg.ArrangePanel(kind);
      dlg.widget()->show();
      QApplication::processEvents();
      ok &= save(dlg.widget(), QStringLiteral("%1/panel-%2-%3.png").arg(out, QLatin1String(kPanelNames[kind]), QLatin1String(lang)));
      dlg.widget()->hide();
    }
    {
      // The reset question lends itself the question panel, as the records menu does.
      auto& question = dlg.get<ui::Label>("Label7");
      const QString own = question.caption();
      question.setCaption(ui::Application::instance().find(QStringLiteral("Res"))->get<ui::Label>("resetask").caption());
      dlg.ArrangePanel(dialog::kQuestion);
      dlg.widget()->show();
      QApplication::processEvents();
      ok &= save(dlg.widget(), QStringLiteral("%1/panel-reset-%2.png").arg(out, QLatin1String(lang)));
      dlg.widget()->hide();
      question.setCaption(own);
    }
    ok &= saveKeyboard(main, dlg, out, QLatin1String(lang));
    ok &= saveMessage(main, out, QLatin1String(lang));
    ok &= saveGods(main, out, QLatin1String(lang));
    ok &= saveMessages(main, out, lang);
    ok &= savePuzzles(main, out, QString::fromLatin1(lang));
    ok &= saveBoardKeys(main, out, QLatin1String(lang));
  }
  main.get<ui::CheckBox>("DKRB").setChecked(true);
  main.DKRBClick();
  ok &= saveScenes(main, out);
  ok &= saveBagage(main, out);
  ui::Application::instance().destroyForms();
  return ok ? 0 : 1;
}
