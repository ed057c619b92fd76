// The board cursor: its cell, its keys and its ring, an overlay beside the board so that
// nothing the board draws or raises covers it.
#include "ui/BoardCursor.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QWidget>

#include "ui/Component.h"
#include "ui/FocusMark.h"
#include "ui/Keys.h"

namespace ui {

namespace {
// The ring straddles the cell's edge: it reaches this far outside it, over the grid line,
// so that it frames the picture rather than covering it.
constexpr int kRingOutside = 2;
}  // namespace

// Watches the program's mouse: a press anywhere hides the cursor, and the pointer's place
// over the board is where the cursor next appears.
class BoardCursor::Watcher : public QObject {
 public:
  // The filter is installed on the whole application, so presses on any widget reach it.
  explicit Watcher(BoardCursor& owner) : owner_(owner) { qApp->installEventFilter(this); }

 protected:
  // The filter never consumes an event. A move or press over the board or its children records the
  // pointer in board coordinates, and any press or double-click, on the board or anywhere else,
  // hides the cursor.
  bool eventFilter(QObject* watched, QEvent* e) override {
    const QEvent::Type t = e->type();
    if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonDblClick && t != QEvent::MouseMove) return false;
    QWidget* board = owner_.board_.data();
    auto* w = qobject_cast<QWidget*>(watched);
    if (board && w && (w == board || board->isAncestorOf(w)))
      owner_.pointerAt(board->mapFromGlobal(static_cast<QMouseEvent*>(e)->globalPosition().toPoint()));
    if (t != QEvent::MouseMove) owner_.hide();
    return false;
  }

 private:
  BoardCursor& owner_;
};

BoardCursor::BoardCursor() = default;

BoardCursor::~BoardCursor() {
  watcher_.reset();
  delete ring_.data();
}

// Counts below 1 become 1, so the clamps always have a valid range. A ring held under another
// parent is deleted, and place() makes one in the board's parent when none is held. The current
// cell is kept, clamped into the new grid.
void BoardCursor::attach(Control& board, int cols, int rows, std::function<QRect(int, int)> cellRect) {
  board_ = board.widget();
  cols_ = std::max(cols, 1);
  rows_ = std::max(rows, 1);
  cellRect_ = std::move(cellRect);
  if (!watcher_ && qApp) watcher_ = std::make_unique<Watcher>(*this);
  if (ring_ && board_ && ring_->parentWidget() != board_->parentWidget()) delete ring_.data();
  cell_ = {std::clamp(cell_.x(), 0, cols_ - 1), std::clamp(cell_.y(), 0, rows_ - 1)};
  place();
}

QPoint BoardCursor::centre() const {
  const QRect r = cellRect_ ? cellRect_(cell_.x(), cell_.y()) : QRect();
  return r.center();
}

QPoint BoardCursor::step(int key) {
  switch (key) {
    case kKeyLeft: return {-1, 0};
    case kKeyRight: return {1, 0};
    case kKeyUp: return {0, -1};
    case kKeyDown: return {0, 1};
    default: return {};
  }
}

bool BoardCursor::isAction(int key) { return key == kKeyReturn || key == kKeySpace; }

// The first arrow only shows the cursor. Later arrows move it one cell, clamped at the edges, and
// any other key returns false.
bool BoardCursor::arrow(int key) {
  const QPoint d = step(key);
  if (d.isNull()) return false;
  if (!shown_)
    show();
  else
    moveTo(cell_ + d);
  return true;
}

// Every cell is scanned, columns outermost, and the first whose rectangle holds p is returned;
// (-1,-1) means no cell does.
QPoint BoardCursor::cellUnder(QPoint p) const {
  if (!cellRect_) return {-1, -1};
  for (int c = 0; c < cols_; ++c)
    for (int r = 0; r < rows_; ++r)
      if (cellRect_(c, r).contains(p)) return {c, r};
  return {-1, -1};
}

