// The main game's step machine on Timer1: a level's start, the timed stages of a move
// (exchange, clearing, falling, chains), the end of a level with the level pointer's walk,
// and leaving the game.
#include <QWidget>

#include "maingame/LevelCatalogue.h"
#include "maingame/MainGame.h"
#include "sound/SoundService.h"
#include "ui/Form.h"
#include "ui/Ports.h"

namespace maingame {

using namespace ui;

namespace {
// The pairs instruction stands under the cards, its right edge in line with the last
// column of both pairs layouts: there it hides only sea, sand or heath, never the
// lighthouse, the stations or a card.
constexpr int kInstructionRight = 660;
constexpr int kInstructionTop = 348;
}  // namespace

void MainGame::StartLevel() {
  LoadPictures();
  ++levelRun_;
  const int run = levelRun_;
  prizeOnBoard = {};
  clockRunning = false;
  auto& timer2 = form_.get<Timer>("Timer2");
  timer2.stop();

  // Start pressed in the moment between a won level's board going and its save: the
  // level stays won.
  KeepWonLevel();

  // What the previous level left on the page (its board, its clock, its message, the
  // train) goes before the page is shown, not a few frames after.
  auto& mellem = form_.get<Image>("MellemImg");
  auto& person = form_.get<Image>("PersonImg");
  auto& train = form_.get<Image>("TogImg");
  auto& panel = form_.get<Panel>("Panel1");
  auto& label9 = form_.get<Label>("Label9");
  auto& green = form_.get<Image>("GreenImg");
  auto& pointer = form_.get<Image>("ViserImg");
  PlaceTrain(800);
  showMessage(QString());
  panel.setVisible(false);
  label9.setVisible(false);
  form_.get<Label>("TimeLabel").setCaption(QStringLiteral("00:00"));

  form_.get<TabSheet>("TabSheet1").show();
  form_.get<Image>("TableImg").widget()->lower();
  mellem.bringToFront();
  person.bringToFront();
  train.transparent = true;
  train.bringToFront();
  sound::soundService().playerFree = true;

  if (currentGame_ == 0 && currentLevel_ == 0) totalScore_ = 0;
  levelScore = 0;

  green.setTop(form_.get<Image>("StationImg").height() - green.height());

  // The level's kind and time are set before its board is built: a press during the
  // build starts the clock, which reads them.
  if (isPairsGame()) {
    currentLevel_ = levels::kPairsLevel;
    SetScene(currentGame_);
    specialLevel = true;
    SetTimeLimit();
    BuildPairsBoard();
    if (!still(run)) return;
    panel.setVisible(true);
    label9.setVisible(true);
    label9.setLeft(kInstructionRight - label9.width());
    label9.setTop(kInstructionTop);
    for (const char* name : {"Magic", "ViserImg", "MellemImg", "PersonImg", "GreenImg"})
      form_.get<Image>(QString::fromLatin1(name)).setVisible(false);
    form_.get<Label>("Magicno").setVisible(false);
  } else {
    // Game 7's last level shows a message first, during which the player may quit.
    if (!SetScene(currentGame_) || !still(run)) return;
    specialLevel = false;
    SetTimeLimit();
    panel.setVisible(true);
    green.setWidth(6);
    mellem.setWidth(scene.mellemFirstWidth);
    mellem.setVisible(false);
    person.setVisible(false);
    pointer.setTop(scene.pointerBase + currentLevel_ * 10);
    SetPointerColour(kPointerNormal);
    magicCharges = levels::levelTables.levelMagic[currentLevel_];
    showMagic();
    BuildMatchBoard(currentLevel_);
    if (!still(run)) return;
    green.setVisible(true);
    pointer.setVisible(true);
  }

  // A press during the build may have started the clock already: it keeps its time.
  if (!clockRunning) form_.get<Label>("TimeLabel").setCaption(QStringLiteral("00:00"));
  showMessage(QString());
  levelScore = 0;
  trainHold = 0;
  PlaceTrain(TrainLeft(timeLimit, trainFactor, scene.trainX0));
  train.setVisible(true);
}

void MainGame::KeepWonLevel() {
  if (!levelWon_) return;
  levelWon_ = false;
  // The checkpoint save first, as it always was; the completed-level count follows.
  if (saveGameState) saveGameState();
  auto& completed = form_.get<SpeedButton>("AllowEditBtn");
  completed.setTag(completed.tag() + 1);
}

void MainGame::showMessage(const QString& text) {
  auto& label = form_.get<Label>("GameLabel");
  label.setCaption(text);
  if (text.isEmpty()) {
    label.setVisible(false);
    return;
  }
  // The board has gone (or is going) and the player's eyes are on its place: the message
  // stands centred over the board area, in front of the train, the clock and the strip.
  const auto& board = form_.get<Panel>("Panel1");
  const QRect area(board.left(), board.top(), board.width(), board.height());
  label.setVisible(true);
  const QSize size(label.width(), label.height());
  label.setLeft(area.center().x() - size.width() / 2);
  label.setTop(area.center().y() - size.height() / 2);
  label.bringToFront();
}

void MainGame::AdvanceLevel() {
  if (++currentLevel_ < levels::kLevelCount) return;
  currentLevel_ = 0;
  if (++currentGame_ >= levels::gameCount) currentGame_ = 0;
}

bool MainGame::StartBtnAllowed() const {
  return !form_.get<Panel>("Panel1").visible() || !clockRunning;
}

bool MainGame::MenuBtnClick() {
  // A won level is over: leaving during its end sequence asks nothing, and what the end
  // sequence would still have saved is saved now.
  if (levelWon_) {
    KeepWonLevel();
  } else if (form_.get<Panel>("Panel1").visible() && clockRunning && showDialogPanel && !showDialogPanel(1)) {
    return false;
  }
  // A clearing or falling step that is pausing stops when it resumes.
  ++levelRun_;
  form_.get<TabSheet>("TabSheet2").show();
  clockRunning = false;
  form_.get<Timer>("Timer1").setTag(0);
  form_.get<Timer>("Timer2").setTag(0);
  return true;
}

void MainGame::Timer1Timer() {
  auto& timer = form_.get<Timer>("Timer1");
  const int run = levelRun_;
  switch (timer.tag()) {
    case 1:  // a drag move
    case 2:  // a click move
      firstPass = true;
      SwapCells(selCell, prevCell);
      if (!still(run)) return;
      selected = false;
      parkCells();
      next(timer, 20, 10);
      break;
    case 8: {  // a prize or a magic charge
      firstPass = true;
      Activate(selCell, magicMode, prizesClearFully());
      if (!still(run)) return;
      ui::cursors().set(defaultCursor);
      if (magicMode) {
        magicMode = false;
        DrawTile(selCell, true, kStarTile);
        next(timer, 10, 90);
      } else {
        selected = false;
        parkCells();
        next(timer, 20, 10);
      }
      break;
    }
    case 10:
      DrawTile(selCell, false, kStarTile);
      next(timer, 11, 70);
      break;
    case 11:
      DrawTile(selCell, false, levels::kOpenCell);
      selected = false;
      parkCells();
      next(timer, 20, 20);
      break;
    case 20:
      FindAndClearLines();
      if (!still(run)) return;
      AddPassScore(clearedCount, layersRemoved);
      firstPass = false;
      showMagic();
      next(timer, 22, 100);
      break;
    case 22: {
      // Whatever fell may have made new lines: a chain goes round 20 and 22 again.
      const bool fell = FallAndRefill();
      if (!still(run)) return;
      next(timer, fell ? 20 : 24, 100);
      break;
    }
    case 24:
      if (IsLevelCleared()) {
        levelWon_ = true;
        form_.get<Timer>("Timer2").stop();
        magicCharges = 0;
        form_.get<Image>("Magic").setVisible(false);
        form_.get<Label>("Magicno").setVisible(false);
        ui::cursors().set(defaultCursor);
        UpdateClock();
        totalScore_ = int(std::clamp<qint64>(qint64(totalScore_) + levelScore, 0, kMaxTotalScore));
        AdvanceLevel();
        SetPointerColour(kPointerLime);
        next(timer, 49, 300);
      } else {
        busy = false;
      }
      break;
    case 49:
      sound::PlaySound(14);
      next(timer, 50, 300);
      break;
    case 50:
      sound::PlaySound(20);
      next(timer, 51, 80);
      break;
    case 51: {
      // AdvanceLevel has run: the pointer walks from the old level's mark to the new one,
      // a pixel at a time; after a game's last level the new level is 0 and it stays.
      auto& pointer = form_.get<Image>("ViserImg");
      if (pointer.top() < scene.pointerBase + currentLevel_ * 10 && currentLevel_ < levels::kLevelCount) {
        sound::PlaySound(21);
        pointer.setTop(pointer.top() + 1);
        next(timer, 51, 100);
      } else {
        sound::PlaySound(20);
        SetPointerColour(kPointerNormal);
        next(timer, 52, 600);
      }
      break;
    }
    case 52:
      ClearBoardAnimated(false);
      if (!still(run)) return;
      form_.get<Panel>("Panel1").setVisible(false);
      clockRunning = false;
      next(timer, 53, 600);
      break;
    case 53: {
      KeepWonLevel();
      form_.get<Image>("MellemImg").setVisible(false);
      form_.get<Image>("PersonImg").setVisible(false);
      if (currentLevel_ >= 1 && currentLevel_ <= levels::kLevelCount - 1) {
        showMessage(templateText("M1"));
      } else {
        // AdvanceLevel has moved on to the next game.
        showMessage(templateText(specialLevel ? "M4" : "M2"));
        next(timer, 54, 600);
      }
      break;
    }
    case 54:
      sound::PlaySound(15);
      break;
    default:
      // 0, and the states of the games that share this timer.
      break;
  }
}

}  // namespace maingame
