// Fakes of the ports: a virtual clock, scripted dialogs and file dialogs, a recording
// sound player, a seeded random source, a fake machine. Install them with installFakePorts().
#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "ui/Form.h"
#include "ui/Ports.h"
#include "ui/Random.h"

namespace fakes {

// Virtual time: pause(ms) advances time at once and fires the timers that fall due, in
// order of due time (ties in the order they were armed). Waits and timers keep the steady
// pace of the production clock; a test can make wake-ups late and work take time to see
// that the pace is kept.
class VirtualClock : public ui::Clock {
 public:
  std::int64_t now() override { return now_; }
  void pause(int ms) override;
  void pauseNoInput(int ms) override { pause(ms); }
  void processEvents() override;
  bool quitting() override { return quit; }
  void arm(ui::Timer* timer, std::int64_t at) override { due_[timer] = {at, seq_++}; }
  void disarm(ui::Timer* timer) override { due_.erase(timer); }

  // Lets ms of virtual time pass as the event loop would, firing timers; like input, it
  // starts a fresh pace.
  void advance(int ms);
  // Runs timers until none is armed or limitMs of virtual time has passed; true when idle.
  bool runUntilIdle(std::int64_t limitMs = 3'600'000);
  bool anyArmed() const { return !due_.empty(); }
  // When a given timer is due, or -1.
  std::int64_t dueTime(const ui::Timer* timer) const;
  // Time spent working: the clock moves on and no timer fires meanwhile.
  void work(int ms) { now_ += ms > 0 ? ms : 0; }

  // Called at the start of every pause with its length, so a test can put input in the
  // middle of an in-place animation.
  std::function<void(int ms)> onPause;
  // Each wake-up (a pause's end, a timer's tick) takes the front entry in ms longer than
  // due, as a busy machine would.
  std::deque<int> lateWakeups;
  bool quit = false;
  int pauses = 0;

 private:
  void advanceTo(std::int64_t target);
  int late();
  std::int64_t now_ = 0;
  std::uint64_t seq_ = 0;
  std::map<ui::Timer*, std::pair<std::int64_t, std::uint64_t>> due_;
};

// Modal windows answered from a script. An answer may act on the form first (click one
// of its buttons) and returns the answer to give.
class ScriptedDialogs : public ui::Dialogs {
 public:
  using Answer = std::function<bool(ui::Form&)>;
  bool execModal(ui::Form& form) override;
  void message(const QString& text) override { messages.push_back(text); }

  void answer(bool yes) {
    answers.push_back([yes](ui::Form&) { return yes; });
  }
  // Clicks the named speed button or push button of the form and gives its answer.
  void click(const QString& buttonName);

  std::deque<Answer> answers;
  struct Shown {
    QString form, caption;
    int clientWidth, clientHeight;
  };
  std::vector<Shown> shown;
  QStringList messages;
  int unanswered = 0;  // modal runs with no scripted answer (answered no)
};

class ScriptedFileDialogs : public ui::FileDialogs {
 public:
  bool execute(ui::FileDialog& dialog) override;
  std::deque<QString> files;  // an empty entry cancels
  QStringList titles;
};

class RecordingSoundPlayer : public ui::SoundPlayer {
 public:
  bool open(const QString& path) override;
  void close() override { isOpen_ = false; }
  bool isOpen() const override { return isOpen_; }
  void play(int fromMs, int toMs, bool notify) override {
    played.push_back({fromMs, toMs, notify, ui::ports().clock ? ui::clock().now() : 0});
  }
  void stop() override { ++stops; }
  // Ends a notified play as the device would.
  void finish() {
    if (finished) finished();
  }

  struct Play {
    int fromMs, toMs;
    bool notify;
    std::int64_t at;  // the clock's time when it began
  };
  std::vector<Play> played;
  QStringList opened;
  bool openSucceeds = true;
  int stops = 0;

 private:
  bool isOpen_ = false;
};

class FakeCursors : public ui::Cursors {
 public:
  int current() const override { return current_; }
  void set(int number) override {
    current_ = number;
    history.push_back(number);
  }
  void add(int number, const QImage& picture, int hotX, int hotY) override {
    registered.push_back(number);
    pictures[number] = {picture, QPoint(hotX, hotY)};
  }
  std::vector<int> history, registered;
  // The last picture and hot spot registered under each number.
  std::map<int, std::pair<QImage, QPoint>> pictures;

 private:
  int current_ = 0;
};

// The same numbers in every run: randomize() keeps the seeded sequence.
class SeededRandom : public ui::Pcg32Random {
 public:
  explicit SeededRandom(std::uint64_t s = 12345) : Pcg32Random(s) {}
  void randomize() override { ++randomizeCalls; }
  int randomizeCalls = 0;
};

class FakeSystem : public ui::System {
 public:
  QString loginName() const override { return login; }
  QSize screenSize() const override { return screen; }
  double refreshRate(QPoint) const override { return refresh; }
  QString executablePath() const override { return exe; }
  QStringList arguments() const override { return args; }
  void beep() override { ++beeps; }
  QString login = QStringLiteral("player1");
  QSize screen{1024, 768};
  double refresh = 60.0;
  QString exe = QStringLiteral("/opt/rolvex/rolvex");
  QStringList args{QStringLiteral("/opt/rolvex/rolvex")};
  int beeps = 0;
};

struct FakePorts {
  VirtualClock* clock;
  RecordingSoundPlayer* sound;
  ScriptedDialogs* dialogs;
  ScriptedFileDialogs* fileDialogs;
  FakeCursors* cursors;
  SeededRandom* random;
  FakeSystem* system;
};

// Replaces every port with a fresh fake and returns them for inspection.
FakePorts installFakePorts(std::uint64_t seed = 12345);

}  // namespace fakes
