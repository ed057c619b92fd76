// The synthesiser's instruments: each adds one note or noise event into a part's buffer,
// starting `at` seconds into the part. Amplitudes are relative; parts are normalised later.
#pragma once

#include <initializer_list>

#include "Dsp.h"

namespace synth {

// One partial of a struck object: frequency ratio to the fundamental, amplitude, and
// decay time constant as a fraction of the note's.
struct Mode {
  double ratio;
  double amp;
  double tauScale;
};

// Sum of decaying sine partials: the body of every struck sound below.
void modal(Buffer& b, double at, double freq, double amp, double tau, double attack,
           std::initializer_list<Mode> modes);

// Glockenspiel-like ping with a faint shimmer: the sparkles and the arpeggio pings.
void glock(Buffer& b, double at, double freq, double amp, double tau, Rng& rng);

// Soft wooden knock: hollow block modes and a dull strike.
void woodblock(Buffer& b, double at, double freq, double amp, double tau, Rng& rng);

// One strike of a small station signal bell (inharmonic bowl partials, beating prime).
void bellStrike(Buffer& b, double at, double freq, double amp, Rng& rng);

// Vibraphone-like bar with slow tremolo, the sound marker's ding-dong.
void vibe(Buffer& b, double at, double freq, double amp, double tau);

// FM bell: bright, glassy, with a modulation index that dies away faster than the tone.
void fmBell(Buffer& b, double at, double freq, double amp, double ratio, double index, double tau);

// Metal rod ping of a triangle.
void triangleTing(Buffer& b, double at, double freq, double amp, double tau);

// A held brass note (trumpet, horn or tuba by register): harmonics that brighten on the
// attack, a small blat, delayed vibrato and two slightly detuned players.
void brass(Buffer& b, double at, double dur, double freq, double amp, double glideSemitones = 0.0);

// Timpani stroke with its slight downward pitch settle.
void timpani(Buffer& b, double at, double freq, double amp, Rng& rng);

// Steam whistle or horn: a chord of chimes with breath noise, a soft attack that scoops
// up into pitch, and an optional droop of pitch at the end as the steam runs out.
struct WhistleShape {
  double attack = 0.04;
  double release = 0.08;
  double droop = 0.0;      // fraction of pitch lost over the last third
  double breath = 0.25;    // noise level next to the tone
  double reedy = 0.3;      // strength of the second and third harmonics
  double scoop = 0.03;     // fraction below pitch that the attack starts from
};
void whistle(Buffer& b, double at, double dur, std::initializer_list<double> chord, double amp,
             const WhistleShape& shape, Rng& rng);

// Band-passed noise whose centre glides from f0 to f1: whooshes. The envelope peaks at
// `peak` (0..1) of the duration.
void noiseSweep(Buffer& b, double at, double dur, double f0, double f1, double q, double amp,
                double peak, Rng& rng);

// Band-limited noise burst with a fast attack and exponential decay: chuffs, snare,
// strike transients.
void noiseBurst(Buffer& b, double at, double attack, double tau, double lowCut, double highCut,
                double amp, Rng& rng);

// FM voice whose pitch glides from f0 to f1 over `glide` seconds: the magic zap.
void fmGlide(Buffer& b, double at, double glide, double f0, double f1, double ratio, double index,
             double tau, double amp);

// Sine whose pitch falls from f0 towards f1: booms and thumps.
void thump(Buffer& b, double at, double f0, double f1, double sweepTau, double tau, double amp);

// Sine whose pitch rises quickly from f0 to f1: a bubble-like plip.
void plip(Buffer& b, double at, double f0, double f1, double sweepTime, double tau, double amp);

}  // namespace synth
