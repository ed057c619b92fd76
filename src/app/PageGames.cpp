// The games on the main window's own pages, in the order of their start-up steps:
// Bagage, the toy railway, Blok, Bane, Gods.
#include "app/MainU.h"
#include "bonus/bagU.h"
#include "bonus/BaneU.h"
#include "bonus/BlokU.h"
#include "bonus/godsU.h"
#include "toyrail/TintoyU.h"

namespace MainU {

std::vector<std::unique_ptr<ui::PageGame>> TForm1::makePageGames(ui::GameServices& services) {
  std::vector<std::unique_ptr<ui::PageGame>> games;
  games.push_back(std::make_unique<bagU::BagagePage>());
  games.push_back(std::make_unique<TintoyU::ToyRailway>(services));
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
