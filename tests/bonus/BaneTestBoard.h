// Bane boards from a few lines of text, a host that records what the game asked of its
// page, and random numbers a test can steer.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "bonus/BaneRules.h"
#include "ui/Ports.h"

namespace banetest {

using namespace bane;

// Draws come from `script` while it lasts, then count up.
class ScriptedRandom : public ui::Random {
 public:
  void seed(std::uint64_t) override {}
  void randomize() override {}
  int below(int n) override {
    if (n <= 0) return 0;
    if (!script.empty()) {
      const int v = script.front();
      script.pop_front();
      return v % n;
    }
    return counter++ % n;
  }
  std::deque<int> script;
  int counter = 0;
};

class RecordingHost : public BaneHost {
 public:
  void playSound(int n) override { sounds.push_back(n); }
  void pause(int ms) override { pauses.push_back(ms); if (onPause) onPause(); }
  void processEvents() override {}
  void drawCell(int, int) override {}
  void drawAll() override {}
  std::vector<int> sounds, pauses;
  std::function<void()> onPause;
};

// Eleven rows of sixteen characters: "-" and "|" straights, "+" a crossing, the curves
// "7" left-bottom, "J" left-top, "L" right-top, "r" right-bottom, "A" and "B" the stations
// (their kinds given apart), "H", "T", "F" house, tree and fence, "." empty ground.
inline void loadBoard(BaneGame& game, const std::vector<std::string>& rows, int aKind = kStationA,
                      int bKind = kStationB + 1) {
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      const char ch = rows.at(r).at(c);
      int kind = kEmpty;
      switch (ch) {
        case '-': kind = kStraightLR; break;
        case '|': kind = kStraightTB; break;
        case '+': kind = kCrossing; break;
        case '7': kind = kCurveLB; break;
        case 'J': kind = kCurveLT; break;
        case 'L': kind = kCurveRT; break;
        case 'r': kind = kCurveRB; break;
        case 'A': kind = aKind; game.StationA = {c, r}; break;
        case 'B': kind = bKind; game.StationB = {c, r}; game.stationBKind = bKind; break;
        case 'H': kind = kHouse; break;
        case 'T': kind = kTree; break;
        case 'F': kind = kFence; break;
        default: break;
      }
      game.board.at(c, r) = {kind};
    }
}

}  // namespace banetest
