// The toy railway's editing history: undo and redo of every change to the table, whether
// the table differs from the last save or load, and the cells a drawing stroke crosses.
// Plain C++: no display needed.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "toyrail/Layout.h"

namespace toyrail {

class LayoutEditor {
 public:
  // Kept for as long as the page lives; a table is 160 bytes, so this is well under a
  // megabyte.
  static constexpr std::size_t kUndoSteps = 1000;

  explicit LayoutEditor(Layout& table, std::size_t steps = kUndoSteps) : table_(table), steps_(steps) {}

  // A change of one or more edits between begin() and commit() (a stroke of the pointer,
  // a marker's drag, a file loaded) is one step: commit() keeps the table as begin() found
  // it for undo, when the table differs from it by then. A begin() while one is open is
  // part of it.
  void begin();
  void commit();
  bool open() const { return open_; }
  // The whole table replaced in one step (a demo, a file, the cleared table).
  void replace(const Layout& next);

  // Each returns false, changing nothing, when there is no step to take.
  bool undo();
  bool redo();
  bool canUndo() const { return !undo_.empty(); }
  bool canRedo() const { return !redo_.empty(); }

  // The table as it stands was saved or loaded (or is the one the page started with).
  void markSaved() { saved_ = table_; }
  // Whether the table differs from the last save or load.
  bool unsaved() const { return table_ != saved_; }
  const Layout& saved() const { return saved_; }

 private:
  void push(std::vector<Layout>& stack, const Layout& layout);

  Layout& table_;
  std::size_t steps_;
  std::vector<Layout> undo_, redo_;
  Layout before_;
  bool open_ = false;
  Layout saved_;
};

// The cell under a layout point, rounding down: unlike CellUnder, a point left of or above
// the table is in no cell of it. False outside the table.
bool CellAt(int x, int y, int& col, int& row);

// The cells of the table the pointer passes through going from (x0, y0) to (x1, y1), in
// order, without the one it starts in and without repeats in a row: a quick drag that
// jumps over cells between two moves still lays every cell it crossed.
std::vector<std::pair<int, int>> CellsEntered(int x0, int y0, int x1, int y1);

}  // namespace toyrail
