// The Bane page: controls, mouse handlers, the timed sequences and the board's pictures.
#include "bonus/BanePage.h"

#include <QPainter>
#include <QPainterPath>

#include "bonus/BonusForms.h"
#include "sound/SoundService.h"
#include "texts/Language.h"
#include "ui/ArtCache.h"
#include "ui/Form.h"
#include "ui/PixelRatio.h"
#include "ui/Ports.h"

namespace bane {

using namespace ui;

namespace {

constexpr int kKinds = kKindCount;
// The fuel below which the reminder turns into a tick every second.
constexpr int kLowFuel = 20;
constexpr int kSoundPoints = 53;
constexpr int kSoundEnd = 54;
constexpr int kSoundRemind1 = 57;
constexpr int kSoundLowFuel = 59;
constexpr int kSoundRemind2 = 60;

constexpr int kInk = rgb(0x3B, 0x2A, 0x20);
constexpr int kCream = rgb(0xFB, 0xF3, 0xDE);
constexpr int kGridLines = rgb(0x9A, 0x86, 0x68);
// The connected rails: cyan picks them out of the warm board at a glance.
const QColor kConnectedRail(0x22, 0xC8, 0xE0);
const QColor kConnectedGlow(0xE6, 0xFB, 0xFF, 150);

// A transparent image of the given logical size at ratio dpr, the base every strip is painted on.
QImage blank(QSize size, qreal dpr) {
  QImage image(size * dpr, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  image.setDevicePixelRatio(dpr);
  return image;
}

// Pictures come from the shared art cache, rendered at the cell size unless w and h say otherwise.
QImage art(const char* id, qreal dpr, int w = kCellSize, int h = kCellSize) {
  return ArtCache::instance().render(QString::fromLatin1(id), QSize(w, h), dpr);
}

// A cell's picture turned by quarter turns clockwise about its centre.
void drawTurned(QPainter& p, const QImage& image, int quarterTurns) {
  p.save();
  // The turn pivots on the cell's centre, so the picture stays in its square.
  p.translate(kCellSize / 2.0, kCellSize / 2.0);
  p.rotate(90.0 * quarterTurns);
  p.translate(-kCellSize / 2.0, -kCellSize / 2.0);
  p.drawImage(QRectF(0, 0, kCellSize, kCellSize), image);
  p.restore();
}

// Quarter turns that bring the art's right-hand side to an exit side.
int turnsTo(int side) {
  // The art faces right, so the right side, and any other value, needs no turn.
  switch (side) {
    case kBottom: return 1;
    case kLeft: return 2;
    case kTop: return 3;
    default: return 0;
  }
}

// The cyan rails of connected track: two rails a gauge apart along the track's centre line.
constexpr double kGauge = 10.0;
// Adds the rail lines for one kind, unturned; drawConnectedRails turns curves and stations
// afterwards. Kinds without track leave the path empty.
void railPaths(QPainterPath& path, int kind) {
  // m is the centre line and g half the gauge, so each rail lies 5 pixels to one side of the
  // centre.
  const double m = kCellSize / 2.0, g = kGauge / 2.0, s = kCellSize;
  auto straight = [&](bool across) {
    for (double o : {-g, g}) {
      if (across) {
        path.moveTo(0, m + o);
        path.lineTo(s, m + o);
      } else {
        path.moveTo(m + o, 0);
        path.lineTo(m + o, s);
      }
    }
  };
  if (kind == kStraightLR) straight(true);
  if (kind == kStraightTB) straight(false);
  if (kind == kCrossing) {
    straight(true);
    straight(false);
  }
  if (kind >= kCurveLB && kind <= kCurveRB) {
    // The art's curve joins left and bottom round the bottom-left corner; the other three
    // are that curve turned (drawn through the painter).
    for (double r : {m - g, m + g}) {
      path.moveTo(0, s - r);
      path.arcTo(QRectF(-r, s - r, 2 * r, 2 * r), 90, -90);
    }
  }
  if (isStation(kind)) {
    // The short spur from the sign to the exit edge, drawn facing right.
    for (double o : {-g, g}) {
      path.moveTo(m + 4, m + o);
      path.lineTo(s, m + o);
    }
  }
}

// Quarter turns for a piece's rails. This relies on the four curve kinds being consecutive from
// kCurveLB, as drawKind's turning of the curve art does.
int pieceTurns(int kind) {
  if (kind >= kCurveLB && kind <= kCurveRB) return kind - kCurveLB;
  if (isStation(kind)) return turnsTo(ExitTable[kind].first);
  return 0;
}

void drawConnectedRails(QPainter& p, int kind) {
  QPainterPath path;
  railPaths(path, kind);
  // A kind with no track draws nothing here.
  if (path.isEmpty()) return;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(kCellSize / 2.0, kCellSize / 2.0);
  p.rotate(90.0 * pieceTurns(kind));
  p.translate(-kCellSize / 2.0, -kCellSize / 2.0);
  p.setBrush(Qt::NoBrush);
  // The wide pale stroke goes first, so the thinner cyan one sits on it as a glow. Flat caps keep
  // the rail ends on the cell edges.
  p.setPen(QPen(kConnectedGlow, 4.2, Qt::SolidLine, Qt::FlatCap));
  p.drawPath(path);
  p.setPen(QPen(kConnectedRail, 2.4, Qt::SolidLine, Qt::FlatCap));
  p.drawPath(path);
  p.restore();
}

// One cell of a strip: the ground, the piece on it, and in the connected strip the cyan
// rails or the badge.
void drawKind(QPainter& p, int kind, bool connected, qreal dpr) {
  // Layers from bottom to top: the ground, the track turned for its kind, the cyan rails, the top
  // picture, then the badge.
  p.drawImage(QRectF(0, 0, kCellSize, kCellSize), art("bane_ground", dpr));
  if (kind == kStraightLR || kind == kStraightTB)
    drawTurned(p, art("bane_straight", dpr), kind == kStraightTB ? 1 : 0);
  else if (kind == kCrossing)
    p.drawImage(QRectF(0, 0, kCellSize, kCellSize), art("bane_crossing", dpr));
  else if (kind >= kCurveLB && kind <= kCurveRB)
    drawTurned(p, art("bane_curve", dpr), kind - kCurveLB);
  else if (isStation(kind)) {
    drawTurned(p, art("bane_stub", dpr), turnsTo(ExitTable[kind].first));
  }
  if (connected) drawConnectedRails(p, kind);
  const char* top = nullptr;
  // The station ranges rely on the kind order: A runs from kStationA up to kStationB, and B from
  // kStationB up to kHouse.
  if (kind >= kStationA && kind < kStationB) top = "bane_station_a";
  if (kind >= kStationB && kind < kHouse) top = "bane_station_b";
  if (kind == kHouse) top = "bane_house";
  if (kind == kTree) top = "bane_tree";
  if (kind == kFence) top = "bane_fence";
  if (kind == kLocomotive) top = "bane_loco";
  if (top) p.drawImage(QRectF(0, 0, kCellSize, kCellSize), art(top, dpr));
  // In the connected strip, an obstacle gets the badge on top.
  if (connected && isObstacle(kind)) p.drawImage(QRectF(0, 0, kCellSize, kCellSize), art("bane_badge", dpr));
}

// Lays the kinds side by side, with kind k at x = k x kCellSize in logical pixels; DrawTrackCell
// cuts them out by the same offset.
QImage strip(bool connected, qreal dpr) {
  QImage image = blank(QSize(kKinds * kCellSize, kCellSize), dpr);
  QPainter p(&image);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  for (int kind = 0; kind < kKinds; ++kind) {
    p.save();
    p.translate(kind * kCellSize, 0);
    // The clip keeps turned art and antialiased rails from spilling into the next square.
    p.setClipRect(0, 0, kCellSize, kCellSize);
    drawKind(p, kind, connected, dpr);
    p.restore();
  }
  return image;
}

}  // namespace

QImage IconStrip(qreal dpr) { return strip(false, dpr); }
QImage ConStrip(qreal dpr) { return strip(true, dpr); }
QImage PagePicture(qreal dpr) { return art("bane_back", dpr, 700, 545); }
QImage PanelPicture(qreal dpr) { return art("bane_panel", dpr, 246, 77); }

QStringList ArtIds() {
  return {QStringLiteral("bane_ground"), QStringLiteral("bane_straight"), QStringLiteral("bane_crossing"),
          QStringLiteral("bane_curve"), QStringLiteral("bane_stub"), QStringLiteral("bane_station_a"),
          QStringLiteral("bane_station_b"), QStringLiteral("bane_house"), QStringLiteral("bane_tree"),
          QStringLiteral("bane_fence"), QStringLiteral("bane_loco"), QStringLiteral("bane_badge"),
          QStringLiteral("bane_back"), QStringLiteral("bane_panel")};
}

// Draws go to the program's one random source, whichever is installed when they are made.
class BanePage::PortRandom : public ui::Random {
 public:
  void seed(std::uint64_t s) override { ui::random().seed(s); }
  void randomize() override { ui::random().randomize(); }
  int below(int n) override { return ui::random().below(n); }
};

// game_ is given *random_ and the page itself. random_ has to be set up first, and the order of
// the member declarations decides that.
BanePage::BanePage(std::function<const GameServices&()> services)
    : services_(std::move(services)), random_(std::make_unique<PortRandom>()), game_(*random_, *this) {}

BanePage::~BanePage() = default;

// Builds the page's controls and wires the grid's mouse events and the replay button. It keeps
// pointers to the grid, the bar and the labels, so it must run before startup() and every handler.
void BanePage::build(Form& window) {
  window_ = &window;
  window.build({
      {.name = "StifinderImg", .kind = ui::Kind::Image, .parent = "TabSheet7", .width = 700, .height = 545},
      {.name = "Label15", .kind = ui::Kind::Label, .parent = "TabSheet7", .left = 408, .top = 42, .caption = "",
       .fontColour = kInk, .fontSize = 9, .bold = true},
      {.name = "IgenBtn2", .kind = ui::Kind::SpeedButton, .parent = "TabSheet7", .left = 164, .top = 40,
       .width = 131, .height = 27, .hint = "spil igen"},
      {.name = "BaneGrid", .kind = ui::Kind::DrawGrid, .parent = "TabSheet7", .left = 56, .top = 88,
       .width = 559, .height = 384},
      {.name = "BaneBar", .kind = ui::Kind::ProgressBar, .parent = "TabSheet7", .left = 625, .top = 88,
       .width = 15, .height = 384},
      {.name = "Label14", .kind = ui::Kind::Label, .parent = "TabSheet7", .left = 56, .top = 488, .caption = "",
       .fontColour = kInk},
      // The litres left, placed by startup() beside the gauge.
      {.name = "BaneFuel", .kind = ui::Kind::Label, .parent = "TabSheet7", .left = 560, .top = 68, .width = 80,
       .height = 16, .caption = "", .fontColour = kInk, .fontSize = 9, .bold = true, .align = Align::Right},
      {.name = "BanePoint", .kind = ui::Kind::Label, .parent = "TabSheet7", .left = 641, .top = 488, .caption = "",
       .visible = false, .fontColour = rgb(0xA9, 0x2E, 0x25), .fontSize = 12, .bold = true,
       .align = Align::Right},
      {.name = "BanePanel", .kind = ui::Kind::Panel, .parent = "TabSheet7", .left = 220, .top = 232, .width = 246,
       .height = 77, .visible = false},
      {.name = "BanePanelImg", .kind = ui::Kind::Image, .parent = "BanePanel", .width = 246, .height = 77},
      {.name = "Label16", .kind = ui::Kind::Label, .parent = "BanePanel", .left = 20, .top = 12, .caption = "",
       .fontColour = kCream, .fontSize = 9, .bold = true, .align = Align::Center},
  });
  window.get<SpeedButton>("ReturBtn5").bringToFront();
  window.get<Panel>("BanePanel").setBevel(false);

  grid_ = &window.get<DrawGrid>("BaneGrid");
  grid_->colCount = kColumns;
  grid_->rowCount = kRows;
  grid_->colWidth = grid_->rowHeight = kCellSize;
  // One-pixel lines lie between cells, and startup() sizes the grid with this in mind.
  grid_->gridLineWidth = 1;
  grid_->setColour(kGridLines);
  grid_->onDrawCell = [this](int c, int r, const QRect& rect, QPainter& p) { DrawTrackCell(c, r, rect, p); };
  grid_->onMouseDown = [this](MouseButton b, Shift s, int x, int y) { BaneGridMouseDown(b, s, x, y); };
  grid_->onMouseMove = [this](Shift s, int x, int y) { BaneGridMouseMove(s, x, y); };
  grid_->onMouseUp = [this](MouseButton b, Shift s, int x, int y) { BaneGridMouseUp(b, s, x, y); };
  cursor.attach(*grid_, kColumns, kRows, [this](int c, int r) { return grid_->cellRect(c, r); });

  bar_ = &window.get<ProgressBar>("BaneBar");
  bar_->setVertical(true);
  point_ = &window.get<Label>("BanePoint");
  fuelText_ = &window.get<Label>("BaneFuel");
  fuelText_->setAutoSize(false);
  window.get<Image>("StifinderImg").stretch = true;
  window.get<SpeedButton>("IgenBtn2").onClick = [this] { IgenBtn2Click(); };
  window.setTabOrder({"ReturBtn5", "IgenBtn2"});
}

// The board is sized and placed from the page's return button; the bar stands beside it.
void BanePage::startup() {
  auto& back = window_->get<SpeedButton>("ReturBtn5");
  // Width and height count one line between neighbours but none at the outer edge: kColumns x
  // (kCellSize + 1) - 1.
  grid_->setBounds(back.left(), back.top() + 48, kColumns * (kCellSize + 1) - 1, kRows * (kCellSize + 1) - 1);
  // The fuel bar stands 10 pixels right of the board and is as tall as it.
  bar_->setBounds(grid_->left() + grid_->width() + 10, grid_->top(), 15, grid_->height());
  // Left of the fuel can that crowns the gauge.
  fuelText_->setBounds(bar_->left() - 6 - 80, bar_->top() - 19, 80, 16);
  auto& panel = window_->get<Panel>("BanePanel");
  panel.setTop(grid_->top() + 144);
  panel.setVisible(false);
  bar_->setMax(kFuelMax);
  // The gauge starts full.
  bar_->setPosition(kFuelMax);
  bar_->setHint(QString::number(bar_->position()));
  bar_->setShowHint(true);
  window_->get<Label>("Label15").setTop(back.top() + 2);
  showFuel();
}

void BanePage::pageShown() {
  // Pictures come first, so the new game is drawn with the right art.
  makePictures();
  IgenBtn2Click();
}

// Pictures are made when the page is first shown, so that start-up does not pay for them,
// and again when the screen's pixel ratio has changed since.
void BanePage::makePictures() {
  const qreal dpr = ui::pixelRatio();
  if (picturesRatio_ == dpr) return;
  picturesRatio_ = dpr;
  window_->get<Image>("StifinderImg").setPicture(PagePicture(dpr));
  window_->get<Image>("BanePanelImg").setPicture(PanelPicture(dpr));
  if (Form* f = Application::instance().find(QStringLiteral("BaneF"))) {
    f->get<Image>("IconImg").setPicture(IconStrip(dpr));
    f->get<Image>("ConImg").setPicture(ConStrip(dpr));
  }
}

Timer& BanePage::timer(const char* name) const { return window_->get<Timer>(QString::fromLatin1(name)); }

void BanePage::IgenBtn2Click() {
  // Stopping both timers ends a running score sequence and any reminder before the board is
  // replaced.
  timer("Timer1").stop();
  timer("Timer2").stop();
  window_->get<Panel>("BanePanel").setVisible(false);
  point_->setVisible(false);
  game_.NewBaneGame();
  game_.setFuel(kFuelMax);
  showFuel();
}

CellPos BanePage::cellAt(int x, int y) const {
  const QPoint p = grid_->cellAt(x, y);
  return {p.x(), p.y()};
}

void BanePage::keyDown(int& key, Shift shift) {
  // Shift with an arrow, on a shown cursor, swaps the cursor's piece with its neighbour as a drag
  // would. Other keys move the cursor or click.
  const QPoint step = BoardCursor::step(key);
  if (shift.shift && !step.isNull() && cursor.shown() && cursor.boardKey(key)) {
    // The key is consumed even when nothing follows, so held-down repeats, a busy board or a
    // finished route do not pass it on.
    key = 0;
    if (shift.repeat || game_.BaneBusy || game_.RouteDone) return;
    const CellPos from{cursor.cell().x(), cursor.cell().y()};
    const CellPos to{from.col + step.x(), from.row + step.y()};
    // Only an exchange the drag would make: a drag onto a piece that cannot move turns the
    // piece when let go, which is a click's work, not this key's.
    const CellPos source = game_.DragSource, target = game_.DragTarget;
    // The drag ends are set only to ask CanSwapTrack and are put back at once, so the test leaves
    // the game as it was.
    game_.DragSource = from;
    game_.DragTarget = to;
    // A neighbour off the board is no swap.
    const bool swaps = BaneBoard::inside(to) && game_.CanSwapTrack();
    game_.DragSource = source;
    game_.DragTarget = target;
    if (!swaps) return;
    const QPoint a = cursor.centre();
    cursor.moveTo(cursor.cell() + step);
    const QPoint b = cursor.centre();
    // The swap is played as a full press, move and release, so fuel, scoring and reminders follow
    // the same path as with the mouse.
    BaneGridMouseDown(MouseButton::Left, shift, a.x(), a.y());
    BaneGridMouseMove(shift, b.x(), b.y());
    BaneGridMouseUp(MouseButton::Left, shift, b.x(), b.y());
    return;
  }
  // Return or Space act as a click: a press and a release on the same cell.
  cursor.keyDown(key, shift, [this, shift] {
    const QPoint at = cursor.centre();
    BaneGridMouseDown(MouseButton::Left, shift, at.x(), at.y());
    BaneGridMouseUp(MouseButton::Left, shift, at.x(), at.y());
  });
}

void BanePage::BaneGridMouseDown(MouseButton button, Shift, int x, int y) {
  // The fuel display is refreshed after every mouse event, since the game may have changed the
  // fuel.
  game_.press(cellAt(x, y), button == MouseButton::Left);
  showFuel();
}

void BanePage::BaneGridMouseMove(Shift, int x, int y) {
  game_.dragTo(cellAt(x, y));
  showFuel();
}

void BanePage::BaneGridMouseUp(MouseButton button, Shift shift, int, int) {
  // The release reports whether a route run should start and whether the reminder is due.
  const ReleaseResult result = game_.release(button == MouseButton::Left, shift.shift);
  showFuel();
  if (result.run != ReleaseOutcome::None) {
    Timer& t1 = timer("Timer1");
    // An End result skips scoring and goes to the end panel 100 ms later.
    t1.setTag(result.run == ReleaseOutcome::End ? kStateEnd : kStateScore);
    t1.setInterval(100);
  }
  if (!result.remind) return;
  Timer& t2 = timer("Timer2");
  // Example: with 25 litres the reminder comes after 5.5 s; with 19 it becomes the one-second
  // low-fuel tick.
  if (game_.fuel() >= kLowFuel) {
    t2.setTag(kStateRemind);
    t2.setInterval(5500);
  } else {
    // A tick already running keeps its beat.
    t2.setTag(kStateLowFuel);
    if (t2.interval() < 1 || t2.interval() > 1000) t2.setInterval(1000);
  }
}

// Runs the scoring sequence on Timer1: score, refill, restore, new stations, bank, then either a
// new score or a free board. The end state shows the result panel. Each state stops the timer and
// queues the next with its wait.
bool BanePage::timer1(int state) {
  Timer& t1 = timer("Timer1");
  auto next = [&t1](int s, int ms) {
    t1.setTag(s);
    t1.setInterval(ms);
  };
  // The generation is read before the game's calls, so a new game started meanwhile shows up as a
  // different value.
  const int game = game_.generation();
  switch (state) {
    case kStateScore:
      t1.stop();
      game_.ScoreRoute();
      next(kStateRefill, 600);
      return true;
    case kStateRefill:
      t1.stop();
      game_.RefillColumns();
      // A new game started while the columns fell ends this sequence.
      if (game != game_.generation() || quitting()) return true;
      playSound(kSoundPoints);
      // Example: a route worth 12 shows +12.
      showPoints(QStringLiteral("+%1").arg(game_.RoutePoints));
      point_->setVisible(true);
      next(kStateRestore, 1000);
      return true;
    case kStateRestore:
      t1.stop();
      game_.RestoreLifted();
      next(kStateStations, 100);
      return true;
    case kStateStations:
      t1.stop();
      game_.NewStations();
      if (game != game_.generation() || quitting()) return true;
      game_.BankRoute();
      showFuel();
      // The board takes input again once the route is banked.
      game_.BaneBusy = false;
      next(kStateBanked, 400);
      return true;
    case kStateBanked:
      t1.stop();
      showPoints(QStringLiteral("+%1  (%2)").arg(game_.RoutePoints).arg(game_.BaneTotal));
      services_().saveGameState();
      if (game_.routeStandsComplete()) {
        // The new stations came joined: that route scores as well, rather than leaving a
        // locomotive where B should be and no way to score again.
        game_.BaneBusy = true;
        next(kStateScore, 600);
      } else {
        // RouteDone clears only here, and that lets a new route be built.
        game_.RouteDone = false;
      }
      return true;
    case kStateEnd: {
      t1.stop();
      game_.EndBane();
      playSound(kSoundEnd);
      window_->get<Panel>("BanePanel").setVisible(true);
      point_->setVisible(false);
      // The best is settled before the save, so that a new best is on disk at once.
      const QString text = BaneResultText();
      services_().saveGameState();
      auto& message = window_->get<Label>("Label16");
      message.setCaption(text);
      // Centres the message in the 246 x 77 panel: a 180 x 20 label lands at left 33, top 28.
      message.setBounds((246 - message.width()) / 2, (77 - message.height()) / 2, message.width(), message.height());
      return true;
    }
    default:
      return false;
  }
}

// Runs the fuel reminders on Timer2. The low-fuel tick repeats every second until the route is
// done. The normal reminder plays two sounds 200 ms apart, then waits 12 s. It falls silent during
// a drag, a score sequence or a finished route, and stays off until a release asks for it again.
bool BanePage::timer2(int state) {
  Timer& t2 = timer("Timer2");
  auto next = [&t2](int s, int ms) {
    t2.setTag(s);
    t2.setInterval(ms);
  };
  const bool quiet = game_.RouteDone || game_.DragActive || game_.BaneBusy;
  switch (state) {
    case kStateLowFuel:
      t2.stop();
      if (game_.RouteDone) return true;
      playSound(kSoundLowFuel);
      next(kStateLowFuel, 1000);
      return true;
    case kStateRemind:
      t2.stop();
      if (quiet) return true;
      playSound(kSoundRemind1);
      next(kStateRemind2, 200);
      return true;
    case kStateRemind2:
      t2.stop();
      if (quiet) return true;
      playSound(kSoundRemind2);
      next(kStateRemind, 12000);
      return true;
    default:
      return false;
  }
}

// Here a higher total is better. The total replaces BaneF's tag only when it beats it, and a tie
// is no new best. A tag of 0 or below is passed to BestText as no best yet.
QString BanePage::BaneResultText() {
  Form& f = *Application::instance().find(QStringLiteral("BaneF"));
  if (f.tag() < game_.BaneTotal) {
    f.setTag(game_.BaneTotal);
    return language::FillTemplate(f.get<Label>("Label2").caption(), QStringLiteral("#1"), game_.BaneTotal);
  }
  const QString text = language::FillTemplate(f.get<Label>("Label1").caption(), QStringLiteral("#1"), game_.BaneTotal);
  return language::FillTemplate(text, QStringLiteral("#2"), language::BestText(f.tag(), f.tag() <= 0));
}

void BanePage::showFuel() {
  bar_->setPosition(game_.fuel());
  bar_->setHint(QString::number(game_.fuel()));
  fuelText_->setCaption(QStringLiteral("%1 l").arg(game_.fuel()));
  // The gauge turns red when the reminder turns into the low-fuel tick.
  const int low = game_.fuel() < kLowFuel ? 1 : 0;
  // The look is set only when the state changes, not on every update.
  if (low != gaugeLow_) {
    gaugeLow_ = low;
    bar_->setLook(low ? ProgressBar::Look{kInk, rgb(0xD3, 0xC3, 0xA5), rgb(0xE4, 0x60, 0x4A), rgb(0xC8, 0x37, 0x2D),
                                          rgb(0x8E, 0x2A, 0x22)}
                      : ProgressBar::Look{kInk, rgb(0xD3, 0xC3, 0xA5), rgb(0xFB, 0xE0, 0x8A), rgb(0xE0, 0xA5, 0x26),
                                          rgb(0xA8, 0x74, 0x1A)});
  }
}

void BanePage::showPoints(const QString& text) {
  // Example: a label 40 pixels wide starts at 601.
  point_->setCaption(text);
  // Right-aligned: the label ends where the fuel bar ends.
  point_->setLeft(641 - point_->width());
}

// Draws one cell from strips kept on the page, built at the painter's own pixel ratio and rebuilt
// when it changes. These are apart from the BaneF strips that makePictures makes.
void BanePage::DrawTrackCell(int col, int row, const QRect& rect, QPainter& painter) {
  const qreal dpr = painter.device()->devicePixelRatioF();
  if (stripRatio_ != dpr) {
    icons_ = IconStrip(dpr);
    connected_ = ConStrip(dpr);
    stripRatio_ = dpr;
  }
  const TrackCell& cell = game_.board.at(col, row);
  // Cells on the connected route and bonus cells take their picture from the connected strip.
  const QImage& source = cell.connected || cell.bonus ? connected_ : icons_;
  const int side = qRound(kCellSize * dpr);
  // The source square is cut in device pixels and rounded, so a ratio like 1.5 still lands on
  // whole pixels.
  painter.drawImage(rect, source, QRect(qRound(cell.kind * kCellSize * dpr), 0, side, side));
}

// These pass sounds, pauses, event processing, repaints and the quit check on to the sound
// service, the program's clock and the grid.
void BanePage::playSound(int n) { sound::PlaySound(n); }
void BanePage::pause(int ms) { ui::clock().pause(ms); }
void BanePage::processEvents() { ui::clock().processEvents(); }
void BanePage::drawCell(int, int) { grid_->repaint(); }
void BanePage::drawAll() { grid_->repaint(); }
bool BanePage::quitting() { return ui::clock().quitting(); }

}  // namespace bane
