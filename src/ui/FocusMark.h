// The focus mark: a ring in the game's colours around the tab stop that has the keyboard
// focus, shown only while the player uses the keyboard.
#pragma once

class QKeyEvent;
class QPainter;
class QRectF;
class QWidget;

namespace ui {

// Desktop games show where the keyboard is only to those who use it: the mark appears at
// the first key press and goes at the next mouse press, so a player who only uses the
// mouse never sees it. It rings the controls made tab stops (Control::setTabStop) and
// follows them as they move, hide or lose the focus.
class FocusMark {
 public:
  // Starts watching the keyboard, the mouse and the focus; later calls do nothing.
  static void install();
  static bool keyboardInUse();
  // What a key press or a mouse press would do; for tools that draw a page as a keyboard
  // player sees it.
  static void setKeyboardInUse(bool on);
  // A key pressed somewhere in the program (forms with key preview report theirs before
  // acting on them, so a panel they open already shows its mark).
  static void keyPressed(const QKeyEvent& key);
  // Lets the mark ring the widget while it has the focus.
  static void setRinged(QWidget* widget, bool on);
  // The ring around `widget` also takes in `continuation`, a label beside it that goes on
  // with its caption (a check box whose text runs onto a second line), so the ring never
  // cuts through that text.
  static void setRingedWith(QWidget* widget, QWidget* continuation);
  // The control ringed now, or null.
  static QWidget* marked();
  // How far the ring reaches outside the control's edge, in pixels.
  static constexpr int kOutside = 3;
  // A widget over `parent` that shows only the ring over its whole rectangle and lets the
  // mouse through: place it around what it marks.
  static QWidget* makeRing(QWidget* parent);
  // Paints the ring inside `area`: a 1 px ink line, a 2 px brass band with a lighter top
  // and a 1 px ink line, each on whole pixels. The board cursor wears the same ring.
  static void paintRing(QPainter& painter, const QRectF& area);
};

}  // namespace ui
