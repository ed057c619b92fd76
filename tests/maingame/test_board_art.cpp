// Tests of the main game's pictures: every art id exists, the strips have their sizes and
// their blank places, the highlighted tiles differ, and the fourteen match icons differ in
// shape, not only in colour.
#include <gtest/gtest.h>

#include <QImage>

#include "maingame/BoardArt.h"
#include "ui/ArtCache.h"

namespace {

using namespace maingame;

bool blank(const QImage& image, const QRect& r) {
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (qAlpha(image.pixel(x, y)) != 0) return false;
  return true;
}

int opaquePixels(const QImage& image, const QRect& r) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) n += qAlpha(image.pixel(x, y)) > 128;
  return n;
}

QRect cell(int k, int size = 42) { return QRect(k * size, 0, size, size); }

TEST(BoardArt, EveryIdExists) {
  for (const QString& id : BoardArtIds()) EXPECT_TRUE(ui::ArtCache::instance().hasElement(id)) << id.toStdString();
}

TEST(BoardArt, StripsHaveTheirSizesAndBlankPlaces) {
  const QImage icons = IconStrip();
  ASSERT_EQ(icons.size(), QSize(1260, 50));
  EXPECT_TRUE(blank(icons, QRect(0, 42, 1260, 8)));  // the rows below the icons
  for (int code = 0; code < 30; ++code) {
    const bool shows = code != 0 && code != 15;
    EXPECT_EQ(!blank(icons, cell(code)), shows) << code;
    if (shows) {
      EXPECT_GT(opaquePixels(icons, cell(code)), 400) << code;
    }
  }

  const QImage tiles = TileStrip(false);
  const QImage active = TileStrip(true);
  ASSERT_EQ(tiles.size(), QSize(252, 42));
  ASSERT_EQ(active.size(), QSize(252, 42));
  for (int t = 0; t < 6; ++t) {
    const bool transparent = t == 0 || t == 4;
    EXPECT_EQ(blank(tiles, cell(t)), transparent) << t;
    // Highlighted: every tile but the no-cell shows a difference (the open cell its frame).
    EXPECT_EQ(tiles.copy(cell(t)) == active.copy(cell(t)), t == 4) << t;
  }

  const QImage markers = MarkerStrip();
  ASSERT_EQ(markers.size(), QSize(32, 16));
  EXPECT_FALSE(blank(markers, cell(0, 16)));
  EXPECT_FALSE(blank(markers, cell(1, 16)));
  EXPECT_EQ(MagicDisc().size(), QSize(kMagicDiscSize, kMagicDiscSize));
  for (const char* which : {"start", "pause", "menu"})
    EXPECT_EQ(GameButtonPicture(QString::fromLatin1(which), QSize(40, 24)).size(), QSize(40, 24)) << which;
}

// Two icons told apart by shape alone: their silhouettes differ in a good part of the
// area they cover together.
TEST(BoardArt, MatchIconsDifferInShape) {
  const QImage icons = IconStrip();
  auto silhouette = [&](int code, int x, int y) { return qAlpha(icons.pixel(code * 42 + x, y)) > 128; };
  for (int a = 1; a <= 14; ++a)
    for (int b = a + 1; b <= 14; ++b) {
      int either = 0, differ = 0;
      for (int y = 0; y < 42; ++y)
        for (int x = 0; x < 42; ++x) {
          const bool sa = silhouette(a, x, y), sb = silhouette(b, x, y);
          either += sa || sb;
          differ += sa != sb;
        }
      EXPECT_GT(differ * 100, 15 * either) << a << " and " << b;
    }
}

}  // namespace
