// Soak test of the main game: thousands of random legal moves, prize clicks and magic
// charges over many seeds and levels, played through the sprites' handlers in virtual
// time, with the board's invariants checked after every move.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <sstream>

#include "GameFixture.h"
#include "maingame/LevelCatalogue.h"

namespace {

using namespace gamefixture;
using maingame::BoardCell;
using maingame::CellPos;
using maingame::kColumns;
using maingame::kRows;

class Soak : public GameTest {
 protected:
  // Every rule a board at rest must keep; returns what is broken, empty when none.
  std::string brokenInvariant() {
    std::ostringstream out;
    if (game->busy || timer1().armed()) out << "not at rest; ";
    std::set<int> used;
    std::array<int, 3> prizes{};
    for (int c = 0; c < kColumns; ++c)
      for (int r = 0; r < kRows; ++r) {
        const BoardCell& cell = game->board.at(c, r);
        auto where = [&] { return "(" + std::to_string(c) + "," + std::to_string(r) + ") "; };
        if (cell.kind > 4) out << where() << "kind " << int(cell.kind) << "; ";
        if (cell.kind == 4 && cell.icon != maingame::kBlankIcon) out << where() << "no-cell icon; ";
        if (cell.kind < 4 && (cell.icon == 0 || cell.sprite == 0)) out << where() << "empty; ";
        if (cell.icon >= 1 && cell.icon <= maingame::kLastMatchIcon &&
            (maingame::HasRowLine(game->board, {c, r}) || maingame::HasColumnLine(game->board, {c, r})))
          out << where() << "line at rest; ";
        if (cell.icon >= maingame::kAreaPrize) ++prizes[cell.icon - maingame::kAreaPrize];
        if (cell.sprite) {
          if (!used.insert(cell.sprite).second) out << where() << "sprite shared; ";
          const ui::Image& s = game->sprite(cell.sprite);
          if (s.left() != c * 42 || s.top() != r * 42) out << where() << "sprite off its cell; ";
          if (game->spriteState[cell.sprite].picture != cell.icon) out << where() << "wrong picture; ";
          const char m = game->spriteState[cell.sprite].marker;
          if (m && (cell.icon < 1 || cell.icon > maingame::kLastMatchIcon)) out << where() << "marker on a special; ";
        }
        // A charge fired on a no-cell leaves the open tile there: both are transparent.
        const auto& tile = game->spriteState[cell.tileSprite];
        const bool sameLook = tile.picture == cell.kind || (cell.kind == 4 && tile.picture == 0);
        if (!sameLook || tile.active) out << where() << "tile " << tile.picture << "; ";
      }
    for (int n = 1; n <= maingame::kIconSprites; ++n)
      if (!used.count(n) && (!game->spriteHidden(n) || game->spriteState[n].marker))
        out << "sprite " << n << " loose; ";
    for (int k = 0; k < 3; ++k)
      if (prizes[k] > 1 || game->prizeOnBoard[k] != (prizes[k] == 1)) out << "prize flag " << 27 + k << "; ";
    const bool discShown = control<ui::Image>("Magic").visible();
    if (discShown != (game->magicCharges > 0) ||
        control<ui::Label>("Magicno").caption() != QStringLiteral(" x %1").arg(game->magicCharges))
      out << "disc and count disagree; ";
    if (game->magicCharges < 0) out << "negative charges; ";
    return out.str();
  }

  int layers() const {
    int sum = 0;
    for (const auto& column : game->board.cells)
      for (const BoardCell& cell : column)
        if (cell.kind < 4) sum += cell.kind;
    return sum;
  }

  std::vector<std::pair<CellPos, CellPos>> legalMoves() {
    std::vector<std::pair<CellPos, CellPos>> moves;
    for (int c = 0; c < kColumns; ++c)
      for (int r = 0; r < kRows; ++r)
        for (CellPos b : {CellPos{c + 1, r}, CellPos{c, r + 1}})
          if (game->CanSwap({c, r}, b)) moves.push_back({{c, r}, b});
    return moves;
  }

  bool isPrize(CellPos p) { return game->board.at(p).icon >= maingame::kAreaPrize; }

