// PulseSoundPlayer: the production SoundPlayer, written on PulseAudio's client library
// (libpulse, asynchronous API). Keeps one WAV file open and plays millisecond segments of
// it, reading each segment from the file as it is asked for (the game's sound file is a
// megabyte and a half; a segment is a few kilobytes).
#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <optional>

#include "ui/Ports.h"
#include "ui/WavSegments.h"

class QFile;
struct pa_context;
struct pa_threaded_mainloop;

namespace ui {

// Callbacks: finished() or failed() comes once for a play asked with notify, always from
// the event loop and never from inside play(), so the caller may mark itself waiting after
// play() returns. failed() replaces finished() whenever the segment cannot be heard: no
// file open, an empty segment, no sound server, a format the server refuses, a broken
// stream (the server went away, the stream was killed), or no end reported within the
// segment's length plus a few seconds. A play that is cut off by the next play(), stop()
// or close() gets neither: the caller that cut it off knows. Nothing here ever throws,
// blocks or crashes for want of sound; without a server the player is simply silent.
//
// How it plays: libpulse runs its own thread (a pa_threaded_mainloop) with one connection
// to the server, made without waiting when a file is opened and made again at the next
// play when it has been lost. Every play gets a playback stream of its own, s16le mono at
// the file's rate, holding the whole segment; a new play cuts off the last by
// disconnecting its stream, which the server silences at once. The end of a play is the
// stream's drain (the server has taken the last sample) plus the latency then left in the
// sink: only then is the stream let go and finished() reported. The player's thread only
// ever posts to the event loop; all game code runs there. While nothing plays there is no
// stream, so neither the player's thread nor the server is woken, and the server may put
// its sound card to sleep.
// Destroy the player while the application object still exists (reset the port before
// leaving main).
class PulseSoundPlayer : public QObject, public SoundPlayer {
  Q_OBJECT

 public:
  explicit PulseSoundPlayer(QObject* parent = nullptr);
  ~PulseSoundPlayer() override;

  bool open(const QString& path) override;
  void close() override;
  bool isOpen() const override;
  void play(int fromMs, int toMs, bool notify) override;
  void stop() override;

 private:
  // The libpulse side of one play; defined in the .cpp.
  struct Play;

  // Silences the running play without any callback for it.
  void cutOff();
  // Starts the connection to the server when there is none (or it was lost); false when
  // libpulse cannot even be set up.
  bool ensureConnection();
  // Lets the connection go; the next play makes a new one. Call with the lock held.
  void dropConnectionLocked();
  // Creates and connects the running play's stream once the connection is ready (and
  // leaves it waiting while the connection is still being made); false when the server
  // cannot be asked for it.
  bool startStream();
  void endPlay(bool heard, bool dropConnection);
  void reportFailureLater();

  static void contextStateChanged(pa_context* c, void* userdata);
  // Posted from the libpulse thread; each carries the play's or the connection's serial.
  void onConnectionReady(std::uint64_t serial);
  void onConnectionLost(std::uint64_t serial);
  void onPlayFailed(std::uint64_t generation);
  void onPlayDrained(std::uint64_t generation, std::int64_t latencyUs);

  std::unique_ptr<QFile> file_;
  std::optional<WavSound> sound_;
  pa_threaded_mainloop* mainloop_ = nullptr;
  pa_context* context_ = nullptr;
  // Tells a connection's reports from those of the connections before it; changed only
  // under the lock, since the libpulse thread reads it.
  std::uint64_t connectionSerial_ = 0;
  // The running play. Only this thread makes it and lets it go (under the lock); its
  // libpulse callbacks run on the libpulse thread under the lock.
  std::unique_ptr<Play> play_;
  QTimer watchdog_;
  // After the drain: the wait for what is still in the sink to be heard.
  QTimer endTimer_;
  // Tells the callbacks of one play from those of the plays before it.
  std::uint64_t generation_ = 0;
  bool playing_ = false;
  bool notify_ = false;
};

}  // namespace ui
