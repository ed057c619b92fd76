// The Bagage pictures composed from bagage.svg: the eight cell strips, the page picture
// with the photographed toy, and the toy shown when a game is lost.
#include <QPainter>

#include "bonus/BagagePage.h"
#include "ui/ArtCache.h"

namespace bagage {

namespace {

QImage blank(QSize size, qreal dpr) {
  QImage image(size * dpr, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(dpr);
  image.fill(Qt::transparent);
  return image;
}

QImage art(const QString& id, QSize size, qreal dpr) { return ui::ArtCache::instance().render(id, size, dpr); }

QString caseId(int picture) { return QStringLiteral("bagage_case_%1").arg(picture); }

}  // namespace

QString StripName(int look, int cellSize) {
  static const char* const kLooks[4] = {"iconimga", "Iconimgb", "Iconimgc", "Iconimgd"};
  return QString::fromLatin1(kLooks[look & 3]) + QString::number(cellSize);
}

QImage BagageStrip(int look, int cellSize, qreal dpr) {
  const QSize cell(cellSize, cellSize);
  QImage strip = blank(QSize(kStripPictures * cellSize, cellSize), dpr);
  QPainter p(&strip);
  const bool marked = look == kMarked || look == kMarkedLabelled;
  const bool labelled = look == kLabelled || look == kMarkedLabelled;
  const QImage floor = art(marked ? QStringLiteral("bagage_floorlit") : QStringLiteral("bagage_floor"), cell, dpr);
  for (int k = 0; k < kStripPictures; ++k) {
    const int x = k * cellSize;
    p.drawImage(x, 0, floor);
    if (k == 0) {
      // An empty labelled cell shows a faint tag on the floor: whatever arrives there
      // will carry a label.
      if (labelled) p.drawImage(x, 0, art(QStringLiteral("bagage_floortag"), cell, dpr));
    } else {
      p.drawImage(x, 0, art(caseId(k), cell, dpr));
      if (labelled) p.drawImage(x, 0, art(QStringLiteral("bagage_tag"), cell, dpr));
    }
    if (marked) p.drawImage(x, 0, art(QStringLiteral("bagage_select"), cell, dpr));
  }
  return strip;
}

QImage BagagePagePicture(qreal dpr) { return art(QStringLiteral("bagage_page"), QSize(700, 545), dpr); }

QImage BagageAppPicture(qreal dpr) {
  return art(QStringLiteral("bagage_app"), QSize(kAppWidth, kAppHeight), dpr);
}

QStringList BagageArtIds() {
  QStringList ids{QStringLiteral("bagage_floor"), QStringLiteral("bagage_floorlit"),
                  QStringLiteral("bagage_floortag"), QStringLiteral("bagage_tag"),
                  QStringLiteral("bagage_select"), QStringLiteral("bagage_page"),
                  QStringLiteral("bagage_app")};
  for (int k = 1; k < kStripPictures; ++k) ids << caseId(k);
  return ids;
}

}  // namespace bagage
