// The scene of the main game as the clock and the step machine move it (the scene table's
// places, the train, the level pointer), and the numbered sounds. The station pictures
// themselves are painted by the scene pictures' own code.
#include "maingame/MainScene.h"

#include "maingame/LevelsU.h"
#include "maingame/MainGame.h"
#include "maingame/SoundTable.h"
#include "texts/SprogU.h"
#include "ui/Form.h"
#include "ui/Ports.h"

namespace maingame {

using namespace ui;

namespace {

struct Place {
  int left, top;
};

// Where each match game puts its scene elements (page pixels).
struct SceneRow {
  int game;
  Place person;
  Place magic;
  Place magicno;
  Place timeLabel;
  int timeColour;
  int pointerTop, pointerLeft;
  int mellemTop, mellemFirstWidth;
};

constexpr int kMaroon = 128;
constexpr int kBlack = 0;
constexpr int kSilver = 12632256;
constexpr int kClockColour = 490056;

constexpr SceneRow kScenes[] = {
    {0, {640, 448}, {24, 248}, {44, 272}, {27, 453}, kClockColour, 66, 54, 426, 406},
    {1, {633, 448}, {50, 218}, {70, 242}, {27, 453}, kClockColour, 172, 11, 426, 406},
    {3, {661, 448}, {46, 202}, {75, 232}, {34, 459}, kMaroon, 157, 17, 426, 406},
    {4, {595, 448}, {110, 420}, {126, 450}, {56, 460}, kBlack, 154, 6, 426, 406},
    {6, {651, 448}, {40, 180}, {40, 260}, {66, 440}, kSilver, 126, 70, 426, 406},
    {7, {651, 450}, {24, 248}, {44, 272}, {27, 453}, kClockColour, 65, 54, 427, 440},
};

struct PairsScene {
  int game;
  Place timeLabel;
  int timeColour;
};
constexpr PairsScene kPairsScenes[] = {{2, {34, 464}, kSilver}, {5, {38, 462}, kClockColour}};

constexpr int kTrainX0 = 51;
constexpr int kTrainTop = 433;
constexpr int kMellemSecondWidth = 514;

void placeClock(Form& form, Place at, int colour) {
  auto& label = form.get<Label>("TimeLabel");
  label.setLeft(at.left);
  label.setTop(at.top);
  Font f = label.font();
  f.colour = colour;
  label.setFont(f);
}

}  // namespace

void MainGame::SetScene(int game) {
  scene.trainX0 = kTrainX0;
  scene.trainTop = kTrainTop;
  scene.mellemSecondWidth = kMellemSecondWidth;
  for (const PairsScene& p : kPairsScenes)
    if (p.game == game) placeClock(form_, p.timeLabel, p.timeColour);
  for (const SceneRow& s : kScenes) {
    if (s.game != game) continue;
    auto& mellem = form_.get<Image>("MellemImg");
    mellem.setLeft(162);
    mellem.setTop(s.mellemTop);
    mellem.setVisible(false);
    auto& person = form_.get<Image>("PersonImg");
    person.setVisible(false);
    person.setLeft(s.person.left);
    person.setTop(s.person.top);
    auto& magic = form_.get<Image>("Magic");
    magic.setLeft(s.magic.left);
    magic.setTop(s.magic.top);
    auto& count = form_.get<Label>("Magicno");
    count.setLeft(s.magicno.left);
    count.setTop(s.magicno.top);
    placeClock(form_, s.timeLabel, s.timeColour);
    scene.pointerBase = s.pointerTop;
    auto& pointer = form_.get<Image>("ViserImg");
    pointer.setLeft(s.pointerLeft);
    pointer.setTop(s.pointerTop);
    scene.mellemFirstWidth = s.mellemFirstWidth;
    mellem.setWidth(kMellemSecondWidth);
  }
  LevelsU::LoadLevelTables(game);
}

void MainGame::PlaceTrain(int left) {
  auto& train = form_.get<Image>("TogImg");
  train.setLeft(left);
  train.setTop(scene.trainTop);
}

void MainGame::SetPointerColour(int colour) {
  // The pointer is a frame whose inside holds one of the two colours: the inside is found
  // from its pixel (1, 1) as the area of the other colour.
  const int other = colour == kPointerLime ? kPointerNormal : kPointerLime;
  form_.get<Image>("ViserImg").canvas().floodFill(1, 1, colour, other);
}

// ---- sounds ----------------------------------------------------------------------------

SoundService& soundService() {
  static SoundService service;
  return service;
}

namespace {

bool bellOn() {
  Form* main = Application::instance().mainForm();
  auto* box = main ? dynamic_cast<CheckBox*>(main->find(QStringLiteral("CheckBox2"))) : nullptr;
  return !box || box->checked();
}

}  // namespace

void PlaySound(int n) {
  if (n >= 16 && n <= 18 && !bellOn()) n = 2;
  SoundService& service = soundService();
  if (!service.soundsLoaded || !service.playerFree || !ports().sound) return;
  const auto segment = soundSegment(n);
  if (!segment) return;
  const bool blocking = isLongSound(n);
  SoundPlayer& player = ui::sound();
  player.failed = [] { soundService().playerFree = true; };
  if (blocking) {
    player.finished = [] { MediaPlayer1Notify(); };
    service.playerFree = false;
  }
  player.play(segment->startMs, segment->endMs, blocking);
}

void MediaPlayer1Notify() { soundService().playerFree = true; }

void LoadSounds() {
  static QString openedPath;
  SoundService& service = soundService();
  service.soundsLoaded = false;
  if (!ports().sound) return;
  const QString path = SprogU::FindLanguageFile(QStringLiteral("tog.wav"));
  if (path.isEmpty()) return;
  SoundPlayer& player = ui::sound();
  if (player.isOpen() && path == openedPath) {
    service.soundsLoaded = true;
    return;
  }
  service.soundsLoaded = player.open(path);
  openedPath = service.soundsLoaded ? path : QString();
}

}  // namespace maingame
