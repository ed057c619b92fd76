// QtSoundPlayer: WAV decoding, segment extraction and playback through one QAudioSink.
#include "ui/QtSoundPlayer.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QMediaDevices>
#include <QThread>
#include <QtEndian>
#include <algorithm>

namespace ui {

namespace {

constexpr quint16 kFormatPcm = 1;
constexpr quint16 kFormatExtensible = 0xFFFE;
// Beyond any real sound card; a larger rate is a damaged header.
constexpr quint32 kMaxRate = 768000;
// How long past its expected end a play may go without the sink reporting the end before
// it is given up as hung.
constexpr int kWatchdogSlackMs = 2500;
constexpr unsigned long kStreamSettleMs = 40;

quint16 u16At(const QByteArray& b, qsizetype at) {
  return qFromLittleEndian<quint16>(reinterpret_cast<const uchar*>(b.constData() + at));
}

quint32 u32At(const QByteArray& b, qsizetype at) {
  return qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(b.constData() + at));
}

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
  while (pos + 8 <= total) {
    const QByteArray chunk = readAt(pos, 8);
    if (chunk.size() < 8) return std::nullopt;
    const qint64 size = u32At(chunk, 4);
    const qint64 body = pos + 8;
    if (size > total - body) return std::nullopt;  // cut short
    if (idAt(chunk, 0, "fmt ")) {
      if (size < 16) return std::nullopt;
      // The format, and with WAVE_FORMAT_EXTENSIBLE the real format in the first two bytes
      // of its sub-format GUID, lie in the chunk's first 26 bytes.
      const QByteArray fmt = readAt(body, std::min<qint64>(size, 26));
      if (fmt.size() < std::min<qint64>(size, 26)) return std::nullopt;
      const quint16 format = u16At(fmt, 0);
      const quint16 channels = u16At(fmt, 2);
      rate = u32At(fmt, 4);
      const quint16 blockAlign = u16At(fmt, 12);
      const quint16 bits = u16At(fmt, 14);
      bool pcm = format == kFormatPcm;
      if (format == kFormatExtensible && size >= 40) pcm = u16At(fmt, 24) == kFormatPcm;
      if (!pcm || channels != 1 || bits != 16 || blockAlign != 2 || rate == 0 || rate > kMaxRate) {
        return std::nullopt;
      }
      haveFormat = true;
    } else if (idAt(chunk, 0, "data") && dataAt < 0) {
      dataAt = body;
      dataSize = size;
    }
    pos = body + size + (size & 1);  // chunks are padded to an even length
  }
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
    return std::clamp(static_cast<std::int64_t>(ms) * sound.rate / 1000, std::int64_t{0}, sound.count);
  };
  const std::int64_t first = at(fromMs);
  return {first, std::max(first, at(toMs))};
}

std::vector<std::int16_t> readSamples(QIODevice& file, const WavSound& sound, SampleRange range) {
  range.first = std::clamp(range.first, std::int64_t{0}, sound.count);
  range.last = std::clamp(range.last, range.first, sound.count);
  if (range.empty() || !file.seek(sound.dataAt + 2 * range.first)) return {};
  const qint64 bytes = 2 * (range.last - range.first);
  const QByteArray raw = file.read(bytes);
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
  const std::int64_t tail = static_cast<std::int64_t>(sound.rate) * kSoundTailMs / 1000;
  const std::int64_t ramp =
      std::min<std::int64_t>(static_cast<std::int64_t>(sound.rate) * kSoundEdgeFadeMs / 1000, length / 2);
  QByteArray pcm(static_cast<qsizetype>(2 * (length + tail)), '\0');
  auto* out = reinterpret_cast<uchar*>(pcm.data());
  for (std::int64_t i = 0; i < length; ++i) {
    double v = samples[static_cast<std::size_t>(i)];
    const std::int64_t fromEdge = std::min(i, length - 1 - i);
    if (fromEdge < ramp) v *= static_cast<double>(fromEdge + 1) / static_cast<double>(ramp + 1);
    qToLittleEndian<qint16>(static_cast<qint16>(v), out + 2 * i);
  }
  return pcm;
}

QtSoundPlayer::QtSoundPlayer(QObject* parent) : QObject(parent) {
  watchdog_.setSingleShot(true);
  connect(&watchdog_, &QTimer::timeout, this, [this] {
    // A sink that stopped talking is not trusted with the next sound.
    if (playing_) endPlay(false, true);
  });
}

QtSoundPlayer::~QtSoundPlayer() {
  if (!sink_) return;
  if (!QCoreApplication::instance()) {
    // Destroyed among the static objects at exit: Qt's audio layer may be gone already, and
    // touching the sink would call into it. The process is ending; leave the sink be.
    sink_->disconnect(this);
    sink_->setParent(nullptr);
    sink_ = nullptr;
    return;
  }
  cutOff();
  sink_->disconnect(this);
  delete sink_;
  sink_ = nullptr;
  // Qt 6.4 finishes closing the stream on its PulseAudio thread; a process that exits in
  // that moment now and then aborts in Qt's own static teardown. A short wait lets the
  // thread go quiet first (the player is destroyed once, on the way out).
  QThread::msleep(kStreamSettleMs);
}

