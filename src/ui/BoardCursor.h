// The board cursor: the cell of a game's board that the keyboard points at, ringed in the
// focus mark's ink and brass. Every board of the program uses this one cursor.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <functional>
#include <memory>

#include "ui/Component.h"

class QWidget;

namespace ui {

// Like the focus mark, the cursor is seen only by those who play from the keyboard: the
// first arrow key on a board shows it, where the pointer last was over the board or else
// in the board's middle, and the next mouse press anywhere hides it again. Arrow keys
// move it one cell and stop at the board's edges.
class BoardCursor {
 public:
  BoardCursor();
  ~BoardCursor();
  BoardCursor(const BoardCursor&) = delete;
  BoardCursor& operator=(const BoardCursor&) = delete;

  // The board: a control of cols x rows cells, each at cellRect (in the control's own
  // coordinates). Call again when the board changes its size.
  void attach(Control& board, int cols, int rows, std::function<QRect(int col, int row)> cellRect);
  int cols() const { return cols_; }
  int rows() const { return rows_; }

  bool shown() const { return shown_; }
  QPoint cell() const { return cell_; }
  // The middle of the cell in the board control's coordinates, where a press would act.
  QPoint centre() const;

  // The column and row steps of an arrow key; (0, 0) for any other key.
  static QPoint step(int key);
  static bool isArrow(int key) { return !step(key).isNull(); }
  // Return and Enter (one key number), and Space.
  static bool isAction(int key);

  // An arrow key: shows a hidden cursor without moving it, or moves a shown one. False
  // for any other key.
  bool arrow(int key);
  // Shows the cursor (where the pointer last was, or in the middle) and leaves a shown
  // one where it is.
  void show();
  void hide();
  // Shows the cursor on that cell (a mark the game puts somewhere itself).
  void showAt(QPoint cell);
  // Puts the cursor on a cell, stopping at the edges; shown or not.
  void moveTo(QPoint cell);

  // Whether a key on the board's page belongs to the board rather than to the control
  // the keyboard focus rests on: a focused button takes Return and Space, a focused
  // slider, list or option takes the arrow keys too.
  bool boardKey(int key) const;
  // Takes the keyboard focus off a control of the board's window, so that the keys that
  // follow reach the board.
  void takeFocus() const;

  // The keys every board shares, for a page's key handler: an arrow key shows or moves
  // the cursor and takes the focus off a button so that the board has the keys; Return
  // (and Space, unless the game gives Space a meaning of its own) shows a hidden cursor or
  // calls press, once per press of the key. Sets key to 0 when it took the key.
  void keyDown(int& key, const Shift& shift, const std::function<void()>& press, bool space = true);

  // Called after every change of cell (by keys or by moveTo) while the cursor is shown,
  // and when it is shown or hidden.
  std::function<void()> onChange;

  // Where the pointer was last seen over the board, in the board's coordinates; for the
  // games and tests that tell it themselves.
  void pointerAt(QPoint boardPoint);

 private:
  class Watcher;
  void place();
  QPoint cellUnder(QPoint boardPoint) const;
  QPointer<QWidget> board_;
  QPointer<QWidget> ring_;
  std::unique_ptr<Watcher> watcher_;
  std::function<QRect(int, int)> cellRect_;
  int cols_ = 0, rows_ = 0;
  QPoint cell_;
  QPoint pointer_{-1, -1};
  bool shown_ = false;
};

}  // namespace ui
