// Timers run on the clock port, so tests can drive them in virtual time.
#include "ui/Timer.h"

#include "ui/Ports.h"

namespace ui {

Timer::Timer(Form& form, const QString& name) : Component(form, name, Kind::Timer) {}

Timer::~Timer() {
  if (interval_ > 0 && ports().clock) clock().disarm(this);
}

void Timer::setInterval(int ms) {
  interval_ = qMax(0, ms);
  if (!ports().clock) return;
  if (interval_ > 0) {
    due_ = clock().deadlineAfter(interval_);
    clock().arm(this, due_);
  } else {
    clock().disarm(this);
  }
}

void Timer::setDeadline(std::int64_t at) {
  if (!ports().clock) return;
  const std::int64_t now = clock().now();
  due_ = qMax(at, now);
  // interval() reads as armed; the stated figure is the time left.
  interval_ = static_cast<int>(qMax<std::int64_t>(1, due_ - now));
  clock().arm(this, due_);
}

void Timer::fire() {
  interval_ = 0;
  if (onTimer) onTimer();
}

void Clock::fire(Timer& timer, std::int64_t due) {
  const std::optional<std::int64_t> around = pace_;
  pace_ = due;
  timer.fire();
  pace_ = around;
}

}  // namespace ui
