// Checks that a picture drawn at device pixel ratio 2 is a sharper drawing of the same thing
// as at ratio 1, not the 1x picture blown up.
#pragma once

#include <QImage>
#include <QWidget>
#include <cstdlib>

namespace ratiocheck {

// A control and its children drawn into a picture at a device pixel ratio, as the screen
// would show them.
inline QImage grabAt(QWidget* w, qreal dpr) {
  QImage image(qRound(w->width() * dpr), qRound(w->height() * dpr), QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(dpr);
  image.fill(Qt::black);
  w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image.convertToFormat(QImage::Format_RGB32);
}

// The share of 2 x 2 blocks whose four pixels are not all alike: 0 for a pixel-doubled copy.
inline double detailShare(const QImage& image) {
  int blocks = 0, detailed = 0;
  for (int y = 0; y + 1 < image.height(); y += 2)
    for (int x = 0; x + 1 < image.width(); x += 2) {
      const QRgb p = image.pixel(x, y);
      ++blocks;
      if (image.pixel(x + 1, y) != p || image.pixel(x, y + 1) != p || image.pixel(x + 1, y + 1) != p) ++detailed;
    }
  return blocks ? double(detailed) / blocks : 0;
}

// The mean difference per channel between the 1x picture and the 2x one halved.
inline double meanDifference(const QImage& one, const QImage& two) {
  const QImage a1 = one.convertToFormat(QImage::Format_ARGB32);
  const QImage halved =
      two.scaled(one.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_ARGB32);
  double sum = 0;
  for (int y = 0; y < a1.height(); ++y)
    for (int x = 0; x < a1.width(); ++x) {
      const QRgb a = a1.pixel(x, y), b = halved.pixel(x, y);
      sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) +
             std::abs(qAlpha(a) - qAlpha(b));
    }
  return sum / (4.0 * a1.width() * a1.height());
}

// The picture's pixels at ratio 2 compared with ratio 1: twice the pixels each way, detail
// between neighbours, and the same picture when halved.
inline ::testing::AssertionResult sharpAtTwo(const QImage& one, const QImage& two, double minDetail = 0.05,
                                               double maxDifference = 8.0) {
  if (two.size() != one.size() * 2)
    return ::testing::AssertionFailure() << "sizes " << one.width() << "x" << one.height() << " and " << two.width()
                                         << "x" << two.height();
  const double detail = detailShare(two), diff = meanDifference(one, two);
  if (detail <= minDetail) return ::testing::AssertionFailure() << "a pixel-doubled copy (detail " << detail << ")";
  if (diff >= maxDifference) return ::testing::AssertionFailure() << "shows something else at 2x (mean difference " << diff << ")";
  return ::testing::AssertionSuccess();
}

}  // namespace ratiocheck