  // Runs Timer1 until the sequence has ended; true when the level goes on.
  bool finishSequence() {
    for (int t = 0; t < 600'000 && timer1().armed(); t += 10) fakes.clock->advance(10);
    return control<ui::Panel>("Panel1").visible();
  }

  void begin(int gameNumber, int level) {
    startLevel(gameNumber, level);
    // No time-out: the soak is about the board.
    game->timeLimit = 100'000;
    game->remaining = game->timeLimit;
  }
};

TEST_F(Soak, RandomLegalMovesKeepTheBoardSound) {
  static const int kGames[] = {0, 1, 3, 4, 6, 7};
  int moves = 0, prizesFired = 0, chargesFired = 0, levelsWon = 0, lanternsSeen = 0;
  for (std::uint64_t seed = 1; seed <= 26; ++seed) {
    TearDown();
    SetUp();
    fakes = fakes::installFakePorts(seed);
    sound::soundService() = {true, true};
    std::mt19937 pick(static_cast<unsigned>(seed));
    const bool clearFully = seed % 3 != 0;  // every third seed lets the lantern lay layers
    check("CheckBox4", clearFully);
    int gameNumber = kGames[pick() % 6];
    int level = int(pick() % 15);
    begin(gameNumber, level);
    ASSERT_EQ(brokenInvariant(), "") << "fresh board, seed " << seed;

    for (int step = 0; step < 140; ++step) {
      const std::string context = "seed " + std::to_string(seed) + " step " + std::to_string(step) +
                                  " game " + std::to_string(gameNumber) + " level " + std::to_string(level);
      const int layersBefore = layers();
      const int scoreBefore = game->levelScore;
      const int roll = int(pick() % 100);

      CellPos prize{-1, -1};
      for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r)
          if (isPrize({c, r})) prize = {c, r};
      lanternsSeen += [&] {
        int n = 0;
        for (const auto& column : game->board.cells)
          for (const BoardCell& cell : column) n += cell.icon == maingame::kLanternIcon;
        return n;
      }();

      bool scores = true;
      if (prize.col >= 0 && roll < 15) {
        click(prize);
        ++prizesFired;
      } else if (roll < 22 && game->clockRunning) {
        // The person's charge, armed on the disc and fired on any cell.
        control<ui::Image>("PersonImg").onClick();
        control<ui::Image>("Magic").onClick();
        ASSERT_TRUE(game->magicMode) << context;
        click({int(pick() % kColumns), int(pick() % kRows)});
        ++chargesFired;
        scores = false;  // a charge on a no-cell does nothing
      } else {
        auto moveList = legalMoves();
        if (moveList.empty()) {
          // A board with no move left: the player starts the level afresh.
          begin(gameNumber, level);
          continue;
        }
        auto [a, b] = moveList[pick() % moveList.size()];
        if (pick() % 2) std::swap(a, b);
        if (isPrize(a) || isPrize(b) || roll % 3 == 0) {
          if (isPrize(a)) std::swap(a, b);
          drag(a, b);
        } else {
          click(a);
          click(b);
        }
      }
      ++moves;
      if (!finishSequence()) {
        // Won: the level pointer has walked on; the start button plays the next level.
        ++levelsWon;
        ASSERT_TRUE(game->IsLevelCleared()) << context;
        gameNumber = main->currentGame;
        level = main->currentLevel;
        if (levels::isPairsGame(gameNumber)) {
          gameNumber = kGames[pick() % 6];
          level = 0;
        }
        begin(gameNumber, level);
        ASSERT_EQ(brokenInvariant(), "") << context << " (next level)";
        continue;
      }
      ASSERT_EQ(brokenInvariant(), "") << context;
      if (scores) {
        EXPECT_GT(game->levelScore, scoreBefore) << context;
      }
      if (clearFully) {
        EXPECT_LE(layers(), layersBefore) << context;
      }
      EXPECT_FALSE(game->selected) << context;
    }
  }
  // The soak reached every kind of event.
  EXPECT_GT(moves, 3000);
  EXPECT_GT(prizesFired, 10);
  EXPECT_GT(chargesFired, 100);
  EXPECT_GT(lanternsSeen, 0);
  RecordProperty("moves", moves);
  RecordProperty("levelsWon", levelsWon);
}

}  // namespace
