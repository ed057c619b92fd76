// The picture canvas.
#include "ui/Canvas.h"

#include <QPainter>
#include <QtMath>
#include <vector>

namespace ui {

namespace {
// Game colours are opaque here, since toQColor builds colours without an alpha, so floodFill
// compares image pixels against full-alpha values.
QRgb toRgb(int colour) { return toQColor(colour).rgba(); }
}  // namespace

void Canvas::setSize(int w, int h) {
  // Negative sizes clamp to zero.
  size_ = QSize(qMax(0, w), qMax(0, h));
  // The board's 260 sprites start blank: they share one blank picture, each detaching
  // only when it is drawn on.
  static QImage lastBlank;
  // The cached blank is rebuilt only when the page size or pixel ratio differs from the previous
  // call, so a run of same-sized canvases all share one image.
  if (lastBlank.isNull() || pageSize(lastBlank) != size_ || lastBlank.devicePixelRatio() != pixelRatio())
    lastBlank = blankPicture(size_);
  image_ = lastBlank;
  touched();
}

void Canvas::assign(const QImage& picture) {
  // The fixed format lets floodFill read each scanline as an array of QRgb values.
  image_ = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  size_ = pageSize(image_);
  touched();
}

QPoint Canvas::device(int x, int y) const {
  const qreal dpr = ratio();
  // Device pixels are floored: at ratio 1.5, page x = 3 maps to device x = floor(4.5) = 4.
  return dpr == 1.0 ? QPoint(x, y) : QPoint(qFloor(x * dpr), qFloor(y * dpr));
}

void Canvas::copyRect(const QRect& dst, const QImage& src, const QRect& srcRect) {
  if (image_.isNull() || src.isNull()) return;
  // QPainter takes the target in page pixels but the source in the source's own pixels.
  const qreal sdpr = src.devicePixelRatio();
  // At a 2x source, a srcRect of (10, 0, 20, 20) becomes the device rectangle (20, 0, 40, 40).
  const QRectF from(srcRect.x() * sdpr, srcRect.y() * sdpr, srcRect.width() * sdpr, srcRect.height() * sdpr);
  QPainter p(&image_);
  // Source mode replaces the target pixels, alpha included, instead of blending over them.
  p.setCompositionMode(QPainter::CompositionMode_Source);
  // A 1x picture on a 2x canvas is doubled pixel for pixel, so colours stay exact; only
  // a real stretch or a finer source is smoothed.
  p.setRenderHint(QPainter::SmoothPixmapTransform, dst.size() != srcRect.size() || sdpr > ratio());
  p.drawImage(QRectF(dst), src, from);
  p.end();
  touched();
}

void Canvas::draw(int x, int y, const QImage& src) {
  if (image_.isNull() || src.isNull()) return;
  QPainter p(&image_);
  // The default composition mode blends src over the picture by its alpha.
  p.drawImage(x, y, src);
  p.end();
  touched();
}

void Canvas::draw(int x, int y, const QImage& src, const QRect& srcRect) {
  if (image_.isNull() || src.isNull()) return;
  const qreal sdpr = src.devicePixelRatio();
  const QRectF from(srcRect.x() * sdpr, srcRect.y() * sdpr, srcRect.width() * sdpr, srcRect.height() * sdpr);
  QPainter p(&image_);
  p.setRenderHint(QPainter::SmoothPixmapTransform, sdpr > ratio());
  p.drawImage(QRectF(x, y, srcRect.width(), srcRect.height()), src, from);
  p.end();
  touched();
}

void Canvas::fillRect(const QRect& r, int colour) {
  if (image_.isNull()) return;
  QPainter p(&image_);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  // Source mode writes the colour's full alpha over any transparency in the rectangle.
  p.fillRect(r, toQColor(colour));
  p.end();
  touched();
}

void Canvas::floodFill(int px, int py, int colour, int target) {
  const QPoint start = device(px, py);
  const int x = start.x(), y = start.y();
  if (!image_.rect().contains(x, y)) return;
  const QRgb from = toRgb(target);
  const QRgb to = toRgb(colour);
  // When from equals to, the filled pixels would still match from and the stack would never drain,
  // so this case returns at once.
  if (from == to || image_.pixel(x, y) != from) return;
  // Scanline fill with an explicit stack: pictures are small, recursion is not needed.
  std::vector<QPoint> stack{{x, y}};
  const int w = image_.width(), h = image_.height();
  while (!stack.empty()) {
    QPoint pt = stack.back();
    stack.pop_back();
    auto* row = reinterpret_cast<QRgb*>(image_.scanLine(pt.y()));
    int l = pt.x();
    // A seed may already have been filled through another span before it is popped.
    if (row[l] != from) continue;
    while (l > 0 && row[l - 1] == from) --l;
    int r = pt.x();
    while (r < w - 1 && row[r + 1] == from) ++r;
    for (int i = l; i <= r; ++i) row[i] = to;
    for (int ny : {pt.y() - 1, pt.y() + 1}) {
      if (ny < 0 || ny >= h) continue;
      auto* nrow = reinterpret_cast<const QRgb*>(image_.constScanLine(ny));
      for (int i = l; i <= r; ++i)
        if (nrow[i] == from && (i == l || nrow[i - 1] != from)) stack.push_back({i, ny});
    }
  }
  touched();
}

void Canvas::line(int x1, int y1, int x2, int y2, int colour, int width) {
  if (image_.isNull()) return;
  QPainter p(&image_);
  p.setPen(QPen(toQColor(colour), width));
  p.drawLine(x1, y1, x2, y2);
  p.end();
  touched();
}

void Canvas::ellipse(const QRect& r, int penColour, int brushColour) {
  if (image_.isNull()) return;
  QPainter p(&image_);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(penColour == kColourNone ? QPen(Qt::NoPen) : QPen(toQColor(penColour)));
  p.setBrush(brushColour == kColourNone ? QBrush(Qt::NoBrush) : QBrush(toQColor(brushColour)));
  // Shrinking the right and bottom edges by one pixel keeps the outline inside r's pixels.
  p.drawEllipse(r.adjusted(0, 0, -1, -1));
  p.end();
  touched();
}

void Canvas::textOut(int x, int y, const QString& text, const Font& font) {
  if (image_.isNull()) return;
  QPainter p(&image_);
  p.setRenderHint(QPainter::TextAntialiasing);
  QFont f = font.toQFont();
  p.setFont(f);
  p.setPen(toQColor(font.colour));
  // y is the text's top, and drawText takes a baseline, so the font's ascent is added.
  p.drawText(QPoint(x, y + QFontMetrics(f).ascent()), text);
  p.end();
  touched();
}

int Canvas::pixel(int x, int y) const {
  // The page bounds are checked first, then the mapped device point.
  if (x < 0 || y < 0 || x >= size_.width() || y >= size_.height()) return -1;
  const QPoint d = device(x, y);
  if (!image_.rect().contains(d)) return -1;
  QColor c = QColor::fromRgba(image_.pixel(d));
  // fromQColor keeps only red, green and blue, so the alpha is dropped.
  return fromQColor(c);
}

void Canvas::setPixel(int x, int y, int colour) {
  if (x < 0 || y < 0 || x >= size_.width() || y >= size_.height()) return;
  const QPoint d = device(x, y);
  const QPoint end = device(x + 1, y + 1);
  const QRgb rgb = toRgb(colour);
  // The span runs from floor(x·dpr) to floor((x+1)·dpr), and is at least one pixel wide: at 2x,
  // page x = 3 sets device x = 6 and 7.
  for (int dy = d.y(); dy < qMax(end.y(), d.y() + 1) && dy < image_.height(); ++dy)
    for (int dx = d.x(); dx < qMax(end.x(), d.x() + 1) && dx < image_.width(); ++dx)
      image_.setPixel(dx, dy, rgb);
  touched();
}

}  // namespace ui
