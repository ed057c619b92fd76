// The dialog plate: the abort panel's look (paper, a double frame, screws, cream button
// plates) for panels whose size follows their text.
#include "ui/DialogPlate.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace ui {

namespace {

// Paints the dialog plate in code. paintDialogPlate fills the frame colour to the window's edge,
// lays the paper and an inner line over it, sets a screw in each corner, then draws a button plate
// under each button rectangle. The corner screws and the button plates both use paintScrew, and
// the button plates' faces come from paintRaisedFace. paintDialogPlate saves and restores the
// painter around all of this, so the pens and brushes these helpers leave behind do not escape.
const QColor kInk(0x3B, 0x2A, 0x20);

void paintScrew(QPainter& p, QPointF at, qreal r) {
  // The gradient's centre sits up and to the left of the screw's middle, so the screw looks lit
  // from the top left. Its radius of 1.6 r puts the darkest stop beyond the rim.
  QRadialGradient g(at + QPointF(-0.3 * r, -0.4 * r), 1.6 * r);
  g.setColorAt(0, QColor(0xFF, 0xFD, 0xF5));
  g.setColorAt(0.6, QColor(0xC9, 0xC2, 0xB0));
  g.setColorAt(1, QColor(0x85, 0x7E, 0x6E));
  p.setBrush(g);
  p.setPen(QPen(kInk, 0.8));
  p.drawEllipse(at, r, r);
  p.setPen(QPen(kInk, 0.7));
  p.drawLine(at + QPointF(-0.6 * r, 0.42 * r), at + QPointF(0.6 * r, -0.42 * r));
}

void paintButtonPlate(QPainter& p, const QRect& button) {
  // The plate stands 0.8 px in at the top and left but 1.8 px at the right and bottom, leaving
  // room for the shadow. The shadow is moved 0.7 px right and 1.2 px down, then grown 1.6 px.
  const QRectF plate = QRectF(button).adjusted(0.8, 0.8, -1.8, -1.8);
  paintRaisedFace(p, plate, plate.translated(0.7, 1.2).adjusted(0, 0, 1.6, 1.6), QColor(0x3B, 0x2A, 0x20, 77),
                  {{0, QColor(0xFF, 0xF9, 0xE8)}, {1, QColor(0xEB, 0xD7, 0xA6)}}, QPen(kInk, 1.6), 5);
  QLinearGradient gloss(plate.topLeft(), plate.topLeft() + QPointF(0, plate.height() / 2));
  gloss.setColorAt(0, QColor(255, 255, 255, 115));
  gloss.setColorAt(1, QColor(255, 255, 255, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(gloss);
  // The gloss covers only the plate's top half and stops short of its sides.
  p.drawRoundedRect(plate.adjusted(1.7, 1.4, -1.7, -plate.height() / 2), 3, 3);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0x2F, 0x5D, 0x8C, 204), 1));
  p.drawRoundedRect(plate.adjusted(2.5, 2.5, -2.5, -2.5), 2.5, 2.5);
  const qreal y = plate.center().y();
  paintScrew(p, QPointF(plate.left() + 7.7, y), 2.2);
  paintScrew(p, QPointF(plate.right() - 7.7, y), 2.2);
}

}  // namespace

void paintRaisedFace(QPainter& p, const QRectF& face, const QRectF& shadow, const QColor& shadowColour,
                     const QGradientStops& stops, const QPen& outline, qreal radius) {
  p.setPen(Qt::NoPen);
  p.setBrush(shadowColour);
  p.drawRoundedRect(shadow, radius, radius);
  QLinearGradient fill(face.topLeft(), face.bottomLeft());
  fill.setStops(stops);
  p.setBrush(fill);
  p.setPen(outline);
  p.drawRoundedRect(face, radius, radius);
}

void paintDialogPlate(QPainter& p, QSize size, const DialogPlate& plate) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF all(QPointF(0, 0), QSizeF(size));
  // The frame fills the edge band square to the window: the paper's rounded corners lie
  // inside it, never against the window's light background.
  p.fillRect(all, plate.frame);
  p.setPen(QPen(plate.frame.darker(135), 1));
  p.setBrush(Qt::NoBrush);
  // The half-pixel inset centres the 1 px line on the outermost whole pixels.
  p.drawRect(all.adjusted(0.5, 0.5, -0.5, -0.5));
  QLinearGradient paper(0, 0, 0, size.height());
  paper.setColorAt(0, QColor(0xFF, 0xFB, 0xEE));
  paper.setColorAt(1, QColor(0xF6, 0xE9, 0xC8));
  p.setPen(Qt::NoPen);
  p.setBrush(paper);
  // The 5.5 px inset leaves a band of frame colour showing around the paper.
  p.drawRoundedRect(all.adjusted(5.5, 5.5, -5.5, -5.5), 5, 5);
  QColor line = plate.frame;
  line.setAlphaF(0.7);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(line, 1));
  // The inner line runs 4 px inside the paper's edge. The corner screws at 15 px lie inside it.
  p.drawRoundedRect(all.adjusted(9.5, 9.5, -9.5, -9.5), 4, 4);
  const qreal w = size.width(), h = size.height();
  for (QPointF at : {QPointF(15, 15), QPointF(w - 15, 15), QPointF(15, h - 15), QPointF(w - 15, h - 15)})
    paintScrew(p, at, 2.4);
  for (const QRect& b : plate.buttons) paintButtonPlate(p, b);
  p.restore();
}

}  // namespace ui
