// TBonusF: the window that holds the lettered button pictures, Danish on the left half of
// each strip and English on the right; the language switch copies from them.
#pragma once

#include "ui/Form.h"

namespace buttonpictures {

class TBonusF : public ui::Form {
 public:
  TBonusF();

 private:
  void buildContent();
};

}  // namespace buttonpictures
