// The toy train's run on the track map.
#include "toyrail/Train.h"

#include <algorithm>
#include <cmath>

namespace toyrail {

namespace {

// These are the values StepTrain stores as stepX + 10 on orientation 0 and stepY + 20 on
// orientation 9: a step of -1 gives 9 or 19, a step of +1 gives 11 or 21.
constexpr int kWestClass = 9, kEastClass = 11, kNorthClass = 19, kSouthClass = 21;
// FindStart scans these rows in this order, so the first suitable pixel in the earliest row wins.
constexpr int kStartRows[kRows] = {43, 130, 217, 304, 391};

// The running rhythm: sounds at these distances within each cycle of ticks.
constexpr int kBeatCycle = 50, kBeatA = 0, kBeatB = 12, kBeatA2 = 26;

// C++ % keeps the sign of p, so -1 % 36 is -1; adding kLokoFrames and taking % again gives 35,
// which keeps every result in 0..35.
int wrapFrame(int p) { return ((p % kLokoFrames) + kLokoFrames) % kLokoFrames; }

// The directions a turntable tries, in order, for the picture it arrived with; the last
// is taken untried (turning back).
struct TurnChoice {
  int tries[3];
  int back;
};
// right is a quarter turn (9 pictures) on, left three quarters and back a half: for frame 0 that
// is right 9, left 27 and back 18. Kind 10 tries right, straight, left; any other kind tries them
// mirrored.
TurnChoice turnChoice(int kind, int frame) {
  // Clockwise tables try the right turn first, counter-clockwise ones the left turn.
  const int right = (frame + 9) % 36, left = (frame + 27) % 36, back = (frame + 18) % 36;
  if (kind == 10) return {{right, frame, left}, back};
  return {{left, frame, right}, back};
}

}  // namespace

// The heading picks between picture f and its opposite f + 18. For example, f 4 gives 22 heading
// west and 4 heading east, and f 12 gives 30 heading east. A north or south heading on orientation
// 0, an east or west heading on 9, and the starting class 0 all give -1.
int FrameTable(int f, int headingClass) {
  if (f < 0 || f > 17) return -1;
  const bool west = headingClass == kWestClass, east = headingClass == kEastClass;
  const bool north = headingClass == kNorthClass, south = headingClass == kSouthClass;
  if (!west && !east && !north && !south) return -1;
  if (f == 0) return west ? 18 : east ? 0 : -1;
  if (f == 9) return north ? 27 : south ? 9 : -1;
  if (f < 9) return west || north ? f + 18 : f;
  return east || north ? f + 18 : f;
}

// The position is always sent, but a picture only when p is real and differs from the one shown.
// So -1 keeps the current picture, and lokoFrame always matches what the host shows.
void Train::draw(int p) {
  host_.moveLoco(s.trainX, s.trainY);
  if (p >= 0 && p != s.lokoFrame) {
    host_.showFrame(p);
    s.lokoFrame = p;
  }
}

void Train::FindStart() {
  s.stepX = 1;
  s.stepY = 0;
  // -1 matches no picture, so the first draw always shows one.
  s.lokoFrame = -1;
  s.runDistance = 0;
  s.soundCooldown = 0;
  // Each start row is scanned left to right from x 2, and the train starts one pixel right of the
  // first pixel of orientation 0 or 9. Orientation 9 starts it moving down.
  for (int y : kStartRows)
    for (int x = 2; x <= kLayoutWidth - 1; ++x) {
      const int f = map_.orientation(x, y);
      if (f != 0 && f != 9) continue;
      if (f == 9) {
        s.stepX = 0;
        s.stepY = 1;
      }
      s.trainX = x + 1;
      s.trainY = y;
      return;
    }
  s.trainX = kLayoutWidth;
  s.trainY = 478;
}

// When the current step leads off the track, a diagonal step becomes a straight one and a straight
// step becomes diagonal, and the new step is tried once.
bool Train::StepTrain() {
  int nx = s.trainX + s.stepX, ny = s.trainY + s.stepY;
  if (!map_.isTrack(nx, ny)) {
    if (s.stepX != 0 && s.stepY != 0) {
      const int x = s.trainX, y = s.trainY;
      // A later match overrides an earlier one, so right beats left, left beats down, and down
      // beats up.
      if (map_.isTrack(x, y - 1)) s.stepX = 0, s.stepY = -1;
      if (map_.isTrack(x, y + 1)) s.stepX = 0, s.stepY = 1;
      if (map_.isTrack(x - 1, y)) s.stepX = -1, s.stepY = 0;
      if (map_.isTrack(x + 1, y)) s.stepX = 1, s.stepY = 0;
    } else {
      // A straight step turns diagonal, towards the rail where there is one.
      if (s.stepX == 0) s.stepX = map_.isTrack(nx - 1, ny) ? -1 : 1;
      // Stepping east with no track ahead, stepY becomes -1 if the pixel above the target is
      // track, else 1, giving (1,-1) or (1,1).
      if (s.stepY == 0) s.stepY = map_.isTrack(nx, ny - 1) ? -1 : 1;
    }
    nx = s.trainX + s.stepX;
    ny = s.trainY + s.stepY;
  }
  if (map_.isTrack(nx, ny)) {
    s.trainX = nx;
    s.trainY = ny;
    const int f = map_.orientation(nx, ny);
    // headingClass changes only on pixels of orientation 0 or 9; elsewhere the value from the last
    // such pixel is kept.
    if (f == 0) s.headingClass = s.stepX + 10;
    if (f == 9) s.headingClass = s.stepY + 20;
    draw(FrameTable(f, s.headingClass));
    return true;
  }
  // Positions outside the table never count as a turntable (division would round them in).
  if (s.trainX >= 0 && s.trainY >= 0 && s.trainX < kLayoutWidth && s.trainY < kLayoutHeight) {
    const auto [c, r] = CellUnder(s.trainX, s.trainY);
    const int kind = layout_.at(c, r);
    // Only kinds 10 and 11 turn the train, and the turn counts as a successful step.
    if (kind == 10 || kind == 11) {
      TurnOnTurntable(c, r);
      return true;
    }
  }
  // With no track ahead and no turntable, the step fails and Tick ends the run.
  return false;
}

// The train is centred on the cell, 43 pixels in. After the arrival pause, a quit returns at once,
// as it does after any turning pause, leaving the train wherever it was.
void Train::TurnOnTurntable(int col, int row) {
  // Tick reports this flag as result.turned.
  turned_ = true;
  const int kind = layout_.at(col, row);
  s.trainX = kTile * col + 43;
  s.trainY = kTile * row + 43;
  host_.playSound(kSoundTurntableArrive);
  host_.pause(kTurnArriveMs);
  if (host_.quitting()) return;

  const int frame = s.lokoFrame;
  int chosen = 0;
  // Exits are tried only when the locomotive arrived showing one of the four straight pictures;
  // otherwise chosen stays 0.
  if (frame == kEast || frame == kSouth || frame == kWest || frame == kNorth) {
    const TurnChoice choice = turnChoice(kind, frame);
    // If no tried direction lets the train leave, it turns back.
    chosen = choice.back;
    for (int d : choice.tries)
      if (CanLeaveTowards(layout_, col, row, d)) {
        chosen = d;
        break;
      }
  }
  // The table turns the locomotive a picture at a time; a quarter turn is 9 pictures.
  int p = s.lokoFrame;
  // Each pass moves one picture, counting up on kind 10 and down otherwise, and the loop ends once
  // draw has set lokoFrame to chosen. Going from 0 to 9 takes 9 passes on kind 10 and 27 on kind
  // 11.
  for (int n = 1; s.lokoFrame != chosen; ++n) {
    p = wrapFrame(kind == 10 ? p + 1 : p - 1);
    if (n == 3) host_.playSound(kSoundTurntableTurn);
    draw(p);
    host_.pause(kTurnFrameMs);
    if (host_.quitting()) return;
  }
  // Two pixels carry the train over the gap at the table's centre; the next step finds
  // the rail it leaves by.
  switch (s.lokoFrame) {
    case kEast: s.trainX += 2; break;
    case kSouth: s.trainY += 2; break;
    case kWest: s.trainX -= 2; break;
    case kNorth: s.trainY -= 2; break;
    default: break;
  }
  host_.pause(kTurnLeaveMs);
}

// The second StepTrain runs only if the first succeeded; a failure of either ends the run.
TickResult Train::Tick() {
  inTick_ = true;
  turned_ = false;
  TickResult result;
  if (s.running && StepTrain() && StepTrain()) {
    ++s.runDistance;
    result.goOn = true;
    const bool onSound = s.soundZone.contains(s.trainX, s.trainY);
    const bool onWind = s.windZone.contains(s.trainX, s.trainY);
    // The sound marker sounds only when its cooldown is 0. The cooldown is refilled on every tick
    // the train stays on the marker, so it counts down only after the train leaves, and the rhythm
    // is silent meanwhile.
    if (onSound) {
      if (s.soundCooldown == 0) host_.playSound(kSoundMarker);
      s.soundCooldown = kMarkerCooldown;
    } else if (s.soundCooldown > 0) {
      --s.soundCooldown;
    } else {
      // For example, runDistance 12 plays B, while 26 and 50 (50 % 50 = 0) play A.
      const int beat = s.runDistance % kBeatCycle;
      if (beat == kBeatA || beat == kBeatA2) host_.playSound(kSoundRhythmA);
      if (beat == kBeatB) host_.playSound(kSoundRhythmB);
    }
    if (onWind) {
      // windHalt is set only on the first tick on the marker after its cooldown has run out.
      result.windHalt = s.windCooldown == 0;
      s.windCooldown = kMarkerCooldown;
    } else if (s.windCooldown > 0) {
      --s.windCooldown;
    }
  } else {
    // The first failing tick plays the ran-out sound and stops the run; every tick after that
    // plays the stopped sound.
    if (s.running) {
      host_.playSound(kSoundRanOut);
      s.running = false;
    } else {
      host_.playSound(kSoundStopped);
    }
  }
  result.turned = turned_;
  inTick_ = false;
  return result;
}

// This always returns within kBeatCycle steps. For example, runDistance 12 gives 14 (beat 26), and
// runDistance 26 gives 24 (50 % 50 = 0).
int Train::TicksToNextBeat() const {
  for (int k = 1;; ++k) {
    const int beat = (s.runDistance + k) % kBeatCycle;
    if (beat == kBeatA || beat == kBeatB || beat == kBeatA2) return k;
  }
}

// The origin is subtracted in 64 bits so that far-off marker positions cannot overflow. Each zone
// is a 40-pixel square.
void Train::UpdateMarkerZones(const MarkerPos& sound, const MarkerPos& wind, int layoutLeft, int layoutTop) {
  constexpr int kMarkerSize = 40;
  s.soundZone = {static_cast<long long>(sound.left) - layoutLeft, static_cast<long long>(sound.top) - layoutTop,
                 kMarkerSize, kMarkerSize};
  s.windZone = {static_cast<long long>(wind.left) - layoutLeft, static_cast<long long>(wind.top) - layoutTop,
                kMarkerSize, kMarkerSize};
}

// At most kMaxBacklogMs behind, nothing changes. Beyond that, due_ jumps to now and the missed
// ticks are skipped: due 1000 and now 1400 give late 400, due becomes 1400, and 400 is returned.
std::int64_t TickPacer::dropStall(std::int64_t now) {
  const std::int64_t late = now - due_;
  if (late <= kMaxBacklogMs) return 0;
  due_ = now;
  return late;
}

// A rate outside 10..1000, or NaN (which fails both comparisons), is treated as 60. The 1e-9 stops
// an exact quotient from rounding up: 125 gives 8, 60 gives 16.67 → 17, and 144 gives 6.94 → 7.
int FrameIntervalMs(double refreshRate) {
  if (!(refreshRate >= 10 && refreshRate <= 1000)) refreshRate = 60;
  return static_cast<int>(std::ceil(1000.0 / refreshRate - 1e-9));
}

}  // namespace toyrail
