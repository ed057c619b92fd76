// The Bagage page: controls, drawing, clicks, the move sequence and the messages.
#include "bonus/BagagePage.h"

#include <QPainter>
#include <QWidget>

#include "sound/SoundService.h"
#include "texts/Language.h"
#include "ui/PixelRatio.h"
#include "ui/Ports.h"

namespace bagage {

using namespace ui;

namespace {

constexpr int kGridColour = rgb(192, 192, 192);  // silver between and behind the cells
constexpr int kGridFontColour = rgb(255, 255, 255);
constexpr int kGridLeft = 56;
constexpr int kGridTop = 88;
constexpr int kGridBelowReturn = 48;
constexpr int kAppLeft = 460, kAppTop = 330;
// The page text beside the board; the mode panel sits above it, in line with the
// return button.
constexpr int kTextLeft = 462;
constexpr int kPanelTop = 12;
constexpr int kTextColour = rgb(0x3B, 0x2A, 0x20);
// The rules are wrapped to the width of the paper sheet they stand on and end above its
// bottom edge.
constexpr int kTextWidth = 224, kTextHeight = 210;

// Sounds of the sequence (the program's sound table).
constexpr int kSoundPlace = 9;
constexpr int kSoundBlocked = 10;
constexpr int kSoundTakeAway = 41;
constexpr int kSoundLabelGone = 78;
constexpr int kSoundWon = 76;
constexpr int kSoundLost = 86;
constexpr int kSoundTuneA = 26;
constexpr int kSoundTuneB = 27;

}  // namespace

// Creates the page's controls on the main window and wires the grid, the replay button and both
// size buttons. It keeps the window, and every later call reaches its controls through it, so it
// has to run before startup() and the handlers.
void BagagePage::build(Form& window) {
  window_ = &window;
  window.build({
      {.name = "BagageImg", .kind = Kind::Image, .parent = "TabSheet4", .width = 700, .height = 545},
      {.name = "BagageGrid", .kind = Kind::DrawGrid, .parent = "TabSheet4", .left = kGridLeft,
       .top = kGridTop, .width = 384, .height = 384},
      {.name = "Label3", .kind = Kind::Label, .parent = "TabSheet4", .left = kTextLeft, .top = kGridTop,
       .width = kTextWidth, .height = kTextHeight, .caption = "", .fontColour = kTextColour, .fontSize = 8},
      {.name = "Label4", .kind = Kind::Label, .parent = "TabSheet4", .left = 64, .top = 492,
       .caption = "", .fontColour = kTextColour, .fontSize = 9, .bold = true},
      {.name = "IgenBtn", .kind = Kind::SpeedButton, .parent = "TabSheet4", .left = kGridLeft + 384 - 131,
       .top = 40, .width = 131, .height = 27, .hint = "spil igen"},
      {.name = "Label21", .kind = Kind::Label, .parent = "RBpanel", .left = 10, .top = 6,
       .caption = "Bræt", .fontColour = kTextColour, .fontSize = 8, .bold = true},
      {.name = "bagageRB1", .kind = Kind::RadioButton, .parent = "RBpanel", .left = 10, .top = 24,
       .width = 130, .height = 18, .caption = "6 x 6"},
      {.name = "bagageRB2", .kind = Kind::RadioButton, .parent = "RBpanel", .left = 10, .top = 44,
       .width = 130, .height = 18, .caption = "8 x 8"},
      {.name = "BagageApp", .kind = Kind::Image, .parent = "TabSheet4", .left = kAppLeft, .top = kAppTop,
       .width = kAppWidth, .height = kAppHeight, .visible = false},
  });
  // The page picture lies under the controls built before it.
  for (const char* name : {"ReturBtn2", "RBpanel", "BagageGrid", "Label3", "Label4", "IgenBtn", "BagageApp"})
    window.get<Control>(QString::fromLatin1(name)).bringToFront();
  window.get<Panel>("RBpanel").setBounds(kTextLeft, kPanelTop, 150, 68);
  auto& rules = window.get<Label>("Label3");
  // A fixed size with word wrap keeps the rules inside kTextWidth by kTextHeight instead of
  // growing into one long line.
  rules.setAutoSize(false);
  rules.setWordWrap(true);
  // A freshly built page starts on the 6 x 6 board.
  window.get<RadioButton>("bagageRB1").setChecked(true);
  for (const char* name : {"bagageRB1", "bagageRB2"})
    window.get<RadioButton>(QString::fromLatin1(name)).setFont([&window, name] {
      // Each button's own font is copied and changed, so its face and size stay as they were.
      Font f = window.get<RadioButton>(QString::fromLatin1(name)).font();
      // Dark on the panel's light grey, readable at a glance.
      f.colour = kTextColour;
      f.bold = true;
      return f;
    }());

  auto& grid = window.get<DrawGrid>("BagageGrid");
  grid.onDrawCell = [this](int c, int r, const QRect& rect, QPainter& p) { DrawCell(c, r, rect, p); };
  grid.onMouseDown = [this](MouseButton b, Shift, int x, int y) { BagageGridMouseDown(b, x, y); };
  window.get<SpeedButton>("IgenBtn").onClick = [this] { IgenBtnClick(); };
  window.setTabOrder({"ReturBtn2", "IgenBtn"});
  // Changing the board size restarts the game at once. Both radio buttons take the replay button's
  // path, which reads whichever one is checked.
  window.get<RadioButton>("bagageRB1").onClick = [this] { IgenBtnClick(); };
  window.get<RadioButton>("bagageRB2").onClick = [this] { IgenBtnClick(); };
  auto& picture = window.get<Image>("BagageImg");
  picture.onMouseMove = [this](Shift, int x, int y) { BagageImgMouseMove(x, y); };
  // The toy's hint follows the pointer without a pressed button.
  picture.widget()->setMouseTracking(true);
}

// Looks up the separate form BagF, which holds the message templates, the strip pictures and, in
// its tag, the packed bests. A missing form throws rather than giving back a null.
Form& BagagePage::bagF() const {
  Form* f = Application::instance().find(QStringLiteral("BagF"));
  if (!f) throw std::logic_error("form BagF is missing");
  return *f;
}

void BagagePage::startup() {
  // The 64-pixel 6 x 6 settings hold until a game starts; IgenBtnClick then picks the mode from
  // the checked button.
  SetBagageMode(board.settings, 64);
  SizeBagageGrid();
  auto& grid = window_->get<DrawGrid>("BagageGrid");
  auto& back = window_->get<Control>("ReturBtn2");
  // The board stands kGridBelowReturn pixels under the return button, and the rules label takes
  // the board's top below.
  grid.setLeft(back.left());
  grid.setTop(back.top() + kGridBelowReturn);
  auto& app = window_->get<Image>("BagageApp");
  app.setBounds(kAppLeft, kAppTop, kAppWidth, kAppHeight);
  app.setVisible(false);
  window_->get<Label>("Label3").setTop(grid.top());
  window_->get<Label>("Label4").setCaption(QString());
  // A settings file that left neither size chosen gets the small board.
  auto& rb1 = window_->get<RadioButton>("bagageRB1");
  auto& rb2 = window_->get<RadioButton>("bagageRB2");
  if (!rb1.checked() && !rb2.checked()) rb1.setChecked(true);
  busy = true;  // no game until the page is shown
}

void BagagePage::languageApplied() {
  auto& app = window_->get<Image>("BagageApp");
  // The toy's hint is BagF's Label4 caption, which the language pass has just set.
  // BagageImgMouseMove shows the same text over the toy's corner of the page picture.
  app.setHint(bagF().get<Label>("Label4").caption());
  app.setShowHint(true);
}

// Every showing of the page starts a new game, so a game left half played is not kept.
void BagagePage::pageShown() { IgenBtnClick(); }

void BagagePage::keyDown(int& key, Shift shift) {
  // The callback runs when a key acts as a click. It sends a left press at the centre of the
  // cursor's cell, so keys pass the same busy and path checks as the mouse.
  cursor.keyDown(key, shift, [this] {
    const QPoint at = cursor.centre();
    BagageGridMouseDown(MouseButton::Left, at.x(), at.y());
  });
}

void BagagePage::makePictures() {
  const qreal dpr = ui::pixelRatio();
  // Pictures are rebuilt only when the pixel ratio changes. picturesDpr_ starts at 0, so the first
  // call always builds them.
  if (dpr == picturesDpr_) return;
  picturesDpr_ = dpr;
  window_->get<Image>("BagageImg").setPicture(BagagePagePicture(dpr));
  window_->get<Image>("BagageApp").setPicture(BagageAppPicture(dpr));
  Form& f = bagF();
  // Both cell sizes get all four looks, eight strips in all, so switching size needs no new
  // drawing.
  for (int size : {64, 48})
    for (int look = kPlain; look <= kMarkedLabelled; ++look)
      f.get<Image>(StripName(look, size)).setPicture(BagageStrip(look, size, dpr));
}

void BagagePage::SizeBagageGrid() {
  auto& grid = window_->get<DrawGrid>("BagageGrid");
  const BagageSettings& s = board.settings;
  grid.colCount = 2;
  grid.rowCount = 2;
  grid.gridLineWidth = s.gridLineWidth;
  grid.colWidth = s.cellSize;
  grid.rowHeight = s.cellSize;
  // Both modes give the same 384-pixel square: 6 x (64 + 0) - 0 = 384 and 8 x (48 + 0) - 0 = 384.
  // The line width is taken off once because no line follows the last cell.
  grid.setWidth(s.columns * (s.cellSize + s.gridLineWidth) - s.gridLineWidth);
  grid.setHeight(s.rows * (s.cellSize + s.gridLineWidth) - s.gridLineWidth);
  grid.colCount = s.columns;
  grid.rowCount = s.rows;
  // The cursor is attached again on each sizing, so its columns and rows follow the current mode.
  cursor.attach(grid, s.columns, s.rows, [&grid](int c, int r) { return grid.cellRect(c, r); });
  grid.setColour(kGridColour);
  Font f = grid.font();
  f.colour = kGridFontColour;
  grid.setFont(f);
  grid.repaint();
}

void BagagePage::IgenBtnClick() {
  // Stopping both timers ends a running move sequence. The counter increment makes a lost tune
  // that is playing stop at its next pause.
  for (const char* t : {"Timer1", "Timer2"}) window_->get<Timer>(QString::fromLatin1(t)).stop();
  ++gameNumber_;
  // If neither button is checked, the settings stay as they were.
  if (window_->get<RadioButton>("bagageRB1").checked()) SetBagageMode(board.settings, 64);
  if (window_->get<RadioButton>("bagageRB2").checked()) SetBagageMode(board.settings, 48);
  makePictures();
  SizeBagageGrid();
  window_->get<Image>("BagageApp").setVisible(false);
  window_->get<Label>("Label4").setCaption(QString());
  board.NewBagageGame(ui::random());
  // busy may have been set by startup(), by a move or by an ended game; clearing it here lets the
  // new board take clicks.
  busy = false;
  redraw();
}

void BagagePage::redraw() { window_->get<DrawGrid>("BagageGrid").repaint(); }

void BagagePage::DrawCell(int col, int row, const QRect& rect, QPainter& painter) {
  if (!board.inside(col, row)) return;
  const BagageCell& cell = board.at(col, row);
  const int size = board.settings.cellSize;
  // Marked adds 1 and labelled adds 2, giving 0 to 3 in the order of the Look enum.
  const int look = (cell.marked ? kMarked : kPlain) + (cell.labelled ? kLabelled : kPlain);
  auto* strip = dynamic_cast<Image*>(bagF().find(StripName(look, size)));
  // Nothing comes from the strip when it is missing or has no picture yet, or when the kind lies
  // outside its seven squares.
  if (strip && !strip->canvas().isEmpty() && cell.kind >= 0 && cell.kind < kStripPictures) {
    const QImage& image = strip->canvas().image();
    const qreal dpr = image.devicePixelRatio();
    // The source square is picked in device pixels: kind 3 at cell size 48 and ratio 2 reads from
    // x = 3 x 48 x 2 = 288, 96 pixels wide. Kind 0 takes the first square.
    painter.drawImage(QRectF(rect), image, QRectF(cell.kind * size * dpr, 0, size * dpr, size * dpr));
  }
  // The disc is drawn over the cell that the announced suitcase will arrive on.
  if (cell.announced > 0 && cell.announced <= kSuitcaseKinds) DrawAnnouncement(painter, rect, cell.announced, size);
}

// A left press on a suitcase makes it the held one. A press on an empty cell starts a move of the
// held suitcase, but only when free cells join the two. Presses while busy, and other buttons, are
// ignored.
void BagagePage::BagageGridMouseDown(MouseButton button, int x, int y) {
  if (busy || button != MouseButton::Left) return;
  const QPoint cell = window_->get<DrawGrid>("BagageGrid").cellAt(x, y);
  if (!board.inside(cell.x(), cell.y())) return;
  // Pressing another suitcase while one is held only changes which one is held.
  if (board.at(cell.x(), cell.y()).kind != 0) {
    board.Hold(cell.x(), cell.y());
    redraw();
    return;
  }
  if (board.held.kind == 0) return;
  if (board.PathExists(cell.x(), cell.y())) {
    // PlaceHeld reads the target from the board. busy shuts out clicks until the sequence reaches
    // its idle state.
    board.targetCol = cell.x();
    board.targetRow = cell.y();
    busy = true;
    // The sequence starts on Timer1 in the lift state, 10 ms away.
    step(kStateLift, 10);
  } else {
    // An unreachable target leaves the suitcase held and only plays a sound.
    sound::PlaySound(kSoundBlocked);
  }
}

void BagagePage::BagageImgMouseMove(int x, int y) {
  auto& picture = window_->get<Image>("BagageImg");
  // The toy corner is the region from x = 481 and y = 321 on, in the picture's coordinates;
  // outside it the hint is hidden.
  const bool overToy = x >= kToyCornerX && y >= kToyCornerY;
  if (overToy) picture.setHint(bagF().get<Label>("Label4").caption());
  picture.setShowHint(overToy);
}

// Queues the next sequence state on Timer1: the tag carries the state that timer1 receives, and
// the interval the wait before it.
void BagagePage::step(int next, int ms) {
  auto& timer = window_->get<Timer>("Timer1");
  timer.setTag(next);
  timer.setInterval(ms);
}

// Builds the status line from the BagF templates. #1 is the move count, #2 the previous best and
// #3 the number of labelled suitcases taken away. A win also updates the packed bests in BagF's
// tag.
QString BagagePage::BagageMessage(Outcome outcome) {
  using language::FillTemplate;
  auto text = [this](const char* label) { return bagF().get<Label>(QString::fromLatin1(label)).caption(); };
  const QString one = QStringLiteral("#1"), two = QStringLiteral("#2"), three = QStringLiteral("#3");
  switch (outcome) {
    case Outcome::Progress:
    case Outcome::Lost:
      return FillTemplate(FillTemplate(text(outcome == Outcome::Lost ? "Label3" : "Label5"), one, board.moves),
                          three, board.labelledTaken);
    case Outcome::Won: {
      // Example: a first win in 37 moves on the 6 x 6 board with the tag at kDefault, 99989998,
      // finds no best (9998). 37 becomes the best, and the tag becomes 99980037.
      const WinRecord win = RecordWin(bagF().tag(), board.settings.cellSize, board.moves);
      bagF().setTag(win.packed);
      if (win.newBest) {
        // A best is on disk at once: a crash or a power cut must not take it.
        if (services_.saveGameState) services_.saveGameState();
        return FillTemplate(FillTemplate(text("Label2"), one, board.moves), three, board.labelledTaken);
      }
      // When it is not a new best, Label1 also names the stored best, which stays unchanged.
      return FillTemplate(
          FillTemplate(FillTemplate(text("Label1"), one, board.moves), two, win.previousBest), three,
          board.labelledTaken);
    }
  }
  // Not reached for the three outcomes; it keeps every path returning.
  return QString();
}

void BagagePage::showMessage(Outcome outcome) {
  auto& line = window_->get<Label>("Label4");
  line.setCaption(BagageMessage(outcome));
  // The line is on the screen already: it takes its new size now, not at its next show.
  line.syncGeometry();
}

// Runs one state of the move sequence, and each state queues the next through step(). States
// outside the sequence answer false. Won and Lost leave busy set, so the finished board takes no
// more clicks.
bool BagagePage::timer1(int state) {
  switch (state) {
    case kStateLift:
      board.LiftHeld();
      redraw();
      // Lift empties the held suitcase's cell, and placing follows 100 ms later so the gap shows.
      step(kStatePlace, 100);
      return true;
    case kStatePlace: {
      sound::PlaySound(kSoundPlace);
      board.PlaceHeld();
      redraw();
      const LineResult lines = board.FindLines();
      // Only a placement counts as a move; arrivals and removals do not.
      ++board.moves;
      // A run leads to removal. A board with no empty cell and no run is lost. Otherwise the
      // arrivals come.
      step(lines == LineResult::Lines ? kStateTakeAway : lines == LineResult::Full ? kStateLost : kStateArrive,
           100);
      return true;
    }
    case kStateTakeAway: {
      sound::PlaySound(kSoundTakeAway);
      // RemoveMarked reports whether a labelled suitcase was in the runs, and that picks the
      // second sound.
      const bool labelGone = board.RemoveMarked();
      sound::PlaySound(labelGone ? kSoundLabelGone : kSoundTakeAway);
      redraw();
      showMessage(Outcome::Progress);
      // A scoring move brings no arrivals. It goes to idle, where the next announcements are
      // topped up, unless no labelled suitcase is left.
      step(board.AllLabelsCleared() ? kStateWon : kStateIdle, 200);
      return true;
    }
    case kStateArrive: {
      // The announcements are topped up to a turn's worth, with any that a placed suitcase covered
      // dropped first. Then all of them arrive at once, and the arrivals may themselves make a run
      // or fill the board.
      board.AnnounceSuitcases(ui::random());
      showMessage(Outcome::Progress);
      board.MaterializeAnnounced();
      redraw();
      const LineResult lines = board.FindLines();
      step(lines == LineResult::Lines ? kStateTakeAway : lines == LineResult::Full ? kStateLost : kStateIdle,
           100);
      return true;
    }
    case kStateIdle:
      // Announces the next arrivals and gives the board back to the player.
      board.AnnounceSuitcases(ui::random());
      redraw();
      busy = false;
      return true;
    case kStateWon:
      sound::PlaySound(kSoundWon);
      redraw();
      showMessage(Outcome::Won);
      return true;
    case kStateLost:
      sound::PlaySound(kSoundLost);
      showMessage(Outcome::Lost);
      // The toy picture appears with the lost message; the next new game hides it again.
      window_->get<Image>("BagageApp").setVisible(true);
      step(kStateLostTune, 400);
      return true;
    case kStateLostTune: {
      // The pauses let input in: a new game started meanwhile ends the tune.
      const int game = gameNumber_;
      // Three rounds of the two notes, 100 ms and 500 ms apart. The program quitting also ends the
      // tune.
      for (int i = 0; i < 3; ++i) {
        sound::PlaySound(kSoundTuneA);
        ui::clock().pause(100);
        if (ui::clock().quitting() || game != gameNumber_) return true;
        sound::PlaySound(kSoundTuneB);
        ui::clock().pause(500);
        if (ui::clock().quitting() || game != gameNumber_) return true;
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace bagage
