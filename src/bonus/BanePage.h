// The Bane page (page 7 of the main window): its controls, the mouse on the board, the
// scoring sequence on Timer1, the idle reminders on Timer2, and the drawing of the board.
#pragma once

#include <QImage>
#include <functional>

#include "bonus/BaneRules.h"
#include "ui/BoardCursor.h"
#include "ui/PageGame.h"

class QPainter;

namespace ui {
class DrawGrid;
class ProgressBar;
class Label;
class Timer;
}  // namespace ui

namespace bane {

// Timer1 states of the scoring sequence and the end; Timer2 states of the reminders.
enum BaneState : int {
  kStateScore = 300,
  kStateRefill = 310,
  kStateRestore = 320,
  kStateStations = 330,
  kStateBanked = 340,
  kStateEnd = 350,
  kStateLowFuel = 380,
  kStateRemind = 390,
  kStateRemind2 = 391,
};

inline constexpr int kCellSize = 34;

// The two strips of the 20 kinds: plain, and connected (rails in cyan, obstacles with
// the plus-ten badge), drawn at a device pixel ratio.
QImage IconStrip(qreal dpr = 1.0);
QImage ConStrip(qreal dpr = 1.0);
// The page's background (700 x 545) and the end panel's picture (246 x 77).
QImage PagePicture(qreal dpr = 1.0);
QImage PanelPicture(qreal dpr = 1.0);
// Every element id of the art file the strips and pictures are drawn from.
QStringList ArtIds();

class BanePage : public ui::PageGame, private BaneHost {
 public:
  // The services are looked up when first needed: the window sets them up after its
  // games are made.
  explicit BanePage(std::function<const ui::GameServices&()> services);
  ~BanePage() override;

  int page() const override { return 7; }
  void build(ui::Form& window) override;
  void startup() override;
  void pageShown() override;
  bool timer1(int state) override;
  bool timer2(int state) override;
  // Space or Return turns the piece under the cursor as a click does, with Shift the other
  // way; Shift with an arrow key exchanges it with that neighbour as a drag does.
  void keyDown(int& key, ui::Shift shift) override;
  ui::BoardCursor cursor;

  void IgenBtn2Click();
  void BaneGridMouseDown(ui::MouseButton button, ui::Shift shift, int x, int y);
  void BaneGridMouseMove(ui::Shift shift, int x, int y);
  void BaneGridMouseUp(ui::MouseButton button, ui::Shift shift, int x, int y);
  void DrawTrackCell(int col, int row, const QRect& rect, QPainter& painter);
  // The end message; a new best goes into the Tag of TBaneF.
  QString BaneResultText();

  BaneGame& game() { return game_; }

 private:
  // BaneHost
  void playSound(int n) override;
  void pause(int ms) override;
  void processEvents() override;
  void drawCell(int col, int row) override;
  void drawAll() override;
  bool quitting() override;

  void showFuel();
  void showPoints(const QString& text);
  void makePictures();
  ui::Timer& timer(const char* name) const;
  CellPos cellAt(int x, int y) const;

  std::function<const ui::GameServices&()> services_;
  class PortRandom;
  std::unique_ptr<ui::Random> random_;
  BaneGame game_;
  ui::Form* window_ = nullptr;
  ui::DrawGrid* grid_ = nullptr;
  ui::ProgressBar* bar_ = nullptr;
  ui::Label* point_ = nullptr;
  // The fuel as a number above the gauge, so it can be read without hovering the gauge.
  ui::Label* fuelText_ = nullptr;
  // The strips as drawn for the grid's current device pixel ratio.
  QImage icons_, connected_;
  qreal stripRatio_ = 0;
  qreal picturesRatio_ = 0;  // the ratio the page's pictures were made at; 0: not yet
  int gaugeLow_ = -1;  // the gauge's look in force: 1 low, 0 not, -1 none yet
};

}  // namespace bane
