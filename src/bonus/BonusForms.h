// The hidden windows of the bonus games and the two puzzles. Each holds the message
// templates of its game; its Tag keeps the game's best result between runs.
#pragma once

#include "ui/Form.h"

namespace MiniU {
class TMiniF : public ui::Form {
 public:
  TMiniF();
};
}  // namespace MiniU

namespace BlokU {
class TBlokF : public ui::Form {
 public:
  TBlokF();
};
}  // namespace BlokU

namespace BaneU {
class TBaneF : public ui::Form {
 public:
  TBaneF();
};
}  // namespace BaneU

namespace godsU {
class TGodsF : public ui::Form {
 public:
  TGodsF();
};
}  // namespace godsU

namespace bagU {
class TBagF : public ui::Form {
 public:
  TBagF();
};
}  // namespace bagU

namespace slideU {
class TSlideF : public ui::Form {
 public:
  TSlideF();
};
}  // namespace slideU
