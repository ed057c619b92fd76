// The Bagage pictures composed from bagage.svg: the eight cell strips, the page picture
// with the photographed toy, the toy shown when a game is lost, and the announcement discs.
#include <QPainter>
#include <QPainterPath>

#include "ui/Colour.h"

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

// The disc of an announcement: inset so that it is 12 pixels across at 64 and 10 at 48.
int discInset(int cellSize) { return cellSize == 64 ? 26 : 19; }

// The kinds' shapes inside the disc, in pixels from the disc's centre (which lies on a
// pixel corner, so that whole coordinates stay crisp at ratio 1). The 64 cell's disc leaves
// a round 10 pixels inside its outline, the 48 cell's 8.
QPainterPath discShape(int kind, bool small) {
  QPainterPath path;
  path.setFillRule(Qt::WindingFill);
  auto box = [&path](qreal x1, qreal y1, qreal x2, qreal y2) { path.addRect(QRectF(QPointF(x1, y1), QPointF(x2, y2))); };
  switch (kind) {
    case 1:  // the wide leather case: a low body and its handle on top
      if (small) {
        box(-3, -1, 3, 1);
        box(-1, -2, 1, -1);
      } else {
        box(-4, -1, 4, 2);
        box(-2, -3, 2, -2);
        box(-2, -2, -1, -1);
        box(1, -2, 2, -1);
      }
      break;
    case 2:  // the hat box: a round lid, seen from above
      path.setFillRule(Qt::OddEvenFill);
      path.addEllipse(QPointF(0, 0), small ? 3 : 3.5, small ? 3 : 3.5);
      path.addEllipse(QPointF(0, 0), small ? 1.2 : 1.5, small ? 1.2 : 1.5);
      break;
    case 3:  // the trunk: its two crossing straps
      if (small) {
        box(-1, -3, 1, 3);
        box(-3, -1, 3, 1);
      } else {
        box(-1, -4, 1, 4);
        box(-4, -1, 4, 1);
      }
      break;
    case 4: {  // the doctor's bag: wide at the foot, narrow at the clasp
      const qreal foot = small ? 2 : 3, half = small ? 3 : 3.5, top = small ? -3 : -4;
      path.moveTo(-half, foot);
      path.lineTo(half, foot);
      path.lineTo(0, top);
      path.closeSubpath();
      break;
    }
    case 5:  // the tall case
      if (small) box(-2, -3, 2, 3);
      else box(-2, -4, 2, 4);
      break;
    default:
      break;
  }
  return path;
}

}  // namespace

void DrawAnnouncement(QPainter& painter, const QRect& cell, int kind, int cellSize) {
  if (kind < 1 || kind > kSuitcaseKinds) return;
  const DiscColours& c = kDiscColours[kind];
  const int inset = discInset(cellSize);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(ui::toQColor(c.outline), 1.5));
  painter.setBrush(ui::toQColor(c.fill));
  painter.drawEllipse(QRectF(cell.adjusted(inset, inset, -inset, -inset)));
  // Cream on the red disc, ink on the light ones and on the magenta: whichever stands
  // further from the disc's colour.
  const QColor mark = kind == 1 ? QColor(0xFB, 0xF3, 0xDE) : QColor(0x3B, 0x2A, 0x20);
  painter.setPen(Qt::NoPen);
  painter.setBrush(mark);
  painter.translate(QRectF(cell).center());
  painter.drawPath(discShape(kind, cellSize != 64));
  painter.restore();
}

QImage AnnouncementPicture(int kind, int cellSize, qreal dpr) {
  QImage image = blank(QSize(cellSize, cellSize), dpr);
  QPainter p(&image);
  DrawAnnouncement(p, QRect(0, 0, cellSize, cellSize), kind, cellSize);
  return image;
}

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
