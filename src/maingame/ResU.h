// TRes: the main game's resource window: its pictures, the hidden message templates and
// the sound player's home. It is never shown.
#pragma once

#include "ui/Form.h"

namespace ResU {

class TRes : public ui::Form {
 public:
  TRes();
  // The board's strips are drawn when the first level starts, so that they cost the
  // start page nothing.
  void LoadBoardPictures();
};

}  // namespace ResU
