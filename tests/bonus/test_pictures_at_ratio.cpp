// The bonus pages and the two puzzle windows at device pixel ratio 2: every large picture is
// drawn anew at twice the pixels (not the 1x picture blown up) and shows the same thing.
#include <QWidget>
#include <map>

#include "app/AppFixture.h"
#include "bonus/MiniPuzzle.h"
#include "bonus/SlidePuzzle.h"
#include "sound/SoundService.h"
#include "support/RatioCheck.h"
#include "ui/ArtCache.h"
#include "ui/PixelRatio.h"

using namespace ui;

namespace {

class PicturesAtRatioTest : public AppTest {
 protected:
  void TearDown() override {
    setPixelRatio(0);
    ArtCache::instance().clear();
    sound::soundService() = {};
    AppTest::TearDown();
  }
  // The program started afresh at `ratio`, as on a screen of that ratio.
  void restartAt(qreal ratio) {
    Application::instance().destroyForms();
    setPixelRatio(ratio);
    ArtCache::instance().clear();
    app::createForms();
    main().FormShow();
    sound::soundService() = {true, true};
  }
  QImage picture(const char* name) { return main().get<Image>(QString::fromLatin1(name)).canvas().image(); }
  QImage glyph(const char* name) { return main().get<SpeedButton>(QString::fromLatin1(name)).glyph().image(); }
  QImage page(const char* sheet, qreal ratio) {
    auto* c = dynamic_cast<Control*>(main().find(QString::fromLatin1(sheet)));
    return c ? ratiocheck::grabAt(c->widget(), ratio) : QImage();
  }
};

TEST_F(PicturesAtRatioTest, BonusPagesAndPuzzlesAreDrawnAtTheScreensRatio) {
  std::map<std::string, QImage> at[2];
  for (int r = 1; r <= 2; ++r) {
    restartAt(r);
    auto& shots = at[r - 1];
    struct Page {
      const char* button;
      const char* sheet;
      std::vector<const char*> pictures, glyphs;
    };
    const Page pages[] = {
        {"BonusBtn0", "TabSheet8", {"GodsImg", "LastImg", "GodsPanelImg"}, {"LocoBtn"}},
        {"BonusBtn1", "TabSheet6", {"ReklameImg", "BlokpanelImg", "BlokpanelImg2", "skilta1"}, {}},
        {"BonusBtn3", "TabSheet7", {"StifinderImg", "BanePanelImg"}, {}},
        {"BonusBtn4", "TabSheet4", {"BagageImg", "BagageApp"}, {}},
    };
    for (const Page& p : pages) {
      fake.random->seed(7);  // the same board at either ratio
      main().get<SpeedButton>(QString::fromLatin1(p.button)).onClick();
      fake.clock->advance(50);
      shots[p.sheet] = page(p.sheet, r);
      for (const char* name : p.pictures)
        shots[name] = picture(name);
      for (const char* name : p.glyphs) shots[name] = glyph(name);
      main().ReturBtnClick();
    }
    // The Gods page's wagons and its preview of the next pair come from strips of their own.
    shots["VognImgC"] = form("GodsF").get<Image>("VognImgC").canvas().image();

    // Both puzzles with the same pieces in the same places at either ratio.
    fake.random->seed(99);
    auto& mini = static_cast<mini::TMiniF&>(form("MiniF"));
    mini.OpenMiniPuzzle(main(), 4);
    shots["mini puzzle"] = ratiocheck::grabAt(mini.get<DrawGrid>("DrawGrid").widget(), r);
    mini.close();
    fake.random->seed(99);
    main().get<Image>("bonuslabel").onClick();
    fake.clock->advance(3000);
    auto& slide = static_cast<slide::TSlideF&>(form("SlideF"));
    shots["slide puzzle"] = ratiocheck::grabAt(slide.get<Panel>("Panel1").widget(), r);
    slide.close();
  }
  EXPECT_EQ(at[0].size(), at[1].size());
  for (const auto& [name, one] : at[0]) {
    SCOPED_TRACE(name);
    ASSERT_FALSE(one.isNull());
    EXPECT_TRUE(ratiocheck::sharpAtTwo(one, at[1][name]));
  }
}

}  // namespace
