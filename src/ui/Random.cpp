// PCG32 (O'Neill's permuted congruential generator, XSH RR variant).
#include "ui/Random.h"

#include <chrono>

namespace ui {

void Pcg32Random::seed(std::uint64_t s) {
  state_ = 0;
  next();
  state_ += s;
  next();
}

void Pcg32Random::randomize() {
  seed(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

std::uint32_t Pcg32Random::next() {
  std::uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<std::uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Pcg32Random::below(int n) {
  if (n <= 0) return 0;
  // Rejection of the short last stretch keeps every outcome equally likely.
  const auto bound = static_cast<std::uint32_t>(n);
  const std::uint32_t threshold = (0u - bound) % bound;
  for (;;) {
    std::uint32_t r = next();
    if (r >= threshold) return static_cast<int>(r % bound);
  }
}

}  // namespace ui
