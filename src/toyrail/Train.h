// The clockwork toy train: it finds a start on the track map, follows the rails pixel by
// pixel, chooses one of 36 pictures from the rail's direction, turns on turntables, reacts
// to the two markers and counts its distance. Plain C++: the page supplies the drawing,
// the sounds and the waits through TrainHost.
#pragma once

#include <algorithm>
#include <cstdint>

#include "toyrail/Layout.h"
#include "toyrail/TrackMap.h"

namespace toyrail {

// Sounds of the run.
constexpr int kSoundContinue = 23;
constexpr int kSoundTurntableArrive = 24;
constexpr int kSoundTurntableTurn = 25;
constexpr int kSoundRhythmA = 26;
constexpr int kSoundRhythmB = 27;
constexpr int kSoundMarker = 28;
constexpr int kSoundRanOut = 29;
constexpr int kSoundStopped = 55;

constexpr int kLokoSize = 69;
constexpr int kLokoFrames = 36;
// Ticks a marker waits after the train has left it before it may act again.
constexpr int kMarkerCooldown = 10;
constexpr int kWindHaltMs = 2000;
constexpr int kTurnArriveMs = 150;
constexpr int kTurnFrameMs = 50;
constexpr int kTurnLeaveMs = 300;

// A marker's picture in layout coordinates; left and top inclusive, right and bottom not.
// 64-bit, since a marker read from a file may stand anywhere an int reaches.
struct Zone {
  long long left = 0, top = 0, width = 0, height = 0;
  bool contains(long long x, long long y) const {
    return x >= left && y >= top && x < left + width && y < top + height;
  }
};

struct TrainState {
  bool running = false;
  int trainX = 0, trainY = 0;
  int stepX = 1, stepY = 0;
  // Heading on the last straight pixel met: 9 west, 11 east, 19 north, 21 south; 0 at first.
  int headingClass = 0;
  int lokoFrame = -1;
  int runDistance = 0;
  int soundCooldown = 0, windCooldown = 0;
  Zone soundZone, windZone;
};

class TrainHost {
 public:
  virtual ~TrainHost() = default;
  // The locomotive's centre moved to this track-map pixel.
  virtual void moveLoco(int x, int y) = 0;
  // The locomotive shows picture p (0 to 35).
  virtual void showFrame(int p) = 0;
  virtual void playSound(int n) = 0;
  // Waits in place while pending events (input included) run.
  virtual void pause(int ms) = 0;
  // True once the program is quitting: a wait ended early and the turn must stop.
  virtual bool quitting() = 0;
};

// The locomotive picture for a pixel of orientation f given the heading class; -1 keeps
// the picture shown.
int FrameTable(int f, int headingClass);

// What a tick did, for the page's timer.
struct TickResult {
  bool goOn = false;     // the run continues: re-arm the timer
  bool windHalt = false; // the wind marker acts: horn, and at least 2 s to the next tick
  // The locomotive turned on a turntable: the tick took the turn's pauses in real time.
  bool turned = false;
};

class Train {
 public:
  Train(const Layout& layout, const TrackMap& map, TrainHost& host)
      : layout_(layout), map_(map), host_(host) {}

  TrainState s;

  // The first rail pixel of orientation 0 or 9 along the rows' middle lines; the map
  // must already show the layout.
  void FindStart();
  // One pixel along the rail; false when there is no track ahead.
  bool StepTrain();
  void TurnOnTurntable(int col, int row);
  // Steps 1 and 2 of a tick: two pixels, the distance, the markers and the rhythm, or the
  // end of the run. The page keeps the timer and plays the horn.
  TickResult Tick();
  // The markers' zones from their picture positions; the table sits at layoutTop.
  void UpdateMarkerZones(const MarkerPos& sound, const MarkerPos& wind, int layoutLeft, int layoutTop);
  // How many ticks on, counting the next as 1, the running rhythm plays its next beat if
  // the train runs on (the sound marker may yet silence it): the page wakes for it, so that
  // each beat sounds at its own tick's time.
  int TicksToNextBeat() const;
  // True while a tick runs (its turntable pauses let input in).
  bool inTick() const { return inTick_; }

 private:
  void draw(int p);
  const Layout& layout_;
  const TrackMap& map_;
  TrainHost& host_;
  bool inTick_ = false;
  bool turned_ = false;
};

// Paces the ticks of a run against a monotonic clock. The rules tick every interval (1 ms at
// full speed), but timers fire late, and a 1 ms timer well under 1000 times a second: the
// ticks are counted from the clock, not from the firings, so a firing runs every tick that
// fell due since the last one and the train keeps its speed on a busy machine.
class TickPacer {
 public:
  // A backlog longer than this is a machine that stood still (suspended, swapping), not a
  // busy one: it is dropped rather than run in a burst.
  static constexpr int kMaxBacklogMs = 250;
  // The next tick is due at `due`.
  void restart(std::int64_t due) { due_ = due; }
  std::int64_t due() const { return due_; }
  bool isDue(std::int64_t now) const { return due_ <= now; }
  // A tick ran: the next is due one interval later.
  void ticked(int interval) { due_ += std::max(interval, 1); }
  // The rules stood still for `ms` (a turntable's pauses): the ticks after come that much
  // later.
  void shift(std::int64_t ms) { due_ += std::max<std::int64_t>(ms, 0); }
  // Drops a backlog beyond kMaxBacklogMs; returns the milliseconds dropped.
  std::int64_t dropStall(std::int64_t now);

 private:
  std::int64_t due_ = 0;
};

// The frame interval for a screen of `refreshRate` frames a second, in whole milliseconds
// rounded up (never two pictures in one frame); 60 frames a second where the rate is unknown.
int FrameIntervalMs(double refreshRate);

}  // namespace toyrail
