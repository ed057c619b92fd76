// PulseSoundPlayer: playback of WAV segments through PulseAudio, one stream a play.
#include "ui/PulseSoundPlayer.h"

#include <pulse/context.h>
#include <pulse/def.h>
#include <pulse/operation.h>
#include <pulse/sample.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

#include <QCoreApplication>
#include <QFile>
#include <algorithm>

namespace ui {

namespace {

// How long past its expected end a play may go without the server reporting the end
// before it is given up as hung.
constexpr int kWatchdogSlackMs = 2500;
// The latency asked of the server: a sound starts and is cut off within about this long.
// The whole segment is written at once, so a short target costs no risk of gaps.
constexpr pa_usec_t kTargetLatencyUs = 50000;
// No sink holds more than this after a drain; a larger figure is not believed.
constexpr std::int64_t kMaxSinkLatencyUs = 2000000;

// Holds the mainloop's lock for a scope of main-thread code.
class Locked {
 public:
  explicit Locked(pa_threaded_mainloop* loop) : loop_(loop) {
    if (loop_) pa_threaded_mainloop_lock(loop_);
  }
  ~Locked() {
    if (loop_) pa_threaded_mainloop_unlock(loop_);
  }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;

 private:
  pa_threaded_mainloop* loop_;
};

void dropOperation(pa_operation*& op) {
  if (!op) return;
  pa_operation_cancel(op);
  pa_operation_unref(op);
  op = nullptr;
}

}  // namespace

// One play on the libpulse side. The main thread makes it and, under the lock, lets it go;
// in between the libpulse thread's callbacks (which run under the lock) write the
// segment and follow the drain. They only ever post to the main thread.
struct PulseSoundPlayer::Play {
  PulseSoundPlayer* player = nullptr;
  std::uint64_t generation = 0;
  QByteArray pcm;
  qsizetype written = 0;
  pa_stream* stream = nullptr;
  pa_operation* drain = nullptr;
  pa_operation* timing = nullptr;

  // Everything of the play on the server goes; no callback of it runs after this.
  void release() {
    dropOperation(drain);
    dropOperation(timing);
    if (!stream) return;
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    // Disconnecting removes the stream from the sink, which silences what it still holds.
    pa_stream_disconnect(stream);
    pa_stream_unref(stream);
    stream = nullptr;
  }

  // The libpulse thread's reports, queued to the player's thread.
  void postFailed() {
    PulseSoundPlayer* p = player;
    const std::uint64_t g = generation;
    QMetaObject::invokeMethod(p, [p, g] { p->onPlayFailed(g); }, Qt::QueuedConnection);
  }
  void postDrained(std::int64_t latencyUs) {
    PulseSoundPlayer* p = player;
    const std::uint64_t g = generation;
    QMetaObject::invokeMethod(p, [p, g, latencyUs] { p->onPlayDrained(g, latencyUs); },
                              Qt::QueuedConnection);
  }

  // Writes up to `budget` bytes more of the segment; once all of it is written, asks the
  // server to report when it has played it out (the drain also starts a segment shorter
  // than the server's prebuffering).
  void feed(std::size_t budget) {
    // Whole frames only; the server asks in whole frames anyway.
    const qsizetype count =
        std::min<qsizetype>(pcm.size() - written, static_cast<qsizetype>(budget)) & ~qsizetype{1};
    if (count > 0) {
      if (pa_stream_write(stream, pcm.constData() + written, static_cast<std::size_t>(count), nullptr, 0,
                          PA_SEEK_RELATIVE) < 0) {
        postFailed();
        return;
      }
      written += count;
    }
    if (written < pcm.size() || drain) return;
    drain = pa_stream_drain(stream, &Play::drained, this);
    if (!drain) postFailed();
  }

  static void stateChanged(pa_stream* s, void* userdata) {
    auto* play = static_cast<Play*>(userdata);
    switch (pa_stream_get_state(s)) {
      case PA_STREAM_READY: {
        // As much as the server will queue at once, which is every segment the game has;
        // the write callback takes any rest as room is made. Written whole rather than
        // as the server asks, a sound cannot be starved by a busy machine; the price is
        // the segment's size in libpulse's memory pool (the bell's 420 kB at most),
        // which stays resident once touched.
        const pa_buffer_attr* attr = pa_stream_get_buffer_attr(s);
        play->feed(attr ? attr->maxlength : 0);
        break;
      }
      case PA_STREAM_FAILED:
        play->postFailed();
        break;
      case PA_STREAM_UNCONNECTED:
      case PA_STREAM_CREATING:
      case PA_STREAM_TERMINATED:
        break;
    }
  }

