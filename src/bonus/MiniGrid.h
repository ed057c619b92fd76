// The rules of the mini picture puzzle: the seven set-ups, and a picture cut into a grid of
// pieces that the player puts back in order by swapping two at a time.
#pragma once

#include <array>
#include <string>

namespace ui {
class Random;
}

namespace mini {

// One of the seven photographs of toys and how it is cut.
struct PuzzleSpec {
  int pieceWidth, pieceHeight;
  int columns, rows;
  // The picture it is cut from, by the name of the control or picture that holds it, and
  // the point of that picture where the puzzle's part starts.
  const char* source;
  int left, top;
  // Three lines naming the toy; the window shows the first two joined by a blank.
  const char* description[3];
  int width() const { return columns * pieceWidth; }
  int height() const { return rows * pieceHeight; }
};

constexpr int kSetUpCount = 7;
extern const std::array<PuzzleSpec, kSetUpCount> kPuzzleSpecs;

// The window caption of a set-up: the description's first two lines joined by a blank.
std::string windowCaption(const PuzzleSpec& spec);

constexpr int kMaxSide = 33;
constexpr int kNoCell = 1000;  // selectedCell's column and row when no cell is chosen

class MiniGrid {
 public:
  // Pieces in the solved order, nothing selected.
  void setUp(int columns, int rows);
  int columns() const { return columns_; }
  int rows() const { return rows_; }
  // Piece n is the part of the picture at column n mod columns, row n div columns.
  int pieceAt(int column, int row) const { return pieceAt_[column][row]; }
  bool solved() const;
  void solve();
  void swap(int c1, int r1, int c2, int r2);
  // columns x rows x 5 swaps of two cells drawn uniformly; a cell may meet itself.
  void shuffle(ui::Random& random);

  // A click on a cell: the first chooses it, the second swaps the two pieces (a cell with
  // itself too) and clears the choice. Cells off the grid are ignored.
  void click(int column, int row);
  bool hasSelection() const { return selectedColumn != kNoCell; }
  int selectedColumn = kNoCell, selectedRow = kNoCell;

 private:
  int columns_ = 0, rows_ = 0;
  std::array<std::array<int, kMaxSide>, kMaxSide> pieceAt_{};  // [column][row]
};

}  // namespace mini
