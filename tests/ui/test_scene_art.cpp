// Tests of the main game's scene art: every station, strip, person and train exists at its
// size, the boards sit on calm ground, the gauges carry the pointer's marks where it walks,
// and the pointer frame holds the flat colour the game flood-fills.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QSet>
#include <cmath>

#include "ui/ArtCache.h"

namespace {

const QSize kStation(700, 545);
const QSize kBoard(546, 420);
const QSize kStrip(514, 51);
const QSize kPerson(15, 29);
const QSize kTrain(328, 91);
const QSize kPointer(25, 14);

// The board covers the picture's right 546 x 420; the station's own things live left of it.
const QRect kBoardArea(154, 0, 546, 420);
const QRect kStationColumn(0, 0, 154, 420);

// The normal colour of the level pointer (13156564 read as 0x00BBGGRR).
constexpr QRgb kPointerNormal = 0xFFD4C0C8;

struct Id {
  const char* id;
  QSize size;
  bool transparentGround;  // drawn over the scene: must leave its ground see-through
};

const Id kIds[] = {
    {"station_1", kStation, false},      {"station_2", kStation, false},
    {"station_3", kStation, false},      {"station_4", kStation, false},
    {"station_5", kStation, false},      {"station_6", kStation, false},
    {"station_7", kStation, false},      {"station_7A", kStation, false},
    {"station_8", kStation, false},      {"station_table6", kBoard, false},
    {"scenery_strip1", kStrip, true},    {"scenery_strip2", kStrip, true},
    {"scenery_strip3", kStrip, true},    {"scenery_strip4", kStrip, true},
    {"scenery_strip5", kStrip, true},    {"scenery_strip7", kStrip, true},
    {"scenery_strip7A", kStrip, true},   {"scenery_person1", kPerson, true},
    {"scenery_person2", kPerson, true},  {"scenery_person3", kPerson, true},
    {"scenery_person4", kPerson, true},  {"scenery_person5", kPerson, true},
    {"scenery_person6", kPerson, true},  {"scenery_person7", kPerson, true},
    {"train_1", kTrain, true},           {"train_2", kTrain, true},
    {"train_3", kTrain, true},           {"train_4", kTrain, true},
    {"train_pointer", kPointer, true},
};

QImage render(const char* id, QSize size, qreal dpr = 1.0) {
  return ui::ArtCache::instance()
      .render(QString::fromLatin1(id), size, dpr)
      .convertToFormat(QImage::Format_ARGB32);
}

int colourCount(const QImage& image, int enough = 64) {
  QSet<QRgb> seen;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      seen.insert(image.pixel(x, y));
      if (seen.size() >= enough) return enough;
    }
  return static_cast<int>(seen.size());
}

// How busy a region looks: the mean luminance step between neighbouring pixels. A sky
// gradient scores near 0; outlines, windows and lettering score high.
double localContrast(const QImage& image, const QRect& region) {
  auto lum = [&](int x, int y) {
    const QRgb p = image.pixel(x, y);
    return 0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p);
  };
  double sum = 0;
  long n = 0;
  for (int y = region.top(); y < region.bottom(); ++y)
    for (int x = region.left(); x < region.right(); ++x) {
      const double here = lum(x, y);
      sum += std::abs(lum(x + 1, y) - here) + std::abs(lum(x, y + 1) - here);
      ++n;
    }
  return n ? sum / n : 0;
}

// Rows 0 (top) .. h-1 that hold any pixel with at least this opacity.
std::pair<int, int> opaqueRows(const QImage& image, int minAlpha = 128) {
  int first = -1, last = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) >= minAlpha) {
        if (first < 0) first = y;
        last = y;
        break;
      }
  return {first, last};
}

