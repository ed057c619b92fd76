// The resource window of the main game.
#include "maingame/ResU.h"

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
  });
}

}  // namespace ResU
