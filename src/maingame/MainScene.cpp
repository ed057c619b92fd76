// The scene of the main game: each game's station, strip, person and train with the places
// of the clock, the disc and the level pointer; the train and the pointer as the clock and
// the step machine move them.
#include "maingame/MainScene.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "maingame/LevelCatalogue.h"
#include "maingame/MainGame.h"
#include "maingame/ResourceWindow.h"
#include "texts/Language.h"
#include "ui/Form.h"
#include "ui/Ports.h"

namespace maingame {

using namespace ui;

// One scene of a match game: its pictures (names on TRes) and where its elements stand
// (page pixels).
struct Place {
  int left, top;
};
struct SceneRow {
  int game;
  const char* station;  // also the board's picture
  const char* strip;
  const char* personPicture;
  Place person;
  const char* train;
  Place magic;
  Place magicno;
  Place timeLabel;
  int timeColour;
  int pointerTop, pointerLeft;         // the pointer at level 0
  int mellemTop, mellemFirstWidth;     // the strip as the clock starts
};

namespace {

struct PairsScene {
  int game;
  const char* station;
  const char* table;
  const char* rewardTable;  // the board's picture after more than 90 completed levels
  const char* train;
  Place timeLabel;
  int timeColour;
};

constexpr int kMaroon = 128;
constexpr int kBlack = 0;
constexpr int kSilver = 12632256;
constexpr int kClockColour = 490056;
// Every station's clock stands on tall posts at the platform's left end: high and far enough
// left that the train, stopped at its end mark when the time is out, leaves the whole sign
// free, chimney and buffers included.
constexpr Place kClockAt = {14, 431};

// The disc and its count of games 1, 3 and 6 stand beside their water tower's gauge, not
// on it: the gauge must stay readable and the pointer must show at every level.
constexpr SceneRow kScenes[] = {
    {0, "SpilBG1", "SpilMG1", "Person1", {640, 448}, "Tog1", {24, 248}, {44, 272}, kClockAt, kClockColour, 66, 54, 426, 406},
    {1, "SpilBG2", "SpilMG2", "Person2", {633, 448}, "Tog2", {60, 218}, {80, 242}, kClockAt, kClockColour, 172, 11, 426, 406},
    {3, "SpilBG3", "SpilMG3", "Person3", {661, 448}, "Tog1", {66, 202}, {95, 232}, kClockAt, kMaroon, 157, 17, 426, 406},
    {4, "SpilBG4", "SpilMG4", "person5", {595, 448}, "Tog3", {110, 420}, {126, 450}, kClockAt, kBlack, 154, 6, 426, 406},
    {6, "SpilBG5", "SpilMG5", "person6", {651, 448}, "Tog4", {18, 180}, {18, 218}, kClockAt, kSilver, 126, 70, 426, 406},
    {7, "SpilBG7", "SpilMG7", "person4", {651, 450}, "Tog1", {24, 248}, {44, 272}, kClockAt, kClockColour, 65, 54, 427, 440},
};
// The last level of the last game is played at night: the pointer stands out of sight.
constexpr SceneRow kNightScene = {7, "SpilBG7A", "SpilMG7A", "person7", {611, 433}, "Tog1", {30, 220}, {55, 240}, kClockAt, kSilver, 126, -70, 427, 443};

constexpr PairsScene kPairsScenes[] = {
    {2, "SpilBG8", "SpilBG8", nullptr, "Tog1", kClockAt, kSilver},
    {5, "SpilBG6", "SpilBG6", "TableBG6", "Tog1", kClockAt, kClockColour},
};
// The count of completed levels (the AllowEditBtn Tag) that earns the reward picture.
constexpr int kRewardLevels = 91;

constexpr int kTrainX0 = 51;
constexpr int kTrainTop = 433;
constexpr int kMellemLeft = 162;
constexpr int kMellemSecondWidth = 514;
constexpr int kLastLevel = 14;
constexpr int kNightGame = 7;

void placeClock(Form& form, Place at, int colour) {
  auto& label = form.get<Label>("TimeLabel");
  label.setLeft(at.left);
  label.setTop(at.top);
  Font f = label.font();
  f.colour = colour;
  label.setFont(f);
}

// The day scene of a match game; game 7's last level changes to the night scene later.
const SceneRow* matchScene(int game) {
  for (const SceneRow& s : kScenes)
    if (s.game == game) return &s;
  return nullptr;
}

const PairsScene* pairsScene(int game) {
  for (const PairsScene& p : kPairsScenes)
    if (p.game == game) return &p;
  return nullptr;
}

}  // namespace

void PaintScenePicture(Image& target, const QImage& source) {
  // A picture of the control's own size is shown as it is, its pixels shared with the
  // resource it came from rather than painted into a second copy.
  if (ui::pageSize(source) == QSize(target.width(), target.height()) &&
      source.format() == QImage::Format_ARGB32_Premultiplied) {
    target.setPicture(source);
    return;
  }
  // A control narrower than its picture shows the picture's right-hand part (the board
  // on the station): the same pixels, shared, when the part starts on a whole device pixel.
  const QSize page = ui::pageSize(source);
  const qreal dpr = source.devicePixelRatio();
  const qreal left = (page.width() - target.width()) * dpr;
  if (source.format() == QImage::Format_ARGB32_Premultiplied && left >= 0 && page.height() >= target.height() &&
      left == std::floor(left)) {
    target.setPicture(ui::sharedPart(
        source, QRect(static_cast<int>(left), 0, qRound(target.width() * dpr), qRound(target.height() * dpr))));
    return;
  }
  QImage picture = ui::blankPicture(QSize(target.width(), target.height()), source.devicePixelRatio());
  QPainter painter(&picture);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(target.width() - ui::pageSize(source).width(), 0, source);
  painter.end();
  target.setPicture(picture);
}

void PaintBoardPicture(Image& table, const QImage& source, QPoint boardAt) {
  const QSize page = ui::pageSize(source);
  const QSize size(table.width(), table.height());
  if (page == size || !QRect(QPoint(0, 0), page).contains(QRect(boardAt, size))) {
    PaintScenePicture(table, source);
    return;
  }
  const qreal dpr = source.devicePixelRatio();
  const QPointF at = QPointF(boardAt) * dpr;
  if (source.format() == QImage::Format_ARGB32_Premultiplied && at.x() == std::floor(at.x()) &&
      at.y() == std::floor(at.y())) {
    table.setPicture(ui::sharedPart(source, QRect(at.toPoint(), QSize(qRound(size.width() * dpr), qRound(size.height() * dpr)))));
    return;
  }
  QImage picture = ui::blankPicture(size, dpr);
  QPainter painter(&picture);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(-boardAt, source);
  painter.end();
  table.setPicture(picture);
}

QPoint MainGame::boardAt() const {
  const auto& board = form_.get<Panel>("Panel1");
  return QPoint(board.left(), board.top());
}

QImage MainGame::scenePicture(const char* name) const {
  auto* res = dynamic_cast<resources::TRes*>(res_);
  return res ? res->ScenePicture(QString::fromLatin1(name)).canvas().image() : QImage();
}

void MainGame::setMatchScene(const SceneRow& s) {
  auto& mellem = form_.get<Image>("MellemImg");
  mellem.setLeft(kMellemLeft);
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
  scene.trainX0 = kTrainX0;
  scene.trainTop = kTrainTop;
  scene.pointerBase = s.pointerTop;
  auto& pointer = form_.get<Image>("ViserImg");
  pointer.setTop(s.pointerTop);
  pointer.setLeft(s.pointerLeft);
  scene.mellemFirstWidth = s.mellemFirstWidth;
  scene.mellemSecondWidth = kMellemSecondWidth;
  mellem.setWidth(kMellemSecondWidth);
  PaintScenePicture(form_.get<Image>("StationImg"), scenePicture(s.station));
  PaintBoardPicture(form_.get<Image>("TableImg"), scenePicture(s.station), boardAt());
  PaintScenePicture(mellem, scenePicture(s.strip));
  PaintScenePicture(person, scenePicture(s.personPicture));
  PaintScenePicture(form_.get<Image>("TogImg"), scenePicture(s.train));
}

void MainGame::WarmUp(int game) {
  if (auto* res = dynamic_cast<resources::TRes*>(res_)) res->LoadBoardPictures();
  if (const PairsScene* p = pairsScene(game)) {
    for (const char* name : {p->station, p->table, p->train}) scenePicture(name);
  } else if (const SceneRow* s = matchScene(game)) {
    for (const char* name : {s->station, s->strip, s->personPicture, s->train}) scenePicture(name);
  }
}

bool MainGame::SetScene(int game) {
  const int run = levelRun_;
  if (const PairsScene* p = pairsScene(game)) {
    scene.trainX0 = kTrainX0;
    scene.trainTop = kTrainTop;
    const bool reward = p->rewardTable && form_.get<SpeedButton>("AllowEditBtn").tag() >= kRewardLevels;
    PaintScenePicture(form_.get<Image>("StationImg"), scenePicture(p->station));
    PaintBoardPicture(form_.get<Image>("TableImg"), scenePicture(reward ? p->rewardTable : p->table), boardAt());
    PaintScenePicture(form_.get<Image>("TogImg"), scenePicture(p->train));
    placeClock(form_, p->timeLabel, p->timeColour);
    levels::LoadLevelTables(game);
    return true;
  }
  const SceneRow* s = matchScene(game);
  if (!s) return true;
  setMatchScene(*s);
  levels::LoadLevelTables(game);
  if (game != kNightGame || currentLevel_ != kLastLevel) return true;

  // The last level: the pointer marks it on the day scene while the message is read,
  // then night falls and the pointer and the bar leave the picture.
  auto& pointer = form_.get<Image>("ViserImg");
  pointer.setTop(scene.pointerBase + 10 * kLastLevel);
  SetPointerColour(kPointerNormal);
  pointer.setVisible(true);
  form_.get<Image>("Magic").setVisible(false);
  form_.get<Label>("Magicno").setVisible(false);
  if (!pumpMessages()) return false;
  if (showDialogPanel) showDialogPanel(kMessagePanel);
  if (!still(run)) return false;
  setMatchScene(kNightScene);
  levels::LoadLevelTables(game);
  // Below the station picture, and below the page's own edge where that lies lower.
  auto& green = form_.get<Image>("GreenImg");
  green.setTop(std::max(form_.get<Image>("StationImg").height() + 2, form_.get<TabSheet>("TabSheet1").height()));
  return true;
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

}  // namespace maingame
