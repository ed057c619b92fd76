// The Gods page: controls, keys, the Timer1 states 400 and 450, drawing and pictures.
#include "bonus/GodsPage.h"

#include <QCursor>
#include <QPainter>
#include <QToolTip>
#include <QWidget>

#include "sound/SoundService.h"
#include "texts/Language.h"
#include "ui/ArtCache.h"
#include "ui/Component.h"
#include "ui/Form.h"
#include "ui/PixelRatio.h"
#include "ui/Timer.h"

namespace gods {

using namespace ui;

namespace {

constexpr int kGridColour = 6320192;  // red 64, green 112, blue 96: the yard between tracks
constexpr int kGridCellWidth = 53;
constexpr int kGridCellHeight = 38;
constexpr int kGridBelowReturn = 48;
constexpr int kPanelBelowGridTop = 44;
constexpr int kTitleBelowReturn = 2;
// A preview picture's rectangle in the preview strip, and where the pair goes on the
// preview control.
constexpr int kPreviewTop = 1;
constexpr int kPreviewBottom = 30;
const QRect kPreviewA(QPoint(1, 1), QPoint(53, 30));
const QRect kPreviewB(QPoint(53, 1), QPoint(106, 30));
// The part of a 53 x 45 strip picture that a 53 x 38 cell shows.
constexpr int kCellSourceTop = 3;
constexpr int kCellSourceWidth = 52;
constexpr int kCellSourceHeight = 37;

constexpr int kInk = rgb(0x3B, 0x2A, 0x20);
constexpr int kCream = rgb(0xFB, 0xF3, 0xDE);
constexpr int kPreviewAqua = rgb(0xA8, 0xDC, 0xDA);

QImage render(const char* id, QSize size, qreal dpr, Qt::AspectRatioMode mode = Qt::IgnoreAspectRatio) {
  return ArtCache::instance().render(QString::fromLatin1(id), size, dpr, mode);
}

// The pictured toys of the page and of the end picture, with their captions in both
// languages: what the toy is, its maker's number, its year and maker.
struct Toy {
  QRect area;  // exclusive on every edge
  const char* danish;
  const char* english;
};

const char* const kFlatWagonDanish =
    "Fladvogn i blik med tømmerlæs og røde stivere\r\n"
    "Model nr. 412, to aksler\r\n"
    "1938, Brødrene Holms Blikvarefabrik, Odense";
const char* const kFlatWagonEnglish =
    "Tinplate flat wagon with a timber load and red stakes\r\n"
    "Model no. 412, two axles\r\n"
    "1938, Holm Brothers Tinworks, Odense";

const Toy kPageToys[] = {
    {QRect(QPoint(50, 380), QPoint(310, 520)),
     "Rangerlokomotiv i blik med urværk, rødt med sort ramme\r\n"
     "Model nr. 27, akselfølge 0-4-0\r\n"
     "1952, Brødrene Holms Blikvarefabrik, Odense",
     "Clockwork tinplate shunting locomotive, red with a black frame\r\n"
     "Model no. 27, wheel arrangement 0-4-0\r\n"
     "1952, Holm Brothers Tinworks, Odense"},
    {QRect(QPoint(380, 450), QPoint(650, 520)), kFlatWagonDanish, kFlatWagonEnglish},
};

bool inside(const QRect& r, int x, int y) {
  return r.left() < x && x < r.right() && r.top() < y && y < r.bottom();
}

// Sets a label's text and brings its size up to date at once: nothing else may ask the
// label for its size before it is painted.
void showText(Label& label, const QString& text) {
  label.setCaption(text);
  label.syncGeometry();
}

bool danish(const Form& window) {
  auto* dk = dynamic_cast<CheckBox*>(window.find(QStringLiteral("DKRB")));
  return !dk || dk->checked();
}

}  // namespace

int PreviewColour() { return kPreviewAqua; }

QImage WagonStrip(Strip strip, qreal dpr) {
  const int height = strip == Strip::Preview ? kPreviewHeight : kStripHeight;
  QImage out(qRound(kStripCell * kStripPictures * dpr), qRound(height * dpr), QImage::Format_ARGB32_Premultiplied);
  out.setDevicePixelRatio(dpr);
  out.fill(strip == Strip::Preview ? toQColor(kPreviewAqua) : QColor(Qt::transparent));
  QPainter p(&out);
  const QSize cell(kStripCell, kStripHeight);
  for (int k = 0; k < kStripPictures; ++k) {
    const QPointF at(k * kStripCell, 0);
    if (strip != Strip::Preview)
      p.drawImage(at, render(strip == Strip::Rails ? "gods_rails" : "gods_grass", cell, dpr));
    QByteArray id;
    if (k >= 1 && k <= kKindLoco) id = "gods_wagon_" + QByteArray::number(k);
    if (k == kKindVanishing && strip != Strip::Preview) id = "gods_vanish";
    if (id.isEmpty()) continue;
    if (strip == Strip::Preview)
      p.drawImage(at, render(id.constData(), QSize(kStripCell, kPreviewHeight), dpr, Qt::KeepAspectRatio));
    else
      p.drawImage(at, render(id.constData(), cell, dpr));
  }
  return out;
}

QImage GodsPicture(const QString& name, qreal dpr) {
  struct Art {
    const char* name;
    const char* id;
    int width, height;
  };
  static constexpr Art kArt[] = {
      {"GodsImg", "gods_yard", 700, 545},
      {"LastImg", "gods_flatcar", 358, 221},
      {"GodsPanelImg", "gods_panel", 252, 72},
      {"LocoBtn", "gods_locobtn", 64, 44},
  };
  if (name == QLatin1String("GodsImg")) return YardPicture(dpr, true);
  for (const Art& a : kArt)
    if (name == QLatin1String(a.name)) return render(a.id, QSize(a.width, a.height), dpr);
  return {};
}

QImage YardPicture(qreal dpr, bool withStatus) {
  const QSize page(700, 545);
  QImage yard = render("gods_yard", page, dpr);
  if (!withStatus) return yard;
  QPainter p(&yard);
  p.drawImage(QPointF(0, 0), render("gods_yard_status", page, dpr));
  return yard;
}

QImage EndPicture(qreal dpr) {
  // The flat wagon's plate keeps a strip of grass to the page's right and bottom edges: the
  // picture fills its control's corner of the page, and a plate against the window's frame
  // looks cut off.
  const QSize size(358, 221);
  const qreal scale = qreal(size.height() - kEndPictureMargin) / size.height();
  const QSize plate(qRound(size.width() * scale), size.height() - kEndPictureMargin);
  QImage out(qRound(size.width() * dpr), qRound(size.height() * dpr), QImage::Format_ARGB32_Premultiplied);
  out.setDevicePixelRatio(dpr);
  out.fill(Qt::transparent);
  QPainter p(&out);
  p.drawImage(QPointF(size.width() - kEndPictureMargin - plate.width(), 0), render("gods_flatcar", plate, dpr));
  return out;
}

GodsPage::GodsPage(std::function<const GameServices&()> services)
    : services_(std::move(services)), game_(std::make_unique<GodsGame>(random_, this)) {}

GodsPage::~GodsPage() = default;

void GodsPage::build(Form& window) {
  window_ = &window;
  window.build({
      {.name = "GodsImg", .kind = Kind::Image, .parent = "TabSheet8", .width = 700, .height = 545},
      {.name = "GodsGrid", .kind = Kind::DrawGrid, .parent = "TabSheet8", .left = 56, .top = 88,
       .width = kGodsColumns * kGridCellWidth, .height = kGodsRows * kGridCellHeight, .colour = kGridColour,
       .fontColour = rgb(255, 255, 255)},
      {.name = "NextVognImg", .kind = Kind::Image, .parent = "TabSheet8", .left = 56, .top = 324,
       .width = 108, .height = 29},
      {.name = "LocoBtn", .kind = Kind::SpeedButton, .parent = "TabSheet8", .left = 600, .top = 324,
       .width = 64, .height = 44, .hint = "lokomotiv", .showHint = true},
      {.name = "Label23", .kind = Kind::Label, .parent = "TabSheet8", .left = 370, .top = 328, .caption = "",
       .fontColour = kInk, .fontSize = 9, .bold = true},
      {.name = "Label24", .kind = Kind::Label, .parent = "TabSheet8", .left = 370, .top = 352,
       .caption = "Label24", .fontColour = kInk, .fontSize = 9},
      {.name = "Label20", .kind = Kind::Label, .parent = "TabSheet8", .left = 368, .top = 380, .caption = "",
       .fontColour = kInk, .fontSize = 8},
      {.name = "Label18", .kind = Kind::Label, .parent = "TabSheet8", .left = 408, .top = 42, .caption = "Gods",
       .fontColour = kCream, .fontSize = 10, .bold = true},
      {.name = "IgenBtn3", .kind = Kind::SpeedButton, .parent = "TabSheet8", .left = 164, .top = 40,
       .width = 131, .height = 27, .hint = "spil igen"},
      {.name = "LastImg", .kind = Kind::Image, .parent = "TabSheet8", .left = 342, .top = 324, .width = 358,
       .height = 221, .visible = false, .showHint = true},
      {.name = "GodsPanel", .kind = Kind::Panel, .parent = "TabSheet8", .left = 280, .top = 132, .width = 252,
       .height = 72, .visible = false},
      {.name = "GodsPanelImg", .kind = Kind::Image, .parent = "GodsPanel", .width = 252, .height = 72},
      {.name = "Label19", .kind = Kind::Label, .parent = "GodsPanel", .left = 16, .top = 14, .caption = "",
       .fontColour = kInk, .fontSize = 9, .bold = true},
  });
  auto& picture = window.get<Image>("GodsImg");
  // The page picture lies under the return button that the window placed first.
  picture.widget()->lower();
  picture.onMouseMove = [this](Shift, int x, int y) { GodsImgMouseMove(x, y); };
  picture.widget()->setMouseTracking(true);
  auto& grid = window.get<DrawGrid>("GodsGrid");
  grid.colCount = kGodsColumns;
  grid.rowCount = kGodsRows;
  grid.colWidth = kGridCellWidth;
  grid.rowHeight = kGridCellHeight;
  grid.gridLineWidth = 0;
  grid.fitToCells();
  grid.onDrawCell = [this](int c, int r, const QRect& rect, QPainter& p) { DrawWagonCell(c, r, rect, p); };
  window.get<Panel>("GodsPanel").setBevel(false);
  window.get<SpeedButton>("IgenBtn3").onClick = [this] { IgenBtn3Click(); };
  window.setTabOrder({"ReturBtn6", "IgenBtn3"});
  window.get<SpeedButton>("LocoBtn").onClick = [this] { LocoBtnClick(); };
  for (const char* name : {"LastImg", "GodsPanelImg", "Label19"})
    if (auto* c = dynamic_cast<Control*>(window.find(QString::fromLatin1(name)))) c->setShowHint(true);
}

void GodsPage::startup() {
  godsForm_ = Application::instance().find(QStringLiteral("GodsF"));
  // A damaged settings file may hold a negative best; no result yet is 0.
  if (godsForm_ && godsForm_->tag() < 0) godsForm_->setTag(0);
  auto& back = window_->get<SpeedButton>("ReturBtn6");
  auto& grid = window_->get<DrawGrid>("GodsGrid");
  grid.setLeft(back.left());
  grid.setTop(back.top() + kGridBelowReturn);
  window_->get<Panel>("GodsPanel").setTop(grid.top() + kPanelBelowGridTop);
  auto& last = window_->get<Image>("LastImg");
  last.setVisible(false);
  last.setLeft(342);
  last.setTop(324);
  window_->get<Label>("Label20").setVisible(true);
  window_->get<Label>("Label18").setTop(back.top() + kTitleBelowReturn);
  window_->get<Image>("NextVognImg").setLeft(grid.left());
  window_->get<SpeedButton>("LocoBtn").setLeft(600);
  ShowGodsStatus(false);
}

// The pictures are made when the page is first shown, so start-up does not wait for them,
// and again when the screen's pixel ratio has changed since.
void GodsPage::makePictures() {
  const qreal dpr = ui::pixelRatio();
  if (picturesRatio_ == dpr) return;
  picturesRatio_ = dpr;
  showYard(window_->get<Image>("LastImg").visible());
  window_->get<Image>("LastImg").setPicture(EndPicture(dpr));
  window_->get<Image>("GodsPanelImg").setPicture(GodsPicture(QStringLiteral("GodsPanelImg"), dpr));
  window_->get<SpeedButton>("LocoBtn").glyph().assign(GodsPicture(QStringLiteral("LocoBtn"), dpr));
  if (godsForm_) {
    godsForm_->get<Image>("VognImgA").setPicture(WagonStrip(Strip::Rails, dpr));
    godsForm_->get<Image>("VognImgB").setPicture(WagonStrip(Strip::Grass, dpr));
    godsForm_->get<Image>("VognImgC").setPicture(WagonStrip(Strip::Preview, dpr));
  }
  // The preview keeps its page size and takes the new ratio.
  auto& preview = window_->get<Image>("NextVognImg");
  if (preview.canvas().ratio() != dpr) {
    preview.canvas().setSize(preview.width(), preview.height());
    preview.canvas().fillRect(QRect(0, 0, preview.width(), preview.height()), kPreviewAqua);
  }
}

void GodsPage::pageShown() {
  makePictures();
  IgenBtn3Click();
  window_->get<DrawGrid>("GodsGrid").setFocus();
}

// A drop's clearing does not go on behind another page: showing the page again starts a
// new game anyway.
void GodsPage::pageHidden() {
  auto& t1 = timer("Timer1");
  if (t1.armed() && isGodsState(t1.tag())) t1.stop();
  game_->KeysEnabled = false;
  QToolTip::hideText();
}

void GodsPage::keyDown(int& key, Shift) {
  if (key == kKeyEscape) return;  // the window's key: back to the start page
  // Tab walks to the page's two buttons, and Return or Space click the one it reached.
  if (key == kKeyTab) return;
  const bool onButton = window_->get<Control>("ReturBtn6").focused() || window_->get<Control>("IgenBtn3").focused();
  if (onButton && (key == kKeyReturn || key == kKeySpace)) return;
  auto& grid = window_->get<DrawGrid>("GodsGrid");
  if (!grid.focused()) grid.setFocus();
  GodsGridKeyDown(key);
}

bool GodsPage::timer1(int state) {
  if (state == kStateClear)
    timerState400();
  else if (state == kStateNextPair)
    timerState450();
  else
    return false;
  return true;
}

Timer& GodsPage::timer(const char* name) const { return window_->get<Timer>(QString::fromLatin1(name)); }

void GodsPage::IgenBtn3Click() {
  timer("Timer1").stop();
  timer("Timer2").stop();
  window_->get<Panel>("GodsPanel").setVisible(false);
  window_->get<Image>("LastImg").setVisible(false);
  showYard(false);
  window_->get<Label>("Label20").setVisible(true);
  game_->LocoPrice = ParseLocoPrice(window_->get<Label>("Label24").caption());
  ShowGodsStatus(true);
  game_->NewGodsGame();
  game_->KeysEnabled = true;
}

void GodsPage::GodsGridKeyDown(int& key) {
  const int pressed = key;
  key = 0;  // every key stays with the yard, also while it is in motion
  if (!game_->KeysEnabled || game_->GameOver) return;
  switch (pressed) {
    case kKeyRight:
      game_->KeysEnabled = false;
      game_->DropPair();
      if (ui::clock().quitting()) return;
      timer("Timer1").setTag(kStateClear);
      timer("Timer1").setInterval(kDropToClearMs);
      return;
    case kKeyLeft:
      game_->MovePair(PairMove::Turn);
      break;
    case kKeyUp:
      game_->MovePair(PairMove::Up);
      break;
    case kKeyDown:
      game_->MovePair(PairMove::Down);
      break;
    default:
      return;
  }
  drawColumns(kLoadingColumns);
}

void GodsPage::timerState400() {
  game_->KeysEnabled = false;
  game_->ClearGroups();
  if (ui::clock().quitting()) return;
  if (!game_->CheckGodsEnd()) {
    timer("Timer1").setTag(kStateNextPair);
    timer("Timer1").setInterval(kClearToNextMs);
    return;
  }
  ShowGodsStatus(false);
  sound::PlaySound(kSoundGameOver);
  window_->get<Label>("Label20").setVisible(false);
  auto& message = window_->get<Label>("Label19");
  showText(message, GodsResultText());
  // The message stands in the middle of its plate, whatever its language and numbers.
  auto& panel = window_->get<Panel>("GodsPanel");
  message.setLeft(qMax(0, (panel.width() - message.width()) / 2));
  message.setTop(qMax(0, (panel.height() - message.height()) / 2));
  panel.setVisible(true);
  panel.bringToFront();
  window_->get<Image>("LastImg").setVisible(true);
  showYard(true);
}

// While a game runs the page picture holds the preview's frame and the status board; at
// its end they go with what they framed, and the end picture stands on the grass.
void GodsPage::showYard(bool ended) {
  // Composed when it changes rather than kept twice: the yard alone is the art cache's own.
  if (picturesRatio_ > 0) window_->get<Image>("GodsImg").setPicture(YardPicture(picturesRatio_, !ended));
}

void GodsPage::timerState450() {
  game_->NextPair();
  drawColumns(kBufferColumn);
  showText(window_->get<Label>("Label23"), GodsStatusText());
  PaintPreview();
  window_->get<SpeedButton>("LocoBtn").setEnabled(game_->CanBuyLoco() && !game_->LocoRequested);
  game_->KeysEnabled = true;
}

void GodsPage::LocoBtnClick() {
  if (!game_->BuyLoco()) return;
  sound::PlaySound(kSoundLocoBought);
  showText(window_->get<Label>("Label23"), GodsStatusText());
  window_->get<SpeedButton>("LocoBtn").setEnabled(false);
  // The click took the focus from the yard; the arrow keys belong to it.
  window_->get<DrawGrid>("GodsGrid").setFocus();
}

QString GodsPage::GodsStatusText() const {
  if (!godsForm_) return {};
  QString text = godsForm_->get<Label>("Label3").caption();
  text = language::FillTemplate(text, QStringLiteral("#1"), game_->StatusWagons());
  return language::FillTemplate(text, QStringLiteral("#2"), game_->LocoPoints);
}

QString GodsPage::GodsResultText() {
  if (!godsForm_) return {};
  const int score = game_->WagonCount;
  const int best = godsForm_->tag();
  if (best < score) {
    godsForm_->setTag(score);
    // A record is worth keeping even if the program does not get to close normally.
    if (services_ && services_().saveGameState) services_().saveGameState();
    return language::FillTemplate(godsForm_->get<Label>("Label2").caption(), QStringLiteral("#1"), score);
  }
  QString text = language::FillTemplate(godsForm_->get<Label>("Label1").caption(), QStringLiteral("#1"), score);
  return language::FillTemplate(text, QStringLiteral("#2"), language::BestText(best, best <= 0));
}

void GodsPage::ShowGodsStatus(bool visible) {
  auto& preview = window_->get<Image>("NextVognImg");
  Canvas& canvas = preview.canvas();
  if (canvas.width() != preview.width() || canvas.height() != preview.height())
    canvas.setSize(preview.width(), preview.height());
  canvas.fillRect(QRect(0, 0, canvas.width(), canvas.height()), kPreviewAqua);
  preview.setVisible(visible);
  auto& loco = window_->get<SpeedButton>("LocoBtn");
  loco.setVisible(visible);
  window_->get<Label>("Label23").setVisible(visible);
  window_->get<Label>("Label24").setVisible(visible);
  // Measured when it is next on screen (at once if it is now): at start-up the page is
  // hidden, and measuring would load its font before the first frame for nothing.
  window_->get<Label>("Label23").setCaption(QString());
  loco.setEnabled(false);
}

void GodsPage::PaintPreview() {
  if (!godsForm_) return;
  const Canvas& strip = godsForm_->get<Image>("VognImgC").canvas();
  Canvas& canvas = window_->get<Image>("NextVognImg").canvas();
  if (strip.isEmpty()) return;
  auto source = [](int kind) {
    return QRect(QPoint(kind * kStripCell, kPreviewTop), QPoint(kind * kStripCell + kStripCell, kPreviewBottom));
  };
  canvas.copyRect(kPreviewA, strip, source(game_->nextKindA));
  canvas.copyRect(kPreviewB, strip, source(game_->nextKindB));
}

void GodsPage::DrawWagonCell(int column, int row, const QRect& rect, QPainter& painter) {
  if (column < 0 || column >= kGodsColumns || row < 0 || row >= kGodsRows) return;
  const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  if (stripDpr_ != dpr || railsStrip_.isNull()) {
    railsStrip_ = WagonStrip(Strip::Rails, dpr);
    grassStrip_ = WagonStrip(Strip::Grass, dpr);
    stripDpr_ = dpr;
  }
  const WagonCell& cell = game_->board.at(column, row);
  const QImage& strip = cell.onTrack ? railsStrip_ : grassStrip_;
  const QRectF source(cell.kind * kStripCell * dpr, kCellSourceTop * dpr, kCellSourceWidth * dpr,
                      kCellSourceHeight * dpr);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRectF(rect), strip, source);
}

