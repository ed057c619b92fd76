// Facts of the machine that need no window system.
#pragma once

#include <QString>

namespace ui {

// The login name of the person running the game ("player" when none can be found).
QString systemLoginName();

}  // namespace ui
