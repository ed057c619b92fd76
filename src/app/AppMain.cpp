// The program's entry.
#include "app/AppMain.h"

#include <sys/resource.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <functional>

#include "app/ButtonPictures.h"
#include "app/DialogPanels.h"
#include "app/MainWindow.h"
#include "app/Shutdown.h"
#include "bonus/BonusForms.h"
#include "bonus/MiniPuzzle.h"
#include "maingame/ResourceWindow.h"
#include "settings/FormState.h"
#include "settings/SettingsStore.h"
#include "texts/Language.h"
#include "toyrail/ToyArt.h"
#include "toyrail/ToyRailwayPage.h"
#include "ui/ArtCache.h"
#include "ui/GameStyle.h"
#include "ui/Ports.h"
#include "ui/System.h"

// The version record of the executable, found in the file by FileVersionText.
extern "C" __attribute__((used)) const char kRolvexFileVersionRecord[] = "ROLVEX-FILEVERSION:" ROLVEX_VERSION;

namespace app {

void createForms() {
  ui::installGameStyle();
  auto& a = ui::Application::instance();
  a.create<mainwindow::TForm1>();
  a.create<resources::TRes>();
  mini::AddPictureSource(&resources::RenderScenePicture);
  mini::AddPictureSource(&toyrail::PuzzlePicture);
  a.create<dialog::TTogDlg>();
  a.create<buttonpictures::TBonusF>();
  a.create<toyrail::TTintoyF>();
  a.create<mini::TMiniF>();
  a.create<blok::TBlokF>();
  a.create<bane::TBaneF>();
  a.create<gods::TGodsF>();
  a.create<bagage::TBagF>();
  a.create<slide::TSlideF>();
}

void finishStartUp() {
  auto& main = static_cast<mainwindow::TForm1&>(*ui::Application::instance().mainForm());
  QApplication::setWindowIcon(QIcon(QPixmap::fromImage(ui::picture(QStringLiteral("AppIcon")))));
  main.LoadDeferredArt();
  ui::Application::instance().makeAllContent();
  // Fonts, layouts and the first page's pictures leave freed memory behind.
  ui::releaseFreeMemory();
}

namespace {

const char kUsage[] =
    "Usage: rolvex [inifilename=FILE]\n"
    "\n"
    "Rolvex, a railway puzzle game collection.\n"
    "\n"
    "  inifilename=FILE  keep the settings in FILE; [USER] in it stands for the login name\n"
    "  --help            show this text\n"
    "  --version         show the version\n";

// Runs a function once, as soon as the watched window has painted its first frame.
class AfterFirstPaint : public QObject {
 public:
  AfterFirstPaint(QWidget* w, std::function<void()> then) : then_(std::move(then)) {
    w->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Paint && then_) {
      watched->removeEventFilter(this);
      QTimer::singleShot(0, qApp, std::move(then_));
      then_ = nullptr;
    }
    return false;
  }

 private:
  std::function<void()> then_;
};

// Tells a script driving the game from outside that a message or question is open, so
// that what it does next (a signal) meets the game waiting on the player.
class ModalReport : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Show && watched->isWidgetType()) {
      auto* w = static_cast<QWidget*>(watched);
      if (w->isWindow() && w->isModal()) {
        std::printf("modal %lld\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
        std::fflush(stdout);
      }
    }
    return false;
  }
};

// Where this copy keeps its settings and finds its data: a player or a packager asking
// --help is usually asking exactly that. A core application knows the executable's path
// without touching the window system.
void printFileLocations(int argc, char** argv) {
  QCoreApplication core(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("rolvex"));
  const QString settings = settings::chooseSettingsFileName({});
  const QString language =
      language::FindLanguageFile(QString::fromLatin1(language::kDanishFile), QCoreApplication::applicationDirPath());
  const QString data = language.isEmpty()
                           ? QStringLiteral("(none found: built-in texts, no sound)")
                           : QFileInfo(language).absolutePath();
  std::printf("\nFiles:\n  settings  %s\n  data      %s\n", qPrintable(QDir::toNativeSeparators(settings)),
              qPrintable(QDir::toNativeSeparators(data)));
}

}  // namespace

int run(int argc, char** argv) {
  // Answered before any window system is touched, so they work without a display.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      printFileLocations(argc, argv);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("Rolvex %s\n", ROLVEX_VERSION);
      return 0;
    }
  }
  // Through the X server's shared memory every flush ends in a round trip before the next
  // paint may touch the segment, which wakes two threads on each tick of the level clock;
  // a window this small sends its few changed pixels over the socket just as fast.
  if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
  ui::skipUnreachableSessionBus();
  QApplication qapp(argc, argv);
  QApplication::setApplicationName(QStringLiteral("rolvex"));
  // Ties the window to the installed desktop entry (its icon and name in docks and
  // task switchers, the app id on Wayland).
  QGuiApplication::setDesktopFileName(QStringLiteral(ROLVEX_APP_ID));
  ui::installQtPorts();
  ui::widenDisplayConnection();
  ui::Application::instance().title = QStringLiteral("Rolvex");
  createForms();
  auto& main = static_cast<mainwindow::TForm1&>(*ui::Application::instance().mainForm());
  // What the first frame does not need waits until it is on the screen.
  const bool quitAfterPaint = qEnvironmentVariableIsSet("ROLVEX_QUIT_AFTER_FIRST_PAINT");
  // Scripts that drive the game from outside (tests/app/signal_save.sh) wait for these
  // reports: the first frame ("painted") and every message or question opened ("modal").
  const bool reportPaint = quitAfterPaint || qEnvironmentVariableIsSet("ROLVEX_REPORT_FIRST_PAINT");
  ModalReport modalReport;
  if (qEnvironmentVariableIsSet("ROLVEX_REPORT_FIRST_PAINT")) qapp.installEventFilter(&modalReport);
  auto* firstPaint = new AfterFirstPaint(main.widget(), [quitAfterPaint, reportPaint] {
    if (reportPaint) {
      rusage u{};
      getrusage(RUSAGE_SELF, &u);
      const long long cpuMs = (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000LL +
                              (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000;
      std::printf("painted %lld cpu %lld\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()), cpuMs);
      std::fflush(stdout);
    }
    if (quitAfterPaint) {  // start-up measurements (tools/startbench) end here
      QCoreApplication::quit();
      return;
    }
    finishStartUp();
  });
  // A signal or the session's end closes the game as its Quit button does; a quit that
  // comes some other way still saves (after a normal close the store is released and
  // this saves nothing twice).
  installShutdownHandlers([&main] { main.close(); }, [] { settings::SaveGameState(); });
  QObject::connect(&qapp, &QCoreApplication::aboutToQuit, [] { settings::SaveGameState(); });
  main.show();
  // A signal during a start-up message has closed the game already: the loop would wait
  // for a quit that has come and gone.
  const int status = closedBySignal() ? 0 : QApplication::exec();
  delete firstPaint;
  ui::Application::instance().destroyForms();
  // The sound player must close its audio connection while the application still exists.
  ui::ports().sound.reset();
  return status;
}

}  // namespace app
