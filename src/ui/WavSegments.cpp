// WavSegments: the chunk reader of WAV files and the segments cut from them.
#include "ui/WavSegments.h"

#include <QBuffer>
#include <QIODevice>
#include <QtEndian>
#include <algorithm>

namespace ui {

namespace {

constexpr quint16 kFormatPcm = 1;
constexpr quint16 kFormatExtensible = 0xFFFE;
// Beyond any real sound card; a larger rate is a damaged header.
constexpr quint32 kMaxRate = 768000;

// Reads a little-endian 16-bit value with no bounds check: the caller must make sure two bytes lie
// at `at` in b.
quint16 u16At(const QByteArray& b, qsizetype at) {
  return qFromLittleEndian<quint16>(reinterpret_cast<const uchar*>(b.constData() + at));
}

quint32 u32At(const QByteArray& b, qsizetype at) {
  return qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(b.constData() + at));
}

// False when fewer than four bytes remain at `at`, so a short read never matches an id.
bool idAt(const QByteArray& b, qsizetype at, const char* id) {
  return b.size() >= at + 4 && std::equal(id, id + 4, b.constData() + at);
}

}  // namespace

std::optional<WavSound> parseWav(QIODevice& file) {
  const qint64 total = file.size();
  auto readAt = [&file](qint64 at, qint64 count) {
    return file.seek(at) ? file.read(count) : QByteArray();
  };
  // The RIFF size field is not trusted: streaming writers leave it 0 or wrong. The chunks
  // themselves are.
  const QByteArray head = readAt(0, 12);
  if (!idAt(head, 0, "RIFF") || !idAt(head, 8, "WAVE")) return std::nullopt;
  bool haveFormat = false;
  quint32 rate = 0;
  qint64 dataAt = -1;
  qint64 dataSize = 0;
  qint64 pos = 12;
  // Walks the chunks by their own sizes from just past the 12-byte header; fewer than 8 trailing
  // bytes cannot hold a chunk header and are ignored.
  while (pos + 8 <= total) {
    const QByteArray chunk = readAt(pos, 8);
    if (chunk.size() < 8) return std::nullopt;
    const qint64 size = u32At(chunk, 4);
    const qint64 body = pos + 8;
    // Compared as size against the bytes left rather than body + size against total, so a huge
    // size field cannot overflow the sum.
    if (size > total - body) return std::nullopt;  // cut short
    if (idAt(chunk, 0, "fmt ")) {
      if (size < 16) return std::nullopt;
      // The format, and with WAVE_FORMAT_EXTENSIBLE the real format in the first two bytes
      // of its sub-format GUID, lie in the chunk's first 26 bytes.
      const QByteArray fmt = readAt(body, std::min<qint64>(size, 26));
      // Only min(size, 26) bytes are read, so offset 24 is read only when at least 26 are present,
      // which the size >= 40 test on the extensible branch ensures.
      if (fmt.size() < std::min<qint64>(size, 26)) return std::nullopt;
      const quint16 format = u16At(fmt, 0);
      const quint16 channels = u16At(fmt, 2);
      rate = u32At(fmt, 4);
      const quint16 blockAlign = u16At(fmt, 12);
      const quint16 bits = u16At(fmt, 14);
      bool pcm = format == kFormatPcm;
      // An extensible header too short to hold its sub-format keeps pcm false and is refused.
      if (format == kFormatExtensible && size >= 40) pcm = u16At(fmt, 24) == kFormatPcm;
      if (!pcm || channels != 1 || bits != 16 || blockAlign != 2 || rate == 0 || rate > kMaxRate) {
        return std::nullopt;
      }
      haveFormat = true;
    } else if (idAt(chunk, 0, "data") && dataAt < 0) {
      // Only the first data chunk is kept; later ones are skipped like any unknown chunk.
      dataAt = body;
      dataSize = size;
    }
    // Example: a 3-byte chunk whose header starts at 36 has its body at 44, and the next chunk
    // starts at 44 + 3 + 1 = 48.
    pos = body + size + (size & 1);  // chunks are padded to an even length
  }
  // Fewer than 2 data bytes hold no whole sample; an odd final byte is dropped by the halving
  // below.
  if (!haveFormat || dataAt < 0 || dataSize < 2) return std::nullopt;
  return WavSound{static_cast<int>(rate), dataAt, dataSize / 2};
}

std::optional<WavSound> parseWav(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  return parseWav(buffer);
}

SampleRange segmentRange(const WavSound& sound, int fromMs, int toMs) {
  auto at = [&](int ms) {
    // Worked in 64 bits so ms * rate cannot overflow; at 22050 Hz, 1500 ms gives sample 33075.
    return std::clamp(static_cast<std::int64_t>(ms) * sound.rate / 1000, std::int64_t{0}, sound.count);
  };
  const std::int64_t first = at(fromMs);
  // A toMs at or before fromMs yields an empty range rather than a reversed one.
  return {first, std::max(first, at(toMs))};
}

std::vector<std::int16_t> readSamples(QIODevice& file, const WavSound& sound, SampleRange range) {
  range.first = std::clamp(range.first, std::int64_t{0}, sound.count);
  range.last = std::clamp(range.last, range.first, sound.count);
  if (range.empty() || !file.seek(sound.dataAt + 2 * range.first)) return {};
  const qint64 bytes = 2 * (range.last - range.first);
  const QByteArray raw = file.read(bytes);
  // A short read means the file holds fewer samples than its header promised when opened.
  if (raw.size() != bytes) return {};
  std::vector<std::int16_t> samples(static_cast<std::size_t>(range.last - range.first));
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::int16_t>(u16At(raw, 2 * static_cast<qsizetype>(i)));
  return samples;
}

QByteArray segmentPcm(const WavSound& sound, QIODevice& file, int fromMs, int toMs) {
  const std::vector<std::int16_t> samples = readSamples(file, sound, segmentRange(sound, fromMs, toMs));
  if (samples.empty()) return {};
  const auto length = static_cast<std::int64_t>(samples.size());
  const std::int64_t ramp =
      std::min<std::int64_t>(static_cast<std::int64_t>(sound.rate) * kSoundEdgeFadeMs / 1000, length / 2);
  QByteArray pcm(static_cast<qsizetype>(2 * length), Qt::Uninitialized);
  auto* out = reinterpret_cast<uchar*>(pcm.data());
  for (std::int64_t i = 0; i < length; ++i) {
    double v = samples[static_cast<std::size_t>(i)];
    const std::int64_t fromEdge = std::min(i, length - 1 - i);
    // Gain runs from 1/(ramp+1) at the very edge up toward 1, never reaching zero; samples farther
    // in than the ramp keep their value.
    if (fromEdge < ramp) v *= static_cast<double>(fromEdge + 1) / static_cast<double>(ramp + 1);
    // The gain never exceeds 1, so the scaled value stays within the 16-bit range.
    qToLittleEndian<qint16>(static_cast<qint16>(v), out + 2 * i);
  }
  return pcm;
}

}  // namespace ui
