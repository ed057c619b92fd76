// The track map: a hidden picture of the table in which every rail is a line one pixel
// wide whose colour tells the rail's direction there. The locomotive follows it pixel by
// pixel. It is data, not art: generated here by rule and never scaled or smoothed.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

#include "toyrail/Layout.h"

namespace toyrail {

// Colour values as the game stores them: R + 256 G + 65536 B.
constexpr std::uint32_t ColourValue(int r, int g, int b) {
  return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 |
         static_cast<std::uint32_t>(b) << 16;
}
constexpr std::uint32_t kMapBackground = ColourValue(255, 255, 255);
constexpr std::uint32_t kMapBorder = ColourValue(0, 255, 255);
constexpr std::uint32_t kCrossingCentre = ColourValue(10, 0, 0);

// Track: above 5 (not black) and below hexadecimal AA0000 (blue under 170). A negative
// value (a point outside the picture) is not track.
inline bool IsTrackColour(long long value) { return value > 5 && value < 0xAA0000; }
// The rail's direction at a track pixel in tens of degrees modulo 180 (0 to 17), or -1.
int OrientationCode(long long value);
// The colour that carries orientation f (0 to 17) in the map's own code.
constexpr std::uint32_t OrientationColour(int f) {
  f = ((f % 18) + 18) % 18;
  return f < 9 ? ColourValue(20 + 20 * f, 20, 0) : ColourValue(20 + 20 * (f - 9), 40, 0);
}

// Every colour a track map holds; a map keeps one byte a pixel, the colour's place here.
inline constexpr std::array<std::uint32_t, 22> kMapPalette = [] {
  std::array<std::uint32_t, 22> p{0, kMapBackground, kMapBorder, kCrossingCentre};
  for (int f = 0; f < 18; ++f) p[4 + f] = OrientationColour(f);
  return p;
}();

class TrackMap {
 public:
  TrackMap(int width, int height, std::uint32_t fill = 0);
  int width() const { return width_; }
  int height() const { return height_; }
  // -1 outside the map.
  long long pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return -1;
    return kMapPalette[cells_[static_cast<std::size_t>(y) * width_ + x]];
  }
  // v is one of kMapPalette's colours; any other is stored as 0 (no track).
  void setPixel(int x, int y, std::uint32_t v) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) {
      cells_[static_cast<std::size_t>(y) * width_ + x] = codeOf(v);
      shownKinds_.reset();
    }
  }
  bool isTrack(int x, int y) const { return IsTrackColour(pixel(x, y)); }
  int orientation(int x, int y) const { return OrientationCode(pixel(x, y)); }
  // Copies a w x h square of `src` at (sx, sy) to (dx, dy).
  void copyFrom(const TrackMap& src, int sx, int sy, int dx, int dy, int w, int h);

 private:
  friend void DrawTrackMap(TrackMap& map, const Layout& layout);
  static std::uint8_t codeOf(std::uint32_t colour);
  struct Free {
    void operator()(std::uint8_t* p) const { std::free(p); }
  };
  int width_, height_;
  // Cleared by the system (calloc) rather than by a fill: a map that is never drawn on
  // costs no memory, and one drawn on only the pages it touched.
  std::unique_ptr<std::uint8_t[], Free> cells_;
  // The tile kinds DrawTrackMap last drew (row by row), while nothing was drawn since.
  std::optional<std::array<int, kRows * kCols>> shownKinds_;
};

// The strip of the 16 track-map tiles, 1392 x 87, kind k at x = 87k.
const TrackMap& TrackTiles();
// The track map of a whole layout (609 x 435); kinds without a tile have no track. A map
// that still shows an earlier layout, with nothing else drawn on it since, has only the
// tiles that differ drawn again.
void DrawTrackMap(TrackMap& map, const Layout& layout);

}  // namespace toyrail
