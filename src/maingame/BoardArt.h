// The main game's pictures, composed from the art files: the tile and icon strips of TRes,
// the marker pictures, the magic disc, the level pointer, the green bar and the pictures of
// the game page's buttons.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

namespace maingame {

// Six 42 x 42 tiles side by side (252 x 42): open, one, two and three layers, no cell, the
// star burst; the active strip is the same tiles highlighted (chosen cell, warning blink).
QImage TileStrip(bool active);
// The back of a pairs card (42 x 42), plain or highlighted like the active tiles: the
// tile of one layer shows it on a pairs level while the card lies face down.
QImage CardBack(bool active);
// Thirty icons at x = code * 42 on a strip of 1260 x 50 (the lower 8 rows stay empty);
// codes 0 and 15 are blank.
QImage IconStrip();
// 32 x 16: the "T" marker (a clock) at x 0, the "M" marker (a magnifier) at x 16.
QImage MarkerStrip();
// The magic disc at its size on the game page.
inline constexpr int kMagicDiscSize = 34;  // square
QImage MagicDisc();
// The level pointer's frame (25 x 14), its inside the pointer's normal colour.
QImage PointerFrame();
// The green progress bar at its full length.
QImage GreenBar(int width, int height);
// The pictures of StartBtn, PauseBtn and MenuBtn ("start", "pause", "menu").
QImage GameButtonPicture(const QString& which, QSize size);

// Every art id the pictures above draw from.
QStringList BoardArtIds();

}  // namespace maingame
