// The mini puzzle's set-ups and its grid of pieces.
#include "bonus/MiniGrid.h"

#include <algorithm>
#include <utility>

#include "ui/Ports.h"

namespace mini {

// The makers are invented: the toys on the game's pictures are its own, and the captions
// name them as the hints of the start page and the Gods page do. The tabletop railway has a
// photograph of its own: the pairs game's reward board (TableBG6) must stay calm under the
// cards, and a calm picture cut into pieces gives pieces nobody can tell apart.
const std::array<PuzzleSpec, kSetUpCount> kPuzzleSpecs{{
    {66, 66, 4, 3, "TintoyImg", 433, 346, {"Made in China", "", ""}},
    {60, 56, 6, 4, "Introimg1", 4, 318,
     {"Holm Brothers R 12", "0-4-0 Steam Loco", "1934, Holm Brothers Tinworks, Odense"}},
    {68, 64, 5, 3, "GodsImg", 4, 352,
     {"Holm Brothers No. 27", "Shunter", "1952, Holm Brothers Tinworks, Odense"}},
    {57, 56, 6, 4, "Introimg1", 354, 318,
     {"Holm Brothers A 1", "Passenger Coach", "1936, Holm Brothers Tinworks, Odense"}},
    {57, 64, 6, 3, "LastImg", 4, 28,
     {"Holm Brothers", "Flat Car", "1938, Holm Brothers Tinworks, Odense"}},
    {64, 67, 6, 4, "MiniTabletopImg", 0, 0, {"Skovly Tabletop Railway", "", ""}},
    {62, 66, 6, 4, "MiniToyRailImg", 0, 0, {"Aldersgate Clockwork Railways", "", ""}},
}};

std::string windowCaption(const PuzzleSpec& spec) {
  std::string caption = spec.description[0];
  if (*spec.description[1]) caption += std::string(" ") + spec.description[1];
  return caption;
}

void MiniGrid::setUp(int columns, int rows) {
  columns_ = std::clamp(columns, 1, kMaxSide);
  rows_ = std::clamp(rows, 1, kMaxSide);
  solve();
  selectedColumn = selectedRow = kNoCell;
}

void MiniGrid::solve() {
  for (int c = 0; c < columns_; ++c)
    for (int r = 0; r < rows_; ++r) pieceAt_[c][r] = r * columns_ + c;
}

bool MiniGrid::solved() const {
  for (int c = 0; c < columns_; ++c)
    for (int r = 0; r < rows_; ++r)
      if (pieceAt_[c][r] != r * columns_ + c) return false;
  return true;
}

void MiniGrid::swap(int c1, int r1, int c2, int r2) { std::swap(pieceAt_[c1][r1], pieceAt_[c2][r2]); }

void MiniGrid::shuffle(ui::Random& random) {
  for (int i = 0; i < columns_ * rows_ * 5; ++i) {
    const int c1 = random.below(columns_), r1 = random.below(rows_);
    const int c2 = random.below(columns_), r2 = random.below(rows_);
    swap(c1, r1, c2, r2);
  }
}

void MiniGrid::click(int column, int row) {
  if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return;
  if (!hasSelection()) {
    selectedColumn = column;
    selectedRow = row;
    return;
  }
  swap(column, row, selectedColumn, selectedRow);
  selectedColumn = selectedRow = kNoCell;
}

}  // namespace mini
