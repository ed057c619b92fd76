// The program-wide sound service: numbered sounds are millisecond segments of tog.wav,
// played through the sound port. Every game plays its sounds here.
#pragma once

namespace sound {

struct SoundService {
  bool soundsLoaded = false;  // the sound file is open and the sound option is on
  bool playerFree = true;     // no long sound is playing
};
SoundService& soundService();

// Plays sound n and returns at once. The bell sounds 16 to 18 become the click 2 when the
// bell option is off; while a long sound (16, 17, 18, 77) plays nothing else starts.
void PlaySound(int n);
// The end of a long sound.
void MediaPlayer1Notify();
// Opens tog.wav (beside the executable, else in the data folders); sounds play only while
// it is open. The file already open is kept, so activating the window again does not cut
// off a sound that is still playing.
void LoadSounds();
// The toy train's horn: two runs of nine short blasts, then a last note; about 2.3 s,
// during which the window repaints but takes no input.
void PlayHornSequence();

}  // namespace sound
