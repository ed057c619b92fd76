// TTintoyF: the toy railway's window of pictures, file dialogs and message templates.
// Its Tag keeps the toy train's speed between runs.
#pragma once

#include "ui/Form.h"

namespace TintoyU {

class TTintoyF : public ui::Form {
 public:
  TTintoyF();
};

}  // namespace TintoyU