TEST(SceneArt, EveryPictureExistsAndRendersAtItsSize) {
  for (const Id& item : kIds) {
    SCOPED_TRACE(item.id);
    ASSERT_TRUE(ui::ArtCache::instance().hasElement(QString::fromLatin1(item.id)));
    for (qreal dpr : {1.0, 2.0}) {
      const QImage image = render(item.id, item.size, dpr);
      ASSERT_FALSE(image.isNull());
      EXPECT_EQ(image.size(), item.size * dpr);
      // The pointer frame is deliberately two flat colours; everything else is drawn art.
      EXPECT_GE(colourCount(image), item.size == kPointer ? 2 : 16);
    }
    const QImage image = render(item.id, item.size);
    long clear = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) clear += qAlpha(image.pixel(x, y)) == 0;
    const long area = long(image.width()) * image.height();
    if (item.transparentGround) {
      EXPECT_GT(clear, area / 10) << "drawn over the scene, it must let the scene show through";
      EXPECT_LT(clear, area * 9 / 10) << "nearly empty";
    } else {
      EXPECT_EQ(clear, 0) << "a background must cover its whole rectangle";
    }
  }
}

// The nine station scenes: a busy station column on the left, quiet ground under the board.
TEST(SceneArt, TheBoardAreaOfEveryStationIsCalm) {
  const char* const stations[] = {"station_1", "station_2", "station_3", "station_4", "station_5",
                                  "station_6", "station_7", "station_7A", "station_8"};
  for (const char* id : stations) {
    SCOPED_TRACE(id);
    const QImage image = render(id, kStation);
    const double board = localContrast(image, kBoardArea);
    const double column = localContrast(image, kStationColumn);
    EXPECT_LT(board, 2.0);
    EXPECT_LT(board, column * 0.4);
  }
  const QImage reward = render("station_table6", kBoard);
  EXPECT_LT(localContrast(reward, reward.rect()), 2.0);
}

// The reward picture replaces the board's part of the heath halt's picture: at its left edge
// it must continue the station column without a visible seam.
TEST(SceneArt, TheRewardPictureContinuesTheHeathStationAtItsLeftEdge) {
  const QImage station = render("station_6", kStation);
  const QImage reward = render("station_table6", kBoard);
  double diff = 0;
  for (int y = 0; y < kBoard.height(); ++y) {
    const QRgb a = station.pixel(154, y), b = reward.pixel(0, y);
    diff += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
  }
  EXPECT_LT(diff / kBoard.height(), 12.0);
}

// The level pointer is 25 x 14 at (left, top + 10 * level): each of the 15 levels has its
// mark on the gauge at the pointer's middle row, visible on either side of the pointer.
TEST(SceneArt, EachGaugeCarriesFifteenMarksWhereThePointerWalks) {
  struct Gauge {
    const char* station;
    int top, left;
  };
  const Gauge gauges[] = {{"station_1", 66, 54}, {"station_2", 172, 11}, {"station_3", 157, 17},
                          {"station_4", 154, 6}, {"station_5", 126, 70}, {"station_7", 65, 54}};
  auto dark = [](QRgb p) { return qGray(p) < 110; };
  for (const Gauge& g : gauges) {
    SCOPED_TRACE(g.station);
    const QImage image = render(g.station, kStation);
    for (int level = 0; level < 15; ++level) {
      SCOPED_TRACE(level);
      const int mark = g.top + 10 * level + 7;
      for (int x : {g.left - 1, g.left + 25}) {
        EXPECT_TRUE(dark(image.pixel(x, mark))) << "no mark at x " << x;
        // Between two marks the board is light, so each mark stands alone.
        EXPECT_FALSE(dark(image.pixel(x, mark - 4)));
        EXPECT_FALSE(dark(image.pixel(x, mark + 4)));
      }
    }
  }
}

