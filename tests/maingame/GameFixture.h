// A main window with the main game on fake ports, driven by its real handlers in virtual
// time: boards from a few lines of text, clicks and drags on the sprites, the timer states
// and sounds that followed.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "maingame/MainGame.h"
#include "maingame/ResourceWindow.h"
#include "sound/SoundService.h"
#include "sound/SoundTable.h"
#include "support/Fakes.h"

namespace gamefixture {

using maingame::CellPos;

// Random numbers a test can steer: a roll for a new icon (a draw below 2000) comes from
// `rolls` while it lasts and is a plain icon without marker after that; every other draw
// counts up, so the letters of new icons take turns.
class ScriptedRandom : public ui::Random {
 public:
  void seed(std::uint64_t) override {}
  void randomize() override {}
  int below(int n) override {
    if (n <= 0) return 0;
    if (n == maingame::kRollRange) {
      if (rolls.empty()) return 999;
      const int r = rolls.front();
      rolls.pop_front();
      return r - 1;
    }
    return counter++ % n;
  }
  std::deque<int> rolls;  // 1 to 2000, as the game's table reads them
  int counter = 0;
};

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    timer1States.clear();
    ticks.clear();
    panels.clear();
    onPanel = nullptr;
    answerYes = false;
    saves = 0;
    fakes = fakes::installFakePorts();
    auto& app = ui::Application::instance();
    main = &app.create<mainwindow::TForm1>();
    res = &app.create<resources::TRes>();
    game = main->mainGame.get();
    game->SetUpSprites();
    game->showDialogPanel = [this](int kind) {
      panels.push_back(kind);
      if (onPanel) onPanel(kind);
      return answerYes;
    };
    game->saveGameState = [this] { ++saves; };
    auto& t1 = timer1();
    t1.onTimer = [this, &t1] {
      const int state = t1.tag();
      timer1States.push_back(state);
      main->Timer1Timer();
      ticks.push_back({state, game->board, game->levelScore, game->clearedCount, game->layersRemoved});
    };
    sound::soundService() = {true, true};
  }

  void TearDown() override {
    ui::Application::instance().destroyForms();
    sound::soundService() = {};
  }

  ui::Timer& timer1() { return main->get<ui::Timer>("Timer1"); }
  ui::Timer& timer2() { return main->get<ui::Timer>("Timer2"); }
  template <class T>
  T& control(const char* name) {
    return main->get<T>(QString::fromLatin1(name));
  }
  void check(const char* name, bool on) { control<ui::CheckBox>(name).setChecked(on); }

  ScriptedRandom& scriptRandom() {
    auto r = std::make_unique<ScriptedRandom>();
    ScriptedRandom& ref = *r;
    ui::ports().random = std::move(r);
    return ref;
  }

  // The start page's start button on a chosen game and level.
  void startLevel(int gameNumber, int level) {
    main->currentGame = gameNumber;
    main->currentLevel = level;
    main->StartupBtnClick();
  }

  // Replaces the board: ten rows of 13 characters, "A" to "N" the letters, "#" a no-cell,
  // "*", "|" and "-" the prizes 27, 28 and 29; kinds as digits (0 when not given). New
  // icons are drawn from `letters`.
  void loadBoard(const std::vector<std::string>& icons, const std::vector<std::string>& kinds = {},
                 const QString& letters = QStringLiteral("KLMN")) {
    game->prizeOnBoard = {};
    for (int c = 0; c < maingame::kColumns; ++c)
      for (int r = 0; r < maingame::kRows; ++r) {
        maingame::BoardCell& cell = game->board.at(c, r);
        const char ch = icons[r][c];
        cell.sprite = 1 + c * maingame::kRows + r;
        cell.kind = ch == '#' ? 4 : r < int(kinds.size()) ? kinds[r][c] - '0' : 0;
        cell.icon = ch == '#' ? maingame::kBlankIcon
                    : ch == '*' ? maingame::kAreaPrize
                    : ch == '|' ? maingame::kColumnPrize
                    : ch == '-' ? maingame::kRowPrize
                                : ch - 64;
        if (cell.icon >= maingame::kAreaPrize) game->prizeOnBoard[cell.icon - maingame::kAreaPrize] = true;
        game->spriteState[cell.sprite].marker = 0;
        game->DrawTile(c, r, false, cell.kind);
        game->DrawIcon(c, r, cell.icon);
      }
    game->drawnLetters = letters;
  }


 public:
  // Five letters in a diagonal pattern: no line anywhere, and no letter of the tests.
  static std::vector<std::string> quietRows() {
    std::vector<std::string> rows;
    for (int r = 0; r < maingame::kRows; ++r) {
      std::string row;
      for (int c = 0; c < maingame::kColumns; ++c) row += "BCDEF"[(c + 2 * r) % 5];
      rows.push_back(row);
    }
    return rows;
  }
  static std::vector<std::string> kindRows(char kind = '0') {
    return std::vector<std::string>(maingame::kRows, std::string(maingame::kColumns, kind));
  }

 protected:
  ui::Image& spriteAt(CellPos p) { return game->sprite(game->board.at(p).sprite); }

  void press(CellPos p) { spriteAt(p).onMouseDown(ui::MouseButton::Left, {}, 21, 21); }
  void release(CellPos p) { spriteAt(p).onMouseUp(ui::MouseButton::Left, {}, 21, 21); }
  void click(CellPos p) {
    ui::Image& s = spriteAt(p);
    s.onMouseDown(ui::MouseButton::Left, {}, 21, 21);
    s.onMouseUp(ui::MouseButton::Left, {}, 21, 21);
  }
  // Presses the middle of `from` and moves the pointer in steps of 6 pixels to the middle of
  // `to`, as the pressed sprite (which moves with the pointer) reports it, then releases.
  void drag(CellPos from, CellPos to) {
    ui::Image& s = spriteAt(from);
    int px = from.col * 42 + 21, py = from.row * 42 + 21;
    const int tx = to.col * 42 + 21, ty = to.row * 42 + 21;
    s.onMouseDown(ui::MouseButton::Left, {}, px - s.left(), py - s.top());
    while (px != tx || py != ty) {
      px += std::clamp(tx - px, -6, 6);
      py += std::clamp(ty - py, -6, 6);
      s.onMouseMove({}, px - s.left(), py - s.top());
    }
    s.onMouseUp(ui::MouseButton::Left, {}, px - s.left(), py - s.top());
  }

  // Lets virtual time run until the move's sequence has ended (the clock keeps ticking).
  bool settle(int limitMs = 120'000) {
    for (int t = 0; t < limitMs && (game->busy || timer1().armed()); t += 10) fakes.clock->advance(10);
    return !game->busy && !timer1().armed();
  }
  // Starts the level's clock with a press that chooses nothing, as a player's first click.
  void startClock(CellPos p = {12, 0}) {
    click(p);
    click(p);
    fakes.clock->advance(20);
  }

  // The numbered sounds played so far (numbers of the main game's sounds).
  std::vector<int> sounds() const {
    static const int kMainGameSounds[] = {1, 2, 3, 4, 5, 7, 9, 10, 11, 12, 13, 14, 15, 16, 20, 21, 44};
    std::vector<int> numbers;
    for (const auto& p : fakes.sound->played)
      for (int n : kMainGameSounds) {
        const auto seg = sound::soundSegment(n);
        if (seg->startMs == p.fromMs && seg->endMs == p.toMs) {
          numbers.push_back(n);
          break;
        }
      }
    return numbers;
  }
  int count(int sound) const {
    const auto s = sounds();
    return int(std::count(s.begin(), s.end(), sound));
  }

  // How often the segment of sound n was played (numbers that share a segment count alike).
  int plays(int n) const {
    const auto seg = sound::soundSegment(n);
    return int(std::count_if(fakes.sound->played.begin(), fakes.sound->played.end(), [&](const auto& p) {
      return seg && p.fromMs == seg->startMs && p.toMs == seg->endMs;
    }));
  }

  void setTemplate(const char* label, const char* text) {
    res->get<ui::Label>(QString::fromLatin1(label)).setCaption(QString::fromLatin1(text));
  }

  fakes::FakePorts fakes{};
  mainwindow::TForm1* main = nullptr;
  resources::TRes* res = nullptr;
  maingame::MainGame* game = nullptr;
  std::vector<int> timer1States;
  // The game after each tick of Timer1.
  struct Snapshot {
    int state;
    maingame::Board board;
    int levelScore, clearedCount, layersRemoved;
  };
  std::vector<Snapshot> ticks;
  // The game after the n-th tick (from 1) of a state.
  const Snapshot& after(int state, int nth = 1) const {
    for (const Snapshot& s : ticks)
      if (s.state == state && --nth == 0) return s;
    throw std::out_of_range("no such tick");
  }
  std::vector<int> panels;
  std::function<void(int)> onPanel;
  bool answerYes = false;
  int saves = 0;
};

}  // namespace gamefixture