  static void writable(pa_stream*, std::size_t nbytes, void* userdata) {
    auto* play = static_cast<Play*>(userdata);
    if (play->written < play->pcm.size()) play->feed(nbytes);
  }

  static void drained(pa_stream* s, int success, void* userdata) {
    auto* play = static_cast<Play*>(userdata);
    pa_operation_unref(play->drain);
    play->drain = nullptr;
    if (!success) {
      play->postFailed();
      return;
    }
    // The server has taken the last sample, but the sink may still hold some: ask how
    // long it will take to be heard.
    play->timing = pa_stream_update_timing_info(s, &Play::timed, play);
    if (!play->timing) play->postDrained(0);
  }

  static void timed(pa_stream* s, int success, void* userdata) {
    auto* play = static_cast<Play*>(userdata);
    pa_operation_unref(play->timing);
    play->timing = nullptr;
    pa_usec_t latency = 0;
    int negative = 0;
    if (!success || pa_stream_get_latency(s, &latency, &negative) < 0 || negative) latency = 0;
    play->postDrained(static_cast<std::int64_t>(std::min<pa_usec_t>(latency, kMaxSinkLatencyUs)));
  }
};

PulseSoundPlayer::PulseSoundPlayer(QObject* parent) : QObject(parent) {
  watchdog_.setSingleShot(true);
  connect(&watchdog_, &QTimer::timeout, this, [this] {
    // A server that stopped talking is not trusted with the next sound: connect again.
    if (playing_) endPlay(false, true);
  });
  endTimer_.setSingleShot(true);
  connect(&endTimer_, &QTimer::timeout, this, [this] {
    if (playing_) endPlay(true, false);
  });
}

PulseSoundPlayer::~PulseSoundPlayer() {
  watchdog_.stop();
  endTimer_.stop();
  if (!mainloop_) return;
  {
    Locked lock(mainloop_);
    if (play_) play_->release();
    dropConnectionLocked();
  }
  // Nothing of the player is left for the thread to call; reports it posted before are
  // dropped with the QObject.
  pa_threaded_mainloop_stop(mainloop_);
  pa_threaded_mainloop_free(mainloop_);
  mainloop_ = nullptr;
  play_.reset();
}

bool PulseSoundPlayer::open(const QString& path) {
  close();
  auto file = std::make_unique<QFile>(path);
  if (!file->open(QIODevice::ReadOnly)) return false;
  sound_ = parseWav(*file);
  if (!sound_) return false;
  file_ = std::move(file);
  // Connect now, without waiting, so that the first sound finds the server ready.
  ensureConnection();
  return true;
}

void PulseSoundPlayer::close() {
  cutOff();
  sound_.reset();
  file_.reset();
}

bool PulseSoundPlayer::isOpen() const { return sound_.has_value(); }

void PulseSoundPlayer::stop() { cutOff(); }

void PulseSoundPlayer::play(int fromMs, int toMs, bool notify) {
  cutOff();
  notify_ = notify;
  if (!sound_) {
    reportFailureLater();
    return;
  }
  QByteArray pcm = segmentPcm(*sound_, *file_, fromMs, toMs);
  if (pcm.isEmpty() || !ensureConnection()) {
    reportFailureLater();
    return;
  }
  const qint64 expectedMs = pcm.size() / 2 * 1000 / sound_->rate;
  play_ = std::make_unique<Play>();
  play_->player = this;
  play_->generation = generation_;
  play_->pcm = std::move(pcm);
  playing_ = true;
  watchdog_.start(static_cast<int>(expectedMs) + kWatchdogSlackMs);
  // While the connection is still being made, the stream waits for onConnectionReady.
  if (!startStream()) {
    cutOff();
    reportFailureLater();
  }
}

void PulseSoundPlayer::cutOff() {
  ++generation_;
  playing_ = false;
  watchdog_.stop();
  endTimer_.stop();
  if (!play_) return;
  {
    Locked lock(mainloop_);
    play_->release();
  }
  play_.reset();
}

bool PulseSoundPlayer::ensureConnection() {
  if (!mainloop_) {
    mainloop_ = pa_threaded_mainloop_new();
    if (!mainloop_) return false;
    pa_threaded_mainloop_set_name(mainloop_, "rolvex-sound");
    if (pa_threaded_mainloop_start(mainloop_) < 0) {
      pa_threaded_mainloop_free(mainloop_);
      mainloop_ = nullptr;
      return false;
    }
  }
  Locked lock(mainloop_);
  if (context_) {
    if (PA_CONTEXT_IS_GOOD(pa_context_get_state(context_))) return true;
    dropConnectionLocked();
  }
  QByteArray name = QCoreApplication::applicationName().toUtf8();
  if (name.isEmpty()) name = "rolvex";
  context_ = pa_context_new(pa_threaded_mainloop_get_api(mainloop_), name.constData());
  if (!context_) return false;
  ++connectionSerial_;
  pa_context_set_state_callback(context_, &contextStateChanged, this);
  // Never start a sound server for a game's sake (no autospawn): without one the game is
  // silent. The connection is made on the libpulse thread; this only starts it.
  if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
    dropConnectionLocked();
    return false;
  }
  return true;
}

