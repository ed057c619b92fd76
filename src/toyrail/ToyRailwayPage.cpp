// The toy railway: its hidden window and its page.
#include "toyrail/ToyRailwayPage.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <limits>

#include "settings/AtomicSave.h"
#include "sound/SoundService.h"
#include "texts/FileProblem.h"
#include "texts/Language.h"
#include "toyrail/ToyArt.h"
#include "ui/ArtCache.h"
#include "ui/PixelRatio.h"
#include "ui/Ports.h"

namespace toyrail {

using namespace ui;

namespace {

constexpr int kInk = rgb(0x3B, 0x2A, 0x20);
constexpr int kGuideColour = rgb(0, 128, 0);
constexpr int kPanel3Colour = 13023671;
constexpr int kPaletteButtons = 14;
constexpr int kLokoHiddenTop = -100;
constexpr int kContinueDelayMs = 200;
constexpr int kNewRunDelayMs = 10;
// Label25's text ends this far in from the page's right edge, clear of the table's rim.
constexpr int kFileNameRight = 700 - 4;
constexpr QLatin1String kUnsavedMark(" *");
// Where a marker's picture may be put on the screen; its stored position is kept whatever
// a file said, only the widget stays within reach of Qt's coordinates.
constexpr int kMarkerShowLimit = 30000;
// Layout files are read to their end, since a marker key may stand anywhere; beyond this a
// "file" is not a layout (a device, a disk image) and reading stops.
constexpr qint64 kMaxLayoutFileBytes = 128LL << 20;
constexpr const char* kDefaultFilter = "Layoutfiler|*.txt|Alle filer|*.*";
// The language files give the wording; this stands in without them.
constexpr const char* kNotALayoutFile = "#1\n\nikke en sporplan: ikke en almindelig fil";
constexpr const char* kSaveFirstQuestion = "Sporplanen har ændringer, der ikke er gemt.\nVil du gemme dem først?";
// A marker dragged towards the window's edge stops where it is still whole on the page.
constexpr int kPageWidth = 700, kPageHeight = 545, kMarkerSize = 40;
constexpr const char* kDrawHint =
    "Klik eller træk hen over bordet · klik på brikken igen for at lægge den fra dig · Ctrl+Z fortryder";
// The preview: the chosen piece at this opacity; the eraser as a pale wash.
constexpr qreal kPreviewOpacity = 0.45;

// Tells when the pointer leaves a widget: the preview goes with it.
class LeaveWatch : public QObject {
 public:
  LeaveWatch(QObject* parent, std::function<void()> left) : QObject(parent), left_(std::move(left)) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Leave) left_();
    return false;
  }

 private:
  std::function<void()> left_;
};

int clampShown(int v) { return std::clamp(v, -kMarkerShowLimit, kMarkerShowLimit); }

