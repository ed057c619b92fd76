// bagage: the Bagage page of the main window (TabSheet4): its controls, the board's drawing
// and clicks, the move sequence on the window's Timer1 (states 500 to 580) and the
// messages. The rules live in BagageRules; the templates and the bests on TBagF.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <array>

#include "bonus/BagageRules.h"
#include "ui/BoardCursor.h"
#include "ui/Form.h"
#include "ui/PageGame.h"

class QPainter;

namespace bagage {

// The sequence's states on the main window's Timer1.
inline constexpr int kStateLift = 500;
inline constexpr int kStatePlace = 510;
inline constexpr int kStateTakeAway = 530;
inline constexpr int kStateArrive = 540;
inline constexpr int kStateIdle = 550;
inline constexpr int kStateWon = 560;
inline constexpr int kStateLost = 570;
inline constexpr int kStateLostTune = 580;

// The corner of the page picture where the toy stands: its hint shows there.
inline constexpr int kToyCornerX = 481;
inline constexpr int kToyCornerY = 321;

// The four looks of a cell, in the order of TBagF's strips: plain, marked, labelled,
// marked and labelled.
enum Look { kPlain = 0, kMarked = 1, kLabelled = 2, kMarkedLabelled = 3 };
// The strip names on TBagF for a look and a cell size.
QString StripName(int look, int cellSize);
// A strip of seven squares of `cellSize` (floor, the five suitcases, the grey one) in the
// given look, drawn at the device pixel ratio `dpr`.
QImage BagageStrip(int look, int cellSize, qreal dpr = 1.0);
// The page picture (700 x 545) and BagageApp's toy.
QImage BagagePagePicture(qreal dpr = 1.0);
inline constexpr int kAppWidth = 200;
inline constexpr int kAppHeight = 150;
QImage BagageAppPicture(qreal dpr = 1.0);
// Every art id the pictures above draw from.
QStringList BagageArtIds();

// The announcement discs: outline and fill of each kind, as 0xBBGGRR colours.
struct DiscColours {
  int outline, fill;
};
inline constexpr std::array<DiscColours, 6> kDiscColours = {{
    {0, 0}, {128, 255}, {32768, 65280}, {32896, 65535}, {16711680, 16776960}, {8388736, 16711935}}};

// Draws the announcement of suitcase `kind` (1..5) in the middle of `cell`, a square of
// `cellSize` (64 or 48): the kind's coloured disc with the kind's own shape inside, so
// that the shape, not only the colour, tells the kinds apart (a wide case with its handle,
// the round hat box, the strapped trunk, the doctor's bag, the tall case).
void DrawAnnouncement(QPainter& painter, const QRect& cell, int kind, int cellSize);
// One announcement on a transparent square of `cellSize`, for checks and pictures.
QImage AnnouncementPicture(int kind, int cellSize, qreal dpr = 1.0);

class BagagePage : public ui::PageGame {
 public:
  // The services of the main window, which outlive the page.
  explicit BagagePage(const ui::GameServices& services) : services_(services) {}
  int page() const override { return 4; }
  void build(ui::Form& window) override;
  void startup() override;
  void languageApplied() override;
  void pageShown() override;
  bool timer1(int state) override;
  // Return or Space on a suitcase picks it up, on a free cell moves it there, as clicks do.
  void keyDown(int& key, ui::Shift shift) override;

  void IgenBtnClick();
  void SizeBagageGrid();
  void BagageGridMouseDown(ui::MouseButton button, int x, int y);
  void BagageImgMouseMove(int x, int y);
  void DrawCell(int col, int row, const QRect& rect, QPainter& painter);

  enum class Outcome { Progress, Won, Lost };
  QString BagageMessage(Outcome outcome);

  BagageBoard board;
  ui::BoardCursor cursor;
  // True while a move runs and after the game has ended: the board takes no clicks.
  bool busy = false;

 private:
  ui::Form& bagF() const;
  void redraw();
  void showMessage(Outcome outcome);
  void step(int next, int ms);
  void makePictures();

  const ui::GameServices& services_;
  ui::Form* window_ = nullptr;
  // Counts new games, so that the lost tune stops when a new game starts in its pauses.
  int gameNumber_ = 0;
  qreal picturesDpr_ = 0;
};

}  // namespace bagage
