// The toy railway's table: 7 x 5 tiles of track, houses and trees, the two markers, the
// built-in demo layouts and the layout text file. Plain C++: no display needed.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace toyrail {

constexpr int kCols = 7;
constexpr int kRows = 5;
constexpr int kTile = 87;
constexpr int kLayoutWidth = kCols * kTile;   // 609
constexpr int kLayoutHeight = kRows * kTile;  // 435
// The kinds the palette and the tile strips know; files may also say 16 and 17.
constexpr int kTileKinds = 16;
constexpr int kMaxKind = 17;

// Directions in tens of degrees clockwise from east, as the locomotive pictures count.
constexpr int kEast = 0, kSouth = 9, kWest = 18, kNorth = 27;

// A marker's picture position on the page (left, top). Taken from files as it stands, so
// anything within int may arrive here.
struct MarkerPos {
  int left = 0, top = 0;
  bool operator==(const MarkerPos&) const = default;
};
// Beside the table, where the train never passes.
constexpr MarkerPos kSoundParked{600, 310};
constexpr MarkerPos kWindParked{646, 316};

struct Layout {
  // kind[row][column]
  std::array<std::array<int, kCols>, kRows> kind{};
  MarkerPos sound = kSoundParked;
  MarkerPos wind = kWindParked;

  int at(int col, int row) const { return kind[row][col]; }
  void set(int col, int row, int k) { kind[row][col] = k; }
  bool operator==(const Layout&) const = default;
};

// Which sides of a tile of the kind have track leaving it.
bool HasExit(int kind, int direction);
// True when the neighbour in `direction` exists and has an exit facing this cell; the
// cell's own kind is not consulted.
bool CanLeaveTowards(const Layout& layout, int col, int row, int direction);

// The cell under a layout point. Division truncates toward zero, so a point up to 86
// pixels left of or above the table still yields column or row 0; callers check range.
inline std::pair<int, int> CellUnder(int x, int y) { return {x / kTile, y / kTile}; }
inline bool InGrid(int col, int row) { return col >= 0 && col < kCols && row >= 0 && row < kRows; }

// Demo n (1 to 4) with its marker positions; any other n gives the cleared table.
void LoadDemoLayout(Layout& layout, int n);

// One field of a "|"-separated row; `rest` loses the field and its "|".
std::string TakeField(std::string& rest);
// A whole number in int range (optional sign, decimal digits only).
bool ParseWholeNumber(std::string_view text, int& value);
// A row text into seven kinds: unreadable fields and kinds outside 0..17 give 0.
std::array<int, kCols> ReadRow(std::string row);

// The nine lines of a layout file, each ended with CR LF.
std::string LayoutFileText(const Layout& layout);

// Reads a layout file as its bytes arrive, keeping only what the reading rules need: the
// first five lines as rows and the first line of each marker key. Lines end at CR LF, LF
// or CR and are cut at kLineKeep bytes, so a file of any size or content costs bounded
// memory.
class LayoutFileReader {
 public:
  static constexpr std::size_t kLineKeep = 4096;
  void feed(std::string_view bytes);
  // The layout the bytes give (a last line without a line end counts).
  Layout finish();

 private:
  void endLine();
  std::string line_;
  bool lineOpen_ = false;
  bool afterCr_ = false;
  int lines_ = 0;
  std::array<std::string, kRows> rows_{};
  std::array<bool, 4> found_{};
  std::array<std::string, 4> values_{};
};

// Reads the whole text (tests and small inputs): splits lines at CR LF, LF or CR.
Layout ParseLayoutText(std::string_view text);

}  // namespace toyrail
