// The level's clock on Timer2: time limit, the countdown shown once a second with the
// train rolling in, the bell, the person, the warning blinks, time-out, the pause, and
// the score of a clearing pass.
#include "maingame/LevelCatalogue.h"
#include "maingame/MainGame.h"
#include "sound/SoundService.h"
#include "texts/Language.h"
#include "ui/Form.h"
#include "ui/Ports.h"

namespace maingame {

using namespace ui;

namespace {

constexpr int kTickMs = 1000;
constexpr int kStartMs = 10;
constexpr int kBusyRetryMs = 100;
constexpr int kLostPauseMs = 2000;
// Time marks in seconds left: bell and person, person gone, bell and blinks, last sound.
constexpr int kBellMark = 122;
constexpr int kPersonGoneMark = 110;
constexpr int kWarningMark = 35;
constexpr int kLastMark = 2;
// Shorter limits skip the bell and the person.
constexpr int kLongLimit = 240;
// Every tick sets the clock's font size to 8 points.
constexpr int kClockFontSize = 8;

}  // namespace

void MainGame::SetTimeLimit() {
  const bool extraTime = form_.get<CheckBox>("CheckBox3").checked();
  const TimeSettings t = TimeSettingsFor(levels::levelTables.levelTime[currentLevel_], extraTime);
  timeLimit = t.timeLimit;
  trainFactor = t.trainFactor;
  timeBonus = t.timeBonus;
  remaining = timeLimit;
}

void MainGame::StartClock() { next(form_.get<Timer>("Timer2"), 1, kStartMs); }

void MainGame::UpdateClock() {
  remaining = RemainingSeconds(timeLimit, ui::clock().now() - clockStart);
  if (trainHold <= 0)
    PlaceTrain(TrainLeft(remaining, trainFactor, scene.trainX0));
  else
    --trainHold;
  auto& label = form_.get<Label>("TimeLabel");
  label.setCaption(ClockText(remaining));
  if (label.font().size != kClockFontSize) {
    Font f = label.font();
    f.size = kClockFontSize;
    label.setFont(f);
  }
}

void MainGame::Timer2Timer() {
  auto& timer = form_.get<Timer>("Timer2");
  const int state = timer.tag();
  // A tick shows the clock and comes back in a second, in `then` when `go` holds.
  auto tick = [&](bool go, int then) {
    UpdateClock();
    next(timer, go ? then : state, kTickMs);
  };
  switch (state) {
    case 1:
      clockRunning = true;
      // The tick that starts the clock is the origin of its seconds, so a late wake-up
      // does not show the previous second at the next tick.
      clockStart = ui::clock().paceFrom();
      if (!specialLevel) form_.get<Image>("MellemImg").setVisible(true);
      next(timer, timeLimit < kLongLimit || specialLevel ? 16 : 2, kTickMs);
      break;
    case 2:
      UpdateClock();
      next(timer, remaining < kBellMark ? 3 : 2, kTickMs);
      break;
    case 3:
      sound::PlaySound(16);
      tick(true, 4);
      break;
    case 4:
      tick(true, 5);
      form_.get<Image>("PersonImg").setVisible(true);
      break;
    case 5:
      tick(true, 14);
      break;
    case 14:
      UpdateClock();
      next(timer, remaining < kPersonGoneMark ? 15 : 14, kTickMs);
      break;
    case 15:
      form_.get<Image>("PersonImg").setVisible(false);
      form_.get<Image>("MellemImg").setWidth(scene.mellemSecondWidth);
      tick(true, 16);
      break;
    case 16:
      UpdateClock();
      next(timer, remaining < kWarningMark ? 17 : 16, kTickMs);
      break;
    case 17:
      sound::PlaySound(16);
      tick(true, 18);
      HighlightAllTiles(true);
      break;
    case 18:
    case 19:
    case 20:
    case 21:
    case 22:
      // Three blinks of the board: highlighted in 19 and 21, plain in 18, 20 and 22.
      tick(true, state + 1);
      HighlightAllTiles(state == 19 || state == 21);
      break;
    case 23:
      UpdateClock();
      if (remaining < kLastMark) {
        sound::PlaySound(11);
        next(timer, 24, kTickMs);
      } else {
        next(timer, 23, kTickMs);
      }
      break;
    case 24: {
      // The clock shows no time left, and the train, unless it is waiting, stands where
      // that puts it: at the platform's end.
      form_.get<Label>("TimeLabel").setCaption(QStringLiteral("00:00"));
      if (trainHold <= 0) PlaceTrain(scene.trainX0);
      // A running move is never cut: the time-out waits for it.
      if (busy) {
        next(timer, 24, kBusyRetryMs);
        break;
      }
      const int run = levelRun();
      magicCharges = 0;
      form_.get<Image>("Magic").setVisible(false);
      form_.get<Label>("Magicno").setVisible(false);
      form_.get<Image>("MellemImg").setVisible(false);
      form_.get<Image>("PersonImg").setVisible(false);
      ui::cursors().set(defaultCursor);
      const int left = ClearBoardAnimated(true);
      if (!still(run)) return;
      QString text = left < 2 ? templateText("M3b")
                              : language::FillTemplate(templateText("M3a"), QStringLiteral("#1"), left);
      showMessage(text + templateText("M3c"));
      next(timer, 25, kLostPauseMs);
      break;
    }
    case 25:
      form_.get<Panel>("Panel1").setVisible(false);
      clockRunning = false;
      break;
    default:
      // 0, and the Bane game's reminders on the same timer.
      break;
  }
}

void MainGame::PauseClick() {
  if (!form_.get<Panel>("Panel1").visible() || !clockRunning) return;
  auto& timer = form_.get<Timer>("Timer2");
  const int run = levelRun();
  // Between the end of a level and the next start the clock stands still and stays so.
  const bool wasRunning = timer.armed();
  timer.stop();
  ui::clock().processEvents();
  if (showDialogPanel) showDialogPanel(0);
  // The move in progress may have won the level behind the panel (its end sequence ran
  // on), or the level was left: the clock then stays stopped.
  if (!still(run) || levelWon_ || !clockRunning || !form_.get<Panel>("Panel1").visible()) return;
  // The clock goes on from the value last shown; the part of a second since that tick is
  // lost to the player.
  clockStart = ui::clock().now();
  timeLimit = remaining;
  if (wasRunning) timer.setInterval(kStartMs);
}

void MainGame::AddPassScore(int cleared, int layers) {
  levelScore += PassScore(firstPass, cleared, layers);
  auto& green = form_.get<Image>("GreenImg");
  green.setWidth(GreenBarWidth(green.width(), layers));
}

}  // namespace maingame
