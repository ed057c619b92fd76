// A bare 708 x 556 Qt window that quits after its first paint: the yardstick for the
// game's start-up time (tools/startbench/measure).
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

class Window : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(58, 46, 38));
    if (withText) {
      p.setPen(Qt::white);
      p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Rolvex"));
    }
    QTimer::singleShot(0, qApp, [] {
      std::printf("painted %lld\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
      std::fflush(stdout);
      QCoreApplication::quit();
    });
  }
};
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  withText = QCoreApplication::arguments().contains(QStringLiteral("--text"));
  Window w;
  w.setWindowTitle(QStringLiteral("bare"));
  w.setFixedSize(708, 556);
  w.show();
  return QApplication::exec();
}
