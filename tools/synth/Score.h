// The score of tog.wav: which sound is composed into which stretch of the file.
#pragma once

#include <span>

#include "Dsp.h"

namespace synth {

// One stretch of the file, composed as a whole. Parts never overlap and both their edges
// lie on edges of numbered segments, so the fades at a part's edges are where a sound
// starts or stops anyway. A part may hold several numbered segments (a long sound made of
// short ones); its composer places every note so that each of them sounds right alone.
struct Part {
  int startMs;
  int endMs;
  double peakDb;        // peak level the part is normalised to
  double lowpassHz;     // finishing low-pass
  void (*compose)(Buffer& b, Rng& rng);
  const char* heard;    // the sound numbers made from this part, for the reader
};

std::span<const Part> score();

// Length of the whole file; everything after the last part is silence.
inline constexpr int kFileLengthMs = 17000;

}  // namespace synth
