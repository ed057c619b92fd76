// The slide puzzle's table.
#include "bonus/SlideGrid.h"

namespace slide {

// Each cell gets 5 * row + column, so the hole (0) lands top left and column 2 of row 1 holds 7;
// the opening table already passes SlideSolved.
void SlideGrid::reset() {
  for (int y = 0; y < kSlideSide; ++y)
    for (int x = 0; x < kSlideSide; ++x) cells_[y][x] = kSlideSide * y + x;
}

int SlideGrid::at(int column, int row) const {
  if (column < 0 || row < 0 || column >= kSlideSide || row >= kSlideSide) return -1;
  return cells_[row][column];
}

QPoint SlideGrid::hole() const {
  for (int y = 0; y < kSlideSide; ++y)
    for (int x = 0; x < kSlideSide; ++x)
      if (cells_[y][x] == kSlideHole) return {x, y};
  return {-1, -1};
}

bool SlideGrid::SlideTile(int c, int r) {
  const int here = at(c, r);
  // The hole moves nothing: counting it would let a player pad the count, and a shuffle
  // step spent on it would not shuffle.
  if (here == -1 || here == kSlideHole) return false;
  // A hole in the clicked row is used first. Only one of the two loops below runs, and it shifts
  // each tile between hole and click one step towards the hole: row [1, 2, 0] clicked at column 0
  // becomes [0, 1, 2].
  for (int i = 0; i < kSlideSide; ++i)
    if (cells_[r][i] == kSlideHole) {
      for (; i > c; --i) cells_[r][i] = cells_[r][i - 1];
      for (; i < c; ++i) cells_[r][i] = cells_[r][i + 1];
      cells_[r][c] = kSlideHole;
      return true;
    }
  for (int j = 0; j < kSlideSide; ++j)
    if (cells_[j][c] == kSlideHole) {
      for (; j > r; --j) cells_[j][c] = cells_[j - 1][c];
      for (; j < r; ++j) cells_[j][c] = cells_[j + 1][c];
      cells_[r][c] = kSlideHole;
      return true;
    }
  return false;
}

bool SlideGrid::SlideSolved() const {
  const int last = kSlideSide - 1;
  // Only the two corners can hold the hole of a solved table. The tiles are then counted in
  // reading order with the hole skipped.
  if (cells_[0][0] != kSlideHole && cells_[last][last] != kSlideHole) return false;
  int expected = 1;
  for (int y = 0; y < kSlideSide; ++y)
    for (int x = 0; x < kSlideSide; ++x) {
      if (cells_[y][x] == kSlideHole) continue;
      if (cells_[y][x] != expected++) return false;
    }
  return true;
}

}  // namespace slide