bool QtSoundPlayer::open(const QString& path) {
  close();
  auto file = std::make_unique<QFile>(path);
  if (!file->open(QIODevice::ReadOnly)) return false;
  sound_ = parseWav(*file);
  if (sound_) file_ = std::move(file);
  return sound_.has_value();
}

void QtSoundPlayer::close() {
  cutOff();
  dropSink();  // the next file may have another rate
  sound_.reset();
  file_.reset();
}

bool QtSoundPlayer::isOpen() const { return sound_.has_value(); }

void QtSoundPlayer::stop() { cutOff(); }

void QtSoundPlayer::play(int fromMs, int toMs, bool notify) {
  cutOff();
  notify_ = notify;
  if (!sound_) {
    reportFailureLater();
    return;
  }
  QByteArray pcm = segmentPcm(*sound_, *file_, fromMs, toMs);
  if (pcm.isEmpty() || !ensureSink()) {
    reportFailureLater();
    return;
  }
  buffer_ = std::make_unique<QBuffer>();
  buffer_->setData(pcm);
  buffer_->open(QIODevice::ReadOnly);
  playing_ = true;
  const qint64 expectedMs = pcm.size() / 2 * 1000 / sound_->rate;
  watchdog_.start(static_cast<int>(expectedMs) + kWatchdogSlackMs);
  // Qt 6.4 remembers the buffer the server granted to the last stream and asks for that
  // again; with latency adjustment the server grants less each time, and after a handful of
  // sounds the buffer is so small that playback underruns and falls silent. Asking for the
  // default before every start gives each stream the same, server-chosen buffer.
  sink_->setBufferSize(0);
  sink_->start(buffer_.get());
  if (sink_->state() == QAudio::StoppedState) {
    // The stream could not be opened at all (the server went away since the device list
    // was read); no state change is coming.
    cutOff();
    dropSink();
    reportFailureLater();
  }
}

void QtSoundPlayer::cutOff() {
  ++generation_;
  playing_ = false;
  watchdog_.stop();
  if (sink_ && sink_->state() != QAudio::StoppedState) sink_->stop();
  buffer_.reset();
}

bool QtSoundPlayer::ensureSink() {
  if (sink_) return true;
  // An empty list is the normal case on a machine without a sound server.
  if (QMediaDevices::audioOutputs().isEmpty()) return false;
  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  QAudioFormat format;
  format.setSampleRate(sound_->rate);
  format.setChannelCount(1);
  format.setSampleFormat(QAudioFormat::Int16);
  if (device.isNull() || !device.isFormatSupported(format)) return false;
  sink_ = new QAudioSink(device, format, this);
  // Queued: the handler stops the sink and may start the next sound, which must not
  // happen inside the sink's own code that emitted the signal.
  connect(sink_, &QAudioSink::stateChanged, this, &QtSoundPlayer::onSinkStateChanged,
          Qt::QueuedConnection);
  return true;
}

void QtSoundPlayer::dropSink() {
  if (!sink_) return;
  sink_->disconnect(this);
  if (sink_->state() != QAudio::StoppedState) sink_->stop();
  sink_->deleteLater();
  sink_ = nullptr;
}

void QtSoundPlayer::onSinkStateChanged() {
  // The signal is queued, so the state it carried may be stale (a play cut off since);
  // the sink's state now is what counts.
  if (!playing_ || !sink_) return;
  switch (sink_->state()) {
    case QAudio::IdleState:
      // The buffer ran dry: the segment has been played and only its silent tail is left.
      endPlay(true, false);
      break;
    case QAudio::StoppedState:
      // Stopped without being asked: the stream broke (the server went away).
      endPlay(sink_->error() == QAudio::NoError, sink_->error() != QAudio::NoError);
      break;
    case QAudio::ActiveState:
    case QAudio::SuspendedState:
      break;
  }
}

// The end of the current play, from the event loop: stop the sink (or give it up), then
// report, last, because the callback may start the next sound at once.
void QtSoundPlayer::endPlay(bool heard, bool dropTheSink) {
  const bool notify = notify_;
  cutOff();
  if (dropTheSink) dropSink();
  if (!notify) return;
  if (heard && finished) finished();
  if (!heard && failed) failed();
}

// A play that cannot start reports from the event loop, never from inside play().
void QtSoundPlayer::reportFailureLater() {
  if (!notify_) return;
  const std::uint64_t generation = generation_;
  QMetaObject::invokeMethod(
      this,
      [this, generation] {
        if (generation != generation_) return;  // cut off by a later play meanwhile
        if (failed) failed();
      },
      Qt::QueuedConnection);
}

}  // namespace ui
