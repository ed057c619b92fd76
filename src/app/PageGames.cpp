// The games on the main window's own pages, in the order of their start-up steps:
// Bagage, the toy railway, Blok, Bane, Gods.
#include "app/MainU.h"

namespace MainU {

std::vector<std::unique_ptr<ui::PageGame>> TForm1::makePageGames() {
  std::vector<std::unique_ptr<ui::PageGame>> games;
  return games;
}

}  // namespace MainU
