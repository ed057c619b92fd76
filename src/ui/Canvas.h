// The drawing surface of a picture control: an image with the few operations the games
// use (copy a rectangle, fill, flood fill, lines, ellipses, text, pixels).
#pragma once

#include <QImage>
#include <QRect>
#include <functional>

#include "ui/Font.h"
#include "ui/PixelRatio.h"

namespace ui {

// Every coordinate and size of a canvas is in page pixels, whatever its image's device
// pixel ratio: a 2x canvas of 42 x 42 holds 84 x 84 pixels, and pixel(41, 41) reads the
// last of them.
class Canvas {
 public:
  int width() const { return size_.width(); }
  int height() const { return size_.height(); }
  QSize size() const { return size_; }
  bool isEmpty() const { return image_.isNull(); }
  // The picture in device pixels, carrying its ratio (so QPainter draws it at page size).
  const QImage& image() const { return image_; }
  qreal ratio() const { return image_.isNull() ? 1.0 : image_.devicePixelRatio(); }

  // A new transparent picture of the given size, at pixelRatio().
  void setSize(int w, int h);
  // Takes a copy of the picture (converted to ARGB32 premultiplied) at the picture's own
  // ratio: its page size is its pixel size divided by that.
  void assign(const QImage& picture);
  // Copies src's rectangle (in src's page pixels) onto dst, stretched when the sizes
  // differ; alpha is copied, not blended.
  void copyRect(const QRect& dst, const QImage& src, const QRect& srcRect);
  void copyRect(const QRect& dst, const Canvas& src, const QRect& srcRect) {
    copyRect(dst, src.image(), srcRect);
  }
  // Draws src over the picture at (x, y), blending by alpha.
  void draw(int x, int y, const QImage& src);
  // Draws src's rectangle (in src's page pixels) over the picture at (x, y).
  void draw(int x, int y, const QImage& src, const QRect& srcRect);
  void fillRect(const QRect& r, int colour);
  // Fills the connected area of pixels that have exactly the colour of `target`,
  // starting at (x, y), with `colour` (a surface fill). The fill runs over device pixels,
  // so a 2x outline keeps it in as a 1x one does.
  void floodFill(int x, int y, int colour, int target);
  void line(int x1, int y1, int x2, int y2, int colour, int width = 1);
  void ellipse(const QRect& r, int penColour, int brushColour);
  void textOut(int x, int y, const QString& text, const Font& font);
  // The colour at page pixel (x, y) (its top-left device pixel) in the game's integer
  // form; -1 outside the picture.
  int pixel(int x, int y) const;
  // Sets every device pixel of page pixel (x, y).
  void setPixel(int x, int y, int colour);

  // Called after every change, so that the control showing the picture repaints.
  std::function<void()> changed;

 private:
  void touched() {
    if (changed) changed();
  }
  QPoint device(int x, int y) const;
  QImage image_;
  QSize size_;
};

}  // namespace ui
