// The mini puzzle window: choosing and cutting the picture, the player's swaps and the
// timed finish.
#include "bonus/MiniPuzzle.h"

#include <QPainter>

#include <algorithm>
#include <map>

#include "bonus/GodsPage.h"
#include "bonus/PuzzleWindow.h"
#include "sound/SoundService.h"
#include "texts/Language.h"
#include "ui/ArtCache.h"
#include "ui/Ports.h"

namespace mini {

using namespace ui;

namespace {

constexpr int kInfoColour = rgb(255, 255, 225);  // tooltip yellow
constexpr int kGridLineColour = rgb(0x3B, 0x2A, 0x20);
constexpr int kPanelWidth = 217, kPanelHeight = 25;
constexpr int kSoundClick = 31;
constexpr int kSoundSolved = 13;

// Timer1's tag drives the finish: the winning swap sets kSolved with a 10 ms interval, kSolved
// moves on to kMessage at 1500 ms, kMessage to kWaiting at 10000 ms, and kWaiting closes the
// window; kIdle and any other tag do nothing.
enum State { kIdle = 0, kSolved = 10, kMessage = 20, kWaiting = 30 };

// Built on first use and shared by AddPictureSource and sourcePicture, so the sources added
// persist for the whole run.
std::vector<PictureSource>& addedSources() {
  static std::vector<PictureSource> sources;
  return sources;
}

// A source picture by its name, drawn at `dpr` where the art allows: a named picture of the
// art cache, of an added source, of the Gods page, or else the picture control of that
// name on any window. Null when none exists or it is still blank. `drawn` tells whether it
// came from the art, whose pictures never change size.
QImage sourcePicture(const QString& name, qreal dpr, bool* drawn = nullptr) {
  // The first source that gives a non-null image wins, in this order: the art cache, the added
  // sources in the order they were added, then the Gods page.
  std::vector<PictureSource> sources{&ui::picture};
  sources.insert(sources.end(), addedSources().begin(), addedSources().end());
  sources.push_back(&gods::GodsPicture);
  if (drawn) *drawn = true;
  for (PictureSource draw : sources)
    if (QImage image = draw(name, dpr); !image.isNull()) return image;
  // Only a picture taken from a control reports false, because a control's canvas can change size
  // between calls.
  if (drawn) *drawn = false;
  // dynamic_cast gives null both for a missing control and for one that is not an Image, so either
  // case moves on to the next form.
  for (const auto& form : Application::instance().forms())
    if (auto* control = dynamic_cast<Image*>(form->find(name)); control && !control->canvas().isEmpty())
      return control->canvas().image();
  return {};
}

// Pixel size over device pixel ratio, e.g. an 800x600 image at ratio 2 gives 400x300.
QSizeF logicalSize(const QImage& image) {
  return image.isNull() ? QSizeF() : QSizeF(image.size()) / image.devicePixelRatio();
}

// The sizes of the pictures drawn from the art, found once: opening the puzzle then draws
// only the picture it cuts, not all seven to see which exist.
std::map<QString, QSizeF>& drawnSizes() {
  static std::map<QString, QSizeF> sizes;
  return sizes;
}

// Only sizes of drawn pictures are cached; a control's picture, or a name no source knows, is
// measured again on every call.
QSizeF sourceSize(const QString& name) {
  if (auto it = drawnSizes().find(name); it != drawnSizes().end()) return it->second;
  bool drawn = false;
  const QSizeF size = logicalSize(sourcePicture(name, 1.0, &drawn));
  if (drawn) drawnSizes()[name] = size;
  return size;
}

// The set-up's part must fit inside the picture, with half a pixel of slack for fractional logical
// sizes. For set-up 2 (left 4, six 60-wide columns) the width must reach 363.5; its height must
// reach 541.5 (318 + 4 × 56 − 0.5).
bool holds(const QSizeF& logical, const PuzzleSpec& s) {
  if (logical.isEmpty()) return false;
  return s.left + s.width() <= logical.width() + 0.5 && s.top + s.height() <= logical.height() + 0.5;
}

// The time taken as minutes and seconds, "1:23", "0:07" or "75:00": a duration, written the
// same in every locale (a clock time would read "12:01:23 AM" on a 12-hour clock).
QString elapsedText(std::int64_t ms) {
  // A negative time counts as zero. For example, 83 500 ms gives 83 s, "1:23", and 4 500 000 ms
  // gives "75:00".
  const std::int64_t seconds = std::max<std::int64_t>(ms, 0) / 1000;
  return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

// A source already added is ignored. A new one clears the cached sizes, since it may now answer a
// name that a later source answered before.
void AddPictureSource(PictureSource source) {
  auto& sources = addedSources();
  if (std::find(sources.begin(), sources.end(), source) == sources.end()) {
    sources.push_back(source);
    drawnSizes().clear();
  }
}

// The controls are built later through deferContent, so buildContent's lookups by name must not
// run before that.
TMiniF::TMiniF() : Form(QStringLiteral("MiniF"), QStringLiteral("TMiniF")) {
  setBorder(Border::ToolWindow);
  onClose = [this] { FormClose(); };
  deferContent([this] { buildContent(); });
}

void TMiniF::buildContent() {
  build({
      {.name = "DrawGrid", .kind = Kind::DrawGrid, .colour = kGridLineColour},
      {.name = "Panel1", .kind = Kind::Panel, .width = kPanelWidth, .height = kPanelHeight,
       .visible = false, .colour = kInfoColour},
      // Panel1's text, centred on it; a click on it reaches the panel.
      {.name = "Panel1Text", .kind = Kind::Label, .parent = "Panel1", .left = 1, .top = 5,
       .width = kPanelWidth - 2, .height = 15, .caption = "", .align = Align::Center},
      {.name = "finishmsg", .kind = Kind::Label, .visible = false},
      {.name = "PuzzleImg", .kind = Kind::Image, .visible = false},
      {.name = "Timer1", .kind = Kind::Timer},
  });
  auto& grid = get<DrawGrid>("DrawGrid");
  grid.onDrawCell = [this](int c, int r, const QRect& rect, QPainter& p) { drawCell(c, r, rect, p); };
  grid.onMouseDown = [this](MouseButton b, Shift, int x, int y) { DrawGridMouseDown(b, x, y); };
  auto& panel = get<Panel>("Panel1");
  panel.onClick = [this] { Panel1Click(); };
  get<Label>("Panel1Text").setAutoSize(false);
  get<Timer>("Timer1").onTimer = [this] { Timer1Timer(); };
  // With keyPreview the form sees keys before the grid does, which lets the board cursor work.
  keyPreview = true;
  onKeyDown = [this](int& key, Shift shift) { FormKeyDown(key, shift); };
}

void TMiniF::FormKeyDown(int& key, Shift shift) {
  // A picking key replays a left click at the cursor's centre, so keys share the click's
  // selection, sound and finish logic.
  cursor.keyDown(key, shift, [this] {
    const QPoint at = cursor.centre();
    DrawGridMouseDown(MouseButton::Left, at.x(), at.y());
  });
}

// Set-ups are numbered from 1, so set-up n is kPuzzleSpecs[n - 1].
std::vector<int> TMiniF::availableSetUps() const {
  std::vector<int> found;
  for (int n = 1; n <= kSetUpCount; ++n) {
    const PuzzleSpec& s = kPuzzleSpecs[n - 1];
    if (holds(sourceSize(QString::fromLatin1(s.source)), s)) found.push_back(n);
  }
  return found;
}

bool TMiniF::SetUpMiniPuzzle() {
  // One is picked uniformly among the set-ups whose picture fits.
  ui::random().randomize();
  const std::vector<int> found = availableSetUps();
  if (found.empty()) return false;
  return SetUpMiniPuzzle(found[ui::random().below(int(found.size()))]);
}

bool TMiniF::SetUpMiniPuzzle(int number) {
  // Every check comes before any state changes, so a failed set-up leaves the previous one
  // untouched. The source is drawn at the screen's ratio and tested again, because that image can
  // differ from the one measured at ratio 1.
  if (number < 1 || number > kSetUpCount) return false;
  const PuzzleSpec& s = kPuzzleSpecs[number - 1];
  const qreal dpr = puzzles::pictureRatio();
  const QImage source = sourcePicture(QString::fromLatin1(s.source), dpr);
  if (!holds(logicalSize(source), s)) return false;
  setUp = number;
  setCaption(QString::fromStdString(windowCaption(s)));
  grid.setUp(s.columns, s.rows);

  auto& g = get<DrawGrid>("DrawGrid");
  g.gridLineWidth = 1;
  g.colWidth = s.pieceWidth;
  g.rowHeight = s.pieceHeight;
  g.colCount = s.columns;
  g.rowCount = s.rows;
  // The cursor maps its cells to the grid control's own cell rectangles.
  cursor.attach(g, s.columns, s.rows, [&g](int c, int r) { return g.cellRect(c, r); });
  g.setLeft(0);
  g.setTop(0);
  g.fitToCells();
  setClientSize(g.width(), g.height());

  // PuzzleImg holds the whole picture at the screen's pixel density.
  const qreal scale = source.devicePixelRatio();
  QImage whole(QSize(s.width(), s.height()) * dpr, QImage::Format_ARGB32_Premultiplied);
  whole.setDevicePixelRatio(dpr);
  whole.fill(Qt::white);
  {
    QPainter p(&whole);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(0, 0, s.width(), s.height()), source,
                QRectF(s.left * scale, s.top * scale, s.width() * scale, s.height() * scale));
  }
  get<Image>("PuzzleImg").setPicture(whole);
  // drawCell needs this ratio to turn a piece's logical rectangle into PuzzleImg pixels.
  pictureScale_ = dpr;
  centrePanel();
  g.repaint();
  return true;
}

void TMiniF::ShuffleMiniPuzzle() {
  get<Panel>("Panel1").setVisible(false);
  ui::random().randomize();
  grid.shuffle(ui::random());
  get<DrawGrid>("DrawGrid").repaint();
  // Timing starts only once the shuffled grid is painted. The trace records the set-up, grid size,
  // piece size and piece order row by row.
  startTime = ui::clock().now();
  QString pieces;
  for (int r = 0; r < grid.rows(); ++r)
    for (int c = 0; c < grid.columns(); ++c) pieces += QStringLiteral(" %1").arg(grid.pieceAt(c, r));
  puzzles::aidTrace(QStringLiteral("mini-shuffled %1 %2 %3 %4 %5 pieces%6")
                        .arg(setUp).arg(grid.columns()).arg(grid.rows())
                        .arg(spec().pieceWidth).arg(spec().pieceHeight).arg(pieces));
}

void TMiniF::OpenMiniPuzzle(const Form& mainWindow, int number) {
  // Does nothing when the window is already open or no set-up can be made.
  if (visible() || !(number ? SetUpMiniPuzzle(number) : SetUpMiniPuzzle())) return;
  const QRect screen = ui::system().availableGeometry(QPoint(mainWindow.left(), mainWindow.top()));
  // The window aims 140 px left of the main window's right edge and 220 px above its bottom. It is
  // kept at least 30 px from the screen's right and 50 px from its bottom, then keepOnScreen
  // adjusts it.
  QPoint wanted(qMin(mainWindow.left() + mainWindow.width() - 140, screen.width() - width() - 30),
                qMin(mainWindow.top() + mainWindow.height() - 220, screen.height() - height() - 50));
  const QPoint at = puzzles::keepOnScreen(wanted, QSize(width(), height()), screen);
  setLeft(at.x());
  setTop(at.y());
  FormShow();
  show();
  ShuffleMiniPuzzle();
}

// Resetting the timer to kIdle stops a finish left over from an earlier opening from running on.
void TMiniF::FormShow() {
  auto& timer = get<Timer>("Timer1");
  timer.stop();
  timer.setTag(kIdle);
  get<Image>("PuzzleImg").setVisible(false);
  get<Panel>("Panel1").setVisible(false);
  centrePanel();
}

void TMiniF::FormClose() {
  auto& timer = get<Timer>("Timer1");
  timer.stop();
  timer.setTag(kIdle);
}

void TMiniF::centrePanel() {
  auto& panel = get<Panel>("Panel1");
  panel.setBounds((clientWidth() - kPanelWidth) / 2, clientHeight() * 3 / 4, kPanelWidth, kPanelHeight);
}

void TMiniF::DrawGridMouseDown(MouseButton button, int x, int y) {
  auto& timer = get<Timer>("Timer1");
  // During the last wait, a click with any button closes the window at once.
  if (timer.tag() == kWaiting) {
    close();
    return;
  }
  if (button != MouseButton::Left || setUp == 0) return;
  auto& g = get<DrawGrid>("DrawGrid");
  const QPoint cell = g.cellAt(x, y);
  // cellAt gives a negative column for a point outside the cells.
  if (cell.x() < 0) return;
  sound::PlaySound(kSoundClick);
  // This is read before click, which clears the selection. The grid counts as solved only after a
  // swap, so choosing a first piece never ends the game.
  const bool swapping = grid.hasSelection();
  grid.click(cell.x(), cell.y());
  g.repaint();
  if (swapping && grid.solved()) {
    timer.setTag(kSolved);
    timer.setInterval(10);
  }
}

void TMiniF::Panel1Click() { close(); }

void TMiniF::Timer1Timer() {
  auto& timer = get<Timer>("Timer1");
  switch (timer.tag()) {
    // On solving, the selection is cleared, grid lines are dropped so the picture shows whole, and
    // the window shrinks to fit. "#1" in finishmsg's caption is replaced with the elapsed time.
    case kSolved: {
      sound::PlaySound(kSoundSolved);
      grid.selectedColumn = grid.selectedRow = kNoCell;
      grid.solve();
      auto& g = get<DrawGrid>("DrawGrid");
      g.gridLineWidth = 0;
      g.fitToCells();
      setClientSize(g.width(), g.height());
      g.repaint();
      const QString text = language::FillTemplate(get<Label>("finishmsg").caption(), QStringLiteral("#1"),
                                                elapsedText(ui::clock().now() - startTime));
      auto& panel = get<Panel>("Panel1");
      panel.setCaption(text);
      get<Label>("Panel1Text").setCaption(text);
      centrePanel();
      timer.setTag(kMessage);
      timer.setInterval(1500);
      break;
    }
    // The message panel appears only here, 1500 ms after it was filled.
    case kMessage: {
      auto& panel = get<Panel>("Panel1");
      panel.setVisible(true);
      panel.bringToFront();
      timer.setTag(kWaiting);
      timer.setInterval(10000);
      break;
    }
    case kWaiting:
      close();
      break;
    default:
      break;
  }
}

void TMiniF::drawCell(int column, int row, const QRect& rect, QPainter& painter) {
  if (setUp == 0 || column >= grid.columns() || row >= grid.rows()) return;
  const PuzzleSpec& s = spec();
  const int piece = grid.pieceAt(column, row);
  // Piece n comes from column n mod columns and row n div columns of the picture. With 6 columns,
  // piece 8 starts at logical (120, 56) for 60x56 pieces, scaled by pictureScale_.
  const QRectF from((piece % s.columns) * s.pieceWidth * pictureScale_,
                    (piece / s.columns) * s.pieceHeight * pictureScale_, s.pieceWidth * pictureScale_,
                    s.pieceHeight * pictureScale_);
  painter.drawImage(QRectF(rect), get<Image>("PuzzleImg").canvas().image(), from);
  if (column == grid.selectedColumn && row == grid.selectedRow) {
    // The chosen piece: a cream wash under a brass frame with an ink edge, plain on any picture.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect, QColor(0xFB, 0xF3, 0xDE, 90));
    const QRectF frame = QRectF(rect).adjusted(2.5, 2.5, -2.5, -2.5);
    painter.setBrush(Qt::NoBrush);
    // The 3 px gold pen drawn over the 5 px dark one leaves one dark pixel on each side of the
    // frame.
    painter.setPen(QPen(QColor(0x3B, 0x2A, 0x20), 5));
    painter.drawRect(frame);
    painter.setPen(QPen(QColor(0xF6, 0xD0, 0x6A), 3));
    painter.drawRect(frame);
  }
}

void OpenMiniPuzzle() {
  auto& app = Application::instance();
  auto* form = dynamic_cast<TMiniF*>(app.find(QStringLiteral("MiniF")));
  // Needs both the form, as a TMiniF, and a main form; number 0 picks a random set-up.
  if (form && app.mainForm()) form->OpenMiniPuzzle(*app.mainForm());
}

void CloseMiniPuzzle() {
  auto* form = Application::instance().find(QStringLiteral("MiniF"));
  // Closes the window only when it is showing.
  if (form && form->visible()) form->close();
}

}  // namespace mini
