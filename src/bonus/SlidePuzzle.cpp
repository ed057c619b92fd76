// The slide puzzle window: drawing the table, the watched shuffle, the player's clicks and
// the timed finish.
#include "bonus/SlidePuzzle.h"

#include <QFontMetrics>
#include <QPainter>

#include "bonus/PuzzleWindow.h"
#include "sound/SoundService.h"
#include "texts/Language.h"
#include "ui/ArtCache.h"
#include "ui/Ports.h"

namespace slide {

using namespace ui;

namespace {

constexpr int kWindowColour = 5259392;  // red 128, green 64, blue 80
constexpr int kHoleColour = 4210816;    // red 128, green 64, blue 64
constexpr int kNumberColour = 15785456; // red 240, green 221, blue 240
constexpr int kNumberGround = 4929241;  // red 217, green 54, blue 75: the tile's face
constexpr int kInfoColour = rgb(255, 255, 225);
constexpr int kSoundSolved = 13;

enum State { kShuffle = 0, kMessage = 1, kClose = 2 };

}  // namespace

TSlideF::TSlideF() : Form(QStringLiteral("SlideF"), QStringLiteral("TSlideF")) {
  setBorder(Border::ToolWindow);
  setCaption(QStringLiteral("Skydepuslespil"));
  onClose = [this] { FormClose(); };
  deferContent([this] { buildContent(); });
}

void TSlideF::buildContent() {
  build({
      {.name = "Panel1", .kind = Kind::Panel, .width = kPanelSize, .height = kPanelSize,
       .colour = kWindowColour, .fontColour = kNumberColour, .fontSize = 14, .bold = true},
      {.name = "Table", .kind = Kind::Image, .parent = "Panel1", .width = kPanelSize,
       .height = kPanelSize},
      {.name = "Panel2", .kind = Kind::Panel, .parent = "Panel1", .left = 16, .top = 153,
       .width = 176, .height = 25, .visible = false, .colour = kInfoColour},
      // Panel2's text, centred on it.
      {.name = "Panel2Text", .kind = Kind::Label, .parent = "Panel2", .left = 1, .top = 5,
       .width = 174, .height = 15, .caption = "", .align = Align::Center},
      {.name = "TileImg", .kind = Kind::Image, .width = kCellSize, .height = kCellSize,
       .visible = false},
      {.name = "Label1", .kind = Kind::Label, .visible = false},
      {.name = "Timer1", .kind = Kind::Timer},
  });
  auto& panel = get<Panel>("Panel1");
  panel.setBevel(false);
  // The table's picture holds device pixels; stretched over its logical size it stays crisp.
  auto& table = get<Image>("Table");
  table.stretch = true;
  table.onMouseDown = [this](MouseButton, Shift, int x, int y) { TableMouseDown(x, y); };
  // The message is written in the font of the template label, not in the tiles' big one.
  auto& info = get<Panel>("Panel2");
  info.setFont(get<Label>("Label1").font());
  auto& text = get<Label>("Panel2Text");
  text.setFont(get<Label>("Label1").font());
  text.setAutoSize(false);
  get<Timer>("Timer1").onTimer = [this] { Timer1Timer(); };
  keyPreview = true;
  onKeyDown = [this](int& key, Shift shift) { FormKeyDown(key, shift); };
}

void TSlideF::FormKeyDown(int& key, Shift) {
  int dc = 0, dr = 0;
  switch (key) {
    case kKeyLeft: dc = -1; break;
    case kKeyRight: dc = 1; break;
    case kKeyUp: dr = -1; break;
    case kKeyDown: dr = 1; break;
    default: return;
  }
  key = 0;
  // The tile that moves that way into the hole lies on the hole's other side.
  const QPoint tile = grid.hole() - QPoint(dc, dr);
  if (grid.at(tile.x(), tile.y()) < 0) return;
  TableMouseDown(tile.x() * kCellSize + kCellSize / 2, tile.y() * kCellSize + kCellSize / 2);
}

void TSlideF::OpenSlidePuzzle(const Form& mainWindow) {
  if (visible()) return;
  setClientSize(kPanelSize, kPanelSize);
  const QRect screen = ui::system().availableGeometry(QPoint(mainWindow.left(), mainWindow.top()));
  // Beside the main window where the screen has room, so that it covers neither the start
  // page's buttons nor a level's board: on the left, else on the right. On a screen too
  // narrow for that, over the main window's left edge.
  constexpr int kGap = 8;
  const int top = mainWindow.top() + 30;
  QPoint wanted(mainWindow.left() > 41 ? mainWindow.left() - 40 : 2, top);
  if (mainWindow.left() - kGap - width() >= screen.left())
    wanted = QPoint(mainWindow.left() - kGap - width(), top);
  else if (mainWindow.left() + mainWindow.width() + kGap + width() <= screen.left() + screen.width())
    wanted = QPoint(mainWindow.left() + mainWindow.width() + kGap, top);
  const QPoint at = puzzles::keepOnScreen(wanted, QSize(width(), height()), screen);
  setLeft(at.x());
  setTop(at.y());
  FormShow();
  show();
}

void TSlideF::FormShow() {
  ++opening_;
  setColour(kWindowColour);
  setClientSize(kPanelSize, kPanelSize);
  auto& panel = get<Panel>("Panel1");
  panel.setColour(kWindowColour);
  panel.setBounds(0, 0, kPanelSize, kPanelSize);
  get<Image>("Table").setBounds(0, 0, kPanelSize, kPanelSize);
  auto& info = get<Panel>("Panel2");
  info.setBounds(16, 153, 176, 25);
  info.setVisible(false);
  // The tile is drawn when the window first opens, at the screen's pixel density.
  dpr_ = puzzles::pictureRatio();
  auto& tile = get<Image>("TileImg");
  if (tile.canvas().isEmpty() || tile.canvas().ratio() != dpr_) {
    QImage art = ArtCache::instance().render(QStringLiteral("puzzle_tile"), QSize(kCellSize, kCellSize), dpr_);
    if (art.isNull()) {
      art = QImage(QSize(kCellSize, kCellSize) * dpr_, QImage::Format_ARGB32_Premultiplied);
      art.fill(toQColor(kNumberGround));
    }
    tile.setPicture(art);
  }
  grid.reset();
  DrawTable();
  ShuffleStop = false;
  SlideInput = false;
  SlideMoves = 0;
  auto& timer = get<Timer>("Timer1");
  timer.setTag(kShuffle);
  timer.setInterval(1000);
}

void TSlideF::FormClose() {
  ShuffleStop = true;
  // A finish still on its way would sound and close a window already gone.
  auto& timer = get<Timer>("Timer1");
  timer.stop();
  timer.setTag(kShuffle);
}

bool TSlideF::SlideTile(int column, int row) {
  const bool moved = grid.SlideTile(column, row);
  if (moved) DrawTable();
  return moved;
}

void TSlideF::TableMouseDown(int x, int y) {
  if (!SlideInput || x < 0 || y < 0) return;
  // A table the shuffle left solved is solved: the first click ends it, whatever it hits.
  if (!SlideSolved() && SlideTile(x / kCellSize, y / kCellSize)) ++SlideMoves;
  if (SlideSolved()) {
    ShuffleStop = true;
    SlideInput = false;
    auto& timer = get<Timer>("Timer1");
    timer.setTag(kMessage);
    timer.setInterval(1000);
  }
}

void TSlideF::Shuffle() {
  auto& timer = get<Timer>("Timer1");
  if (shuffling_) {
    // The shuffle of an earlier opening has not yet seen that it is stale; it ends at its
    // next step, and this opening's shuffle starts after it.
    timer.setTag(kShuffle);
    timer.setInterval(kShuffleStepMs);
    return;
  }
  shuffling_ = true;
  const int opening = opening_;
  ui::random().randomize();
  SlideMoves = 0;
  while (!ShuffleStop && opening == opening_ && SlideMoves < kShuffleSteps) {
    const int c = ui::random().below(kSlideSide), r = ui::random().below(kSlideSide);
    const QPoint hole = grid.hole();
    if (SlideTile(c, r)) {
      puzzles::aidTrace(QStringLiteral("slide-step %1 %2").arg(hole.x()).arg(hole.y()));
      ++SlideMoves;
      ui::clock().pause(kShuffleStepMs);
      if (ui::clock().quitting()) break;
    }
  }
  shuffling_ = false;
  if (opening != opening_) return;
  SlideMoves = 0;
  SlideInput = !ShuffleStop;
  puzzles::aidTrace(QStringLiteral("slide-shuffled"));
}

void TSlideF::Timer1Timer() {
  auto& timer = get<Timer>("Timer1");
  switch (timer.tag()) {
    case kShuffle:
      Shuffle();
      break;
    case kMessage: {
      sound::PlaySound(kSoundSolved);
      const QString text = language::FillTemplate(get<Label>("Label1").caption(), QStringLiteral("#1"), SlideMoves);
      auto& info = get<Panel>("Panel2");
      info.setCaption(text);
      get<Label>("Panel2Text").setCaption(text);
      info.setVisible(true);
      timer.setTag(kClose);
      timer.setInterval(8000);
      break;
    }
    case kClose:
      close();
      break;
    default:
      break;
  }
}

void TSlideF::DrawSlideCell(QPainter& painter, int x, int y) {
  const QRect cell(kCellSize * x, kCellSize * y, kCellSize, kCellSize);
  const int number = grid.at(x, y);
  if (number == kSlideHole) {
    painter.fillRect(cell, toQColor(kHoleColour));
    return;
  }
  painter.drawImage(QRectF(cell), get<Image>("TileImg").canvas().image());
  const Font& font = get<Panel>("Panel1").font();
  const QFont qfont = font.toQFont();
  const QFontMetrics metrics(qfont);
  const QString text = QString::number(number);
  const QPoint at(cell.left() + (number < 10 ? 14 : 8), cell.top() + 8);
  painter.fillRect(QRect(at, QSize(metrics.horizontalAdvance(text), metrics.height())), toQColor(kNumberGround));
  painter.setFont(qfont);
  painter.setPen(toQColor(font.colour));
  painter.drawText(at.x(), at.y() + metrics.ascent(), text);
}

void TSlideF::DrawTable() {
  QImage picture(QSize(kPanelSize, kPanelSize) * dpr_, QImage::Format_ARGB32_Premultiplied);
  picture.setDevicePixelRatio(dpr_);
  picture.fill(toQColor(kHoleColour));
  {
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int y = 0; y < kSlideSide; ++y)
      for (int x = 0; x < kSlideSide; ++x) DrawSlideCell(painter, x, y);
  }
  get<Image>("Table").canvas().assign(picture);
}

void OpenSlidePuzzle() {
  auto& app = Application::instance();
  auto* form = dynamic_cast<TSlideF*>(app.find(QStringLiteral("SlideF")));
  if (form && app.mainForm()) form->OpenSlidePuzzle(*app.mainForm());
}

}  // namespace slide
