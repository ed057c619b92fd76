// The hidden windows of the bonus games and puzzles with their message templates.
#include "bonus/BonusForms.h"

namespace {

constexpr int kPackedNone = 99989998;  // no best result yet in either half

std::vector<ui::Spec> templates(std::initializer_list<const char*> names) {
  std::vector<ui::Spec> t;
  for (const char* n : names) t.push_back({.name = n, .kind = ui::Kind::Label});
  return t;
}

}  // namespace

namespace blok {
TBlokF::TBlokF() : Form(QStringLiteral("BlokF"), QStringLiteral("TBlokF")) {
  setTag(kPackedNone);
  build(templates({"Label1", "Label2", "Label3"}));
  deferContent([this] {
    // The sign strips: cell 0 the empty cell, 1..9 the signs; SelImg highlighted. Drawn
    // when the Blok page is first shown.
    build({{.name = "IconImg", .kind = ui::Kind::Image, .width = 340, .height = 34},
           {.name = "SelImg", .kind = ui::Kind::Image, .width = 340, .height = 34}});
  });
}
}  // namespace blok

namespace bane {
TBaneF::TBaneF() : Form(QStringLiteral("BaneF"), QStringLiteral("TBaneF")) {
  build(templates({"Label1", "Label2", "Label3"}));
  deferContent([this] {
    // The board's two strips of the 20 kinds, drawn when the page is first shown.
    build({{.name = "IconImg", .kind = ui::Kind::Image, .width = 680, .height = 34},
           {.name = "ConImg", .kind = ui::Kind::Image, .top = 34, .width = 680, .height = 34}});
  });
}
}  // namespace bane

namespace gods {
TGodsF::TGodsF() : Form(QStringLiteral("GodsF"), QStringLiteral("TGodsF")) {
  build(templates({"Label1", "Label2", "Label3"}));
  deferContent([this] {
    // The wagon strips (rails, grass, preview); drawn when the Gods page is first shown.
    build({
        {.name = "VognImgA", .kind = ui::Kind::Image, .width = 848, .height = 45, .visible = false},
        {.name = "VognImgB", .kind = ui::Kind::Image, .width = 848, .height = 45, .visible = false},
        {.name = "VognImgC", .kind = ui::Kind::Image, .width = 848, .height = 30, .visible = false},
    });
  });
}
}  // namespace gods

namespace bagage {
TBagF::TBagF() : Form(QStringLiteral("BagF"), QStringLiteral("TBagF")) {
  setTag(kPackedNone);
  build(templates({"Label1", "Label2", "Label3", "Label4", "Label5"}));
  deferContent([this] {
    // The cell pictures of both board sizes, drawn when the Bagage page is first shown.
    for (const char* size : {"64", "48"})
      for (const char* look : {"iconimga", "Iconimgb", "Iconimgc", "Iconimgd"}) {
        const QByteArray name = QByteArray(look) + size;
        const int cell = QByteArray(size).toInt();
        build({{.name = name.constData(), .kind = ui::Kind::Image, .width = 7 * cell, .height = cell,
                .visible = false}});
      }
  });
}
}  // namespace bagage
