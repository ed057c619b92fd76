// QtSoundPlayer: the production SoundPlayer. Keeps one WAV file open and plays millisecond
// segments of it through a single QAudioSink in pull mode, reading each segment from the
// file as it is asked for (the game's sound file is a megabyte and a half; a segment is a
// few kilobytes).
#pragma once

#include <QAudio>
#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "ui/Ports.h"
#include "ui/WavSegments.h"

class QAudioSink;
class QBuffer;
class QFile;
class QIODevice;

namespace ui {

// Callbacks: finished() or failed() comes once for a play asked with notify, always from
// the event loop and never from inside play(), so the caller may mark itself waiting after
// play() returns. failed() replaces finished() whenever the segment cannot be heard: no
// file open, an empty segment, no audio output (QMediaDevices lists none), a format the
// device refuses, a broken stream, or no end reported within the segment's length plus
// a few seconds. A play that is cut off by the next play(), stop() or close() gets
// neither: the caller that cut it off knows. Nothing here ever throws, blocks or crashes
// for want of sound; without a device the player is simply silent.
// One QAudioSink serves every play: a new play stops it and starts it again on a buffer
// holding the new segment, which is how a new sound cuts off the last.
// Destroy the player while the application object still exists (reset the port before
// leaving main): Qt's audio layer is torn down among the static objects at exit, and a
// player destroyed after that can only leave its stream be.
class QtSoundPlayer : public QObject, public SoundPlayer {
  Q_OBJECT

 public:
  explicit QtSoundPlayer(QObject* parent = nullptr);
  ~QtSoundPlayer() override;

  bool open(const QString& path) override;
  void close() override;
  bool isOpen() const override;
  void play(int fromMs, int toMs, bool notify) override;
  void stop() override;

 private:
  // Silences the sink without any callback for the play it cuts off.
  void cutOff();
  bool ensureSink();
  void dropSink();
  void onSinkStateChanged();
  void endPlay(bool heard, bool dropTheSink);
  void reportFailureLater();

  std::unique_ptr<QFile> file_;
  std::optional<WavSound> sound_;
  QAudioSink* sink_ = nullptr;
  std::unique_ptr<QBuffer> buffer_;
  QTimer watchdog_;
  // Tells the callbacks of one play from those of the plays before it.
  std::uint64_t generation_ = 0;
  bool playing_ = false;
  bool notify_ = false;
};

}  // namespace ui
