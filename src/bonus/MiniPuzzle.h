// The mini puzzle: the tool window TMiniF, where one of seven pictures of toys is cut into
// pieces, shuffled, and put back in order by swapping two pieces at a time.
#pragma once

#include <QImage>
#include <cstdint>
#include <vector>

#include "bonus/MiniGrid.h"
#include "ui/BoardCursor.h"
#include "ui/Form.h"

namespace mini {

// Draws the named picture at a device pixel ratio, or gives a null image for a name it
// does not know.
using PictureSource = QImage (*)(const QString& name, qreal dpr);
// Adds a source of pictures to cut from (the application adds the main game's scenes).
// The art cache's pictures come first, then the added sources, then the Gods page's.
void AddPictureSource(PictureSource source);

class TMiniF : public ui::Form {
 public:
  TMiniF();

  MiniGrid grid;
  // The set-up on the grid, 1 to 7 (0 before the first opening).
  int setUp = 0;
  // When the pieces were shuffled (the clock's milliseconds).
  std::int64_t startTime = 0;

  // Opens the window beside `mainWindow` with a new random picture (or set-up `number`),
  // unless it is open.
  void OpenMiniPuzzle(const ui::Form& mainWindow, int number = 0);
  // The set-ups whose source picture exists and is large enough, in order.
  std::vector<int> availableSetUps() const;
  // Chooses among the available set-ups at random; false when there is none.
  bool SetUpMiniPuzzle();
  // Puts set-up `number` (1 to 7) on the grid in the solved order.
  bool SetUpMiniPuzzle(int number);
  void ShuffleMiniPuzzle();

  void FormShow();
  void FormClose();
  void DrawGridMouseDown(ui::MouseButton button, int x, int y);
  void Panel1Click();
  void Timer1Timer();
  // Space or Return on the cursor's piece picks it, on another swaps the two, as clicks do.
  void FormKeyDown(int& key, ui::Shift shift);
  ui::BoardCursor cursor;

 private:
  void buildContent();
  void centrePanel();
  void drawCell(int column, int row, const QRect& rect, class QPainter& painter);
  const PuzzleSpec& spec() const { return kPuzzleSpecs[setUp - 1]; }
  // PuzzleImg's pixels per logical pixel.
  qreal pictureScale_ = 1.0;
};

// Opens the one mini puzzle window beside the main window (the toy railway page's photo).
void OpenMiniPuzzle();
// Closes it if it is open (the toy railway page was left).
void CloseMiniPuzzle();

}  // namespace mini