void PulseSoundPlayer::dropConnectionLocked() {
  if (!context_) return;
  pa_context_set_state_callback(context_, nullptr, nullptr);
  pa_context_disconnect(context_);
  pa_context_unref(context_);
  context_ = nullptr;
}

bool PulseSoundPlayer::startStream() {
  Locked lock(mainloop_);
  if (!context_) return false;
  if (pa_context_get_state(context_) != PA_CONTEXT_READY) return true;  // not yet
  pa_sample_spec spec;
  spec.format = PA_SAMPLE_S16LE;
  spec.rate = static_cast<std::uint32_t>(sound_->rate);
  spec.channels = 1;
  // A rate the server cannot take is a format it refuses.
  if (!pa_sample_spec_valid(&spec)) return false;
  pa_stream* stream = pa_stream_new(context_, "Sound", &spec, nullptr);
  if (!stream) return false;
  play_->stream = stream;
  pa_stream_set_state_callback(stream, &Play::stateChanged, play_.get());
  pa_stream_set_write_callback(stream, &Play::writable, play_.get());
  pa_buffer_attr attr;
  attr.maxlength = static_cast<std::uint32_t>(-1);
  attr.tlength = static_cast<std::uint32_t>(pa_usec_to_bytes(kTargetLatencyUs, &spec));
  attr.prebuf = static_cast<std::uint32_t>(-1);
  attr.minreq = static_cast<std::uint32_t>(-1);
  attr.fragsize = static_cast<std::uint32_t>(-1);
  return pa_stream_connect_playback(stream, nullptr, &attr, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) == 0;
}

void PulseSoundPlayer::onConnectionReady(std::uint64_t serial) {
  if (serial != connectionSerial_) return;
  if (playing_ && play_ && !play_->stream && !startStream()) endPlay(false, false);
}

void PulseSoundPlayer::onConnectionLost(std::uint64_t serial) {
  if (serial != connectionSerial_) return;
  if (playing_) {
    endPlay(false, true);
  } else {
    Locked lock(mainloop_);
    dropConnectionLocked();
  }
}

void PulseSoundPlayer::onPlayFailed(std::uint64_t generation) {
  if (generation == generation_ && playing_) endPlay(false, false);
}

void PulseSoundPlayer::onPlayDrained(std::uint64_t generation, std::int64_t latencyUs) {
  if (generation != generation_ || !playing_) return;
  // The stream stays until the sink has played out what it holds: letting it go sooner
  // would cut that off.
  watchdog_.stop();
  endTimer_.start(static_cast<int>((latencyUs + 999) / 1000));
}

// The end of the current play, from the event loop: let the stream (and, when it can no
// longer be trusted, the connection) go, then report, last, because the callback may
// start the next sound at once.
void PulseSoundPlayer::endPlay(bool heard, bool dropConnection) {
  const bool notify = notify_;
  cutOff();
  if (dropConnection && mainloop_) {
    Locked lock(mainloop_);
    dropConnectionLocked();
  }
  if (!notify) return;
  if (heard && finished) finished();
  if (!heard && failed) failed();
}

// A play that cannot start reports from the event loop, never from inside play().
void PulseSoundPlayer::reportFailureLater() {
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

// Runs with the lock held: on the libpulse thread, or on the main thread inside the calls
// it makes under the lock. connectionSerial_ only changes under the lock.
void PulseSoundPlayer::contextStateChanged(pa_context* c, void* userdata) {
  auto* player = static_cast<PulseSoundPlayer*>(userdata);
  const pa_context_state_t state = pa_context_get_state(c);
  const std::uint64_t serial = player->connectionSerial_;
  if (state == PA_CONTEXT_READY) {
    QMetaObject::invokeMethod(player, [player, serial] { player->onConnectionReady(serial); },
                              Qt::QueuedConnection);
  } else if (!PA_CONTEXT_IS_GOOD(state)) {
    QMetaObject::invokeMethod(player, [player, serial] { player->onConnectionLost(serial); },
                              Qt::QueuedConnection);
  }
}

}  // namespace ui
