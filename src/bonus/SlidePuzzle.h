// The slide puzzle: the tool window TSlideF with its 5 x 5 table of sliding tiles, shuffled
// in view when it opens, solved by sliding tiles into the hole.
#pragma once

#include <QImage>

#include "bonus/SlideGrid.h"
#include "ui/Form.h"

namespace slide {

constexpr int kCellSize = 41;
constexpr int kShuffleSteps = 80;
constexpr int kShuffleStepMs = 20;
constexpr int kPanelSize = 208;

class TSlideF : public ui::Form {
 public:
  TSlideF();

  SlideGrid grid;
  // Shuffle steps while shuffling, then the player's moves.
  int SlideMoves = 0;
  // Ends a running shuffle: set when the window closes or the puzzle is solved.
  bool ShuffleStop = false;
  // Clicks on the table count: after the shuffle, until solved.
  bool SlideInput = false;

  // Opens the window beside `mainWindow` unless it is open already.
  void OpenSlidePuzzle(const ui::Form& mainWindow);
  void FormShow();
  void FormClose();
  void TableMouseDown(int x, int y);
  // An arrow key slides the tile beside the hole into it, the way the key points, as a
  // click on that tile does.
  void FormKeyDown(int& key, ui::Shift shift);
  void Timer1Timer();

  bool SlideTile(int column, int row);
  bool SlideSolved() const { return grid.SlideSolved(); }
  // Repaints the whole table from the grid.
  void DrawTable();

  // The in-place shuffle is running (its pauses let input and closing through).
  bool shuffling() const { return shuffling_; }

 private:
  void buildContent();
  void Shuffle();
  void DrawSlideCell(class QPainter& painter, int column, int row);
  bool shuffling_ = false;
  // Counts openings, so a shuffle left over from an earlier opening knows it is stale.
  int opening_ = 0;
  qreal dpr_ = 1.0;
};

// Opens the one slide puzzle window beside the main window (the start page's bonuslabel).
void OpenSlidePuzzle();

}  // namespace slide
