// WavSegments: reading millisecond segments of a mono 16-bit PCM WAV file, for the sound
// player. Qt Core only.
#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <cstdint>
#include <optional>
#include <vector>

class QIODevice;

namespace ui {

// Where a sound file keeps its samples: `count` mono 16-bit samples at `rate` samples per
// second, starting `dataAt` bytes into the file.
struct WavSound {
  int rate = 0;
  qint64 dataAt = 0;
  std::int64_t count = 0;
};

// Reads the chunk headers of a RIFF WAVE file (a random-access device). Only mono 16-bit
// PCM is accepted, at any rate; any other format, a damaged header, no samples, or a data
// chunk shorter than its header says gives nothing.
std::optional<WavSound> parseWav(QIODevice& file);
std::optional<WavSound> parseWav(const QByteArray& bytes);

// Samples [first, last) of the millisecond segment [fromMs, toMs), clamped to the sound;
// sample = floor(ms * rate / 1000), the rule the synthesiser writes by. Empty when the
// segment lies past the end.
struct SampleRange {
  std::int64_t first = 0;
  std::int64_t last = 0;
  bool empty() const { return last <= first; }
};
SampleRange segmentRange(const WavSound& sound, int fromMs, int toMs);

// Samples [range.first, range.last) read from the file; empty when the file no longer
// holds them all (cut short since it was opened).
std::vector<std::int16_t> readSamples(QIODevice& file, const WavSound& sound, SampleRange range);

// Segments may start or end inside a longer sound of the file; these short ramps keep
// such a cut from clicking.
inline constexpr int kSoundEdgeFadeMs = 3;

// The little-endian PCM handed to the server for a segment: the samples with their edge
// ramps. Empty when the segment is empty or cannot be read.
QByteArray segmentPcm(const WavSound& sound, QIODevice& file, int fromMs, int toMs);

}  // namespace ui