int saturate(long long v) {
  return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

TTintoyF::TTintoyF() : Form(QStringLiteral("TintoyF"), QStringLiteral("TTintoyF")) {
  setTag(1);  // the speed of a first start, before any settings exist
  build({
      {.name = "SaveDialog1", .kind = Kind::SaveDialog},
      {.name = "OpenDialog1", .kind = Kind::OpenDialog},
      {.name = "distance", .kind = Kind::Label},
      {.name = "trackbarhint", .kind = Kind::Label},
      {.name = "tintoyhint", .kind = Kind::Label},
      {.name = "layoutfilter", .kind = Kind::Label, .caption = kDefaultFilter},
      {.name = "notlayout", .kind = Kind::Label, .caption = kNotALayoutFile},
      {.name = "savefirst", .kind = Kind::Label, .caption = kSaveFirstQuestion},
      {.name = "drawhint", .kind = Kind::Label, .caption = kDrawHint},
  });
  for (const char* name : {"SaveDialog1", "OpenDialog1"}) {
    auto& d = get<FileDialog>(QString::fromLatin1(name));
    d.defaultExt = QStringLiteral("txt");
    d.filter = QString::fromLatin1(kDefaultFilter);
  }
  deferContent([this] { buildPictures(); });
}

// The pictures everything on the page is drawn from, drawn on the page's first show.
void TTintoyF::buildPictures() {
  build({
      {.name = "layouttiles", .kind = Kind::Image, .width = kTile * kTileKinds, .height = kTile},
      {.name = "sportiles", .kind = Kind::Image, .width = kTile * kTileKinds, .height = kTile},
      {.name = "Lokimages", .kind = Kind::Image, .width = kLokoSize * kLokoFrames, .height = kLokoSize},
  });
}

// ---- building the page -------------------------------------------------------------

template <class T>
T& ToyRailwayPage::get(const char* name) const {
  return window_->get<T>(QString::fromLatin1(name));
}

Form& ToyRailwayPage::tintoyForm() const {
  Form* f = Application::instance().find(QStringLiteral("TintoyF"));
  if (!f) throw std::logic_error("form TintoyF is missing");
  return *f;
}

void ToyRailwayPage::build(Form& window) {
  window_ = &window;
  const char* page = "TabSheet5";
  window.build({
      {.name = "TintoyImg", .kind = Kind::Image, .parent = page, .width = 700, .height = 545},
      {.name = "TintoyLayout", .kind = Kind::Image, .parent = page, .left = kLayoutLeft, .top = kLayoutTop,
       .width = kLayoutWidth, .height = kLayoutHeight},
      {.name = "TintoyTable", .kind = Kind::Image, .parent = page, .left = kLayoutLeft, .top = kLayoutTop,
       .width = kLayoutWidth, .height = kLayoutHeight, .visible = false},
      {.name = "Label7", .kind = Kind::Label, .parent = page, .left = 128, .top = 42,
       .caption = "Legetøjsbanen", .fontColour = kInk, .fontSize = 12, .bold = true},
      {.name = "Label8", .kind = Kind::Label, .parent = page, .left = 128, .top = 14, .caption = "",
       .fontColour = kInk, .fontSize = 10, .bold = true},
      {.name = "Label25", .kind = Kind::Label, .parent = page, .left = 588, .top = 46, .caption = "",
       .fontColour = kInk, .fontSize = 9},
      {.name = "toyresetbtn", .kind = Kind::SpeedButton, .parent = page, .left = 470, .top = 36, .width = 36,
       .height = 30, .hint = "ryd", .showHint = true},
      {.name = "toyloadbtn", .kind = Kind::SpeedButton, .parent = page, .left = 508, .top = 36, .width = 36,
       .height = 30, .hint = "hent", .showHint = true},
      {.name = "toysavebtn", .kind = Kind::SpeedButton, .parent = page, .left = 546, .top = 36, .width = 36,
       .height = 30, .hint = "gem", .showHint = true},
  });
  buildUndoButtons(window);
  // The palette comes before the speed bar: the settings file lists the palette buttons'
  // lines first.
  std::vector<Spec> palette;
  static const std::vector<QByteArray> names = [] {
    std::vector<QByteArray> n;
    for (int i = 0; i < kPaletteButtons; ++i) n.push_back("trackbtn" + QByteArray::number(i));
    return n;
  }();
  for (int i = 0; i < kPaletteButtons; ++i)
    palette.push_back({.name = names[i].constData(), .kind = Kind::SpeedButton, .parent = page,
                       .left = 614 + 32 * (i % 2), .top = 82 + 32 * (i / 2), .width = 30, .height = 30,
                       .tag = i, .showHint = true});
  window.build(palette);
  window.build({
      {.name = "Panel3", .kind = Kind::Panel, .parent = page, .left = 4, .top = 510, .width = 200, .height = 31,
       .colour = kPanel3Colour},
      {.name = "tintoyminusbtn", .kind = Kind::SpeedButton, .parent = "Panel3", .left = 4, .top = 4, .width = 23,
       .height = 23, .hint = "speed", .showHint = true},
      {.name = "TrackBar1", .kind = Kind::TrackBar, .parent = "Panel3", .left = 30, .top = 4, .width = 140,
       .height = 23, .hint = "speed", .showHint = true},
      {.name = "tintoyplusbtn", .kind = Kind::SpeedButton, .parent = "Panel3", .left = 173, .top = 4, .width = 23,
       .height = 23, .hint = "speed", .showHint = true},
      {.name = "TintoyStartBtn", .kind = Kind::SpeedButton, .parent = page, .left = 212, .top = 510, .width = 189,
       .height = 31, .hint = "start-stop", .showHint = true},
      // The markers and the train move over everything else on the table.
      {.name = "soundimg", .kind = Kind::Image, .parent = page, .left = kSoundParked.left, .top = kSoundParked.top,
       .width = 40, .height = 40, .hint = "mærke", .showHint = true},
      {.name = "timeimg", .kind = Kind::Image, .parent = page, .left = kWindParked.left, .top = kWindParked.top,
       .width = 40, .height = 40, .hint = "mærke", .showHint = true},
      {.name = "lokoimg", .kind = Kind::Image, .parent = page, .top = kLokoHiddenTop, .width = kLokoSize,
       .height = kLokoSize, .visible = false},
  });
  // The page's way back was made before the table top; it stays above it.
  if (auto* back = dynamic_cast<Control*>(window.find(QStringLiteral("ReturBtn3")))) back->bringToFront();

  for (int i = 0; i < kPaletteButtons; ++i)
    get<SpeedButton>(names[i].constData()).onClick = [this, i] { PaletteClick(i); };
  // Tab walks the page as it reads: back, the three file buttons, the palette row by row,
  // the speed and the start button.
  QStringList order{QStringLiteral("ReturBtn3"), QStringLiteral("toyresetbtn"), QStringLiteral("toyloadbtn"),
                    QStringLiteral("toysavebtn")};
  for (const QByteArray& n : names) order << QString::fromLatin1(n);
  order << QStringLiteral("toyundobtn") << QStringLiteral("toyredobtn");
  order << QStringLiteral("tintoyminusbtn") << QStringLiteral("TrackBar1") << QStringLiteral("tintoyplusbtn")
        << QStringLiteral("TintoyStartBtn");
  window.setTabOrder(order);
  cursor.attach(get<Image>("TintoyLayout"), kCols, kRows,
                [](int c, int r) { return QRect(c * kTile, r * kTile, kTile, kTile); });
  get<SpeedButton>("TintoyStartBtn").onClick = [this] { ToyTrainStartClick(); };
  get<SpeedButton>("toyresetbtn").onClick = [this] { ResetClick(); };
  get<SpeedButton>("toyloadbtn").onClick = [this] { LoadClick(); };
  get<SpeedButton>("toysavebtn").onClick = [this] { SaveClick(); };
  get<SpeedButton>("tintoyplusbtn").onClick = [this] { SpeedStep(1); };
  get<SpeedButton>("tintoyminusbtn").onClick = [this] { SpeedStep(-1); };

  auto& layoutImg = get<Image>("TintoyLayout");
  layoutImg.onMouseDown = [this](MouseButton button, Shift, int x, int y) {
    if (SelectedTile < 0) return;
    if (button == MouseButton::Right)
      DropChoice();
    else if (button == MouseButton::Left)
      StrokeDown(x, y);
  };
  layoutImg.onMouseMove = [this](Shift, int x, int y) {
    if (drawing_)
      StrokeMove(x, y);
    else
      ShowPreview(x, y);
  };
  layoutImg.onMouseUp = [this](MouseButton, Shift, int x, int y) {
    if (drawing_) {
      StrokeUp();
      return;
    }
    if (SelectedTile < 0 && ((x > 460 && y > 340) || (x > 560 && y > 280))) openPuzzleFromCorner();
  };
  layoutImg.widget()->installEventFilter(new LeaveWatch(layoutImg.widget(), [this] { HidePreview(); }));
  layoutImg.setMouseTracking(true);
  // The locomotive and the markers lie on the table: with a piece chosen, a press on them
  // draws on the cell under them.
  const auto toLayout = [this](const Image& over, int& x, int& y) {
    const auto& table = get<Image>("TintoyLayout");
    x = saturate(static_cast<long long>(x) + over.left() - table.left());
    y = saturate(static_cast<long long>(y) + over.top() - table.top());
  };
  auto& loko = get<Image>("lokoimg");
  loko.onMouseDown = [this, &loko, toLayout](MouseButton button, Shift, int x, int y) {
    if (SelectedTile < 0) return;
    if (button == MouseButton::Right) {
      DropChoice();
      return;
    }
    toLayout(loko, x, y);
    StrokeDown(x, y);
  };
  loko.onMouseMove = [this, &loko, toLayout](Shift, int x, int y) {
    if (!drawing_) return;
    toLayout(loko, x, y);
    StrokeMove(x, y);
  };
  loko.onMouseUp = [this](MouseButton, Shift, int, int) {
    if (drawing_)
      StrokeUp();
    else if (SelectedTile < 0)
      ToyTrainStartClick();
  };
  struct MarkerWiring {
    const char* name;
    MarkerPos Layout::*pos;
  };
  for (const MarkerWiring& m : {MarkerWiring{"soundimg", &Layout::sound}, MarkerWiring{"timeimg", &Layout::wind}}) {
    auto& marker = get<Image>(m.name);
    auto pos = m.pos;
    marker.onMouseDown = [this, &marker, pos](MouseButton button, Shift, int x, int y) {
      if (button == MouseButton::Right) {
        if (SelectedTile >= 0) DropChoice();
        return;
      }
      markerDown(marker, layout.*pos, x, y);
    };
    marker.onMouseMove = [this, &marker, pos, toLayout](Shift, int x, int y) {
      if (drawing_) {
        toLayout(marker, x, y);
        StrokeMove(x, y);
        return;
      }
      markerMove(marker, layout.*pos, x, y);
    };
    marker.onMouseUp = [this, &marker](MouseButton, Shift, int, int) {
      if (drawing_) {
        StrokeUp();
        return;
      }
      markerUp(marker);
    };
  }
  auto& table = get<Image>("TintoyImg");
  table.onMouseMove = [this](Shift, int x, int y) {
    auto& img = get<Image>("TintoyImg");
    const bool over = overTinToy(x, y);
    if (over) img.setHint(tintoyForm().get<Label>("tintoyhint").caption());
    img.setShowHint(over);
  };
  table.onMouseUp = [this](MouseButton, Shift, int x, int y) {
    // A click beside the table puts the chosen piece down.
    if (SelectedTile >= 0) {
      DropChoice();
      return;
    }
    if (overTinToy(x, y)) openPuzzleFromCorner();
  };
  table.widget()->setMouseTracking(true);
}

void ToyRailwayPage::languageApplied() {
  // The filter of both file dialogs comes with the language, as their titles do.
  const QString filter = tintoyForm().get<Label>("layoutfilter").caption();
  for (const char* name : {"SaveDialog1", "OpenDialog1"})
    tintoyForm().get<FileDialog>(QString::fromLatin1(name)).filter =
        filter.contains(QLatin1Char('|')) ? filter : QString::fromLatin1(kDefaultFilter);
}

// ---- pictures ------------------------------------------------------------------------

// The page's pictures are made when it is first shown, so start-up does not pay for them,
// and again when the screen's pixel ratio has changed since.
void ToyRailwayPage::ensureArt() {
  const qreal dpr = ui::pixelRatio();
  if (artReady_ && artRatio_ == dpr) return;
  artReady_ = true;
  artRatio_ = dpr;
  Form& f = tintoyForm();
  tiles_ = LayoutTilesStrip(dpr);
  f.get<Image>("layouttiles").setPicture(tiles_);
  // The track map is read pixel by pixel in page pixels: it never follows the ratio.
  f.get<Image>("sportiles").setPicture(TrackTilesImage());
  const QImage strip = LokFramesStrip(dpr);
  f.get<Image>("Lokimages").setPicture(strip);
  frames_.clear();
  const int side = qRound(kLokoSize * dpr);
  for (int k = 0; k < kLokoFrames; ++k) {
    QImage frame = strip.copy(qRound(kLokoSize * k * dpr), 0, side, side);
    frame.setDevicePixelRatio(dpr);
    frames_.push_back(frame);
  }
  get<Image>("TintoyImg").setPicture(TablePicture(dpr));
  get<Image>("soundimg").setPicture(MarkerPicture("note", dpr));
  get<Image>("timeimg").setPicture(MarkerPicture("key", dpr));
  for (int i = 0; i < kPaletteButtons; ++i) showPaletteGlyph(i);
  struct Face {
    const char* button;
    const char* face;
  };
  for (const Face& b : {Face{"toyresetbtn", "reset"}, Face{"toyloadbtn", "load"}, Face{"toysavebtn", "save"},
                        Face{"tintoyplusbtn", "plus"}, Face{"tintoyminusbtn", "minus"},
                        Face{"toyundobtn", "undo"}, Face{"toyredobtn", "redo"}}) {
    auto& button = get<SpeedButton>(b.button);
    button.glyph().assign(ToyButtonFace(b.face, QSize(button.width(), button.height()), dpr));
  }
  SetStartButtonFace(train_.s.running ? StartFace::Stop : StartFace::Start);
  cursors().add(kPlaceCursor, PlaceCursorPicture(dpr), kPlaceCursorHotX, kPlaceCursorHotY);
  // The locomotive keeps the picture it last showed; a fresh page shows frame 0.
  if (train_.s.lokoFrame >= 0 && train_.s.lokoFrame < kLokoFrames)
    get<Image>("lokoimg").setPicture(frames_[train_.s.lokoFrame]);
  RedrawLayout();
}

void ToyRailwayPage::showPaletteGlyph(int button) {
  auto& b = get<SpeedButton>(QStringLiteral("trackbtn%1").arg(button).toLatin1().constData());
  b.glyph().assign(PaletteGlyph(std::clamp(b.tag(), 0, kTileKinds - 1), artRatio_));
}

void ToyRailwayPage::SetStartButtonFace(StartFace face) {
  auto& button = get<SpeedButton>("TintoyStartBtn");
  const QImage both = picture(QStringLiteral("StartStopBtnImg"));
  const qreal dpr = both.isNull() ? 1.0 : both.devicePixelRatio();
  const int w = button.width(), h = button.height();
  QImage half = both.copy(qRound((face == StartFace::Start ? 0 : w) * dpr), 0, qRound(w * dpr), qRound(h * dpr));
  half.setDevicePixelRatio(dpr);
  button.glyph().assign(half);
}

void ToyRailwayPage::RedrawLayout() {
  auto& visible = get<Image>("TintoyLayout");
  auto& table = get<Image>("TintoyTable");
  visible.setBounds(kLayoutLeft, kLayoutTop, kLayoutWidth, kLayoutHeight);
  table.setBounds(kLayoutLeft, kLayoutTop, kLayoutWidth, kLayoutHeight);
  DrawTrackMap(map_, layout);
  if (!artReady_) return;  // the visible tiles come with the page's first show
  const qreal dpr = tiles_.devicePixelRatio();
  tablePicture_ = ui::blankPicture(QSize(kLayoutWidth, kLayoutHeight), dpr);
  {
    QPainter p(&tablePicture_);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c) {
        const int k = layout.at(c, r);
        // Kinds 16 and 17 have no picture: the table shows through.
        if (k <= 0 || k >= kTileKinds) continue;
        p.drawImage(QRectF(kTile * c, kTile * r, kTile, kTile), tiles_,
                    QRectF(kTile * k * dpr, 0, kTile * dpr, kTile * dpr));
      }
  }
  showLayout();
}

