// A bare 708 x 556 Qt window that quits after its first paint: the yardstick for the
// game's start-up time (tools/startbench/measure).
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {
class Window : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(rect(), QColor(58, 46, 38));
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
  }
};
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  Window w;
  w.setWindowTitle(QStringLiteral("bare"));
  w.setFixedSize(708, 556);
  w.show();
  return QApplication::exec();
}
