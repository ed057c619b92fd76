// The numbered sounds: each is a millisecond segment [startMs, endMs) of tog.wav.
// Shared by the sound service and by the build-time synthesiser that writes the file.
#pragma once

#include <array>
#include <optional>

namespace sound {

struct SoundSegment {
  int number;
  int startMs;
  int endMs;
};

// Several numbers share a segment, and segments overlap on purpose: a long sound is made
// of the short ones inside it (the file's layout is fixed by these numbers, so the
// synthesiser composes around them). Numbers missing here are never played.
inline constexpr auto kSoundTable = std::to_array<SoundSegment>({
    {1, 13618, 13866},   // two icons exchanged
    {2, 14553, 14591},   // marker made or collected; the bell when the bell is off
    {3, 14309, 14481},   // magic charge fired
    {4, 12883, 13198},   // row prize
    {5, 16092, 16210},   // column prize
    {7, 14484, 14702},   // layers removed
    {8, 14601, 14678},
    {9, 14423, 14482},   // a cell cleared
    {10, 13961, 14040},  // red lantern
    {11, 14703, 15527},  // last seconds
    {12, 15722, 16086},  // many cells cleared
    {13, 11950, 12485},  // prize created
    {14, 11300, 12485},  // level complete
    {15, 367, 2408},     // game complete: the fanfare
    {16, 5654, 10500},   // warning bell; blocks other sounds until it ends
    {17, 2500, 10500},
    {18, 2500, 10500},
    {20, 13961, 14030},  // level pointer start and end
    {21, 14140, 14270},  // level pointer step
    {23, 14644, 14685},
    {24, 13618, 13866},
    {25, 14484, 14702},
    {26, 14240, 14290},  // toy train rhythm, first beat
    {27, 14116, 14170},  // toy train rhythm, second beat
    {28, 12550, 12885},  // toy railway sound marker
    {29, 13961, 14040},
    {31, 14601, 14639},
    {32, 14644, 14685},  // end of the horn sequence
    {33, 14520, 14548},
    {34, 13631, 13667},
    {35, 13870, 13905},  // one pulse of the horn sequence
    {36, 15577, 15656},
    {37, 14140, 14240},
    {38, 15530, 15575},
    {39, 16280, 16600},
    {40, 15577, 15656},  // pairs: a card shown
    {41, 14484, 14702},  // pairs: a pair found
    {44, 16280, 16600},  // 3 x 3 prize
    {51, 15577, 15656},
    {52, 2500, 3200},
    {53, 14300, 14700},
    {54, 7870, 10400},
    {55, 14520, 14548},
    {56, 15940, 16070},
    {57, 14240, 14290},
    {58, 14553, 14591},
    {59, 13870, 13905},
    {60, 14116, 14170},
    {71, 14423, 14482},
    {72, 13618, 13866},
    {73, 16280, 16600},
    {74, 14240, 14290},
    {75, 14116, 14170},
    {76, 11950, 12485},
    {77, 7840, 10500},   // long; blocks other sounds until it ends
    {78, 14472, 14598},
    {86, 1452, 1595},
});

// Only these numbers ask for the end notification and hold other sounds back meanwhile.
constexpr bool isLongSound(int number) {
  return number == 16 || number == 17 || number == 18 || number == 77;
}

constexpr std::optional<SoundSegment> soundSegment(int number) {
  for (const SoundSegment& s : kSoundTable) {
    if (s.number == number) return s;
  }
  return std::nullopt;
}

}  // namespace sound
