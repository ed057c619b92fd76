// The toy train as the player sees it: runs the game's own window with the toy railway page
// on a loop round the whole table (no turntables, no markers: 1,640 pixels a lap) at a given
// speed, notes where the locomotive stands each time the window is painted, and prints the
// lap times, the speed achieved against the nominal one, the stalls (the picture standing
// still for longer than two steps should take), the pictures painted a second and the
// process's CPU time, with the game's sounds off. Run it under a real X server
// (tools/toybench/run).
//   rolvex_toy_speed SPEED SECONDS [--bare]
// The run lasts SECONDS, or long enough for three laps at the nominal speed. With --bare it
// is the yardstick instead: a bare window that moves a 69 x 69 picture one pixel every
// millisecond, for SECONDS.
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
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
  std::printf("bare window: cpu %.2f s in %d s\n", cpuSeconds() - cpu0, seconds);
  return 0;
}

// The loop round the whole table: curves in the corners, straights between.
toyrail::Layout tableLoop() {
  using namespace toyrail;
  Layout l;
  for (int c = 0; c < kCols; ++c)
    for (int r = 0; r < kRows; ++r) {
      const bool top = r == 0, bottom = r == kRows - 1, left = c == 0, right = c == kCols - 1;
      int k = 0;
      if (top && left) k = 7;
      else if (top && right) k = 4;
      else if (bottom && left) k = 6;
      else if (bottom && right) k = 5;
      else if (top || bottom) k = 1;
      else if (left || right) k = 3;
      l.set(c, r, k);
    }
  return l;  // the markers stay parked beside the table
}

constexpr int kLapPixels = 1640;
constexpr int kLapTicks = kLapPixels / 2;

// One painting of the window: when, and how far the train shown had come.
struct Sample {
  qint64 ns;
  int distance;
  QPoint at;
};

// Notes the locomotive's place each time the main window is about to be painted.
class PaintWatch : public QObject {
 public:
  PaintWatch(QWidget* window, QWidget* loco, const toyrail::TrainState& train, const QElapsedTimer& clock)
      : window_(window), loco_(loco), train_(train), clock_(clock) {}
  std::vector<Sample> samples;
  bool on = false;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    // Qt paints a window's widgets on the update request it posts to the window's widget
    // (or its QWindow) after a change.
    if (on && (o == window_ || o == window_->windowHandle()) && e->type() == QEvent::UpdateRequest)
      samples.push_back({clock_.nsecsElapsed(), train_.runDistance, loco_->pos()});
    return false;
  }

 private:
  QWidget* window_;
  QWidget* loco_;
  const toyrail::TrainState& train_;
  const QElapsedTimer& clock_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  const int speed = args.value(1, QStringLiteral("24")).toInt();
  const int seconds = args.value(2, QStringLiteral("20")).toInt();
  if (args.contains(QStringLiteral("--bare"))) return runBare(seconds);

  ui::installQtPorts();
  app::createForms();
  auto& main = static_cast<mainwindow::TForm1&>(*ui::Application::instance().mainForm());
  main.show();
  QCoreApplication::processEvents();
  // The game's sounds off (after start-up has read the settings), as the bare window has
  // none: without a sound server every sound would be an attempt to reach one, which is the
  // sound service's cost, not the train's.
  main.get<ui::CheckBox>("CheckBox1").setChecked(false);
  main.CheckBox1Click();
  main.showPage(toyrail::kToyPage);
  auto& toy = dynamic_cast<toyrail::ToyRailwayPage&>(*main.pageGame(toyrail::kToyPage));
  main.get<ui::TrackBar>("TrackBar1").setPosition(speed);
  const int interval = toy.speedInterval();
  const double nominal = 2000.0 / interval;
  toy.layout = tableLoop();
  toy.RedrawLayout();
  QCoreApplication::processEvents();

  QElapsedTimer clock;
  clock.start();
  QWidget* loco = main.get<ui::Image>("lokoimg").widget();
  PaintWatch watch(main.widget(), loco, toy.trainState(), clock);
  app.installEventFilter(&watch);
  toy.ToyTrainStartClick();  // plays the horn first (about 2.3 s)
  watch.on = true;
  const double cpu0 = cpuSeconds();
  const qint64 t0 = clock.nsecsElapsed();
  const int runMs = std::max(seconds * 1000, int(std::ceil(3.1 * kLapPixels / nominal * 1000)));
  QTimer::singleShot(runMs, qApp, &QCoreApplication::quit);
  QApplication::exec();
  watch.on = false;
  const double cpu = cpuSeconds() - cpu0;
  const double wall = (clock.nsecsElapsed() - t0) / 1e9;
  const std::vector<Sample>& s = watch.samples;

  // Lap times: when the distance shown passed each multiple of a lap, between two paintings
  // taken proportionally.
  std::vector<double> crossings;
  for (std::size_t i = 1; i < s.size(); ++i)
    for (int lap = s[i - 1].distance / kLapTicks + 1; lap * kLapTicks <= s[i].distance; ++lap) {
      const double f = double(lap * kLapTicks - s[i - 1].distance) / (s[i].distance - s[i - 1].distance);
      crossings.push_back((s[i - 1].ns + f * (s[i].ns - s[i - 1].ns)) / 1e9);
    }
  std::vector<double> laps;
  for (std::size_t i = 1; i < crossings.size(); ++i) laps.push_back(crossings[i] - crossings[i - 1]);

  // Stalls: the picture standing still on screen for longer than two of its steps, a step
  // being a frame or a tick interval, whichever is longer.
  const double frameMs = 1000.0 / 60;
  const double stepMs = std::max<double>(interval, frameMs);
  int stalls = 0, moves = 0;
  double longest = 0;
  qint64 lastMove = -1;
  for (std::size_t i = 1; i < s.size(); ++i) {
    if (s[i].at == s[i - 1].at) continue;
    ++moves;
    if (lastMove >= 0) {
      const double gap = (s[i].ns - lastMove) / 1e6;
      longest = std::max(longest, gap);
      if (gap > 2 * stepMs) {
        ++stalls;
        std::fprintf(stderr, "stall of %.0f ms at %.3f s\n", gap, (lastMove - t0) / 1e9);
      }
    }
    lastMove = s[i].ns;
  }

  std::printf("speed %d: interval %d ms, nominal %.1f px/s, lap %.3f s", speed, interval, nominal, kLapPixels / nominal);
  if (!laps.empty()) {
    double sum = 0;
    for (double l : laps) sum += l;
    const double mean = sum / laps.size();
    const auto [lo, hi] = std::minmax_element(laps.begin(), laps.end());
    const double achieved = kLapPixels / mean;
    std::printf("; %zu laps of %.3f s (%.3f to %.3f), %.1f px/s (%+.2f %%)", laps.size(), mean, *lo, *hi, achieved,
                100.0 * (achieved - nominal) / nominal);
  } else {
    std::printf("; no whole lap");
  }
  std::printf("; %d stalls, longest still %.0f ms; %.1f moves and %.1f paintings a second; cpu %.2f s in %.1f s\n",
              stalls, longest, moves / wall, s.size() / wall, cpu, wall);
  toy.closing();
  // The windows go before the application object does, as in the game itself.
  ui::Application::instance().destroyForms();
  return 0;
}
