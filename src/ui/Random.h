// A small deterministic random generator (PCG32) with an unbiased uniform draw, so that
// a seed deals the same board with every standard library.
#pragma once

#include "ui/Ports.h"

namespace ui {

class Pcg32Random : public Random {
 public:
  explicit Pcg32Random(std::uint64_t seed = 0x853c49e6748fea9bULL) { Pcg32Random::seed(seed); }
  void seed(std::uint64_t s) override;
  void randomize() override;
  int below(int n) override;
  std::uint32_t next();

 private:
  std::uint64_t state_ = 0;
  std::uint64_t inc_ = 0xda3e39cb94b95bdbULL;
};

}  // namespace ui
