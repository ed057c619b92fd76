// The score of tog.wav: one composer per part. Times inside a composer are seconds from
// the part's start; the comments give the file position (ms) where segments meet.
#include "Score.h"

#include <array>
#include <cmath>

#include "Instruments.h"

namespace synth {

namespace {

// Equal-tempered pitch of a MIDI note number (69 = A4 = 440 Hz, 60 = middle C).
double midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Note numbers used by the score.
constexpr int G2 = 43, C3 = 48, G4 = 67, B4 = 71, C5 = 72, D5 = 74, E5 = 76, G5 = 79,
              A5 = 81, B5 = 83, C6 = 84, D6 = 86, E6 = 88, G6 = 91, A6 = 93, C7 = 96,
              D7 = 98, E7 = 100, G7 = 103, A7 = 105, B7 = 107, C8 = 108;

// 15, the game-complete fanfare (367..2408). Its stretch 1452..1595 is also sound 86, the
// lost game of the luggage puzzle: there the brass rests and only the bass note and a
// timpani stroke sound, sliding down a little: a dull "bwomp" alone, the dominant before
// the last chord within the fanfare.
void fanfare(Buffer& b, Rng& rng) {
  brass(b, 0.020, 0.08, midi(C5), 0.8);
  brass(b, 0.150, 0.08, midi(E5), 0.8);
  brass(b, 0.280, 0.08, midi(G5), 0.8);
  brass(b, 0.410, 0.48, midi(C6), 0.9);
  brass(b, 0.410, 0.48, midi(G5), 0.4);
  brass(b, 0.410, 0.48, midi(E5), 0.35);
  brass(b, 0.410, 0.48, midi(C3), 0.45);
  timpani(b, 0.410, midi(C3), 0.6, rng);
  // Snare roll, growing, into the cadence; over before 1452.
  for (int i = 0; i < 7; ++i) {
    noiseBurst(b, 0.955 + i * 0.016, 0.0005, 0.006, 1500.0, 7000.0, 0.10 + 0.04 * i, rng);
  }
  // 1452: bass and timpani alone.
  brass(b, 1.089, 0.10, midi(G2), 1.1, -2.0);
  timpani(b, 1.089, midi(G2), 0.9, rng);
  // 1595: the last chord, swelling, with the timpani below it.
  const double last = 1.232;
  const double held = 0.68;
  brass(b, last, held, midi(C6), 0.85);
  brass(b, last, held, midi(G5), 0.45);
  brass(b, last, held, midi(E5), 0.4);
  brass(b, last, held, midi(C5), 0.35);
  brass(b, last, held, midi(C3), 0.5);
  timpani(b, last, midi(C3), 0.8, rng);
  for (int i = 0; i < 10; ++i) {
    timpani(b, last + 0.40 + i * 0.028, midi(C3), 0.08 + 0.02 * i, rng);
  }
  // Quiet the timpani's ring before the part ends.
  const int from = toSample(1.96);
  for (int i = from; i < static_cast<int>(b.size()); ++i) {
    b[static_cast<std::size_t>(i)] *= static_cast<float>(1.0 - smoothRamp((i - from) / (0.075 * kRate)));
  }
}

// 52 (2500..3200), a locomotive arriving in the railway builder: two cheerful toots.
void arrivalWhistle(Buffer& b, Rng& rng) {
  WhistleShape shape{.attack = 0.03, .release = 0.05, .droop = 0.0, .breath = 0.22, .reedy = 0.3};
  whistle(b, 0.015, 0.18, {midi(D5), midi(D5) * semitones(4), midi(A5)}, 1.0, shape, rng);
  shape.attack = 0.04;
  shape.release = 0.09;
  shape.droop = 0.025;
  whistle(b, 0.265, 0.42, {midi(D5), midi(D5) * semitones(4), midi(A5)}, 1.0, shape, rng);
}

// 3200..5654, inside the unused long sounds 17 and 18: the train pulls out of the station,
// its chuffs quickening and fading into the distance, the rail joints clicking under it.
void departure(Buffer& b, Rng& rng) {
  const double total = static_cast<double>(b.size()) / kRate;
  double t = 0.04;
  double gap = 0.40;
  while (t < total - 0.30) {
    const double near = smoothRamp(t / 0.5) * (1.0 - 0.6 * smoothRamp((t - 1.0) / 1.3));
    const double cutoff = 2200.0 - 900.0 * smoothRamp((t - 1.0) / 1.3);
    noiseBurst(b, t, 0.010, 0.065, 120.0, cutoff, 1.0 * near + 0.2, rng);
    noiseBurst(b, t + 0.012, 0.015, 0.045, 2500.0, 6500.0, 0.25 * near + 0.05, rng);
    thump(b, t, 95.0, 55.0, 0.02, 0.05, 0.35 * near + 0.05);
    t += gap;
    gap = std::max(0.20, gap * 0.90);
  }
  for (double c = 0.95; c < total - 0.35; c += 0.47) {
    const double near = 1.0 - 0.6 * smoothRamp((c - 1.0) / 1.3);
    modal(b, c, 310.0, 0.18 * near, 0.012, 0.0005, {{1.0, 1.0, 1.0}, {2.9, 0.5, 0.5}});
    modal(b, c + 0.11, 290.0, 0.22 * near, 0.012, 0.0005, {{1.0, 1.0, 1.0}, {2.9, 0.5, 0.5}});
  }
}

// 16, the warning bell (5654..10500): the station's signal bell, struck in pairs. 77 starts
// at 7840 and 54 at 7870, so a pair is struck just after 7870: both then begin on a fresh
// "ding-ding" after a moment of the dying previous one.
void warningBell(Buffer& b, Rng& rng) {
  const double period = 0.737;
  for (int k = 0; k < 7; ++k) {
    const double t = 0.010 + k * period;
    bellStrike(b, t, 880.0, 1.0, rng);
    bellStrike(b, t + 0.18, 880.0, 0.82, rng);
  }
  // The clapper stops: damp the ring over the last tenth of a second.
  const int from = static_cast<int>(b.size()) - toSample(0.12);
  for (int i = from; i < static_cast<int>(b.size()); ++i) {
    b[static_cast<std::size_t>(i)] *= static_cast<float>(1.0 - smoothRamp((i - from) / (0.115 * kRate)));
  }
}

// 14, level complete (11300..11950): a quick run up and a brass "ta-daa". The magic chime
// of 13 follows at 11950 and completes it.
void levelComplete(Buffer& b, Rng& rng) {
  glock(b, 0.005, midi(C6), 0.45, 0.12, rng);
  glock(b, 0.055, midi(E6), 0.45, 0.12, rng);
  glock(b, 0.105, midi(G6), 0.45, 0.12, rng);
  for (int n : {G4, B4, D5}) brass(b, 0.175, 0.07, midi(n), 0.45);
  for (int n : {C5, E5, G5, C6}) brass(b, 0.300, 0.21, midi(n), n == C6 ? 0.6 : 0.4);
  brass(b, 0.300, 0.21, midi(C3), 0.45);
  glock(b, 0.300, midi(C7), 0.3, 0.07, rng);
}

// 13, prize created (11950..12485), also the won bonus games: a glassy arpeggio up three
// octaves with a dusting of tiny high sparkles.
void magicChime(Buffer& b, Rng& rng) {
  const std::array<int, 6> notes{C6, E6, G6, C7, E7, G7};
  for (std::size_t i = 0; i < notes.size(); ++i) {
    fmBell(b, 0.008 + 0.045 * static_cast<double>(i), midi(notes[i]), 0.5, 1.41, 1.1, 0.11 - 0.008 * static_cast<double>(i));
  }
  const std::array<int, 5> sparkle{G7, A7, B7, C8, D7};
  for (int i = 0; i < 14; ++i) {
    const double t = rng.range(0.05, 0.36);
    glock(b, t, midi(sparkle[rng.next() % sparkle.size()]), rng.range(0.06, 0.14), 0.035, rng);
  }
}

// 28, the toy railway's sound marker (12550..12885): a soft vibraphone ding-dong.
void dingDong(Buffer& b, Rng&) {
  vibe(b, 0.008, midi(B5), 0.7, 0.11);
  vibe(b, 0.140, midi(G5), 0.75, 0.07);
}

// 4, the row prize (12883..13198): a whoosh sweeping across and up, ending in a glint.
void rowWhoosh(Buffer& b, Rng& rng) {
  noiseSweep(b, 0.005, 0.295, 350.0, 5000.0, 3.0, 0.9, 0.65, rng);
  plip(b, 0.03, 260.0, 900.0, 0.24, 0.09, 0.12);
  glock(b, 0.205, midi(C7), 0.22, 0.025, rng);
}

// 1, two icons exchanged (13618..13866): two soft wooden knocks, one for each icon, with
// a brush of the sliding between. The first knock alone is sound 34 (13631..13667).
void swapKnocks(Buffer& b, Rng& rng) {
  woodblock(b, 0.018, 950.0, 0.9, 0.018, rng);
  noiseSweep(b, 0.035, 0.07, 700.0, 1300.0, 1.0, 0.05, 0.5, rng);
  woodblock(b, 0.105, 720.0, 0.85, 0.022, rng);
}

// 35, one pulse of the horn sequence (13870..13905): nine pulses about 50 ms apart run
// together into a horn blast, so the pulse is a steady slice of a small horn chord with
// soft edges and no scoop of pitch (repeated, a scoop would warble).
void hornPulse(Buffer& b, Rng& rng) {
  const WhistleShape shape{.attack = 0.008, .release = 0.009, .droop = 0.0, .breath = 0.18, .reedy = 0.45, .scoop = 0.0};
  whistle(b, 0.001, 0.033, {midi(A5) / 2.0, midi(A5) / 2.0 * semitones(4), midi(E5)}, 1.0, shape, rng);
}

// 10 and 20 (13961..14040 and ..14030): a metal clonk, like a buffer stop struck; mostly
// over by 14030 where 20 ends.
void clonk(Buffer& b, Rng& rng) {
  modal(b, 0.004, 520.0, 0.9, 0.022, 0.0005, {{1.0, 1.0, 1.0}, {2.76, 0.55, 0.6}, {5.4, 0.3, 0.4}, {8.9, 0.12, 0.25}});
  thump(b, 0.004, 220.0, 140.0, 0.01, 0.018, 0.6);
  noiseBurst(b, 0.004, 0.0005, 0.003, 1000.0, 8000.0, 0.3, rng);
}

// 27 (14116..14170), the "tock" of the clockwork toy train (and the second note of a
// reminder): it must be over by 14140, where the pointer's tick segment begins.
void tock(Buffer& b, Rng& rng) {
  woodblock(b, 0.004, 1050.0, 0.9, 0.0045, rng);
  noiseBurst(b, 0.004, 0.0005, 0.003, 2500.0, 9000.0, 0.22, rng);
}

// 21, the level pointer's tick (14140..14270, played every 100 ms and cut off by the
// next): a tiny double click, placed after 14170 so that sound 27 never carries it.
void pointerTick(Buffer& b, Rng& rng) {
  modal(b, 0.032, 3200.0, 0.8, 0.0035, 0.0003, {{1.0, 1.0, 1.0}, {1.9, 0.4, 0.6}});
  noiseBurst(b, 0.032, 0.0003, 0.0012, 4000.0, 12000.0, 0.3, rng);
  modal(b, 0.041, 2400.0, 0.5, 0.003, 0.0003, {{1.0, 1.0, 1.0}});
}

// 26 (14240..14290), the "tick" of the clockwork toy train, higher than its tock.
void tick(Buffer& b, Rng& rng) {
  woodblock(b, 0.004, 1750.0, 0.9, 0.006, rng);
  noiseBurst(b, 0.004, 0.0005, 0.004, 3000.0, 10000.0, 0.3, rng);
}

// 3, a magic charge fired (14309..14423): a rising glassy zap with sparkles. The cell's
// own clearing plip follows at 14423 and ends sound 3.
void magicZap(Buffer& b, Rng& rng) {
  fmGlide(b, 0.004, 0.06, 700.0, 2100.0, 1.5, 2.0, 0.035, 0.8);
  glock(b, 0.030, midi(E7), 0.25, 0.018, rng);
  glock(b, 0.050, midi(A7), 0.22, 0.016, rng);
  glock(b, 0.068, midi(C8), 0.2, 0.014, rng);
}

// 9, a cell cleared (14423..14482): a bubbly plip; rows of clears run these 60 ms apart.
void cellPlip(Buffer& b, Rng&) { plip(b, 0.004, 380.0, 1150.0, 0.022, 0.012, 0.9); }

// 7 (14484..14702) is a rising arpeggio of five pings, each in its own stretch because
// each is also a sound of its own: 33/55 (14520), 2/58 (14553), 31 (14601), 23/32
// (14644); 8 is the last two. Each ping dies within its stretch.
template <int kNote, int kTauMs>
void ping(Buffer& b, Rng& rng) {
  glock(b, 0.004, midi(kNote), 0.9, kTauMs / 1000.0, rng);
}

// 11, the last seconds (14703..15527): a long, low steam whistle in a minor chord whose
// pitch sags as the steam runs out.
void lastWhistle(Buffer& b, Rng& rng) {
  const WhistleShape shape{.attack = 0.06, .release = 0.13, .droop = 0.06, .breath = 0.2, .reedy = 0.5};
  whistle(b, 0.004, 0.81, {220.0, 261.63, 329.63}, 1.0, shape, rng);
}

// 38, the block game won (15530..15575): a quick "ti-ting" on a triangle.
void ting(Buffer& b, Rng&) {
  triangleTing(b, 0.003, 2400.0, 0.6, 0.012);
  triangleTing(b, 0.018, 3600.0, 0.6, 0.011);
}

// 40 (15577..15656), a card turned up, also a swap in the railway route game: a flick
// and a light tap as it lands.
void cardFlick(Buffer& b, Rng& rng) {
  noiseSweep(b, 0.004, 0.03, 2000.0, 6000.0, 1.2, 0.7, 0.2, rng);
  woodblock(b, 0.034, 1300.0, 0.45, 0.008, rng);
}

// 12, many cells cleared (15722..16086): a harp-like glissando of glockenspiel notes, then
// (15940..16070, sound 56 alone) a shimmering trill that dies away.
void cascade(Buffer& b, Rng& rng) {
  const std::array<int, 10> gliss{C6, D6, E6, G6, A6, C7, D7, E7, G7, A7};
  for (std::size_t i = 0; i < gliss.size(); ++i) {
    glock(b, 0.005 + 0.021 * static_cast<double>(i), midi(gliss[i]), 0.45, 0.075 - 0.004 * static_cast<double>(i), rng);
  }
  const double shimmer = 0.221;
  for (int i = 0; i < 8; ++i) {
    const double fade = 1.0 - i / 9.0;
    glock(b, shimmer + 0.016 * i, midi(i % 2 == 0 ? G7 : B7), 0.8 * fade, 0.016, rng);
  }
  noiseSweep(b, shimmer, 0.13, 4000.0, 7000.0, 2.0, 0.12, 0.3, rng);
}

// 5, the column prize (16092..16210): a short whoosh falling down the column onto a thump.
void columnDrop(Buffer& b, Rng& rng) {
  noiseSweep(b, 0.003, 0.075, 4500.0, 400.0, 2.5, 0.8, 0.45, rng);
  thump(b, 0.055, 180.0, 55.0, 0.02, 0.022, 0.9);
}

// 44, the 3 x 3 prize (16280..16600): a boom with crackling sparks.
void boom(Buffer& b, Rng& rng) {
  thump(b, 0.004, 130.0, 38.0, 0.05, 0.07, 1.0);
  noiseBurst(b, 0.004, 0.002, 0.04, 40.0, 900.0, 0.9, rng);
  for (int i = 0; i < 18; ++i) {
    const double t = rng.range(0.03, 0.25);
    noiseBurst(b, t, 0.0003, 0.003, 2000.0, 8000.0, 0.35 * (1.0 - t / 0.3), rng);
  }
  for (int i = 0; i < 5; ++i) {
    glock(b, rng.range(0.08, 0.22), midi(i % 2 == 0 ? E7 : G7), 0.12, 0.018, rng);
  }
}

// Parts in file order. Levels: the struck and sparkling sounds at -3 dBFS, the small
// clicks and ticks a little softer because they are heard often, and the long bell and
// whistle softer still because they go on for seconds.
constexpr Part kScore[] = {
    {367, 2408, -3.0, 11000.0, fanfare, "15, 86"},
    {2500, 3200, -4.0, 9000.0, arrivalWhistle, "52, 17, 18"},
    {3200, 5654, -5.0, 8000.0, departure, "17, 18"},
    {5654, 10500, -4.5, 12000.0, warningBell, "16, 17, 18, 54, 77"},
    {11300, 11950, -3.0, 11000.0, levelComplete, "14"},
    {11950, 12485, -3.0, 14000.0, magicChime, "13, 14, 76"},
    {12550, 12883, -3.0, 10000.0, dingDong, "28"},
    {12883, 13198, -3.0, 12000.0, rowWhoosh, "4"},
    {13618, 13866, -5.0, 8000.0, swapKnocks, "1, 24, 34, 72"},
    {13870, 13905, -4.0, 9000.0, hornPulse, "35, 59"},
    {13961, 14040, -4.0, 10000.0, clonk, "10, 20, 29"},
    {14116, 14140, -5.0, 10000.0, tock, "27, 60, 75"},
    {14140, 14240, -7.0, 12000.0, pointerTick, "21, 37"},
    {14240, 14290, -5.0, 10000.0, tick, "26, 57, 74"},
    {14309, 14423, -3.0, 14000.0, magicZap, "3, 53"},
    {14423, 14484, -3.0, 10000.0, cellPlip, "9, 71, 3, 78, 53"},
    {14484, 14520, -3.0, 14000.0, ping<G5, 10>, "7, 25, 41, 53, 78"},
    {14520, 14553, -3.0, 14000.0, ping<C6, 9>, "33, 55, 7, 53, 78"},
    {14553, 14601, -3.0, 14000.0, ping<E6, 13>, "2, 58, 7, 53, 78"},
    {14601, 14644, -3.0, 14000.0, ping<G6, 12>, "31, 8, 7, 53"},
    {14644, 14702, -3.0, 14000.0, ping<C7, 16>, "23, 32, 8, 7, 53"},
    {14703, 15527, -4.0, 9000.0, lastWhistle, "11"},
    {15530, 15575, -3.0, 14000.0, ting, "38"},
    {15577, 15656, -5.0, 12000.0, cardFlick, "40, 36, 51"},
    {15722, 16086, -3.0, 14000.0, cascade, "12, 56"},
    {16092, 16210, -3.0, 10000.0, columnDrop, "5"},
    {16280, 16600, -3.0, 10000.0, boom, "44, 39, 73"},
};

}  // namespace

std::span<const Part> score() { return kScore; }

}  // namespace synth
