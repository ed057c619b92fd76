// The game's dialog plate, drawn in code so that it fits any size: cream paper inside an
// enamel frame that runs square to the window's edge, a screw in each corner, and a cream
// enamel plate under each button that lies flat on it.
#pragma once

#include <QColor>
#include <QGradient>
#include <QPen>
#include <QRect>
#include <QSize>
#include <vector>

class QPainter;

namespace ui {

struct DialogPlate {
  QColor frame;                // the frame's colour: signal red for questions, enamel blue for news
  std::vector<QRect> buttons;  // where the flat buttons lie
};

// The raised face the game's plates, key caps and button plates are made of: a translucent
// shadow in `shadow`, then `face` filled from top to bottom with `stops` inside `outline`,
// both rounded by `radius`. The painter keeps the outline's pen and the fill's brush.
void paintRaisedFace(QPainter& painter, const QRectF& face, const QRectF& shadow, const QColor& shadowColour,
                     const QGradientStops& stops, const QPen& outline, qreal radius);

// How far in from the window's edge the paper begins; text belongs inside kDialogPlateInset
// plus a margin.
inline constexpr int kDialogPlateInset = 12;

// Paints the plate over the whole of `size` (no corner is left unpainted, so no light
// corner shows behind the rounded frame).
void paintDialogPlate(QPainter& painter, QSize size, const DialogPlate& plate);

// The colours of the game's panels.
inline QColor dialogRed() { return QColor(0xC8, 0x37, 0x2D); }
inline QColor dialogBlue() { return QColor(0x2F, 0x5D, 0x8C); }

}  // namespace ui