void ToyRailwayPage::showLayout() {
  auto& visible = get<Image>("TintoyLayout");
  if (tablePicture_.isNull()) return;
  if (SelectedTile < 0) {
    visible.canvas().assign(tablePicture_);
    return;
  }
  QImage picture = tablePicture_;
  QPainter p(&picture);
  // Guide dashes on the cell borders show where a piece goes, for as long as one is chosen.
  p.setPen(QPen(toQColor(kGuideColour), 1));
  for (int j = 1; j < kRows; ++j)
    for (int i = 0; i < kCols; ++i) p.drawLine(kTile * i + 12, kTile * j, kTile * i + 75, kTile * j);
  for (int i = 1; i < kCols; ++i)
    for (int j = 0; j < kRows; ++j) p.drawLine(kTile * i, kTile * j + 12, kTile * i, kTile * j + 75);
  if (InGrid(previewCol_, previewRow_)) {
    const QRectF cell(kTile * previewCol_, kTile * previewRow_, kTile, kTile);
    const int k = SelectedTile;
    if (k > 0 && k < kTileKinds) {
      const qreal dpr = tiles_.devicePixelRatio();
      p.setOpacity(kPreviewOpacity);
      p.drawImage(cell, tiles_, QRectF(kTile * k * dpr, 0, kTile * dpr, kTile * dpr));
      p.setOpacity(1);
    } else {
      // The eraser: the cell washed pale, as if wiped.
      p.fillRect(cell.adjusted(2, 2, -2, -2), QColor(255, 255, 255, 120));
    }
    p.setPen(QPen(QColor(0, 128, 0, 160), 1.5, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(cell.adjusted(1.5, 1.5, -1.5, -1.5));
  }
  p.end();
  visible.canvas().assign(picture);
}

void ToyRailwayPage::placeMarkers() {
  auto& sound = get<Image>("soundimg");
  auto& wind = get<Image>("timeimg");
  sound.setBounds(clampShown(layout.sound.left), clampShown(layout.sound.top), 40, 40);
  wind.setBounds(clampShown(layout.wind.left), clampShown(layout.wind.top), 40, 40);
}

void ToyRailwayPage::UpdateMarkerZones() { train_.UpdateMarkerZones(layout.sound, layout.wind, kLayoutLeft, kLayoutTop); }

// ---- set-up, show and hide ------------------------------------------------------------

void ToyRailwayPage::InitToyRailway() {
  defaultCursor_ = cursors().current();
  get<TrackBar>("TrackBar1").setPosition(tintoyForm().tag());
  fileName_.clear();
  for (int i = 0; i < kPaletteButtons; ++i) {
    auto& b = get<SpeedButton>(QStringLiteral("trackbtn%1").arg(i).toLatin1().constData());
    b.setShowHint(true);
    b.setTag(i);
    b.setFlat(true);
  }
  SetStartButtonFace(StartFace::Start);
  get<Image>("soundimg").setTag(0);
  get<Image>("timeimg").setTag(0);
  LoadDemoLayout(layout, 1);
  // The table the page starts with counts as saved: nothing on it is the player's work.
  editor_.markSaved();
  showFileName();
  updateUndoButtons();
  placeMarkers();
  UpdateMarkerZones();
  auto& loko = get<Image>("lokoimg");
  loko.setVisible(false);
  loko.setTop(kLokoHiddenTop);
  SelectedTile = -1;
  // The track map is drawn, and the locomotive's start found, when the page is shown and
  // at every start of the train: a player who never opens the page never pays for them.
}

void ToyRailwayPage::pageShowSteps() {
  ensureArt();
  // A piece still chosen when the page was left is still in the hand.
  cursors().set(SelectedTile >= 0 ? kPlaceCursor : defaultCursor_);
  RedrawLayout();
  stopTrain();
  get<Label>("Label8").setCaption(QString());
  drawHintShown_ = false;
  if (SelectedTile >= 0) showDrawHint(true);
}

void ToyRailwayPage::pageShown() { pageShowSteps(); }

void ToyRailwayPage::pageHidden() {
  if (drawing_) StrokeUp();
  // A marker's drag cut short by leaving the page still ends as one step.
  if (editor_.open()) {
    get<Image>("soundimg").setTag(0);
    get<Image>("timeimg").setTag(0);
    tableChanged();
  }
  HidePreview();
  train_.s.running = false;
  train_.s.trainX = 0;
  train_.s.trainY = 0;
  cursors().set(defaultCursor_);
  if (closeMiniPuzzle) closeMiniPuzzle();
}

// Face "Start", not running, locomotive hidden: the next start begins a new run.
void ToyRailwayPage::stopTrain() {
  SetStartButtonFace(StartFace::Start);
  train_.s.running = false;
  get<Image>("lokoimg").setVisible(false);
}

void ToyRailwayPage::ResetToDefaults() {
  Layout demo;
  LoadDemoLayout(demo, 1);
  editor_.replace(demo);
  if (fileName_.isEmpty()) editor_.markSaved();
  showFileName();
  updateUndoButtons();
  placeMarkers();
  UpdateMarkerZones();
  auto& loko = get<Image>("lokoimg");
  loko.setVisible(false);
  loko.setTop(kLokoHiddenTop);
  DropChoice();
  RedrawLayout();
  get<Label>("Label8").setCaption(QString());
  drawHintShown_ = false;
}

bool ToyRailwayPage::overTinToy(int x, int y) const { return x >= 476 && x <= 669 && y >= 376 && y <= 534; }

void ToyRailwayPage::openPuzzleFromCorner() {
  pageShowSteps();
  if (openMiniPuzzle) openMiniPuzzle();
}

// ---- the editor -------------------------------------------------------------------------

void ToyRailwayPage::PaletteClick(int button) {
  auto& b = get<SpeedButton>(QStringLiteral("trackbtn%1").arg(button).toLatin1().constData());
  const int v = b.tag();
  // The choice stays for as many cells as the player lays; the button of the piece chosen
  // puts it down. (The house and tree buttons offer their other piece at once, so a second
  // click on them switches pieces instead.)
  if (SelectedTile == v) {
    DropChoice();
    return;
  }
  if (drawing_) StrokeUp();
  SelectedTile = v;
  // The house and tree buttons offer two kinds each, switching at every click.
  if (v == 12) b.setTag(15);
  if (v == 15) b.setTag(12);
  if (v == 13) b.setTag(14);
  if (v == 14) b.setTag(13);
  if (b.tag() != v && artReady_) showPaletteGlyph(button);
  if (tablePicture_.isNull()) {
    // Not drawn yet (the page was never shown): the dashes alone on a blank table.
    Canvas& c = get<Image>("TintoyLayout").canvas();
    if (c.isEmpty()) c.setSize(kLayoutWidth, kLayoutHeight);
    for (int j = 1; j < kRows; ++j)
      for (int i = 0; i < kCols; ++i) c.line(kTile * i + 12, kTile * j, kTile * i + 75, kTile * j, kGuideColour);
    for (int i = 1; i < kCols; ++i)
      for (int j = 0; j < kRows; ++j) c.line(kTile * i, kTile * j + 12, kTile * i, kTile * j + 75, kGuideColour);
  } else {
    showLayout();
  }
  cursors().set(kPlaceCursor);
  showDrawHint(true);
}

void ToyRailwayPage::DropChoice() {
  if (drawing_) StrokeUp();
  const bool had = SelectedTile >= 0;
  SelectedTile = -1;
  previewCol_ = previewRow_ = -1;
  cursors().set(defaultCursor_);
  showDrawHint(false);
  if (had) showLayout();
}

void ToyRailwayPage::showDrawHint(bool on) {
  auto& line = get<Label>("Label8");
  if (on) {
    // Over the distance of the last run, too: choosing a piece starts something new.
    line.setCaption(tintoyForm().get<Label>("drawhint").caption());
    drawHintShown_ = true;
  } else if (drawHintShown_) {
    line.setCaption(QString());
    drawHintShown_ = false;
  }
}

void ToyRailwayPage::layPiece(int col, int row, int kind) {
  if (!InGrid(col, row) || layout.at(col, row) == kind) return;
  editor_.begin();
  layout.set(col, row, kind);
  RedrawLayout();
}

void ToyRailwayPage::StrokeDown(int x, int y) {
  if (SelectedTile < 0 || SelectedTile > kMaxKind) return;
  drawing_ = true;
  editor_.begin();
  strokeX_ = x;
  strokeY_ = y;
  int col = 0, row = 0;
  previewCol_ = previewRow_ = -1;
  if (CellAt(x, y, col, row)) {
    previewCol_ = col;
    previewRow_ = row;
    layPiece(col, row, SelectedTile);
  }
  showLayout();
}

void ToyRailwayPage::StrokeMove(int x, int y) {
  if (!drawing_) return;
  for (const auto& [col, row] : CellsEntered(strokeX_, strokeY_, x, y)) layPiece(col, row, SelectedTile);
  strokeX_ = x;
  strokeY_ = y;
  ShowPreview(x, y);
}

void ToyRailwayPage::StrokeUp() {
  if (!drawing_) return;
  drawing_ = false;
  tableChanged();
}

void ToyRailwayPage::ShowPreview(int x, int y) {
  int col = -1, row = -1;
  if (SelectedTile < 0 || !CellAt(x, y, col, row)) col = row = -1;
  if (col == previewCol_ && row == previewRow_) return;
  previewCol_ = col;
  previewRow_ = row;
  showLayout();
}

void ToyRailwayPage::HidePreview() {
  if (previewCol_ < 0) return;
  previewCol_ = previewRow_ = -1;
  showLayout();
}

// Ends an open change as one step and shows what it left: the table, the markers where
// the table has them, the file's mark and the undo buttons.
void ToyRailwayPage::tableChanged() {
  editor_.commit();
  RedrawLayout();
  placeMarkers();
  UpdateMarkerZones();
  showFileName();
  updateUndoButtons();
}

void ToyRailwayPage::UndoClick() {
  if (drawing_) StrokeUp();
  if (editor_.undo()) tableChanged();
}

void ToyRailwayPage::RedoClick() {
  if (drawing_) StrokeUp();
  if (editor_.redo()) tableChanged();
}

void ToyRailwayPage::updateUndoButtons() {
  get<SpeedButton>("toyundobtn").setEnabled(editor_.canUndo());
  get<SpeedButton>("toyredobtn").setEnabled(editor_.canRedo());
}

// Beside the palette, under the markers' parking places, clear of the tin toy.
void ToyRailwayPage::buildUndoButtons(Form& window) {
  window.build({
      {.name = "toyundobtn", .kind = Kind::SpeedButton, .parent = "TabSheet5", .left = 614, .top = 362, .width = 30,
       .height = 30, .hint = "fortryd (Ctrl+Z)", .showHint = true},
      {.name = "toyredobtn", .kind = Kind::SpeedButton, .parent = "TabSheet5", .left = 646, .top = 362, .width = 30,
       .height = 30, .hint = "gentag (Ctrl+Y)", .showHint = true},
  });
  get<SpeedButton>("toyundobtn").onClick = [this] { UndoClick(); };
  get<SpeedButton>("toyredobtn").onClick = [this] { RedoClick(); };
}

bool ToyRailwayPage::mayDiscardChanges() {
  if (!editor_.unsaved() || !services_.askSaveFirst) return true;
  switch (services_.askSaveFirst(tintoyForm().get<Label>("savefirst").caption())) {
    case SaveFirst::Save:
      return saveSteps();
    case SaveFirst::Discard:
      return true;
    case SaveFirst::Stay:
      break;
  }
  return false;
}

void ToyRailwayPage::keyDown(int& key, Shift shift) {
  if (shift.ctrl && !shift.alt && (key == 'Z' || key == 'Y')) {
    if (key == 'Y' || shift.shift)
      RedoClick();
    else
      UndoClick();
    key = 0;
    return;
  }
  const auto lay = [this] {
    const QPoint at = cursor.centre();
    PlaceTile(at.x(), at.y());
  };
  if (key == kKeyDelete && cursor.boardKey(key)) {
    key = 0;
    if (shift.repeat) return;
    if (!cursor.shown()) {
      cursor.show();
      return;
    }
    // The cell under the cursor erased; the piece chosen stays chosen.
    const QPoint at = cursor.centre();
    const auto [col, row] = CellUnder(at.x(), at.y());
    layPiece(col, row, 0);
    tableChanged();
    return;
  }
  cursor.keyDown(key, shift, lay);
}

void ToyRailwayPage::PlaceTile(int x, int y) {
  if (SelectedTile >= 0 && SelectedTile <= kMaxKind) {
    const auto [col, row] = CellUnder(x, y);
    if (InGrid(col, row)) {
      layPiece(col, row, SelectedTile);
      tableChanged();
      return;  // the choice stays for the next cell
    }
  }
  // A click off the table puts the choice down.
  DropChoice();
}

void ToyRailwayPage::showFileName(const QString& path) {
  fileName_ = QFileInfo(path).fileName();
  editor_.markSaved();
  showFileName();
}

// The name keeps room for the mark whether it shows or not, so placing a tile adds the
// mark without shortening the name; a long name loses its middle.
void ToyRailwayPage::showFileName() {
  auto& label = get<Label>("Label25");
  if (fileName_.isEmpty()) {
    label.setCaption(QString());
    return;
  }
  const int room = kFileNameRight - label.left() - (label.textWidth(kUnsavedMark) - label.textWidth(QString()));
  label.setCaption(label.elidedMiddle(fileName_, room) + (editor_.unsaved() ? kUnsavedMark : QString()));
}

void ToyRailwayPage::markerDown(Image& marker, MarkerPos& pos, int x, int y) {
  if (SelectedTile < 0) {
    marker.setTag(1);
    editor_.begin();  // the whole drag is one step
    return;
  }
  marker.setTag(0);
  StrokeDown(saturate(static_cast<long long>(x) + pos.left - get<Image>("TintoyLayout").left()),
             saturate(static_cast<long long>(y) + pos.top - get<Image>("TintoyLayout").top()));
}

void ToyRailwayPage::markerMove(Image& marker, MarkerPos& pos, int x, int y) {
  if (marker.tag() != 1) return;
  // The marker's centre follows the pointer, but the marker stays whole on the page: one
  // dragged past the window's edge waits at it, within reach. (A file may still put one
  // anywhere.)
  pos.left = static_cast<int>(std::clamp<long long>(static_cast<long long>(pos.left) + x - 20, 0, kPageWidth - kMarkerSize));
  pos.top = static_cast<int>(std::clamp<long long>(static_cast<long long>(pos.top) + y - 20, 0, kPageHeight - kMarkerSize));
  placeMarkers();
}

void ToyRailwayPage::markerUp(Image& marker) {
  if (marker.tag() == 1) {
    marker.setTag(0);
    tableChanged();
    return;
  }
  marker.setTag(0);
  UpdateMarkerZones();
}

void ToyRailwayPage::ResetClick() {
  if (drawing_) StrokeUp();
  if (!services_.showDialogPanel || !services_.showDialogPanel(4)) return;
  const int choice = services_.demoChoice ? services_.demoChoice() : 0;
  if (!mayDiscardChanges()) return;
  stopTrain();
  Layout next;
  LoadDemoLayout(next, choice);
  editor_.replace(next);
  // Without a file, a demo or the cleared table is a fresh start with nothing to save; with
  // one, the mark tells that the table is no longer the file's.
  if (fileName_.isEmpty()) editor_.markSaved();
  tableChanged();
}

void ToyRailwayPage::LoadClick() {
  if (drawing_) StrokeUp();
  if (!mayDiscardChanges()) return;
  stopTrain();
  if (!LoadLayoutFile()) {
    RedrawLayout();  // also after a cancel
    return;
  }
  auto& open = tintoyForm().get<FileDialog>("OpenDialog1");
  showFileName(open.fileName);
  tintoyForm().get<FileDialog>("SaveDialog1").fileName = open.fileName;
  tableChanged();
}

void ToyRailwayPage::sayNotALayoutFile(const QString& fileName) {
  dialogs().message(language::FillTemplate(tintoyForm().get<Label>("notlayout").caption(), QStringLiteral("#1"),
                                           fileName, true));
}

bool ToyRailwayPage::LoadLayoutFile() {
  auto& dialog = tintoyForm().get<FileDialog>("OpenDialog1");
  if (!dialog.execute()) return false;
  QFile file(dialog.fileName);
  const QFileInfo info(dialog.fileName);
  // A folder, a FIFO or a device (a link to /dev/zero) has no layout to read, and a FIFO
  // would keep the game waiting for a writer.
  if (info.exists() && !info.isFile()) {
    sayNotALayoutFile(dialog.fileName);
    return false;
  }
  if (!file.open(QIODevice::ReadOnly)) {
    dialogs().message(language::FileProblemText(language::ReadProblemOf(dialog.fileName), dialog.fileName));
    return false;
  }
  LayoutFileReader reader;
  qint64 total = 0;
  QByteArray block;
  while (total < kMaxLayoutFileBytes) {
    block = file.read(1 << 16);
    if (block.isEmpty()) break;
    total += block.size();
    reader.feed(std::string_view(block.constData(), static_cast<std::size_t>(block.size())));
  }
  if (file.error() != QFileDevice::NoError) {
    dialogs().message(language::FileProblemText(language::FileProblem::Unreadable, dialog.fileName));
    return false;
  }
  editor_.replace(reader.finish());
  placeMarkers();
  train_.s.trainX = 0;
  train_.s.trainY = 0;
  return true;
}

void ToyRailwayPage::SaveClick() {
  if (drawing_) StrokeUp();
  saveSteps();
}

bool ToyRailwayPage::saveSteps() {
  if (!SaveLayoutFile()) return false;
  auto& save = tintoyForm().get<FileDialog>("SaveDialog1");
  tintoyForm().get<FileDialog>("OpenDialog1").fileName = save.fileName;
  showFileName(save.fileName);
  return true;
}

bool ToyRailwayPage::SaveLayoutFile() {
  const std::string text = LayoutFileText(layout);
  auto& dialog = tintoyForm().get<FileDialog>("SaveDialog1");
  if (!dialog.execute()) return false;
  // Replacing a folder, a device or a FIFO by a layout file would put a file where the
  // system has one: it is no layout file to replace.
  if (const QFileInfo target(dialog.fileName); target.exists() && !target.isFile()) {
    sayNotALayoutFile(dialog.fileName);
    return false;
  }
  if (QFileInfo::exists(dialog.fileName) &&
      !(services_.showDialogPanel && services_.showDialogPanel(5)))
    return false;
  // Written beside the old file and renamed over it: a failed save leaves it whole. What
  // an earlier save of this file killed halfway left beside it goes first.
  settings::RemoveSaveLeftovers(dialog.fileName);
  int error = 0;
  if (!settings::ReplaceFile(dialog.fileName, QByteArrayView(text.data(), static_cast<qsizetype>(text.size())),
                             nullptr, &error)) {
    dialogs().message(language::FileProblemText(language::FileProblemOf(error, true), dialog.fileName));
    return false;
  }
  return true;
}

// ---- the train ---------------------------------------------------------------------------

int ToyRailwayPage::speedInterval() const {
  const auto& bar = get<TrackBar>("TrackBar1");
  return std::max(1, bar.max() + 1 - bar.position());
}

void ToyRailwayPage::SpeedStep(int delta) {
  auto& bar = get<TrackBar>("TrackBar1");
  const int v = bar.position() + delta;
  if (v >= bar.min() && v <= bar.max()) bar.setPosition(v);
}

void ToyRailwayPage::armTrain(int ms) {
  auto& timer = get<Timer>("Timer1");
  timer.setTag(kTrainState);
  pacer_.restart(ui::clock().paceFrom() + ms);
  timer.setDeadline(pacer_.due());
}

void ToyRailwayPage::ToyTrainStartClick() {
  // A click while a turntable turns (its pauses let input in) or while a run starts can
  // only stop the train; the tick in progress ends the run.
  if (train_.inTick() || starting_) {
    if (train_.s.running) {
      SetStartButtonFace(StartFace::Start);
      train_.s.running = false;
    }
    return;
  }
  if (train_.s.running) {
    SetStartButtonFace(StartFace::Start);
    train_.s.running = false;
    return;
  }
  ensureArt();
  starting_ = true;
  SetStartButtonFace(StartFace::Stop);
  UpdateMarkerZones();
  auto& loko = get<Image>("lokoimg");
  frameMs_ = FrameIntervalMs(ui::system().refreshRate(QPoint(window_->left(), window_->top())));
  if (loko.visible() && train_.StepTrain()) {
    flushLoco();
    playSound(kSoundContinue);
    cursors().set(defaultCursor_);
    train_.s.running = true;
    armTrain(kContinueDelayMs);
    starting_ = false;
    return;
  }
  get<Label>("Label8").setCaption(QString());
  drawHintShown_ = false;
  train_.s.trainX = train_.s.trainY = 0;
  RedrawLayout();
  train_.FindStart();
  loko.bringToFront();
  // With no start on the table the locomotive is never placed, so it stays hidden.
  if (train_.StepTrain()) {
    flushLoco();
    loko.setVisible(true);
  }
  ui::clock().processEvents();
  sound::PlayHornSequence();
  starting_ = false;
  if (ui::clock().quitting()) return;
  cursors().set(defaultCursor_);
  train_.s.running = true;
  train_.s.runDistance = 0;
  armTrain(kNewRunDelayMs);
}

bool ToyRailwayPage::timer1(int state) {
  if (state != kTrainState) return false;
  ToyTrainTick();
  return true;
}

void ToyRailwayPage::ToyTrainTick() {
  const int interval = speedInterval();
  auto& timer = get<Timer>("Timer1");
  pacer_.dropStall(ui::clock().now());
  // Every tick that fell due since the last firing (one at least: the timer was armed for
  // it), each as the rules have it.
  TickResult r;
  std::int64_t tickDue = 0;
  do {
    tickDue = pacer_.due();
    const std::int64_t before = ui::clock().now();
    r = train_.Tick();
    pacer_.ticked(interval);
    // The turn's pauses belong to the rules: the ticks after it come that much later.
    if (r.turned) pacer_.shift(ui::clock().now() - before);
  } while (r.goOn && !r.windHalt && timer.tag() == kTrainState && !ui::clock().quitting() &&
           pacer_.isDue(ui::clock().now()));
  // Nothing the player sees changes faster than the screen: the locomotive is drawn at the
  // first tick of each frame, where the train then stands, and whenever it comes to rest.
  if (!r.goOn || r.windHalt || timer.tag() != kTrainState || ui::clock().now() / frameMs_ != drawnFrame_) flushLoco();
  // A turntable's pauses let input in: if another game took the shared timer meanwhile,
  // the run ends here rather than take it back.
  if (timer.tag() != kTrainState) {
    train_.s.running = false;
    SetStartButtonFace(StartFace::Start);
    return;
  }
  if (!r.goOn) {
    get<Label>("Label8").setCaption(language::FillTemplate(tintoyForm().get<Label>("distance").caption(),
                                                         QStringLiteral("#1"), train_.s.runDistance));
    drawHintShown_ = false;
    SetStartButtonFace(StartFace::Start);
    return;
  }
  if (r.windHalt) {
    // The horn and the 2 s halt run together from the tick that met the marker; the next
    // tick comes when both are over.
    sound::PlayHornSequence();
    if (ui::clock().quitting()) return;
    timer.setTag(kTrainState);
    pacer_.restart(std::max(tickDue + kWindHaltMs, ui::clock().now()));
    timer.setDeadline(pacer_.due());
    return;
  }
  timer.setTag(kTrainState);
  // The timer wakes for the next tick; where ticks come faster than frames, for the first of
  // the next frame and the next beat of the running rhythm instead: the ticks before it have
  // nothing to show or to sound, and run at that wake-up, each as the rules have it.
  const std::int64_t beat = pacer_.due() + static_cast<std::int64_t>(train_.TicksToNextBeat() - 1) * interval;
  const std::int64_t frame = (ui::clock().now() / frameMs_ + 1) * frameMs_;
  timer.setDeadline(std::max(pacer_.due(), std::min(beat, frame)));
}

void ToyRailwayPage::flushLoco() {
  if (shownFrame_ < 0 && !locoMoved_) return;
  drawnFrame_ = ui::clock().now() / frameMs_;
  auto& loko = get<Image>("lokoimg");
  if (shownFrame_ >= 0 && shownFrame_ < static_cast<int>(frames_.size())) loko.setPicture(frames_[shownFrame_]);
  shownFrame_ = -1;
  if (!locoMoved_) return;
  locoMoved_ = false;
  const auto& table = get<Image>("TintoyTable");
  const int left = table.left() + locoX_ - kLokoSize / 2, top = table.top() + locoY_ - kLokoSize / 2;
  if (loko.left() != left || loko.top() != top) loko.setBounds(left, top, kLokoSize, kLokoSize);
}

// TrainHost: the locomotive's picture sits centred on its track-map pixel. Many steps run
// in one frame, so they are noted here and drawn by flushLoco(): at most once a frame, and
// before every wait of a turn so that the turn is seen.
void ToyRailwayPage::moveLoco(int x, int y) {
  locoX_ = x;
  locoY_ = y;
  locoMoved_ = true;
}

void ToyRailwayPage::showFrame(int p) { shownFrame_ = p; }

void ToyRailwayPage::playSound(int n) { sound::PlaySound(n); }

void ToyRailwayPage::pause(int ms) {
  flushLoco();
  ui::clock().pause(ms);
}

bool ToyRailwayPage::quitting() { return ui::clock().quitting(); }

}  // namespace toyrail
