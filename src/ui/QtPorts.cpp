// The production ports: the Qt event loop as the clock, Qt dialogs, the screen cursor,
// the machine's facts. The sound player has its own file.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <dlfcn.h>
#include <sys/socket.h>

#include <functional>
#include <map>

#include "ui/Form.h"
#include "ui/MessageWindow.h"
#include "ui/PluginSoundPlayer.h"
#include "ui/Random.h"
#include "ui/System.h"

namespace ui {

Ports& ports() {
  static Ports p;
  return p;
}

namespace {

bool endingNow = false;

// Input starts a fresh pace: a press after an animation must not count from the
// animation's last deadline.
class FreshInputFilter : public QObject {
 public:
  explicit FreshInputFilter(std::function<void()> fresh) : fresh_(std::move(fresh)) {}
  bool eventFilter(QObject*, QEvent* e) override {
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::Wheel:
      case QEvent::Close:
        fresh_();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  std::function<void()> fresh_;
};

class QtClock : public Clock {
 public:
  QtClock() : input_([this] { startFresh(); }) {
    started_.start();
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [this] { quitting_ = true; });
    qApp->installEventFilter(&input_);
    // Whatever runs after the loop has waited for events starts a fresh pace: a sequence
    // that ended without input after it must not lend its last deadline to the next.
    if (auto* d = QAbstractEventDispatcher::instance())
      QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, qApp, [this] { startFresh(); });
  }
  ~QtClock() override {
    if (qApp) qApp->removeEventFilter(&input_);
  }
  std::int64_t now() override { return started_.elapsed(); }

  void pause(int ms) override { wait(deadlineAfter(ms), QEventLoop::AllEvents); }
  void pauseNoInput(int ms) override { wait(deadlineAfter(ms), QEventLoop::ExcludeUserInputEvents); }
  void processEvents() override {
    const auto step = pace_;
    QCoreApplication::processEvents();
    pace_ = step;
  }
  bool quitting() override { return quitting_ || endingNow || QCoreApplication::closingDown(); }

  void arm(Timer* timer, std::int64_t at) override {
    auto& t = timers_[timer];
    if (!t.timer) {
      t.timer = new QTimer(qApp);
      t.timer->setSingleShot(true);
      t.timer->setTimerType(Qt::PreciseTimer);
      QObject::connect(t.timer, &QTimer::timeout, t.timer, [this, timer] {
        // The timer may have been disarmed by a handler that ran first in this pass.
        auto it = timers_.find(timer);
        if (it != timers_.end() && timer->armed()) fire(*timer, it->second.due);
      });
    }
    t.due = at;
    t.timer->start(msUntil(at));
  }
  void disarm(Timer* timer) override {
    auto it = timers_.find(timer);
    if (it == timers_.end()) return;
    it->second.timer->stop();
    // Timers die with their forms at the end of the program; keep the map small anyway.
    it->second.timer->deleteLater();
    timers_.erase(it);
  }

 private:
  // Whole milliseconds from now to `at`, rounded up so that a wake-up is never early.
  int msUntil(std::int64_t at) const {
    const std::int64_t ns = at * 1'000'000 - started_.nsecsElapsed();
    return ns <= 0 ? 0 : static_cast<int>((ns + 999'999) / 1'000'000);
  }
  void wait(std::int64_t deadline, QEventLoop::ProcessEventsFlags flags) {
    if (quitting()) return;
    // Whatever runs during the wait is paced on its own.
    startFresh();
    QEventLoop loop;
    QTimer::singleShot(msUntil(deadline), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);
    loop.exec(flags);
    keepPace(std::min(deadline, now()));
  }
  struct Armed {
    QTimer* timer = nullptr;
    std::int64_t due = 0;
  };
  QElapsedTimer started_;
  bool quitting_ = false;
  FreshInputFilter input_;
  std::map<Timer*, Armed> timers_;
};

class QtDialogs : public Dialogs {
 public:
  bool execModal(Form& form) override {
    form.resetModalResult();
    if (endingNow) return false;
    QWidget* w = form.widget();
    if (Form* main = Application::instance().mainForm(); main && main != &form) {
      // Centred over the main window.
      QRect m = main->widget()->geometry();
      w->adjustSize();
      w->move(m.center() - QPoint(w->width() / 2, w->height() / 2));
    }
    w->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);
    form.show();
    class HideWatch : public QObject {
     public:
      explicit HideWatch(QEventLoop& l) : loop_(l) {}
      bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Hide) loop_.quit();
        return false;
      }
      QEventLoop& loop_;
    } watch(loop);
    w->installEventFilter(&watch);
    if (w->isVisible()) loop.exec();
    w->removeEventFilter(&watch);
    w->hide();
    w->setWindowModality(Qt::NonModal);
    // The keys go back to the window the panel stood over, so a keyboard player goes on
    // there at once (without a window manager nothing else would give them back).
    if (Form* main = Application::instance().mainForm(); main && main != &form && main->visible())
      main->widget()->activateWindow();
    return form.modalResult();
  }
  void message(const QString& text) override {
    if (endingNow) return;
    Form* main = Application::instance().mainForm();
    showGameMessage(text, main ? main->widget() : nullptr);
  }
};

