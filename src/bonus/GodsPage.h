// The Gods page (page 8 of the main window): the freight yard's controls, its keys, the
// Timer1 states 400 and 450, the drawing of the yard and the pictures of the game.
#pragma once

#include <QImage>
#include <QString>
#include <functional>
#include <memory>

#include "bonus/GodsRules.h"
#include "ui/PageGame.h"

class QPainter;
class QRect;

namespace ui {
class Form;
class DrawGrid;
class Image;
class Label;
class SpeedButton;
class Timer;
}  // namespace ui

namespace gods {

// Timer1 states of the game: clear the groups after a drop, then bring the next pair.
constexpr int kStateClear = 400;
constexpr int kStateNextPair = 450;
constexpr int kDropToClearMs = 400;
constexpr int kClearToNextMs = 100;

// One picture of the wagon strips, and the strips' cell sizes.
constexpr int kStripCell = 53;
constexpr int kStripHeight = 45;
constexpr int kPreviewHeight = 30;
constexpr int kStripPictures = 16;

// The three wagon strips at a device pixel ratio: rails (A), grass (B), the small preview
// pictures on aqua (C). Each is 848 logical pixels wide.
enum class Strip { Rails, Grass, Preview };
QImage WagonStrip(Strip strip, qreal dpr = 1.0);
// The page's other pictures by their control names: "GodsImg", "LastImg",
// "GodsPanelImg", "LocoBtn"; a null image for any other name.
QImage GodsPicture(const QString& name, qreal dpr = 1.0);
// The page picture, with or without the plates of a running game (the preview's frame and
// the status board).
QImage YardPicture(qreal dpr, bool withStatus);
// The end picture as the page shows it: the flat wagon's plate clear of the page's right and
// bottom edges by kEndPictureMargin.
constexpr int kEndPictureMargin = 8;
QImage EndPicture(qreal dpr = 1.0);
// The background of the preview pictures, also the preview's fill between pairs.
int PreviewColour();

class GodsPage : public ui::PageGame, public GodsView {
 public:
  // The window's services are reached through `services`: the window is still being made
  // when its games are.
  explicit GodsPage(std::function<const ui::GameServices&()> services);
  ~GodsPage() override;

  int page() const override { return 8; }
  void build(ui::Form& window) override;
  void startup() override;
  void pageShown() override;
  void pageHidden() override;
  void keyDown(int& key, ui::Shift) override;
  bool timer1(int state) override;

  // The page's handlers.
  void IgenBtn3Click();
  void GodsGridKeyDown(int& key);
  void LocoBtnClick();
  void GodsImgMouseMove(int x, int y);

  QString GodsStatusText() const;
  // The end message; a new best is stored in TGodsF's Tag.
  QString GodsResultText();
  void ShowGodsStatus(bool visible);

  GodsGame& game() { return *game_; }

  // The Timer1 states of this game.
  static bool isGodsState(int state) { return state == kStateClear || state == kStateNextPair; }

  // GodsView: what the rules ask of the page while they animate.
  void drawCell(int column, int row) override;
  void drawColumns(int lastColumn) override;
  void wait(int ms) override;
  void playSound(int n) override;

 private:
  void DrawWagonCell(int column, int row, const QRect& rect, QPainter& painter);
  void PaintPreview();
  void makePictures();
  void showYard(bool ended);
  void timerState400();
  void timerState450();
  ui::Timer& timer(const char* name) const;

  std::function<const ui::GameServices&()> services_;
  // The random port in force at each draw: tests install their own after the window exists.
  class PortRandom : public ui::Random {
   public:
    void seed(std::uint64_t s) override { ui::random().seed(s); }
    void randomize() override { ui::random().randomize(); }
    int below(int n) override { return ui::random().below(n); }
  } random_;
  ui::Form* window_ = nullptr;
  ui::Form* godsForm_ = nullptr;
  std::unique_ptr<GodsGame> game_;
  qreal picturesRatio_ = 0;  // the ratio the page's pictures were made at; 0: not yet
  // The strips as the grid paints them, at the grid's own device pixel ratio.
  QImage railsStrip_, grassStrip_;
  qreal stripDpr_ = 0;
};

}  // namespace gods
