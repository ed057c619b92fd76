// The pacing of the game's stated waits in real time, for tools/startbench/measure: the
// main game's swap (six stated 30 ms waits) from the tick it was due at to its end, and
// the level clock's 1000 ms tick, against a bare Qt window that waits the plain way (a
// nested event loop of 30 ms after each step's work, a timer re-armed for 1000 ms in its
// handler). Run it under a real X server.
//   rolvex_pacing game|bare TICKS [inifilename=...]
// Prints one line per swap ("swap MS") and per tick ("tick MS"), in milliseconds; the game
// also prints how long pressing the start button takes ("press MS": the level's sprites
// and pictures are made then) and how long from its click until the level page starts
// painting ("start MS").
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>
#include <cstdio>

#include "app/AppMain.h"
#include "app/MainWindow.h"
#include "maingame/MainGame.h"
#include "ui/Form.h"
#include "ui/Ports.h"

namespace {

constexpr int kSwaps = 12;
constexpr int kSwapWaits = 6;
constexpr int kSwapWaitMs = 30;

QElapsedTimer wall;
double ms(qint64 ns) { return ns / 1e6; }

void waitLoop(int msWait) {
  QEventLoop loop;
  QTimer::singleShot(msWait, Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec();
}

int runBare(int ticks) {
  QWidget w;
  w.setFixedSize(708, 556);
  w.show();
  QLabel a(&w), b(&w);
  for (QLabel* l : {&a, &b}) {
    l->setAutoFillBackground(true);
    l->setPalette(QPalette(QColor(200, 60, 40)));
    l->resize(42, 42);
    l->show();
  }
  waitLoop(500);
  // Swaps: the two pictures slide five and four pixels a step, a wait after each step.
  for (int s = 0; s < kSwaps; ++s) {
    const qint64 due = wall.nsecsElapsed() + 10'000'000;
    qint64 end = 0;
    QTimer::singleShot(10, Qt::PreciseTimer, qApp, [&] {
      for (int i = 0; i < kSwapWaits; ++i) {
        a.move(a.x() + 5, 100);
        b.move(b.x() - 4, 100);
        QCoreApplication::processEvents();
        waitLoop(kSwapWaitMs);
      }
      end = wall.nsecsElapsed();
    });
    while (!end) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    std::printf("swap %.2f\n", ms(end - due));
    waitLoop(200);
  }
  // A clock of 1000 ms ticks re-armed in its handler, each tick drawing the time.
  QLabel time(&w);
  time.move(27, 453);
  time.show();
  QTimer t;
  t.setSingleShot(true);
  t.setTimerType(Qt::PreciseTimer);
  int n = 0;
  qint64 last = 0;
  QObject::connect(&t, &QTimer::timeout, [&] {
    const qint64 now = wall.nsecsElapsed();
    if (last) std::printf("tick %.2f\n", ms(now - last));
    last = now;
    time.setText(QString::number(n));
    if (++n <= ticks) t.start(1000);
    else QCoreApplication::quit();
  });
  t.start(1000);
  return QApplication::exec();
}

// Notes the first paint of any widget after it is installed.
struct PaintSeen : QObject {
  bool seen = false;
  qint64 at = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint && !seen) {
      seen = true;
      at = wall.nsecsElapsed();
    }
    return false;
  }
};

int runGame(int ticks) {
  ui::installQtPorts();
  app::createForms();
  auto& main = static_cast<mainwindow::TForm1&>(*ui::Application::instance().mainForm());
  main.show();
  QCoreApplication::processEvents();
  main.currentGame = 0;
  main.currentLevel = 0;
  qint64 t0 = wall.nsecsElapsed();
  main.PrepareLevelStart();
  std::printf("press %.2f\n", ms(wall.nsecsElapsed() - t0));
  QCoreApplication::processEvents();
  PaintSeen painted;
  qApp->installEventFilter(&painted);
  t0 = wall.nsecsElapsed();
  main.StartupBtnClick();
  while (!painted.seen && wall.nsecsElapsed() - t0 < 2'000'000'000) QCoreApplication::processEvents();
  std::printf("start %.2f\n", ms(painted.at - t0));
  qApp->removeEventFilter(&painted);
  maingame::MainGame& game = *main.mainGame;
  auto idle = [&] {
    for (int i = 0; i < 2000 && (game.busy || main.get<ui::Timer>("Timer1").armed()); ++i)
      ui::clock().pause(10);
  };
  idle();

  auto& timer1 = main.get<ui::Timer>("Timer1");
  auto step = timer1.onTimer;
  std::int64_t swapDue = -1;
  double swapMs = -1;
  timer1.onTimer = [&] {
    const int state = timer1.tag();
    if (state == 2) swapDue = timer1.due();
    step();
    if (state == 2) swapMs = double(ui::clock().now() - swapDue);
  };
  auto& timer2 = main.get<ui::Timer>("Timer2");
  auto clockTick = timer2.onTimer;
  int n = 0;
  qint64 last = 0;
  timer2.onTimer = [&] {
    const qint64 now = wall.nsecsElapsed();
    if (last && n <= ticks) std::printf("tick %.2f\n", ms(now - last));
    last = now;
    ++n;
    clockTick();
  };

  auto click = [&](maingame::CellPos p) {
    ui::Image& s = game.sprite(game.board.at(p).sprite);
    s.onMouseDown(ui::MouseButton::Left, {}, 21, 21);
    s.onMouseUp(ui::MouseButton::Left, {}, 21, 21);
  };
  // The swaps the board offers, one after the other, each with its clearing run out.
  for (int s = 0; s < kSwaps; ++s) {
    bool found = false;
    for (int c = 0; c < maingame::kColumns && !found; ++c)
      for (int r = 0; r < maingame::kRows && !found; ++r)
        for (maingame::CellPos d : {maingame::CellPos{c + 1, r}, maingame::CellPos{c, r + 1}}) {
          if (d.col >= maingame::kColumns || d.row >= maingame::kRows) continue;
          const maingame::CellPos a{c, r};
          if (!game.board.at(a).sprite || !game.board.at(d).sprite || !game.CanSwap(a, d)) continue;
          swapMs = -1;
          click(a);
          click(d);
          idle();
          if (swapMs >= 0) std::printf("swap %.2f\n", swapMs);
          found = true;
          break;
        }
    if (!found) break;
  }
  // The level's clock started with the first press; its ticks go on.
  while (n <= ticks && game.clockRunning) ui::clock().pause(100);
  ui::Application::instance().destroyForms();
  ui::ports().sound.reset();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  wall.start();
  const QStringList args = QCoreApplication::arguments();
  const int ticks = args.value(2, QStringLiteral("10")).toInt();
  if (args.value(1) == QStringLiteral("bare")) return runBare(ticks);
  return runGame(ticks);
}
