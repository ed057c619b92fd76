// The toy railway's pictures from assets/toyrail.svg.
#include "toyrail/ToyArt.h"

#include <QPainter>

#include "toyrail/Layout.h"
#include "toyrail/TrackMap.h"
#include "toyrail/Train.h"
#include "ui/ArtCache.h"

namespace toyrail {

namespace {

// Art-cache id of tile kind k: kind 3 gives "toyrail_tile_3". LayoutTilesStrip, PaletteGlyph and
// ToyArtIds all build their ids through it.
QString tileId(int kind) { return QStringLiteral("toyrail_tile_%1").arg(kind); }

QImage blank(QSize logical, qreal dpr) {
  // The image is sized in device pixels while painting uses logical units: at dpr 2, a 30 x 30
  // request becomes 60 x 60 pixels.
  QImage img(logical * dpr, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  img.setDevicePixelRatio(dpr);
  return img;
}

}  // namespace

QImage LayoutTilesStrip(qreal dpr) {
  // Slot 0 is left transparent because the loop starts at kind 1, so kind 0 draws nothing.
  QImage strip = blank(QSize(kTile * kTileKinds, kTile), dpr);
  QPainter p(&strip);
  for (int k = 1; k < kTileKinds; ++k)
    p.drawImage(QPointF(kTile * k, 0), ui::ArtCache::instance().render(tileId(k), QSize(kTile, kTile), dpr));
  return strip;
}

QImage LokFramesStrip(qreal dpr) {
  // The locomotive is rendered once and reused for every rotated frame.
  const QImage loco = ui::ArtCache::instance().render(QStringLiteral("toyrail_loco"), QSize(kLokoSize, kLokoSize), dpr);
  QImage strip = blank(QSize(kLokoSize * kLokoFrames, kLokoSize), dpr);
  QPainter p(&strip);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.setRenderHint(QPainter::Antialiasing);
  // The drawing points east; frame k is it turned k x 10 degrees about the frame's centre,
  // which is the point the locomotive stands on.
  const qreal half = kLokoSize / 2.0;
  for (int k = 0; k < kLokoFrames; ++k) {
    p.save();
    // Frame k's centre is at x = kLokoSize * k + half, so the rotation turns about that frame's
    // own middle.
    p.translate(kLokoSize * k + half, half);
    p.rotate(10.0 * k);
    // The drawing is centred on the translated origin, so rotating it keeps it inside its frame.
    p.drawImage(QRectF(-half, -half, kLokoSize, kLokoSize), loco);
    // Restoring drops this frame's translate and rotate; without it the rotations would add up
    // from frame to frame.
    p.restore();
  }
  return strip;
}

QImage TablePicture(qreal dpr, bool guides) {
  constexpr QSize kPage(700, 545);
  auto& art = ui::ArtCache::instance();
  QImage table = art.render(QStringLiteral("toyrail_table"), kPage, dpr);
  // When the table element cannot be rendered, the null image is returned without any painting on
  // it.
  if (table.isNull()) return table;
  QPainter p(&table);
  // The guides lie on the table top, under what stands on it.
  if (guides) p.drawImage(QPointF(0, 0), art.render(QStringLiteral("toyrail_table_guides"), kPage, dpr));
  // The items are drawn last, so they lie over the guides.
  p.drawImage(QPointF(0, 0), art.render(QStringLiteral("toyrail_table_items"), kPage, dpr));
  return table;
}

QImage PuzzlePicture(const QString& name, qreal dpr) {
  // Only "TintoyImg" gets a picture, and it is drawn without guides.
  return name == QLatin1String("TintoyImg") ? TablePicture(dpr, false) : QImage();
}

QImage TrackTilesImage() {
  const TrackMap& tiles = TrackTiles();
  QImage img(tiles.width(), tiles.height(), QImage::Format_RGB32);
  for (int y = 0; y < tiles.height(); ++y)
    for (int x = 0; x < tiles.width(); ++x) {
      const auto v = static_cast<std::uint32_t>(tiles.pixel(x, y));
      // The map value holds red in its low byte, then green, then blue. So 0x00FF8040 gives red
      // 0x40, green 0x80 and blue 0xFF.
      img.setPixel(x, y, qRgb(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF));
    }
  return img;
}

QImage MarkerPicture(const char* which, qreal dpr) {
  return ui::ArtCache::instance().render(QStringLiteral("toyrail_marker_") + QLatin1String(which), QSize(40, 40), dpr);
}

QImage PaletteGlyph(int kind, qreal dpr) {
  // A small framed picture of the tile itself: the palette shows what will be laid.
  QImage glyph = ui::ArtCache::instance().render(QStringLiteral("toyrail_glyph"), QSize(30, 30), dpr);
  // When the frame element is missing, a blank glyph still lets the tile be drawn.
  if (glyph.isNull()) glyph = blank(QSize(30, 30), dpr);
  QPainter p(&glyph);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // Kind 0 or below shows the eraser glyph.
  const QString id = kind > 0 ? tileId(kind) : QStringLiteral("toyrail_glyph_erase");
  // The 24 x 24 tile sits 3 pixels in from each edge of the 30 x 30 glyph.
  p.drawImage(QRectF(3, 3, 24, 24), ui::ArtCache::instance().render(id, QSize(24, 24), dpr));
  return glyph;
}

QImage ToyButtonFace(const char* which, QSize size, qreal dpr) {
  return ui::ArtCache::instance().render(QStringLiteral("toyrail_btn_") + QLatin1String(which), size, dpr);
}

QImage PlaceCursorPicture(qreal dpr) {
  return ui::ArtCache::instance().render(QStringLiteral("toyrail_cursor_place"), QSize(32, 32), dpr);
}

QStringList ToyArtIds() {
  QStringList ids{QStringLiteral("toyrail_loco"), QStringLiteral("toyrail_table"), QStringLiteral("toyrail_table_guides"),
                  QStringLiteral("toyrail_table_items"), QStringLiteral("toyrail_glyph"),
                  QStringLiteral("toyrail_glyph_erase"),  QStringLiteral("toyrail_marker_note"), QStringLiteral("toyrail_marker_key"),
                  QStringLiteral("toyrail_cursor_place")};
  // This lists the same kinds, 1 and up, that LayoutTilesStrip draws.
  for (int k = 1; k < kTileKinds; ++k) ids << tileId(k);
  for (const char* b : {"reset", "load", "save", "plus", "minus", "undo", "redo"}) ids << QStringLiteral("toyrail_btn_") + QLatin1String(b);
  return ids;
}

}  // namespace toyrail
