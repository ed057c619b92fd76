// Colours as the game stores them: red in the low byte, green in the middle, blue in
// the high byte; negative values name system colours (button face, window, text).
#pragma once

#include <QColor>

namespace ui {

constexpr int kColourBtnFace = -16777201;
constexpr int kColourWindow = -16777211;
constexpr int kColourWindowText = -16777208;
constexpr int kColourNone = 0x1FFFFFFF;  // "no colour set": the widget keeps its own

inline constexpr int rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

inline QColor toQColor(int c) {
  switch (c) {
    case kColourBtnFace: return QColor(240, 240, 240);
    case kColourWindow: return QColor(255, 255, 255);
    case kColourWindowText: return QColor(0, 0, 0);
    default: break;
  }
  if (c < 0) return QColor(240, 240, 240);
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

inline int fromQColor(const QColor& q) { return rgb(q.red(), q.green(), q.blue()); }

}  // namespace ui
