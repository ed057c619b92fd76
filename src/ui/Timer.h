// A timer whose Tag holds the state number of the sequence it drives. Setting an
// interval above 0 arms it for one tick; each tick disarms it first and then runs the
// owner's handler, which stores the next state and interval to go on.
#pragma once

#include <cstdint>
#include <functional>

#include "ui/Component.h"

namespace ui {

class Timer : public Component {
 public:
  Timer(Form& form, const QString& name);
  ~Timer() override;
  int interval() const { return interval_; }
  // > 0 arms the timer to tick once that many milliseconds after the running step's pace
  // point (see Clock): from its own tick inside its handler, so a sequence of states keeps
  // its stated pace; 0 stops it.
  void setInterval(int ms);
  // Arms the timer to tick at clock time `at`, at once when that has passed.
  void setDeadline(std::int64_t at);
  void stop() { setInterval(0); }
  bool armed() const { return interval_ > 0; }
  // The clock time the timer is (or was last) due at.
  std::int64_t due() const { return due_; }
  std::function<void()> onTimer;
  // Run by the clock when the timer falls due.
  void fire();

 private:
  int interval_ = 0;
  std::int64_t due_ = 0;
};

}  // namespace ui
