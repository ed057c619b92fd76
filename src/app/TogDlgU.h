// TTogDlg: the dialog window with its panels (pause, abort, message, highscore, toy
// railway menu, question). Its Tag keeps the main game's running total between runs.
#pragma once

#include "ui/Form.h"

namespace TogDlgU {

class TTogDlg : public ui::Form {
 public:
  TTogDlg();
  // The layout chosen on the toy railway panel: 0 clears the table, 1 to 4 a demo.
  int DemoChoice = 0;
};

}  // namespace TogDlgU