TEST(SceneArt, ThePointerFrameHoldsOneFlatAreaOfTheNormalColourFromPixelOneOne) {
  for (qreal dpr : {1.0, 2.0}) {
    SCOPED_TRACE(dpr);
    const QImage frame = render("train_pointer", kPointer, dpr);
    const int w = frame.width(), h = frame.height();
    // The game fills from pixel (1, 1) of whatever image it holds, at either ratio.
    ASSERT_EQ(frame.pixel(1, 1), kPointerNormal);
    // The area a flood fill from (1, 1) reaches: the whole inside, nothing of the edge.
    QVector<bool> seen(w * h, false);
    QVector<QPoint> pending{QPoint(1, 1)};
    int area = 0;
    while (!pending.isEmpty()) {
      const QPoint p = pending.takeLast();
      if (p.x() < 0 || p.y() < 0 || p.x() >= w || p.y() >= h || seen[p.y() * w + p.x()]) continue;
      seen[p.y() * w + p.x()] = true;
      if (frame.pixel(p) != kPointerNormal) continue;
      ++area;
      pending << p + QPoint(1, 0) << p - QPoint(1, 0) << p + QPoint(0, 1) << p - QPoint(0, 1);
    }
    long sameColour = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) sameColour += frame.pixel(x, y) == kPointerNormal;
    EXPECT_EQ(area, sameColour) << "the inside is one connected area";
    EXPECT_GE(area, w * h / 2);
    // An arrow pointing at the marks: its edge is opaque and clearly darker than the inside
    // all round, and the corners beside its tip let the gauge show through.
    const int s = int(dpr);
    for (QPoint edge : {QPoint(0, 0), QPoint(0, 12 * s), QPoint(8 * s, 12 * s), QPoint(22 * s, 6 * s + s / 2)}) {
      EXPECT_EQ(qAlpha(frame.pixel(edge)), 255) << edge.x() << "," << edge.y();
      EXPECT_LT(qGray(frame.pixel(edge)), 110) << edge.x() << "," << edge.y();
    }
    for (QPoint beside : {QPoint(w - 1, 0), QPoint(w - 1, h - 1)}) EXPECT_EQ(qAlpha(frame.pixel(beside)), 0);
  }
}

// The trains roll along the rail 88 pixels below their top; the persons and strips stand on
// the platform at their bottom edge.
TEST(SceneArt, TrainsPersonsAndStripsStandOnTheirBottomEdge) {
  for (const char* id : {"train_1", "train_2", "train_3", "train_4"}) {
    SCOPED_TRACE(id);
    const auto [top, bottom] = opaqueRows(render(id, kTrain));
    EXPECT_LE(top, 12);
    EXPECT_GE(bottom, 86);
    EXPECT_LE(bottom, 89);
  }
  for (const char* id : {"scenery_person1", "scenery_person2", "scenery_person3", "scenery_person4",
                         "scenery_person5", "scenery_person6", "scenery_person7"}) {
    SCOPED_TRACE(id);
    const auto [top, bottom] = opaqueRows(render(id, kPerson));
    EXPECT_LE(top, 3);
    EXPECT_GE(bottom, 27);
  }
  for (const char* id : {"scenery_strip1", "scenery_strip2", "scenery_strip3", "scenery_strip4",
                         "scenery_strip5", "scenery_strip7", "scenery_strip7A"}) {
    SCOPED_TRACE(id);
    const auto [top, bottom] = opaqueRows(render(id, kStrip));
    EXPECT_GE(bottom, 47);
    EXPECT_LE(top, 30);
  }
}

// A train faces left: its locomotive (or driving car) leads, so the front is what shows first
// when it rolls in from the right. The front carries the highest point (chimney, cab roof,
// pantograph) within its first 130 pixels.
TEST(SceneArt, TrainsFaceLeft) {
  for (const char* id : {"train_1", "train_2", "train_3", "train_4"}) {
    SCOPED_TRACE(id);
    const QImage train = render(id, kTrain);
    int highest = train.height(), at = -1;
    for (int y = 0; y < train.height() && at < 0; ++y)
      for (int x = 0; x < train.width(); ++x)
        if (qAlpha(train.pixel(x, y)) >= 128) {
          highest = y;
          at = x;
          break;
        }
    EXPECT_LT(at, 130) << "highest point at row " << highest;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
