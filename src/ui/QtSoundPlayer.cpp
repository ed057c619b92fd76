// QtSoundPlayer: playback of WAV segments through one QAudioSink.
#include "ui/QtSoundPlayer.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QMediaDevices>
#include <QThread>
#include <algorithm>

namespace ui {

namespace {

// How long past its expected end a play may go without the sink reporting the end before
// it is given up as hung.
constexpr int kWatchdogSlackMs = 2500;
constexpr unsigned long kStreamSettleMs = 40;

}  // namespace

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
