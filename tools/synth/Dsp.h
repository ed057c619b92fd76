// Small signal-processing pieces for the sound synthesiser: a seeded noise source,
// filters and envelope shapes. Everything is deterministic for a given seed.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace synth {

inline constexpr int kRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

// A part of the file under construction: samples at kRate, time 0 at the part's start.
using Buffer = std::vector<float>;

inline int toSample(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

// xorshift64*: the same noise on every compiler and standard library.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {
    if (state_ == 0) state_ = 1;
  }
  std::uint64_t next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
  }
  double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
  double bipolar() { return uniform() * 2.0 - 1.0; }
  double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

 private:
  std::uint64_t state_;
};

// Second-order filter after the well-known audio cookbook formulas.
class Biquad {
 public:
  void lowpass(double freq, double q) { design(freq, q, Kind::Low); }
  void highpass(double freq, double q) { design(freq, q, Kind::High); }
  // Constant 0 dB peak gain band-pass.
  void bandpass(double freq, double q) { design(freq, q, Kind::Band); }
  float tick(float x) {
    const double y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return static_cast<float>(y);
  }

 private:
  enum class Kind { Low, High, Band };
  void design(double freq, double q, Kind kind) {
    const double nyquistSafe = 0.45 * kRate;
    if (freq > nyquistSafe) freq = nyquistSafe;
    if (freq < 10.0) freq = 10.0;
    const double w = kTwoPi * freq / kRate;
    const double cw = std::cos(w);
    const double alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    double b0 = 0, b1 = 0, b2 = 0;
    switch (kind) {
      case Kind::Low:
        b0 = (1.0 - cw) / 2.0;
        b1 = 1.0 - cw;
        b2 = b0;
        break;
      case Kind::High:
        b0 = (1.0 + cw) / 2.0;
        b1 = -(1.0 + cw);
        b2 = b0;
        break;
      case Kind::Band:
        b0 = alpha;
        b1 = 0.0;
        b2 = -alpha;
        break;
    }
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = -2.0 * cw / a0;
    a2_ = (1.0 - alpha) / a0;
  }
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double z1_ = 0, z2_ = 0;
};

// Gentle one-pole low-pass (6 dB per octave), the finishing touch on bright parts.
class OnePole {
 public:
  explicit OnePole(double cutoff) : a_(std::exp(-kTwoPi * cutoff / kRate)) {}
  float tick(float x) {
    y_ = (1.0 - a_) * x + a_ * y_;
    return static_cast<float>(y_);
  }

 private:
  double a_;
  double y_ = 0.0;
};

// Rises from 0 to 1 along half a cosine: no corner for the ear to hear as a click.
inline double smoothRamp(double x) {
  if (x <= 0.0) return 0.0;
  if (x >= 1.0) return 1.0;
  return 0.5 - 0.5 * std::cos(kPi * x);
}

// Attack-sustain-release shape of a held note lasting `held` seconds, then `release`.
inline double holdEnvelope(double t, double attack, double held, double release) {
  if (t < 0.0) return 0.0;
  if (t < attack) return smoothRamp(t / attack);
  if (t < held) return 1.0;
  return 1.0 - smoothRamp((t - held) / release);
}

// Struck sound: a short smooth attack, then an exponential decay with time constant tau.
inline double strikeEnvelope(double t, double attack, double tau) {
  if (t < 0.0) return 0.0;
  if (t < attack) return smoothRamp(t / attack);
  return std::exp(-(t - attack) / tau);
}

inline double semitones(double n) { return std::pow(2.0, n / 12.0); }

inline void addSample(Buffer& b, int i, double v) {
  if (i >= 0 && i < static_cast<int>(b.size())) b[static_cast<std::size_t>(i)] += static_cast<float>(v);
}

}  // namespace synth
