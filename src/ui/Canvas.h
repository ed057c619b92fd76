// The drawing surface of a picture control: an image with the few operations the games
// use (copy a rectangle, fill, flood fill, lines, ellipses, text, pixels).
#pragma once

#include <QImage>
#include <QRect>
#include <functional>

#include "ui/Font.h"

namespace ui {

class Canvas {
 public:
  int width() const { return image_.width(); }
  int height() const { return image_.height(); }
  bool isEmpty() const { return image_.isNull(); }
  const QImage& image() const { return image_; }

  // A new transparent picture of the given size.
  void setSize(int w, int h);
  // Takes a copy of the picture (converted to ARGB32 premultiplied).
  void assign(const QImage& picture);
  // Copies src's rectangle onto dst, stretched when the sizes differ; alpha is copied,
  // not blended.
  void copyRect(const QRect& dst, const QImage& src, const QRect& srcRect);
  void copyRect(const QRect& dst, const Canvas& src, const QRect& srcRect) {
    copyRect(dst, src.image(), srcRect);
  }
  // Draws src over the picture at (x, y), blending by alpha.
  void draw(int x, int y, const QImage& src);
  void fillRect(const QRect& r, int colour);
  // Fills the connected area of pixels that have exactly the colour of `target`,
  // starting at (x, y), with `colour` (a surface fill).
  void floodFill(int x, int y, int colour, int target);
  void line(int x1, int y1, int x2, int y2, int colour, int width = 1);
  void ellipse(const QRect& r, int penColour, int brushColour);
  void textOut(int x, int y, const QString& text, const Font& font);
  // The colour at (x, y) in the game's integer form; -1 outside the picture.
  int pixel(int x, int y) const;
  void setPixel(int x, int y, int colour);

  // Called after every change, so that the control showing the picture repaints.
  std::function<void()> changed;

 private:
  void touched() {
    if (changed) changed();
  }
  QImage image_;
};

}  // namespace ui
