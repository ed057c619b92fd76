// game_sound_probe: plays numbered sounds through the game's sound service and the real
// sound player, with the general sound option on or off, for the real-sound test.
// Usage: game_sound_probe <folder holding tog.wav> on|off <n>...
// Opens the file as the game does at start-up; "off" then turns the option off as the
// start page does. Plays each sound 300 ms after the last, waits a second, and prints
// "loaded 1" or "loaded 0" (whether the service would play at all).
#include <QCoreApplication>
#include <QDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "sound/SoundService.h"
#include "ui/Ports.h"
#include "ui/PulseSoundPlayer.h"

namespace {

constexpr int kGapMs = 300;
constexpr int kTailMs = 1000;

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 3 || (qstrcmp(argv[2], "on") != 0 && qstrcmp(argv[2], "off") != 0)) {
    std::fprintf(stderr, "usage: game_sound_probe <folder> on|off <n>...\n");
    return 1;
  }
  // tog.wav is looked for beside the executable, in the data folder and in the current one.
  QDir::setCurrent(QString::fromLocal8Bit(argv[1]));
  ui::ports().sound = std::make_unique<ui::PulseSoundPlayer>();
  sound::LoadSounds();
  if (qstrcmp(argv[2], "off") == 0) sound::soundService().soundsLoaded = false;
  std::printf("loaded %d\n", sound::soundService().soundsLoaded ? 1 : 0);

  std::vector<int> sounds;
  for (int i = 3; i < argc; ++i) sounds.push_back(std::atoi(argv[i]));
  int at = 0;
  for (int n : sounds) {
    QTimer::singleShot(at, [n] { sound::PlaySound(n); });
    at += kGapMs;
  }
  QTimer::singleShot(at + kTailMs, [&app] { app.exit(0); });
  const int rc = app.exec();
  // As the game does: the player goes while the application still exists.
  ui::ports().sound.reset();
  std::fflush(stdout);
  return rc;
}
