// Ports: everything that leaves the program or waits on a person goes through one of
// these interfaces, so that tests can swap in fakes (tests/support) for the Qt ones.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace ui {

class Form;
class Timer;
class FileDialog;

// Time as the game sees it. Production runs on the Qt event loop; tests run on a
// virtual clock whose pause() advances time at once and fires the timers that fall due.
//
// Steady pacing: a step that follows another counts its wait from the previous step's
// deadline, not from whenever the work before it ended. A timer's handler is paced from
// the time its timer was due, and each wait in place moves that pace point on to the
// wait's own deadline. A deadline never lies before now, so a late wake-up is made up at
// the next step and a sequence of stated waits keeps its stated length. Input starts a
// fresh pace from now.
class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since an arbitrary start; never goes back.
  virtual std::int64_t now() = 0;
  // Waits until ms after the pace point while pending events (input included) run.
  virtual void pause(int ms) = 0;
  // The same while the window repaints but input is held back.
  virtual void pauseNoInput(int ms) = 0;
  // Runs the pending events once.
  virtual void processEvents() = 0;
  // True once the application has been asked to quit: a handler that paused must stop.
  virtual bool quitting() = 0;
  // Timer service used by ui::Timer: a timer due at clock time `at` (at once when that
  // has passed), or disarmed.
  virtual void arm(Timer* timer, std::int64_t at) = 0;
  virtual void disarm(Timer* timer) = 0;

  // Where the running step's waits count from: the deadline it was due at, or now.
  std::int64_t paceFrom() {
    const std::int64_t t = now();
    return pace_ && *pace_ < t ? *pace_ : t;
  }
  // The deadline of a wait or timer of ms stated now: never earlier than now.
  std::int64_t deadlineAfter(int ms) { return std::max(paceFrom() + std::max(ms, 0), now()); }

 protected:
  // For the implementations: input and other fresh events drop the pace point; a timer's
  // handler and the rest of a step after a wait keep it.
  void startFresh() { pace_.reset(); }
  void keepPace(std::int64_t deadline) { pace_ = deadline; }
  // Runs a timer that fell due at `due` with its handler paced from there; whatever ran
  // around it keeps its own pace point.
  void fire(Timer& timer, std::int64_t due);
  // The running step's pace point; none when it began fresh.
  std::optional<std::int64_t> pace_;
};

// Plays millisecond segments of one sound file (mono PCM WAV).
class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  // Opens and decodes the file; false (and silent from then on) when it cannot.
  virtual bool open(const QString& path) = 0;
  virtual void close() = 0;
  virtual bool isOpen() const = 0;
  // Plays [fromMs, toMs) of the file and returns at once; a new play cuts off the last.
  // When notify is set, finished() is called once the segment has been heard to its end.
  virtual void play(int fromMs, int toMs, bool notify) = 0;
  virtual void stop() = 0;
  std::function<void()> finished;
  // Called instead of finished() when playing failed (no sound server, a broken stream).
  std::function<void()> failed;
};

// Modal windows: the dialog window's panels and the message window.
class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // Shows the form modally over the main window; returns the form's modal result
  // (true for yes). The form decides its answer through Form::closeModal().
  virtual bool execModal(Form& form) = 0;
  // A message with an OK button, in the game's own look.
  virtual void message(const QString& text) = 0;
};

// Open and save dialogs: fills in the dialog's file name and returns true when the
// player chose a file.
class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  virtual bool execute(FileDialog& dialog) = 0;
};

// The screen cursor: a table of numbered cursors, 0 the default arrow.
class Cursors {
 public:
  virtual ~Cursors() = default;
  virtual int current() const = 0;
  virtual void set(int number) = 0;
  // Registers a picture (hot spot given) as cursor number `number`.
  virtual void add(int number, const class QImage& picture, int hotX, int hotY) = 0;
};

// Uniform random numbers from a small generator of our own, so that a seed gives the
// same game on every standard library.
class Random {
 public:
  virtual ~Random() = default;
  virtual void seed(std::uint64_t seed) = 0;
  // Reseeds from the clock in production; tests keep their fixed sequence.
  virtual void randomize() = 0;
  // A uniform draw from 0 to n - 1; 0 when n <= 0.
  virtual int below(int n) = 0;
};

// Facts of the machine and the person at it.
class System {
 public:
  virtual ~System() = default;
  virtual QString loginName() const = 0;
  virtual QSize screenSize() const = 0;
  // The part of the screen around `at` that windows may use (without panels and docks):
  // the screen that holds the point, else the primary one.
  virtual QRect availableGeometry(QPoint at) const {
    (void)at;
    return QRect(QPoint(0, 0), screenSize());
  }
  // Frames a second of the screen around `at` (the primary one where no screen holds it).
  virtual double refreshRate(QPoint at) const {
    (void)at;
    return 60.0;
  }
  virtual QString executablePath() const = 0;
  virtual QStringList arguments() const = 0;
  virtual void beep() = 0;
};

// The ports in force. main() installs the Qt ones; tests install fakes.
struct Ports {
  std::unique_ptr<Clock> clock;
  std::unique_ptr<SoundPlayer> sound;
  std::unique_ptr<Dialogs> dialogs;
  std::unique_ptr<FileDialogs> fileDialogs;
  std::unique_ptr<Cursors> cursors;
  std::unique_ptr<Random> random;
  std::unique_ptr<System> system;
};

Ports& ports();
inline Clock& clock() { return *ports().clock; }
inline SoundPlayer& sound() { return *ports().sound; }
inline Dialogs& dialogs() { return *ports().dialogs; }
inline FileDialogs& fileDialogs() { return *ports().fileDialogs; }
inline Cursors& cursors() { return *ports().cursors; }
inline Random& random() { return *ports().random; }
inline System& system() { return *ports().system; }

// Installs the Qt-backed implementations of every port.
void installQtPorts();
// The Qt-backed message boxes, panels and file dialogs alone (tests run them over fake
// ports where a real modal loop matters). Made anew, they wait for the player again.
std::unique_ptr<Dialogs> makeQtDialogs();
std::unique_ptr<FileDialogs> makeQtFileDialogs();

// The program is ending from outside (a termination signal), perhaps before its message
// loop has even started: every message, question and file dialog open now closes as if
// cancelled, those asked from now on are answered the same way at once, and the clock
// reports quitting, so that nothing waits on a person who is no longer there.
void endWaitingOnThePlayer();
bool endingFromOutside();

// The language of Qt's own texts in the dialogs it draws (the file dialogs' buttons and
// labels): "da" or "en". Qt's translation is loaded when a dialog first needs it, so that
// the start costs nothing.
void setQtLanguage(const QString& code);
// Loads and installs the translation chosen by setQtLanguage, if not done already; false
// when Qt's translation for it cannot be found (Qt's English texts stay then).
bool applyQtLanguage();

// Lets the connection to an X server take a whole frame of the game's pictures at once.
// Without shared memory every picture is written to the server's socket, and with the
// system's default send buffer a write of the 80 KB a tick of the level clock repaints
// waits for the server to read the first part: a second wakeup on every tick. Nothing
// is done on other window systems.
void widenDisplayConnection();

}  // namespace ui