// "Description|*.ext|..." pairs become Qt's "Description (*.ext);;...".
QString qtFilter(const QString& filter) {
  QStringList parts = filter.split(QLatin1Char('|'));
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2)
    out << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')) + QLatin1Char(')');
  return out.join(QStringLiteral(";;"));
}

// The file list's sizes and dates in the game's language: Qt writes them in the system's
// locale, which need not be the language the player chose.
class LocalFileDetails : public QIdentityProxyModel {
 public:
  QVariant data(const QModelIndex& index, int role) const override {
    auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files || !index.isValid()) return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    // The columns of QFileSystemModel: name, size, type, date modified.
    if (index.column() == 1 && !files->isDir(source)) return QLocale().formattedDataSize(files->size(source));
    if (index.column() == 3) return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
    return QIdentityProxyModel::data(index, role);
  }
};

class QtFileDialogs : public FileDialogs {
 public:
  bool execute(FileDialog& d) override {
    if (endingNow) return false;
    applyQtLanguage();
    QWidget* parent = d.form().widget()->isVisible() ? d.form().widget() : nullptr;
    if (Form* main = Application::instance().mainForm(); !parent && main) parent = main->widget();
    QString dir = d.fileName.isEmpty() ? d.initialDir : d.fileName;
    QFileDialog dialog(parent, d.caption(), dir, qtFilter(d.filter));
    if (d.isSave()) {
      dialog.setAcceptMode(QFileDialog::AcceptSave);
      dialog.setOption(QFileDialog::DontConfirmOverwrite);  // the game asks its own question
    } else {
      dialog.setFileMode(QFileDialog::ExistingFile);
    }
    dialog.setProxyModel(new LocalFileDetails);  // the dialog takes it as its child
    if (dialog.exec() != QDialog::Accepted) return false;
    QString chosen = dialog.selectedFiles().value(0);
    if (chosen.isEmpty()) return false;
    if (d.isSave() && !d.defaultExt.isEmpty() && QFileInfo(chosen).suffix().isEmpty())
      chosen += QLatin1Char('.') + d.defaultExt;
    d.fileName = chosen;
    return true;
  }
};

class QtCursors : public Cursors {
 public:
  int current() const override { return current_; }
  void set(int number) override {
    if (number == current_) return;
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    current_ = number;
    auto it = cursors_.find(number);
    if (number != 0 && it != cursors_.end()) QGuiApplication::setOverrideCursor(it->second);
  }
  void add(int number, const QImage& picture, int hotX, int hotY) override {
    if (!picture.isNull()) cursors_[number] = QCursor(QPixmap::fromImage(picture), hotX, hotY);
  }

 private:
  int current_ = 0;
  std::map<int, QCursor> cursors_;
};

class QtSystem : public System {
 public:
  QString loginName() const override { return systemLoginName(); }
  QSize screenSize() const override {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->size() : QSize(1024, 768);
  }
  QRect availableGeometry(QPoint at) const override {
    QScreen* s = QGuiApplication::screenAt(at);
    if (!s) s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
  }
  double refreshRate(QPoint at) const override {
    QScreen* s = QGuiApplication::screenAt(at);
    if (!s) s = QGuiApplication::primaryScreen();
    return s ? s->refreshRate() : 60.0;
  }
  QString executablePath() const override { return QCoreApplication::applicationFilePath(); }
  QStringList arguments() const override { return QCoreApplication::arguments(); }
  void beep() override { QApplication::beep(); }
};

}  // namespace

std::unique_ptr<Dialogs> makeQtDialogs() {
  endingNow = false;
  return std::make_unique<QtDialogs>();
}

std::unique_ptr<FileDialogs> makeQtFileDialogs() { return std::make_unique<QtFileDialogs>(); }

void installQtPorts() {
  Ports& p = ports();
  p.clock = std::make_unique<QtClock>();
  p.sound = std::make_unique<PluginSoundPlayer>();
  p.dialogs = makeQtDialogs();
  p.fileDialogs = makeQtFileDialogs();
  p.cursors = std::make_unique<QtCursors>();
  auto r = std::make_unique<Pcg32Random>();
  r->randomize();
  p.random = std::move(r);
  p.system = std::make_unique<QtSystem>();
}

void endWaitingOnThePlayer() {
  endingNow = true;
  // Each modal window runs a loop of its own, waiting for it to be hidden: a message box
  // and a file dialog are rejected, the game's own panels hidden (their answer is no).
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible() || !w->isModal()) continue;
    if (auto* dialog = qobject_cast<QDialog*>(w))
      dialog->reject();
    else
      w->hide();
  }
}

bool endingFromOutside() { return endingNow; }

void widenDisplayConnection() {
  auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->connection()) return;
  // The platform plugin has libxcb loaded; looked up there, the game needs no X headers.
  using GetFd = int (*)(void*);
  auto getFd = reinterpret_cast<GetFd>(dlsym(RTLD_DEFAULT, "xcb_get_file_descriptor"));
  if (!getFd) return;
  const int fd = getFd(x11->connection());
  // Asked for enough that a whole frame of the window, even at double pixel ratio (6.3 MB;
  // the system doubles what it grants), goes out without waiting for the server to read:
  // the first frame no longer stalls on it. The system caps the size at its maximum
  // (net.core.wmem_max); the least that maximum allows still holds two ticks' worth.
  const int size = 4 << 20;
  if (fd >= 0) setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
}

}  // namespace ui
