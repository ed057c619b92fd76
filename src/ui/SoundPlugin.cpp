// The entry of the sound plugin: the game loads it at run time (PluginSoundPlayer).
#include "ui/PulseSoundPlayer.h"

extern "C" __attribute__((visibility("default"))) ui::SoundPlayer* rolvex_create_sound_player() {
  return new ui::PulseSoundPlayer;
}
