// A timer whose Tag holds the state number of the sequence it drives. Setting an
// interval above 0 arms it for one tick; each tick disarms it first and then runs the
// owner's handler, which stores the next state and interval to go on.
#pragma once

#include <functional>

#include "ui/Component.h"

namespace ui {

class Timer : public Component {
 public:
  Timer(Form& form, const QString& name);
  ~Timer() override;
  int interval() const { return interval_; }
  // > 0 arms the timer to tick once after that many milliseconds; 0 stops it.
  void setInterval(int ms);
  void stop() { setInterval(0); }
  bool armed() const { return interval_ > 0; }
  std::function<void()> onTimer;
  // Run by the clock when the timer falls due.
  void fire();

 private:
  int interval_ = 0;
};

}  // namespace ui
