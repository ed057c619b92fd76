// What the two puzzle windows share: keeping a window whole on the screen, and the pixel
// density of their pictures.
#pragma once

#include <QGuiApplication>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdio>

#include "ui/PixelRatio.h"

namespace puzzles {

// The top-left corner nearest to `wanted` at which a window of `frame` size lies wholly
// inside `area` (the screen's available geometry); a window larger than the area keeps
// its top-left corner on it.
inline QPoint keepOnScreen(QPoint wanted, QSize frame, const QRect& area) {
  int x = qMin(wanted.x(), area.left() + area.width() - frame.width());
  int y = qMin(wanted.y(), area.top() + area.height() - frame.height());
  return {qMax(x, area.left()), qMax(y, area.top())};
}

// Pixels per logical pixel of the puzzles' pictures: the densest screen's (the ratio every
// picture of the game is made at), so that they stay crisp wherever the window is moved.
inline qreal pictureRatio() { return qMax<qreal>(1.0, ui::pixelRatio()); }

// With ROLVEX_PUZZLE_AID set, the puzzles write what a player studying the screen would know
// (the shuffle's steps, where each piece lies) to standard error, so that a script can play
// them through the real window system.
inline void aidTrace(const QString& line) {
  static const bool on = qEnvironmentVariableIsSet("ROLVEX_PUZZLE_AID");
  if (!on) return;
  std::fprintf(stderr, "%s\n", qPrintable(line));
  std::fflush(stderr);
}

}  // namespace puzzles
