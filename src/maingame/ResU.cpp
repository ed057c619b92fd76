// The resource window of the main game.
#include "maingame/ResU.h"

#include "maingame/BoardArt.h"

namespace ResU {

using namespace ui;

TRes::TRes() : Form(QStringLiteral("Res"), QStringLiteral("TRes")) {
  setBorder(Border::Single);
  // Message templates: the wording comes from the language file; until then each shows
  // its own name.
  build({
      {.name = "inierror", .kind = Kind::Label},
      {.name = "la_level", .kind = Kind::Label},
      {.name = "lh_level", .kind = Kind::Label},
      {.name = "M1", .kind = Kind::Label},
      {.name = "M2", .kind = Kind::Label},
      {.name = "M3a", .kind = Kind::Label},
      {.name = "M3b", .kind = Kind::Label},
      {.name = "M3c", .kind = Kind::Label},
      {.name = "M4", .kind = Kind::Label},
      // The board's picture strips: tiles and icons are copied from them cell by cell.
      {.name = "Tiles", .kind = Kind::Image, .width = 252, .height = 42},
      {.name = "ActiveTiles", .kind = Kind::Image, .top = 42, .width = 252, .height = 42},
      {.name = "Icons", .kind = Kind::Image, .top = 84, .width = 1260, .height = 50},
      {.name = "DivImg", .kind = Kind::Image, .top = 134, .width = 32, .height = 16},
  });
}

void TRes::LoadBoardPictures() {
  auto& icons = get<Image>("Icons");
  if (!icons.canvas().isEmpty()) return;
  get<Image>("Tiles").setPicture(maingame::TileStrip(false));
  get<Image>("ActiveTiles").setPicture(maingame::TileStrip(true));
  icons.setPicture(maingame::IconStrip());
  get<Image>("DivImg").setPicture(maingame::MarkerStrip());
}

}  // namespace ResU
