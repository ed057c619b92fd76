// The ratio of device pixels to page pixels that pictures are made at. Header-only, so
// that the art cache (which does not link the rest of the layer) asks the same question.
#pragma once

#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <QSize>

namespace ui {

namespace detail {
inline qreal& fixedPixelRatio() {
  static qreal ratio = 0;
  return ratio;
}
}  // namespace detail

// The screen's ratio (the largest when there are several; 2 under QT_SCALE_FACTOR=2 or on
// a HiDPI screen), or what setPixelRatio chose. Every position and size in the program
// stays in page pixels; only pictures hold more pixels.
inline qreal pixelRatio() {
  if (detail::fixedPixelRatio() > 0) return detail::fixedPixelRatio();
  return qApp ? qApp->devicePixelRatio() : 1.0;
}

// Fixes the ratio (tests, the snapshot tool); 0 goes back to the screen's.
inline void setPixelRatio(qreal ratio) { detail::fixedPixelRatio() = ratio > 0 ? ratio : 0; }

// A picture's size in page pixels.
inline QSize pageSize(const QImage& image) {
  if (image.isNull()) return {};
  const qreal dpr = image.devicePixelRatio();
  return QSize(qRound(image.width() / dpr), qRound(image.height() / dpr));
}

// A transparent picture of `size` page pixels at `dpr` (0: pixelRatio()).
inline QImage blankPicture(QSize size, qreal dpr = 0) {
  if (dpr <= 0) dpr = pixelRatio();
  QImage image(qRound(size.width() * dpr), qRound(size.height() * dpr), QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(dpr);
  image.fill(Qt::transparent);
  return image;
}

// The part `rect` (device pixels, inside the picture) of a 32-bit picture, sharing its
// pixels instead of copying them: the part keeps the whole picture alive while it lives,
// and painting on it gives it pixels of its own.
inline QImage sharedPart(const QImage& source, const QRect& rect) {
  auto* keep = new QImage(source);
  QImage part(
      keep->constBits() + rect.y() * keep->bytesPerLine() + rect.x() * 4, rect.width(), rect.height(),
      keep->bytesPerLine(), keep->format(), [](void* kept) { delete static_cast<QImage*>(kept); }, keep);
  part.setDevicePixelRatio(source.devicePixelRatio());
  return part;
}

}  // namespace ui
