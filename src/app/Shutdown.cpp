// Termination signals and the session's end, turned into a normal close on the event loop.
#include "app/Shutdown.h"

#include <QGuiApplication>
#include <QPointer>
#include <QSessionManager>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "ui/Ports.h"

namespace app {

namespace {

int wakeFds[2] = {-1, -1};
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

struct Handlers {
  std::function<void()> closeNormally;
  std::function<void()> saveState;
  QPointer<QSocketNotifier> notifier;
  bool closed = false;
};

Handlers& handlers() {
  static Handlers h;
  return h;
}

extern "C" void onTerminationSignal(int sig) {
  const int saved = errno;
  const unsigned char n = static_cast<unsigned char>(sig);
  [[maybe_unused]] const ssize_t written = ::write(wakeFds[1], &n, 1);
  errno = saved;
}

void onWake() {
  Handlers& h = handlers();
  unsigned char n;
  while (::read(wakeFds[0], &n, 1) == 1) {
  }
  // One polite close; a second signal while it runs takes the default way out.
  for (int sig : kSignals) {
    struct sigaction current {};
    if (::sigaction(sig, nullptr, &current) == 0 && current.sa_handler == onTerminationSignal)
      std::signal(sig, SIG_DFL);
  }
  if (h.notifier) h.notifier->setEnabled(false);
  h.closed = true;
  // Nobody is left to answer: the open messages and questions go, and the close's own
  // (a failed save) do not wait either.
  ui::endWaitingOnThePlayer();
  if (h.closeNormally) h.closeNormally();
}

}  // namespace

void installShutdownHandlers(std::function<void()> closeNormally, std::function<void()> saveState) {
  Handlers& h = handlers();
  h.closeNormally = std::move(closeNormally);
  h.saveState = std::move(saveState);
  h.closed = false;
  if (wakeFds[0] < 0) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, wakeFds) != 0) return;
  }
  if (!h.notifier) {
    h.notifier = new QSocketNotifier(wakeFds[0], QSocketNotifier::Read, qApp);
    QObject::connect(h.notifier, &QSocketNotifier::activated, qApp, [] { onWake(); });
    // Saving without closing: the session may still be cancelled by another program.
    if (auto* gui = qobject_cast<QGuiApplication*>(qApp)) {
      QObject::connect(gui, &QGuiApplication::commitDataRequest, gui, [](QSessionManager&) {
        if (handlers().saveState) handlers().saveState();
      });
    }
  }
  h.notifier->setEnabled(true);

  struct sigaction action {};
  action.sa_handler = onTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int sig : kSignals) {
    // A signal ignored from the start stays ignored: `nohup rolvex` means the closing
    // terminal must not end the game.
    struct sigaction previous {};
    if (::sigaction(sig, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
    ::sigaction(sig, &action, nullptr);
  }
}

bool closedBySignal() { return handlers().closed; }

}  // namespace app
