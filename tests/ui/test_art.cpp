// Tests of the art cache: the named pictures exist at their sizes and show something, the
// button strips carry two different languages, the start picture has its two toys in place.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QSet>

#include "ui/ArtCache.h"

namespace {

// Distinct colours of a region, counted up to `enough`.
int colourCount(const QImage& image, const QRect& region, int enough = 64) {
  QSet<QRgb> seen;
  for (int y = region.top(); y <= region.bottom(); ++y)
    for (int x = region.left(); x <= region.right(); ++x) {
      seen.insert(image.pixel(x, y));
      if (seen.size() >= enough) return enough;
    }
  return static_cast<int>(seen.size());
}

bool sameRegion(const QImage& image, const QRect& a, const QRect& b) {
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (image.pixel(a.left() + x, a.top() + y) != image.pixel(b.left() + x, b.top() + y))
        return false;
  return true;
}

TEST(ArtPictures, EveryNameRendersAtItsSizeAndIsNotBlank) {
  const QStringList names = ui::pictureNames();
  ASSERT_FALSE(names.isEmpty());
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    const QSize size = ui::pictureSize(name);
    ASSERT_TRUE(size.isValid() && !size.isEmpty());
    for (qreal dpr : {1.0, 2.0}) {
      const QImage image = ui::picture(name, dpr);
      ASSERT_FALSE(image.isNull());
      EXPECT_EQ(image.size(), size * dpr);
      EXPECT_EQ(image.deviceIndependentSize().toSize(), size);
      EXPECT_GE(colourCount(image, image.rect()), 8);
    }
  }
}

TEST(ArtPictures, TheProgramsPicturesHaveTheirStatedSizes) {
  const std::pair<const char*, QSize> expected[] = {
      {"Introimg1", {700, 545}},       {"StartupBtnImg", {378, 31}},
      {"HlpBtnImg", {378, 31}},        {"ExitBtnImg", {378, 31}},
      {"BonusBtnImg", {378, 27}},      {"BlokBtnImg", {378, 27}},
      {"ToyRRBtnImg", {378, 27}},      {"BaneBtnImg", {378, 27}},
      {"BagageBtnImg", {378, 27}},     {"IgenBtnImg", {378, 27}},
      {"StartStopBtnImg", {378, 31}},  {"MagicCursor", {32, 32}},
      {"AppIcon", {256, 256}},
  };
  for (const auto& [name, size] : expected) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ui::pictureSize(QString::fromLatin1(name)), size);
    EXPECT_EQ(ui::picture(QString::fromLatin1(name)).size(), size);
  }
  // The route map sits at 278,44 on the start page and must stay clear of the option
  // panel at x 424 and of the buttons' column.
  const QSize map = ui::pictureSize(QStringLiteral("rutekort"));
  EXPECT_LE(278 + map.width(), 424);
  EXPECT_GE(map.width(), 100);
  EXPECT_GE(map.height(), 80);
}

TEST(ArtPictures, UnknownNamesAndIdsGiveNullImages) {
  EXPECT_TRUE(ui::picture(QStringLiteral("NoSuchImg")).isNull());
  EXPECT_FALSE(ui::pictureSize(QStringLiteral("NoSuchImg")).isValid());
  auto& cache = ui::ArtCache::instance();
  // An unknown id of an existing file must not fall back to the whole document.
  EXPECT_TRUE(cache.render(QStringLiteral("start_nosuch"), {50, 50}).isNull());
  EXPECT_TRUE(cache.render(QStringLiteral("nosuchfile_x"), {50, 50}).isNull());
  EXPECT_TRUE(cache.render(QStringLiteral("noprefix"), {50, 50}).isNull());
  EXPECT_TRUE(cache.render(QStringLiteral("start_intro"), {0, 10}).isNull());
  EXPECT_FALSE(cache.hasElement(QStringLiteral("start_nosuch")));
}

TEST(ArtCache, EveryIdTheCodeAsksForExists) {
  auto& cache = ui::ArtCache::instance();
  for (const QString& id : ui::pictureArtIds()) {
    SCOPED_TRACE(id.toStdString());
    EXPECT_TRUE(cache.hasElement(id));
    EXPECT_FALSE(cache.elementBounds(id).isEmpty());
  }
}

TEST(ArtCache, KeepsImagesPerIdSizeAndRatio) {
  auto& cache = ui::ArtCache::instance();
  const QString id = QStringLiteral("app_icon");
  const QImage first = cache.render(id, {48, 48});
  EXPECT_EQ(cache.render(id, {48, 48}).cacheKey(), first.cacheKey());
  EXPECT_NE(cache.render(id, {48, 48}, 2.0).cacheKey(), first.cacheKey());
  EXPECT_NE(cache.render(id, {64, 64}).cacheKey(), first.cacheKey());
}