void BoardCursor::pointerAt(QPoint boardPoint) { pointer_ = boardPoint; }

void BoardCursor::show() {
  if (shown_) return;
  const QPoint under = cellUnder(pointer_);
  // Under the pointer when it is over a cell, else the middle cell: a 7 by 5 grid gives (3, 2).
  cell_ = under.x() >= 0 ? under : QPoint(cols_ / 2, rows_ / 2);
  shown_ = true;
  place();
  if (onChange) onChange();
}

void BoardCursor::showAt(QPoint cell) {
  const bool was = shown_;
  shown_ = true;
  // No clamped cell equals (-1,-1), so moveTo always treats the target as new and places the ring.
  cell_ = {-1, -1};
  moveTo(cell);
  // moveTo already reports a move while shown, so this call adds only the report that the cursor
  // appeared.
  if (!was && onChange) onChange();
}

void BoardCursor::hide() {
  if (!shown_) return;
  shown_ = false;
  place();
  if (onChange) onChange();
}

void BoardCursor::moveTo(QPoint cell) {
  const QPoint to(std::clamp(cell.x(), 0, cols_ - 1), std::clamp(cell.y(), 0, rows_ - 1));
  if (to == cell_) return;
  cell_ = to;
  // A pointer left where it was is no longer where the keyboard player is.
  pointer_ = {-1, -1};
  place();
  if (shown_ && onChange) onChange();
}

void BoardCursor::place() {
  QWidget* board = board_.data();
  // Whenever the cursor is hidden or cannot be placed, the ring is hidden too.
  if (!shown_ || !board || !board->parentWidget() || !cellRect_) {
    if (ring_) ring_->hide();
    return;
  }
  if (!ring_) ring_ = FocusMark::makeRing(board->parentWidget());
  // The ring lives in the board's parent, so the cell is shifted by the board's position there;
  // raise keeps the ring above the board.
  const QRect cell = cellRect_(cell_.x(), cell_.y()).translated(board->pos());
  ring_->setGeometry(cell.adjusted(-kRingOutside, -kRingOutside, kRingOutside, kRingOutside));
  ring_->raise();
  ring_->show();
}

// The board takes every key when no visible widget of its window has focus. Return and Space go to
// the board unless focus sits on some other widget reachable by Tab. Arrows go to the board unless
// a slider, combo box, radio button or line edit has focus.
bool BoardCursor::boardKey(int key) const {
  QWidget* focus = QApplication::focusWidget();
  QWidget* board = board_.data();
  if (!focus || !board || focus->window() != board->window() || !focus->isVisible()) return true;
  if (isAction(key)) return !(focus->focusPolicy() & Qt::TabFocus) || focus == board;
  if (isArrow(key))
    return !(qobject_cast<QAbstractSlider*>(focus) || qobject_cast<QComboBox*>(focus) ||
             qobject_cast<QRadioButton*>(focus) ||
             qobject_cast<QLineEdit*>(focus));
  return true;
}

// key becomes 0 when it is consumed, so the caller ignores it. Space counts only when space is
// true, and a repeated Return or Space is swallowed without acting.
void BoardCursor::keyDown(int& key, const Shift& shift, const std::function<void()>& press, bool space) {
  if (!board_ || !board_->isVisibleTo(board_->window()) || !boardKey(key)) return;
  if (isArrow(key)) {
    // With focus cleared in the board's window, later Return and Space keys are taken by the board
    // as well.
    takeFocus();
    arrow(key);
    key = 0;
  } else if (key == kKeyReturn || (space && key == kKeySpace)) {
    key = 0;
    if (shift.repeat) return;
    if (!shown_)
      show();
    else if (press)
      press();
  }
}

void BoardCursor::takeFocus() const {
  QWidget* focus = QApplication::focusWidget();
  QWidget* board = board_.data();
  if (focus && board && focus->window() == board->window()) focus->clearFocus();
}

}  // namespace ui
