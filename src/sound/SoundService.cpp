// The program-wide sound service: numbered sounds played as segments of tog.wav through
// the sound port, the bell option, and the toy train's horn.
#include "sound/SoundService.h"

#include "sound/SoundTable.h"
#include "texts/Language.h"
#include "ui/Component.h"
#include "ui/Form.h"
#include "ui/Ports.h"

namespace sound {

using namespace ui;

// Plays numbered sounds as segments of one sound file through the shared player, and holds new
// sounds back while a long one plays. LoadSounds must run first, because it sets soundsLoaded.
// PlaySound clears playerFree for a long sound, and MediaPlayer1Notify or a player failure sets it
// again. PlayHornSequence builds the horn out of short PlaySound calls.
SoundService& soundService() {
  static SoundService service;
  return service;
}

namespace {

// With no main form or no "CheckBox2" check box, the bell counts as on.
bool bellOn() {
  Form* main = Application::instance().mainForm();
  auto* box = main ? dynamic_cast<CheckBox*>(main->find(QStringLiteral("CheckBox2"))) : nullptr;
  return !box || box->checked();
}

}  // namespace

void PlaySound(int n) {
  // Sound 2 is not a long sound, so a muted bell blocks nothing.
  if (n >= 16 && n <= 18 && !bellOn()) n = 2;
  SoundService& service = soundService();
  if (!service.soundsLoaded || !service.playerFree || !ports().sound) return;
  const auto segment = soundSegment(n);
  if (!segment) return;
  const bool blocking = isLongSound(n);
  SoundPlayer& player = ui::sound();
  // A failure frees the player, so a long sound that fails does not hold back every later sound.
  player.failed = [] { soundService().playerFree = true; };
  if (blocking) {
    player.finished = [] { MediaPlayer1Notify(); };
    service.playerFree = false;
  }
  player.play(segment->startMs, segment->endMs, blocking);
}

void MediaPlayer1Notify() { soundService().playerFree = true; }

void PlayHornSequence() {
  constexpr int kBlasts = 9;
  constexpr int kBlastMs = 50;
  constexpr int kBreathMs = 800;
  constexpr int kLastPauseMs = 600;
  // Each wait ends early when the program quits; the rest of the sequence is dropped then.
  auto wait = [](int ms) {
    ui::clock().pauseNoInput(ms);
    return !ui::clock().quitting();
  };
  auto blasts = [&] {
    for (int i = 0; i < kBlasts; ++i) {
      PlaySound(35);
      if (!wait(kBlastMs)) return false;
    }
    return true;
  };
  // Nine blasts 50 ms apart (450 ms), an 800 ms pause, nine more, a 600 ms pause, then sound 32:
  // about 2300 ms. Each step runs only if the wait before it was not cut short by quitting.
  if (blasts() && wait(kBreathMs) && blasts() && wait(kLastPauseMs)) PlaySound(32);
}

void LoadSounds() {
  static QString openedPath;
  SoundService& service = soundService();
  service.soundsLoaded = false;
  if (!ports().sound) return;
  const QString path = language::FindLanguageFile(QStringLiteral("tog.wav"));
  if (path.isEmpty()) return;
  SoundPlayer& player = ui::sound();
  // Opening the same path again would cut off a sound that is still playing.
  if (player.isOpen() && path == openedPath) {
    service.soundsLoaded = true;
    return;
  }
  service.soundsLoaded = player.open(path);
  // After a failed open the path is cleared, so the next call tries to open it again.
  openedPath = service.soundsLoaded ? path : QString();
}

}  // namespace sound
