// The toy railway's hidden window.
#include "toyrail/TintoyU.h"

namespace TintoyU {

using namespace ui;

TTintoyF::TTintoyF() : Form(QStringLiteral("TintoyF"), QStringLiteral("TTintoyF")) {
  setTag(1);  // the speed of a first start, before any settings exist
  build({
      {.name = "SaveDialog1", .kind = Kind::SaveDialog},
      {.name = "OpenDialog1", .kind = Kind::OpenDialog},
      {.name = "distance", .kind = Kind::Label},
      {.name = "trackbarhint", .kind = Kind::Label},
      {.name = "tintoyhint", .kind = Kind::Label},
  });
}

}  // namespace TintoyU
