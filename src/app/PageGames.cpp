// The games on the main window's own pages, in the order of their start-up steps:
// Bagage, the toy railway, Blok, Bane, Gods.
#include "app/MainWindow.h"
#include "bonus/BagagePage.h"
#include "bonus/BanePage.h"
#include "bonus/BlokPage.h"
#include "bonus/GodsPage.h"
#include "bonus/MiniPuzzle.h"
#include "toyrail/ToyRailwayPage.h"

namespace mainwindow {

std::vector<std::unique_ptr<ui::PageGame>> TForm1::makePageGames(ui::GameServices& services) {
  std::vector<std::unique_ptr<ui::PageGame>> games;
  games.push_back(std::make_unique<bagage::BagagePage>(services));
  auto toy = std::make_unique<toyrail::ToyRailwayPage>(services);
  // The photographed tin toy opens the picture puzzle; leaving the page closes it.
  toy->openMiniPuzzle = [] { mini::OpenMiniPuzzle(); };
  toy->closeMiniPuzzle = [] { mini::CloseMiniPuzzle(); };
  games.push_back(std::move(toy));
  games.push_back(std::make_unique<blok::BlokPage>(services));
  games.push_back(std::make_unique<bane::BanePage>([]() -> const ui::GameServices& {
    return static_cast<TForm1&>(*ui::Application::instance().mainForm()).services;
  }));
  games.push_back(std::make_unique<gods::GodsPage>([]() -> const ui::GameServices& {
    return static_cast<TForm1&>(*ui::Application::instance().mainForm()).services;
  }));
  return games;
}

}  // namespace mainwindow
