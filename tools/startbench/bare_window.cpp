// A bare 708 x 556 Qt window that quits after its first paint: the yardstick for the
// game's start-up time, memory and idle wakeups (tools/startbench/measure). With --stay it
// stays open after its first paint; with --tick (implies --stay and --text) it also counts
// seconds in a corner on a precise one-second timer, the plainest form of the level clock.
#include <sys/resource.h>

#include <QApplication>
#include <QDateTime>
#include <cstdio>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {
// With --text the window also draws a line of text, which loads the font database as
// every real window must.
bool withText = false;
bool stay = false;
bool tick = false;

long long cpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000LL + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000;
}

class Window : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(58, 46, 38));
    if (withText) {
      p.setPen(Qt::white);
      p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Rolvex"));
      if (tick) p.drawText(clockRect(), Qt::AlignCenter, QString::number(seconds_));
    }
    if (painted_) return;
    painted_ = true;
    QTimer::singleShot(0, qApp, [] {
      std::printf("painted %lld cpu %lld\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()), cpuMs());
      std::fflush(stdout);
      if (!stay) QCoreApplication::quit();
    });
  }

 public:
  static QRect clockRect() { return QRect(10, 10, 60, 24); }
  void startClock() {
    clock_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&clock_, &QTimer::timeout, this, [this] {
      ++seconds_;
      update(clockRect());
    });
    clock_.start(1000);
  }

 private:
  bool painted_ = false;
  int seconds_ = 0;
  QTimer clock_;
};
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  withText = QCoreApplication::arguments().contains(QStringLiteral("--text"));
  tick = QCoreApplication::arguments().contains(QStringLiteral("--tick"));
  stay = tick || QCoreApplication::arguments().contains(QStringLiteral("--stay"));
  Window w;
  if (tick) {
    withText = true;
    w.startClock();
  }
  w.setWindowTitle(QStringLiteral("bare"));
  w.setFixedSize(708, 556);
  w.show();
  return QApplication::exec();
}
