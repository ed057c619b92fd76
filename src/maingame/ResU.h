// TRes: the main game's resource window: its pictures, the hidden message templates and
// the sound player's home. It is never shown.
#pragma once

#include "ui/Form.h"

namespace ResU {

class TRes : public ui::Form {
 public:
  TRes();
};

}  // namespace ResU
