// Composes the main game's strips from board.svg, icons.svg and gamebtn.svg.
#include "maingame/BoardArt.h"

#include <QLinearGradient>
#include <QPainter>

#include "ui/ArtCache.h"
#include "ui/PixelRatio.h"

namespace maingame {

namespace {

constexpr int kCell = 42;
constexpr int kTiles = 6;
constexpr int kIcons = 30;
// Icons are rendered 42 pixels square, so each icon's slot keeps 8 transparent rows below it.
constexpr int kIconStripHeight = 50;
constexpr int kMarker = 16;

// Tiles drawn from art; 0 (open) and 4 (no cell) are transparent, and the open tile's
// highlight is the selection frame alone.
const char* const kTileIds[kTiles] = {nullptr, "board_layer1", "board_layer2", "board_layer3", nullptr,
                                       "board_star"};
constexpr const char* kSelectFrame = "board_select";

QImage blank(QSize size) { return ui::blankPicture(size); }

QImage render(const char* id, QSize size) {
  return ui::ArtCache::instance().render(QString::fromLatin1(id), size);
}

// The highlighted look: a third of the way to white, keeping the transparency.
QImage brightened(const QImage& source) {
  // The arithmetic below works on premultiplied values, so every source format is converted first.
  QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = line[x];
      const int a = qAlpha(p);
      // Premultiplied: white at this alpha is (a, a, a).
      auto lift = [a](int c) { return c + (a - c) * 2 / 5; };
      line[x] = qRgba(lift(qRed(p)), lift(qGreen(p)), lift(qBlue(p)), a);
    }
  }
  return image;
}

}  // namespace

QImage TileStrip(bool active) {
  QImage strip = blank(QSize(kTiles * kCell, kCell));
  QPainter painter(&strip);
  const QImage frame = render(kSelectFrame, QSize(kCell, kCell));
  // Tile t sits at x = 42 * t, so the six tiles make a strip 252 pixels wide.
  for (int t = 0; t < kTiles; ++t) {
    QImage tile = kTileIds[t] ? render(kTileIds[t], QSize(kCell, kCell)) : blank(QSize(kCell, kCell));
    // A missing art element leaves a transparent tile rather than a null image in the strip.
    if (tile.isNull()) tile = blank(QSize(kCell, kCell));
    // The no-cell tile (4) never gets a highlight. The open tile (0) starts transparent, so its
    // highlight is the frame alone.
    if (active && t != 4) {
      tile = brightened(tile);
      // This painter closes at the end of the block, so the tile is finished before it is drawn
      // into the strip.
      QPainter p(&tile);
      p.drawImage(0, 0, frame);
    }
    painter.drawImage(t * kCell, 0, tile);
  }
  return strip;
}

QImage CardBack(bool active) {
  QImage back = render("board_cardback", QSize(kCell, kCell));
  // Same fallback and highlight as the tiles, for the face-down card of the pairs levels.
  if (back.isNull()) back = blank(QSize(kCell, kCell));
  if (!active) return back;
  back = brightened(back);
  QPainter p(&back);
  p.drawImage(0, 0, render(kSelectFrame, QSize(kCell, kCell)));
  return back;
}

QImage IconStrip() {
  QImage strip = blank(QSize(kIcons * kCell, kIconStripHeight));
  QPainter painter(&strip);
  // Code k sits at x = 42 * k, so slot 0 (the empty icon) stays transparent. Codes without an
  // element are skipped, leaving their slots blank.
  for (int code = 1; code < kIcons; ++code) {
    const QString id = QStringLiteral("icons_%1").arg(code);
    if (!ui::ArtCache::instance().hasElement(id)) continue;
    painter.drawImage(code * kCell, 0, ui::ArtCache::instance().render(id, QSize(kCell, kCell)));
  }
  return strip;
}

QImage MarkerStrip() {
  QImage strip = blank(QSize(2 * kMarker, kMarker));
  QPainter painter(&strip);
  // The clock marker sits at x = 0 and the magnifier at x = 16.
  painter.drawImage(0, 0, render("gamebtn_clock", QSize(kMarker, kMarker)));
  painter.drawImage(kMarker, 0, render("gamebtn_magnifier", QSize(kMarker, kMarker)));
  return strip;
}

QImage MagicDisc() { return render("gamebtn_magic", QSize(kMagicDiscSize, kMagicDiscSize)); }

QImage PointerFrame() { return render("train_pointer", QSize(25, 14)); }

QImage GreenBar(int width, int height) {
  QImage bar = ui::blankPicture(QSize(width, height));
  QPainter painter(&bar);
  // Brighter and yellower than any station's grass, with dark edges, so that it reads on
  // grass, gravel and snow alike.
  QLinearGradient shade(0, 0, 0, height);
  // The gradient runs from top to bottom; afterwards its first and last rows are overdrawn with a
  // dark line.
  shade.setColorAt(0, QColor(0xD8, 0xF7, 0x8E));
  shade.setColorAt(0.45, QColor(0x8E, 0xD4, 0x3A));
  shade.setColorAt(1, QColor(0x4F, 0x9A, 0x22));
  painter.fillRect(bar.rect(), shade);
  painter.fillRect(QRect(0, 0, width, 1), QColor(0x2A, 0x4E, 0x16));
  painter.fillRect(QRect(0, height - 1, width, 1), QColor(0x2A, 0x4E, 0x16));
  return bar;
}

QImage GameButtonPicture(const QString& which, QSize size) {
  return ui::ArtCache::instance().render(QStringLiteral("gamebtn_") + which, size);
}

// Lists every art id these pictures and GameButtonPicture ask for: tile ids without the null
// slots, and icons 1 to 29 except code 15.
QStringList BoardArtIds() {
  QStringList ids;
  for (const char* id : kTileIds)
    if (id) ids << QString::fromLatin1(id);
  ids << QString::fromLatin1(kSelectFrame) << QStringLiteral("board_cardback");
  for (int code = 1; code < kIcons; ++code)
    if (code != 15) ids << QStringLiteral("icons_%1").arg(code);
  ids << QStringLiteral("train_pointer");
  for (const char* id : {"gamebtn_clock", "gamebtn_magnifier", "gamebtn_magic", "gamebtn_start",
                         "gamebtn_pause", "gamebtn_menu"})
    ids << QString::fromLatin1(id);
  return ids;
}

}  // namespace maingame
