// The stand-in that loads the real sound player from its plugin.
#include "ui/PluginSoundPlayer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QTimer>

namespace ui {

namespace {

using Factory = SoundPlayer* (*)();

// Beside the executable, then the installed library folder.
Factory findFactory() {
  const QString dir = QCoreApplication::applicationDirPath();
  for (const QString& path : {dir + QStringLiteral("/librolvex_sound.so"),
                              dir + QStringLiteral("/../lib/rolvex/librolvex_sound.so")}) {
    if (!QFileInfo::exists(path)) continue;
    QLibrary lib(path);
    if (auto f = reinterpret_cast<Factory>(lib.resolve("rolvex_create_sound_player"))) return f;
  }
  return nullptr;
}

}  // namespace

PluginSoundPlayer::PluginSoundPlayer() = default;
PluginSoundPlayer::~PluginSoundPlayer() = default;

SoundPlayer* PluginSoundPlayer::real() {
  if (!triedLoading_) load();
  return real_.get();
}

void PluginSoundPlayer::load() {
  if (triedLoading_) return;
  triedLoading_ = true;
  Factory create = findFactory();
  if (!create) return;  // no plugin: the game stays silent
  real_.reset(create());
  real_->finished = [this] {
    if (finished) finished();
  };
  real_->failed = [this] {
    if (failed) failed();
  };
  if (open_ && !real_->open(path_)) open_ = false;
}

bool PluginSoundPlayer::open(const QString& path) {
  path_ = path;
  open_ = QFileInfo(path).isFile();
  if (open_ && real_) open_ = real_->open(path);
  return open_;
}

void PluginSoundPlayer::close() {
  open_ = false;
  if (real_) real_->close();
}

bool PluginSoundPlayer::isOpen() const { return open_; }

void PluginSoundPlayer::play(int fromMs, int toMs, bool notify) {
  SoundPlayer* player = open_ ? real() : nullptr;
  if (player && open_) {
    player->play(fromMs, toMs, notify);
  } else if (notify) {
    // Nothing can be heard: say so from the event loop, as the real player does.
    QTimer::singleShot(0, qApp, [this] {
      if (failed) failed();
    });
  }
}

void PluginSoundPlayer::stop() {
  if (real_) real_->stop();
}

void loadSoundPlayer() {
  if (auto* p = dynamic_cast<PluginSoundPlayer*>(ports().sound.get())) p->load();
}

}  // namespace ui
