// The toy railway's editing history and the cells of a drawing stroke.
#include "toyrail/LayoutEditor.h"

#include <algorithm>
#include <cstdlib>

namespace toyrail {

void LayoutEditor::push(std::vector<Layout>& stack, const Layout& layout) {
  if (steps_ == 0) return;
  if (stack.size() >= steps_) stack.erase(stack.begin());
  stack.push_back(layout);
}

void LayoutEditor::begin() {
  if (open_) return;
  open_ = true;
  before_ = table_;
}

void LayoutEditor::commit() {
  if (!open_) return;
  open_ = false;
  if (table_ == before_) return;
  push(undo_, before_);
  redo_.clear();
}

void LayoutEditor::replace(const Layout& next) {
  const bool wasOpen = open_;
  begin();
  table_ = next;
  if (!wasOpen) commit();
}

bool LayoutEditor::undo() {
  commit();  // a stroke still held ends first, so its step is the one undone
  if (undo_.empty()) return false;
  push(redo_, table_);
  table_ = undo_.back();
  undo_.pop_back();
  return true;
}

bool LayoutEditor::redo() {
  commit();
  if (redo_.empty()) return false;
  push(undo_, table_);
  table_ = redo_.back();
  redo_.pop_back();
  return true;
}

namespace {
int floorDiv(int v, int d) { return v >= 0 ? v / d : -((-v + d - 1) / d); }
}  // namespace

bool CellAt(int x, int y, int& col, int& row) {
  col = floorDiv(x, kTile);
  row = floorDiv(y, kTile);
  return InGrid(col, row);
}

std::vector<std::pair<int, int>> CellsEntered(int x0, int y0, int x1, int y1) {
  std::vector<std::pair<int, int>> cells;
  // Points far outside the page cannot come from a pointer; the walk stays short.
  const auto clampPt = [](int v) { return std::clamp(v, -4 * kLayoutWidth, 4 * kLayoutWidth); };
  x0 = clampPt(x0), y0 = clampPt(y0), x1 = clampPt(x1), y1 = clampPt(y1);
  // One sample per pixel along the longer axis: no cell is narrower than a pixel.
  const int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  int lastCol = 0, lastRow = 0;
  bool lastIn = CellAt(x0, y0, lastCol, lastRow);
  for (int i = 1; i <= n; ++i) {
    const int x = x0 + static_cast<int>(static_cast<long long>(x1 - x0) * i / n);
    const int y = y0 + static_cast<int>(static_cast<long long>(y1 - y0) * i / n);
    int col = 0, row = 0;
    const bool in = CellAt(x, y, col, row);
    if (in == lastIn && col == lastCol && row == lastRow) continue;
    if (in) cells.emplace_back(col, row);
    lastIn = in;
    lastCol = col;
    lastRow = row;
  }
  return cells;
}

}  // namespace toyrail
