// The synthesiser's instruments: additive, modal and FM voices plus filtered noise.
#include "Instruments.h"

#include <algorithm>
#include <vector>

namespace synth {

namespace {

// Samples of the buffer an event starting at `at` may touch, lasting at most `dur`.
struct Span {
  // Index of the first sample the event may write, never below 0.
  int first;
  int last;  // exclusive
};

// Rounds start and end to samples and clips both to the buffer; last is never below first, so an
// event lying wholly outside the buffer gives an empty loop. Example with 44100 samples: at 0.9,
// dur 0.5 gives 39690 to 44100; at -0.2, dur 0.1 gives 0 to 0.
Span spanOf(const Buffer& b, double at, double dur) {
  const int first = std::max(0, toSample(at));
  const int last = std::min(static_cast<int>(b.size()), toSample(at + dur));
  return {first, std::max(first, last)};
}

}  // namespace

// Each mode adds a decaying sine at freq times its ratio; all modes share one span worked out from
// the base tau, so a mode whose tauScale is above 1 is cut off at the span's end.
void modal(Buffer& b, double at, double freq, double amp, double tau, double attack,
           std::initializer_list<Mode> modes) {
  // Seven time constants take the loudest partial below -60 dB.
  const Span s = spanOf(b, at, attack + 7.0 * tau);
  for (const Mode& m : modes) {
    const double f = freq * m.ratio;
    // Partials at or above 0.45 of the rate (19845 Hz) are skipped, the same ceiling Biquad clamps
    // to.
    if (f >= 0.45 * kRate) continue;
    // Partials far up the scale are felt as a sting rather than heard as a tone: tame them.
    const double tame = f > 7000.0 ? (7000.0 / f) * (7000.0 / f) : 1.0;
    const double w = kTwoPi * f / kRate;
    const double mTau = tau * m.tauScale;
    for (int i = s.first; i < s.last; ++i) {
      // t counts from the event's start, so every partial starts at zero phase together with the
      // envelope.
      const double t = static_cast<double>(i) / kRate - at;
      addSample(b, i, amp * m.amp * tame * strikeEnvelope(t, attack, mTau) * std::sin(w * (t * kRate)));
    }
  }
}

// A five-mode struck bar, with a very short bright noise tick at 15% of amp for the mallet.
void glock(Buffer& b, double at, double freq, double amp, double tau, Rng& rng) {
  modal(b, at, freq, amp, tau, 0.0008,
        {{1.0, 1.0, 1.0}, {1.0027, 0.22, 0.9}, {2.76, 0.28, 0.35}, {5.40, 0.10, 0.2},
         {8.93, 0.04, 0.12}});
  noiseBurst(b, at, 0.0003, 0.0012, 3000.0, 12000.0, amp * 0.15, rng);
}

// Three inharmonic modes plus a longer, lower noise knock at 35% of amp.
void woodblock(Buffer& b, double at, double freq, double amp, double tau, Rng& rng) {
  modal(b, at, freq, amp, tau, 0.0006, {{1.0, 1.0, 1.0}, {2.57, 0.35, 0.45}, {4.17, 0.15, 0.3}});
  noiseBurst(b, at, 0.0004, 0.002, 200.0, 2500.0, amp * 0.35, rng);
}

void bellStrike(Buffer& b, double at, double freq, double amp, Rng& rng) {
  // Ratios of a small hemispherical bell; the detuned pair on the prime gives the slow
  // beating that makes a real bell shimmer as it dies away.
  modal(b, at, freq, amp, 0.55, 0.001,
        {{1.0, 1.0, 1.0}, {1.0035, 0.55, 1.0}, {2.32, 0.5, 0.55}, {2.327, 0.2, 0.5},
         {4.25, 0.32, 0.3}, {6.63, 0.16, 0.18}, {9.38, 0.07, 0.1}});
  // The hammer: a hard, bright strike.
  noiseBurst(b, at, 0.0003, 0.003, 2000.0, 9000.0, amp * 0.25, rng);
}

// The tremolo dips from 1 to 0.75 at 5.5 Hz; the fourth harmonic fades with a 50 ms time constant,
// so only the attack sounds bright.
void vibe(Buffer& b, double at, double freq, double amp, double tau) {
  const Span s = spanOf(b, at, 7.0 * tau);
  const double w = kTwoPi * freq / kRate;
  for (int i = s.first; i < s.last; ++i) {
    const double t = static_cast<double>(i) / kRate - at;
    const double tremolo = 1.0 - 0.25 * (0.5 - 0.5 * std::cos(kTwoPi * 5.5 * t));
    const double n = t * kRate;
    const double v = std::sin(w * n) + 0.12 * std::sin(4.0 * w * n) * std::exp(-t / 0.05);
    addSample(b, i, amp * tremolo * strikeEnvelope(t, 0.0015, tau) * v);
  }
}

// The modulation index decays with 0.4 tau, two and a half times faster than the loudness, so the
// tone starts rich and settles towards a plain sine.
void fmBell(Buffer& b, double at, double freq, double amp, double ratio, double index, double tau) {
  const Span s = spanOf(b, at, 7.0 * tau);
  const double wc = kTwoPi * freq / kRate;
  const double wm = wc * ratio;
  for (int i = s.first; i < s.last; ++i) {
    const double t = static_cast<double>(i) / kRate - at;
    const double n = t * kRate;
    const double beta = index * std::exp(-t / (0.4 * tau));
    addSample(b, i, amp * strikeEnvelope(t, 0.001, tau) * std::sin(wc * n + beta * std::sin(wm * n)));
  }
}

// Phases are summed sample by sample because the frequency changes; sin of f times t would jump as
// f moves. f0 must be nonzero and share f1's sign, or pow gives NaN.
void fmGlide(Buffer& b, double at, double glide, double f0, double f1, double ratio, double index,
             double tau, double amp) {
  const Span s = spanOf(b, at, 7.0 * tau);
  double carrier = 0.0;
  double modulator = 0.0;
  for (int i = s.first; i < s.last; ++i) {
    const double t = static_cast<double>(i) / kRate - at;
    const double f = f0 * std::pow(f1 / f0, smoothRamp(t / glide));
    carrier += kTwoPi * f / kRate;
    modulator += kTwoPi * f * ratio / kRate;
    const double beta = index * std::exp(-t / (0.5 * tau));
    addSample(b, i, amp * strikeEnvelope(t, 0.003, tau) * std::sin(carrier + beta * std::sin(modulator)));
  }
}

// Modal with high partials that decay almost as slowly as the fundamental, which keeps the ring
// metallic.
void triangleTing(Buffer& b, double at, double freq, double amp, double tau) {
  modal(b, at, freq, amp, tau, 0.0004,
        {{1.0, 1.0, 1.0}, {2.76, 0.7, 0.9}, {5.40, 0.5, 0.8}, {8.93, 0.3, 0.7}, {13.34, 0.15, 0.6}});
}

// Two voices detuned by plus and minus 0.03 semitones; the harmonic count keeps the top harmonic
// near or under 8000 Hz, e.g. 600 Hz gives 13 and 440 Hz is capped at 16.
void brass(Buffer& b, double at, double dur, double freq, double amp, double glideSemitones) {
  const double attack = freq < 200.0 ? 0.035 : 0.022;
  // Short notes are tongued: they stop crisply so a quick call stays articulated.
  const double release = std::min(0.06, 0.35 * dur);
  const Span s = spanOf(b, at, dur + release);
  const int harmonics = std::clamp(static_cast<int>(8000.0 / freq), 1, 16);
  const double detune[2] = {semitones(-0.03), semitones(0.03)};
  for (double d : detune) {
    double phase = 0.0;
    for (int i = s.first; i < s.last; ++i) {
      const double t = static_cast<double>(i) / kRate - at;
      // The onset overshoots by up to 25%, fading with a 30 ms constant.
      const double env = holdEnvelope(t, attack, dur, release) * (1.0 + 0.25 * std::exp(-t / 0.03));
      // Lips open up during the attack: the upper harmonics arrive a little late.
      const double bright = 0.35 + 0.35 * smoothRamp(t / (attack * 1.6)) - 0.08 * smoothRamp((t - 0.3) / 0.5);
      // Vibrato fades in between 0.15 s and 0.35 s to a depth of 0.3%.
      const double vibDepth = 0.003 * smoothRamp((t - 0.15) / 0.2);
      // The pitch reaches glideSemitones at the end of the held part; the 1 ms floor keeps a zero
      // dur from dividing by zero.
      const double glide = semitones(glideSemitones * std::clamp(t / std::max(dur, 1e-3), 0.0, 1.0));
      const double f = freq * d * glide * (1.0 + vibDepth * std::sin(kTwoPi * 5.5 * t));
      phase += kTwoPi * f / kRate;
      double v = 0.0;
      double a = 1.0;
      for (int k = 1; k <= harmonics; ++k) {
        v += a / std::sqrt(static_cast<double>(k)) * std::sin(k * phase);
        a *= bright;
      }
      addSample(b, i, 0.5 * amp * env * v);
    }
  }
}

// The pitch starts 3% sharp and settles with a 40 ms constant; the fixed 1.2 s span is about five
// and a half of the 0.22 s decay constants.
void timpani(Buffer& b, double at, double freq, double amp, Rng& rng) {
  const Span s = spanOf(b, at, 1.2);
  double phase = 0.0;
  for (int i = s.first; i < s.last; ++i) {
    const double t = static_cast<double>(i) / kRate - at;
    const double f = freq * (1.0 + 0.03 * std::exp(-t / 0.04));
    phase += kTwoPi * f / kRate;
    const double v = std::sin(phase) + 0.5 * std::sin(1.5 * phase) * std::exp(-t / 0.12) +
                     0.25 * std::sin(1.98 * phase) * std::exp(-t / 0.08);
    addSample(b, i, amp * strikeEnvelope(t, 0.002, 0.22) * v);
  }
  noiseBurst(b, at, 0.001, 0.012, 60.0, 900.0, amp * 0.5, rng);
}

// held ends the release exactly at dur. An event that is clipped draws fewer random numbers, which
// shifts the noise of every later sound using the same rng.
void whistle(Buffer& b, double at, double dur, std::initializer_list<double> chord, double amp,
             const WhistleShape& shape, Rng& rng) {
  const Span s = spanOf(b, at, dur);
  const double held = dur - shape.release;
  const int n = s.last - s.first;
  if (n <= 0) return;
  // Slow random wobble of the steam pressure, shared by every chime.
  std::vector<double> wobble(static_cast<std::size_t>(n));
  OnePole wobbleLp(6.0);
  for (auto& w : wobble) w = wobbleLp.tick(static_cast<float>(rng.bipolar())) * 0.02;

  int chimeIndex = 0;
  for (double base : chord) {
    // Chimes alternate around pitch with widening spread: index 0 is -0.03 semitones, 1 is +0.06,
    // 2 is -0.09, 3 is +0.12.
    const double detune = semitones(0.06 * (chimeIndex % 2 == 0 ? -1 : 1) * (chimeIndex + 1) / 2.0);
    Biquad breathBand, breathBand2;
    // Two band-passes in series narrow the breath noise to a band just above the chime's pitch.
    breathBand.bandpass(base * 1.02, 5.0);
    breathBand2.bandpass(base * 1.02, 3.0);
    double phase = rng.uniform() * kTwoPi;
    for (int i = s.first; i < s.last; ++i) {
      const double t = static_cast<double>(i) / kRate - at;
      const double env = holdEnvelope(t, shape.attack, held, shape.release);
      // The pitch starts shape.scoop below its target and rises to it over 1.5 times the attack.
      const double scoop = 1.0 - shape.scoop * (1.0 - smoothRamp(t / (shape.attack * 1.5)));
      // The pitch sags by shape.droop over the last third of the duration.
      const double droop = 1.0 - shape.droop * smoothRamp((t - dur * 0.66) / (dur * 0.34));
      const double f = base * detune * scoop * droop * (1.0 + wobble[static_cast<std::size_t>(i - s.first)]);
      phase += kTwoPi * f / kRate;
      const double tone = std::sin(phase) + shape.reedy * (0.5 * std::sin(2.0 * phase) + 0.25 * std::sin(3.0 * phase));
      // Breath is strongest as the valve opens (the chiff), then settles.
      const double chiff = 1.0 + 2.0 * std::exp(-t / (shape.attack * 0.8));
      const double breath = shape.breath * chiff * breathBand2.tick(breathBand.tick(static_cast<float>(rng.bipolar()))) * 4.0;
      // Dividing by the chord size keeps a full chord at the level of one chime.
      addSample(b, i, amp * env * (tone + breath) / static_cast<double>(chord.size()));
    }
    ++chimeIndex;
  }
  // Hiss of the escaping steam above the tone.
  Biquad hissHp, hissLp, hissLp2;
  // A 2500 to 5500 Hz band; its attack is half the tone's, so the hiss arrives first.
  hissHp.highpass(2500.0, 0.7);
  hissLp.lowpass(5500.0, 0.7);
  hissLp2.lowpass(5500.0, 0.7);
  for (int i = s.first; i < s.last; ++i) {
    const double t = static_cast<double>(i) / kRate - at;
    const double env = holdEnvelope(t, shape.attack * 0.5, held, shape.release);
    const double chiff = 1.0 + 1.5 * std::exp(-t / (shape.attack * 0.8));
    const float hiss = hissLp2.tick(hissLp.tick(hissHp.tick(static_cast<float>(rng.bipolar()))));
    addSample(b, i, amp * env * chiff * shape.breath * 0.12 * hiss);
  }
}

// The filter is redesigned every sample to follow the sweep; design keeps the filter's state, so
// the noise runs on without a break. peak is the fraction of dur at which loudness is highest,
// e.g. 0.2 rises over the first fifth and falls over the rest.
void noiseSweep(Buffer& b, double at, double dur, double f0, double f1, double q, double amp,
                double peak, Rng& rng) {
  const Span s = spanOf(b, at, dur);
  Biquad band;
  for (int i = s.first; i < s.last; ++i) {
    const double t = static_cast<double>(i) / kRate - at;
    const double x = std::clamp(t / dur, 0.0, 1.0);
    band.bandpass(f0 * std::pow(f1 / f0, x), q);
    const double env = x < peak ? smoothRamp(x / peak) : 1.0 - smoothRamp((x - peak) / (1.0 - peak));
    addSample(b, i, amp * env * band.tick(static_cast<float>(rng.bipolar())) * 2.0);
  }
}

// One high-pass and two low-passes in series give a steeper cut above highCut than below lowCut.
void noiseBurst(Buffer& b, double at, double attack, double tau, double lowCut, double highCut,
                double amp, Rng& rng) {
  const Span s = spanOf(b, at, attack + 7.0 * tau);
  Biquad hp, lp, lp2;
  hp.highpass(lowCut, 0.7);
  lp.lowpass(highCut, 0.7);
  lp2.lowpass(highCut, 0.7);
  for (int i = s.first; i < s.last; ++i) {
    const double t = static_cast<double>(i) / kRate - at;
    const float v = lp2.tick(lp.tick(hp.tick(static_cast<float>(rng.bipolar()))));
    addSample(b, i, amp * strikeEnvelope(t, attack, tau) * v);
  }
}

// The frequency falls from f0 towards f1 with time constant sweepTau; the extra 3 ms in the span
// covers the attack.
void thump(Buffer& b, double at, double f0, double f1, double sweepTau, double tau, double amp) {
  const Span s = spanOf(b, at, 7.0 * tau + 0.003);
  double phase = 0.0;
  for (int i = s.first; i < s.last; ++i) {
    const double t = static_cast<double>(i) / kRate - at;
    const double f = f1 + (f0 - f1) * std::exp(-t / sweepTau);
    phase += kTwoPi * f / kRate;
    addSample(b, i, amp * strikeEnvelope(t, 0.003, tau) * std::sin(phase));
  }
}

// The frequency moves from f0 to f1 geometrically along 1-(1-x)^2, so most of the change comes
// early: halfway through the sweep the exponent is already 0.75.
void plip(Buffer& b, double at, double f0, double f1, double sweepTime, double tau, double amp) {
  const Span s = spanOf(b, at, 7.0 * tau + 0.002);
  double phase = 0.0;
  for (int i = s.first; i < s.last; ++i) {
    const double t = static_cast<double>(i) / kRate - at;
    const double x = std::clamp(t / sweepTime, 0.0, 1.0);
    const double f = f0 * std::pow(f1 / f0, 1.0 - (1.0 - x) * (1.0 - x));
    phase += kTwoPi * f / kRate;
    addSample(b, i, amp * strikeEnvelope(t, 0.002, tau) * std::sin(phase));
  }
}

}  // namespace synth
