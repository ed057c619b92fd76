// The rules of the slide puzzle: 24 numbered tiles and one hole on a 5 x 5 table.
#pragma once

#include <QPoint>
#include <array>

namespace slide {

constexpr int kSlideSide = 5;
constexpr int kSlideHole = 0;

class SlideGrid {
 public:
  SlideGrid() { reset(); }
  // Tiles in reading order with the hole top left, as the table opens.
  void reset();
  // The number in (column, row): 0 the hole, 1..24 a tile; -1 off the table.
  int at(int column, int row) const;
  void set(int column, int row, int value) { cells_[row][column] = value; }
  // Where the hole is.
  QPoint hole() const;

  // Slides the tile at (column, row) and every tile between it and the hole one place
  // towards the hole. False when nothing moved: a cell off the table, the hole itself,
  // or a cell that shares neither row nor column with the hole.
  bool SlideTile(int column, int row);
  // 1 to 24 in reading order with the hole top left or bottom right.
  bool SlideSolved() const;

 private:
  std::array<std::array<int, kSlideSide>, kSlideSide> cells_{};  // [row][column]
};

}  // namespace slide