void GodsPage::drawCell(int column, int row) {
  auto& grid = window_->get<DrawGrid>("GodsGrid");
  grid.widget()->update(grid.cellRect(column, row));
}

void GodsPage::drawColumns(int lastColumn) {
  auto& grid = window_->get<DrawGrid>("GodsGrid");
  const QRect last = grid.cellRect(lastColumn, kGodsRows - 1);
  grid.widget()->update(QRect(QPoint(0, 0), last.bottomRight()));
}

// The yard's animations wait in place: the window repaints, but keys wait until the
// wagons stand still.
void GodsPage::wait(int ms) {
  if (!ui::clock().quitting()) ui::clock().pauseNoInput(ms);
}

void GodsPage::playSound(int n) { sound::PlaySound(n); }

void GodsPage::GodsImgMouseMove(int x, int y) {
  const bool dk = danish(*window_);
  auto& last = window_->get<Image>("LastImg");
  last.setHint(QString::fromUtf8(dk ? kFlatWagonDanish : kFlatWagonEnglish));
  last.setShowHint(true);
  auto& picture = window_->get<Image>("GodsImg");
  const Toy* over = nullptr;
  for (const Toy& toy : kPageToys)
    if (inside(toy.area, x, y)) {
      over = &toy;
      break;
    }
  if (over) picture.setHint(QString::fromUtf8(dk ? over->danish : over->english));
  picture.setShowHint(over != nullptr);
  // A tip already on the screen follows the pointer from toy to toy and goes when it leaves.
  if (QToolTip::isVisible()) {
    if (over)
      QToolTip::showText(QCursor::pos(), picture.widget()->toolTip(), picture.widget());
    else
      QToolTip::hideText();
  }
}

}  // namespace gods