TEST(ArtCache, TheStartPictureParsesOnlyItsOwnFile) {
  // The first page must come up fast: drawing it may not parse the other art files.
  auto& cache = ui::ArtCache::instance();
  const int before = cache.loadedFileCount();
  ASSERT_FALSE(ui::picture(QStringLiteral("Introimg1")).isNull());
  EXPECT_LE(cache.loadedFileCount() - before, 1);
}

TEST(ArtCache, KeepAspectRatioCentresTheElement) {
  // The icon is square: fitted into a wide image it leaves both side bands empty.
  const QImage wide =
      ui::ArtCache::instance().render(QStringLiteral("app_icon"), {200, 100}, 1.0,
                                      Qt::KeepAspectRatio);
  ASSERT_EQ(wide.size(), QSize(200, 100));
  EXPECT_EQ(qAlpha(wide.pixel(10, 50)), 0);
  EXPECT_EQ(qAlpha(wide.pixel(189, 50)), 0);
  EXPECT_GT(qAlpha(wide.pixel(100, 50)), 0);
}

TEST(ArtButtons, StripsHoldADanishAndADifferentEnglishButton) {
  const struct {
    const char* name;
    int width;  // of one button; the English one always starts at x 189
    int height;
  } strips[] = {
      {"StartupBtnImg", 189, 31}, {"HlpBtnImg", 189, 31},   {"ExitBtnImg", 189, 31},
      {"BonusBtnImg", 131, 27},   {"BlokBtnImg", 131, 27},  {"ToyRRBtnImg", 131, 27},
      {"BaneBtnImg", 131, 27},    {"BagageBtnImg", 131, 27}, {"IgenBtnImg", 131, 27},
      {"StartStopBtnImg", 189, 31},
  };
  for (const auto& strip : strips) {
    SCOPED_TRACE(strip.name);
    const QImage image = ui::picture(QString::fromLatin1(strip.name));
    ASSERT_EQ(image.size(), QSize(378, strip.height));
    const QRect danish(0, 0, strip.width, strip.height);
    const QRect english(189, 0, strip.width, strip.height);
    EXPECT_FALSE(sameRegion(image, danish, english));
    // Both buttons are solid plates in the middle, not holes.
    const QPoint middle(strip.width / 2, strip.height / 2);
    EXPECT_EQ(qAlpha(image.pixel(danish.topLeft() + middle)), 255);
    EXPECT_EQ(qAlpha(image.pixel(english.topLeft() + middle)), 255);
    // The English plate begins at x 189 exactly; a narrow button leaves the rest empty.
    EXPECT_GT(qAlpha(image.pixel(190, middle.y())), 0);
    if (strip.width < 189) {
      EXPECT_EQ(qAlpha(image.pixel(strip.width + 2, middle.y())), 0);
      EXPECT_EQ(qAlpha(image.pixel(187, middle.y())), 0);
      EXPECT_EQ(qAlpha(image.pixel(189 + strip.width + 2, middle.y())), 0);
    }
  }
}

TEST(ArtStartPicture, TheToysFillTheirHintRectangles) {
  // The start page shows the toys' captions over exactly these rectangles.
  const struct {
    const char* id;
    QRect hint;
  } toys[] = {
      {"start_intro_loco", QRect(QPoint(61, 351), QPoint(309, 519))},
      {"start_intro_coach", QRect(QPoint(406, 351), QPoint(639, 519))},
  };
  auto& cache = ui::ArtCache::instance();
  const QRectF intro = cache.elementBounds(QStringLiteral("start_intro"));
  ASSERT_EQ(intro.size(), QSizeF(700, 545));
  const QImage picture = ui::picture(QStringLiteral("Introimg1"));
  for (const auto& toy : toys) {
    SCOPED_TRACE(toy.id);
    const QRectF bounds =
        cache.elementBounds(QString::fromLatin1(toy.id)).translated(-intro.topLeft());
    ASSERT_FALSE(bounds.isEmpty());
    EXPECT_TRUE(QRectF(toy.hint).contains(bounds));
    EXPECT_GE(bounds.width(), toy.hint.width() * 0.75);
    EXPECT_GE(bounds.height(), toy.hint.height() * 0.6);
    EXPECT_EQ(colourCount(picture, toy.hint), 64);
  }
}

TEST(ArtCursor, HotSpotLiesOnTheDrawnWand) {
  const QPoint hot = ui::magicCursorHotSpot();
  const QImage cursor = ui::picture(QStringLiteral("MagicCursor"));
  ASSERT_TRUE(cursor.rect().contains(hot));
  EXPECT_EQ(qAlpha(cursor.pixel(hot)), 255);
  // A cursor must leave the screen visible around it.
  EXPECT_EQ(qAlpha(cursor.pixel(31, 0)), 0);
  EXPECT_EQ(qAlpha(cursor.pixel(0, 31)), 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
