// The toy train's real speed: runs the game's own window with the toy railway page on
// demo 1 at a given speed for some seconds and prints the pixels per second the train
// achieved on the straight tiles (turntables and the horn left out), the nominal figure,
// and the process's CPU time. Run it under a real X server (tools/toybench/run).
//   rolvex_toy_speed SPEED SECONDS [--bare]
// With --bare it is the yardstick instead: a bare window that moves a 69 x 69 picture one
// pixel every millisecond, for the same time.
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <cstdio>
#include <vector>

#include "app/AppMain.h"
#include "app/MainWindow.h"
#include "toyrail/ToyRailwayPage.h"
#include "ui/Form.h"
#include "ui/Ports.h"

namespace {

double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

int runBare(int seconds) {
  QWidget w;
  w.setFixedSize(708, 556);
  w.show();
  QPixmap pic(69, 69);
  pic.fill(QColor(46, 125, 79));
  QLabel loco(&w);
  loco.setPixmap(pic);
  loco.resize(69, 69);
  loco.show();
  int x = 0;
  QTimer t;
  t.setTimerType(Qt::PreciseTimer);
  QObject::connect(&t, &QTimer::timeout, [&] { loco.move(x++ % 600, 200); });
  const double cpu0 = cpuSeconds();
  t.start(1);
  QTimer::singleShot(seconds * 1000, qApp, &QCoreApplication::quit);
  QApplication::exec();
  std::printf("bare window: cpu %.3f s in %d s\n", cpuSeconds() - cpu0, seconds);
  return 0;
}

struct Sample {
  qint64 ns;
  int distance, x, y;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  const int speed = args.value(1, QStringLiteral("24")).toInt();
  const int seconds = args.value(2, QStringLiteral("10")).toInt();
  if (args.contains(QStringLiteral("--bare"))) return runBare(seconds);

  ui::installQtPorts();
  app::createForms();
  auto& main = static_cast<mainwindow::TForm1&>(*ui::Application::instance().mainForm());
  main.show();
  QCoreApplication::processEvents();
  main.showPage(toyrail::kToyPage);
  auto& toy = dynamic_cast<toyrail::ToyRailwayPage&>(*main.pageGame(toyrail::kToyPage));
  main.get<ui::TrackBar>("TrackBar1").setPosition(speed);
  const int interval = toy.speedInterval();

  // Every tick of the shared timer is sampled after it ran.
  std::vector<Sample> samples;
  samples.reserve(200000);
  QElapsedTimer clock;
  clock.start();
  auto& timer = main.get<ui::Timer>("Timer1");
  auto tick = timer.onTimer;
  timer.onTimer = [&] {
    tick();
    const auto& s = toy.trainState();
    samples.push_back({clock.nsecsElapsed(), s.runDistance, s.trainX, s.trainY});
  };
  toy.ToyTrainStartClick();  // plays the horn first (about 2.3 s)
  const double cpu0 = cpuSeconds();
  const qint64 t0 = clock.nsecsElapsed();
  QTimer::singleShot(seconds * 1000, qApp, &QCoreApplication::quit);
  QApplication::exec();
  const double cpu = cpuSeconds() - cpu0;
  const double wall = (clock.nsecsElapsed() - t0) / 1e9;

  // Straight tiles of demo 1: pixels per second over stretches of ticks that stay on them.
  auto straight = [&](const Sample& s) {
    const int k = toy.layout.at(s.x / toyrail::kTile, s.y / toyrail::kTile);
    return k == 1 || k == 2 || k == 3;
  };
  double pixels = 0, time = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    const Sample &a = samples[i - 1], &b = samples[i];
    // A step of more than four intervals is a turntable, a marker or a stall, not running.
    if (!straight(a) || !straight(b) || b.ns - a.ns > 4LL * interval * 1000000) continue;
    pixels += 2.0 * (b.distance - a.distance);
    time += (b.ns - a.ns) / 1e9;
  }
  const double nominal = 2000.0 / interval;
  const double achieved = time > 0 ? pixels / time : 0;
  std::printf("speed %d: interval %d ms, nominal %.1f px/s, achieved %.1f px/s on straights (%+.2f %%), "
              "%d ticks, cpu %.3f s in %.1f s\n",
              speed, interval, nominal, achieved, 100.0 * (achieved - nominal) / nominal,
              toy.trainState().runDistance, cpu, wall);
  toy.closing();
  // The windows go before the application object does, as in the game itself.
  ui::Application::instance().destroyForms();
  return 0;
}
