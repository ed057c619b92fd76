// Bagage, the suitcase game: the board, paths over free cells, runs, the announced
// arrivals, the luggage labels and the two packed best results. Plain C++: nothing here
// draws or waits; the page (bagage) calls these between the steps of a move.
#pragma once

#include <array>

namespace ui {
class Random;
}

namespace bagage {

inline constexpr int kMaxSide = 10;
inline constexpr int kSuitcaseKinds = 5;  // 1 red, 2 green, 3 yellow, 4 blue, 5 purple
inline constexpr int kGreyPicture = 6;    // the seventh square of a strip; no kind uses it
inline constexpr int kStripPictures = 7;
// Tries to find a free cell for one announcement before the announcing gives up.
inline constexpr int kAnnounceTries = 10000;

struct BagageSettings {
  int columns = 6;
  int rows = 6;
  int cellSize = 64;
  int gridLineWidth = 0;
  int kinds = kSuitcaseKinds;
  int lineLength = 4;
  int perTurn = 3;
};

// 64 gives the 6 x 6 board with runs of 4, 48 the 8 x 8 board with runs of 5; any other
// size changes nothing and answers false.
bool SetBagageMode(BagageSettings& settings, int cellSize);

struct BagageCell {
  int kind = 0;       // 0 empty, 1 to 5 a suitcase
  int announced = 0;  // the kind that arrives here at the next arrival, or 0
  bool marked = false;
  bool reached = false;  // scratch of PathExists
  bool labelled = false;
};

struct HeldSuitcase {
  int kind = 0;  // 0: nothing held
  bool labelled = false;
  int col = 0, row = 0;
};

enum class LineResult { None, Lines, Full };

class BagageBoard {
 public:
  BagageSettings settings;
  HeldSuitcase held;
  int targetCol = 0, targetRow = 0;  // where the running move goes
  int moves = 0;
  int labelledTaken = 0;

  BagageCell& at(int col, int row) { return cells_[col][row]; }
  const BagageCell& at(int col, int row) const { return cells_[col][row]; }
  bool inside(int col, int row) const {
    return col >= 0 && row >= 0 && col < settings.columns && row < settings.rows;
  }

  // Every cell empty and labelled, nothing held, counters 0, then three suitcases at once.
  void NewBagageGame(ui::Random& random);
  // Tops the announcements up to one turn's worth on free cells; announcements on cells
  // that a suitcase took are dropped first.
  void AnnounceSuitcases(ui::Random& random);
  // The announced suitcases arrive; a cell's label goes with whatever stands on it.
  void MaterializeAnnounced();
  // Whether the held suitcase can walk to the empty cell (col, row) over free cells,
  // across and down only. Announcement discs do not block.
  bool PathExists(int col, int row);
  // Marks every run of at least the line length in the four directions.
  LineResult FindLines();
  // Clears the marked cells (labels too); true when a labelled suitcase was among them.
  bool RemoveMarked();
  // True when no labelled suitcase is left; the announcements are dropped then.
  bool AllLabelsCleared();

  // A click on a suitcase: it becomes the held one, and only its cell is marked.
  void Hold(int col, int row);
  // The first step of a move: the held suitcase leaves its cell (whose label stays).
  void LiftHeld();
  // The second: it lands on the target with its own label, cancelling any disc there.
  void PlaceHeld();

  int suitcaseCount() const;
  int announcedCount() const;
  int labelledSuitcaseCount() const;

 private:
  std::array<std::array<BagageCell, kMaxSide>, kMaxSide> cells_{};
};

// Two best results in one number, high x 10000 + low: low the 64-pixel mode, high the
// 48-pixel mode, 9998 for no result yet.
namespace PackedBest {
inline constexpr int kNone = 9998;
inline constexpr int kDefault = 99989998;
// The best of a mode; a half that cannot be a result (0, or beyond 9998 after a damaged
// settings file) counts as none.
int BestOf(int packed, int cellSize);
// The packed value with the mode's half replaced; the other half as BestOf reads it.
int WithBest(int packed, int cellSize, int moves);
}  // namespace PackedBest

// The outcome of a win against the stored bests.
struct WinRecord {
  bool newBest = false;
  int previousBest = PackedBest::kNone;
  int packed = PackedBest::kDefault;  // the Tag to store
};
WinRecord RecordWin(int packed, int cellSize, int moves);

}  // namespace bagage
