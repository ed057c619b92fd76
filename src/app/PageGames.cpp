// The games on the main window's own pages, in the order of their start-up steps:
// Bagage, the toy railway, Blok, Bane, Gods.
#include "app/MainU.h"
#include "bonus/bagU.h"
#include "bonus/BaneU.h"
#include "bonus/BlokU.h"
#include "bonus/MiniU.h"
#include "bonus/godsU.h"
#include "toyrail/TintoyU.h"

namespace MainU {

std::vector<std::unique_ptr<ui::PageGame>> TForm1::makePageGames(ui::GameServices& services) {
  std::vector<std::unique_ptr<ui::PageGame>> games;
  games.push_back(std::make_unique<bagU::BagagePage>());
  auto toy = std::make_unique<TintoyU::ToyRailway>(services);
  // The photographed tin toy opens the picture puzzle; leaving the page closes it.
  toy->openMiniPuzzle = [] { MiniU::OpenMiniPuzzle(); };
  toy->closeMiniPuzzle = [] { MiniU::CloseMiniPuzzle(); };
  games.push_back(std::move(toy));
  games.push_back(std::make_unique<BlokU::TBlokPage>());
  games.push_back(std::make_unique<BaneU::BanePage>([]() -> const ui::GameServices& {
    return static_cast<TForm1&>(*ui::Application::instance().mainForm()).services;
  }));
  games.push_back(std::make_unique<godsU::TGodsGame>([]() -> const ui::GameServices& {
    return static_cast<TForm1&>(*ui::Application::instance().mainForm()).services;
  }));
  return games;
}

}  // namespace MainU
