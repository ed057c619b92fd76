// The hidden windows of the bonus games and the two puzzles. Each holds the message
// templates of its game; its Tag keeps the game's best result between runs.
#pragma once

#include "bonus/MiniU.h"
#include "bonus/slideU.h"
#include "ui/Form.h"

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
