// rolvex_synth: writes tog.wav, the game's one sound file (mono 16-bit PCM, 44100 Hz),
// composing a sound into every numbered segment of the sound table. Deterministic.
// Usage: rolvex_synth <output.wav>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "Dsp.h"
#include "Score.h"
#include "sound/SoundTable.h"

namespace {

using synth::kRate;

// The same millisecond-to-sample rule as the player: floor(ms * rate / 1000).
std::int64_t sampleAt(int ms) { return static_cast<std::int64_t>(ms) * kRate / 1000; }

constexpr double kEdgeFadeSeconds = 0.005;

// Renders one part: compose, clean up the low and high ends, fade both edges so the part
// starts and stops without a click, and bring its peak to the part's level.
std::vector<float> renderPart(const synth::Part& part) {
  synth::Buffer b(static_cast<std::size_t>(sampleAt(part.endMs) - sampleAt(part.startMs)), 0.0f);
  synth::Rng rng(static_cast<std::uint64_t>(part.startMs));
  part.compose(b, rng);

  synth::Biquad dcBlock;
  dcBlock.highpass(25.0, 0.707);
  synth::OnePole soften(part.lowpassHz);
  for (float& s : b) s = soften.tick(dcBlock.tick(s));

  const int n = static_cast<int>(b.size());
  const int fade = std::min(synth::toSample(kEdgeFadeSeconds), n / 2);
  for (int i = 0; i < fade; ++i) {
    const float g = static_cast<float>(synth::smoothRamp((i + 0.5) / fade));
    b[static_cast<std::size_t>(i)] *= g;
    b[static_cast<std::size_t>(n - 1 - i)] *= g;
  }

  float peak = 0.0f;
  for (float s : b) peak = std::max(peak, std::fabs(s));
  if (peak > 0.0f) {
    const float gain = static_cast<float>(std::pow(10.0, part.peakDb / 20.0)) / peak;
    for (float& s : b) s *= gain;
  }
  return b;
}

// The score must serve the table: parts in order without overlap, every part edge on a
// segment edge, every part inside the segments (silence elsewhere), and every segment
// mostly made of composed parts. A table change that the score does not follow stops the
// build here instead of shipping a sound file with holes.
bool checkScore(std::span<const synth::Part> parts) {
  bool ok = true;
  auto fail = [&ok](const std::string& what) {
    std::cerr << "rolvex_synth: " << what << '\n';
    ok = false;
  };
  auto onSegmentEdge = [](int ms) {
    return std::any_of(sound::kSoundTable.begin(), sound::kSoundTable.end(),
                       [ms](const auto& s) { return s.startMs == ms || s.endMs == ms; });
  };
  auto insideSegments = [](int ms) {  // the millisecond [ms, ms + 1) lies in some segment
    return std::any_of(sound::kSoundTable.begin(), sound::kSoundTable.end(),
                       [ms](const auto& s) { return s.startMs <= ms && ms < s.endMs; });
  };
  int previousEnd = 0;
  for (const synth::Part& p : parts) {
    const std::string name = "part " + std::to_string(p.startMs) + ".." + std::to_string(p.endMs);
    if (p.startMs < previousEnd || p.endMs <= p.startMs) fail(name + " overlaps or is empty");
    if (!onSegmentEdge(p.startMs) || !onSegmentEdge(p.endMs)) fail(name + " does not start and end on segment edges");
    for (int ms = p.startMs; ms < p.endMs; ++ms) {
      if (!insideSegments(ms)) {
        fail(name + " sounds outside every segment at " + std::to_string(ms) + " ms");
        break;
      }
    }
    if (p.endMs > synth::kFileLengthMs) fail(name + " runs past the end of the file");
    previousEnd = p.endMs;
  }
  for (const auto& s : sound::kSoundTable) {
    int covered = 0;
    for (const synth::Part& p : parts) {
      covered += std::max(0, std::min(p.endMs, s.endMs) - std::max(p.startMs, s.startMs));
    }
    if (2 * covered < s.endMs - s.startMs) fail("sound " + std::to_string(s.number) + " is mostly silence");
  }
  return ok;
}

void putU16(std::vector<char>& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

void putU32(std::vector<char>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::vector<char> encodeWav(const std::vector<std::int16_t>& samples) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<char> out;
  out.reserve(44 + dataBytes);
  for (char c : std::string("RIFF")) out.push_back(c);
  putU32(out, 36 + dataBytes);
  for (char c : std::string("WAVEfmt ")) out.push_back(c);
  putU32(out, 16);
  putU16(out, 1);  // PCM
  putU16(out, 1);  // mono
  putU32(out, kRate);
  putU32(out, kRate * 2);
  putU16(out, 2);
  putU16(out, 16);
  for (char c : std::string("data")) out.push_back(c);
  putU32(out, dataBytes);
  for (std::int16_t s : samples) putU16(out, static_cast<std::uint16_t>(s));
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: rolvex_synth <output.wav>\n";
    return 2;
  }
  const std::span<const synth::Part> parts = synth::score();
  if (!checkScore(parts)) return 1;

  std::vector<std::int16_t> samples(static_cast<std::size_t>(sampleAt(synth::kFileLengthMs)), 0);
  for (const synth::Part& part : parts) {
    const std::vector<float> b = renderPart(part);
    const std::int64_t at = sampleAt(part.startMs);
    for (std::size_t i = 0; i < b.size(); ++i) {
      const long v = std::lround(std::clamp(b[i], -1.0f, 1.0f) * 32767.0f);
      samples[static_cast<std::size_t>(at) + i] = static_cast<std::int16_t>(v);
    }
  }

  // Written beside the target and renamed, so an interrupted build never leaves half a file.
  const std::filesystem::path target(argv[1]);
  const std::filesystem::path temp = target.string() + ".part";
  {
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    const std::vector<char> bytes = encodeWav(samples);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
      std::cerr << "rolvex_synth: cannot write " << temp << '\n';
      return 1;
    }
  }
  std::error_code error;
  std::filesystem::rename(temp, target, error);
  if (error) {
    std::cerr << "rolvex_synth: cannot replace " << target << ": " << error.message() << '\n';
    return 1;
  }
  return 0;
}
