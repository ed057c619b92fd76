// The hidden windows of the bonus games and the two puzzles. Each holds the message
// templates of its game; its Tag keeps the game's best result between runs.
#pragma once

#include "bonus/MiniPuzzle.h"
#include "bonus/SlidePuzzle.h"
#include "ui/Form.h"

namespace blok {
class TBlokF : public ui::Form {
 public:
  TBlokF();
};
}  // namespace blok

namespace bane {
class TBaneF : public ui::Form {
 public:
  TBaneF();
};
}  // namespace bane

namespace gods {
class TGodsF : public ui::Form {
 public:
  TGodsF();
};
}  // namespace gods

namespace bagage {
class TBagF : public ui::Form {
 public:
  TBagF();
};
}  // namespace bagage
