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
  if (interval_ > 0)
    clock().arm(this, interval_);
  else
    clock().disarm(this);
}

void Timer::fire() {
  interval_ = 0;
  if (onTimer) onTimer();
}

}  // namespace ui
