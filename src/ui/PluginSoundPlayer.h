// The sound player the game uses: a stand-in that loads the real player (PulseAudio's
// client library and what it pulls in, a plugin beside the executable) only when a level
// is about to start or the first sound is asked for, so start-up and a silent page do
// without them.
#pragma once

#include <QString>
#include <memory>

#include "ui/Ports.h"

namespace ui {

class PluginSoundPlayer : public SoundPlayer {
 public:
  PluginSoundPlayer();
  ~PluginSoundPlayer() override;

  // Remembers the file; true when it exists. The real player decodes it when it loads.
  bool open(const QString& path) override;
  void close() override;
  bool isOpen() const override;
  void play(int fromMs, int toMs, bool notify) override;
  void stop() override;

  // Loads the real player now (when a level is about to start).
  void load();

 private:
  SoundPlayer* real();
  std::unique_ptr<SoundPlayer> real_;
  bool triedLoading_ = false;
  QString path_;
  bool open_ = false;
};

// Loads the real sound player if the installed one is the plugin stand-in.
void loadSoundPlayer();

}  // namespace ui
