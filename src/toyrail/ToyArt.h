// The toy railway's pictures, drawn from assets/toyrail.svg: the visible tile strip, the
// 36 locomotive frames (one drawing rotated in code), the page's table top, the markers,
// the palette glyphs and the page's small buttons. The track map is not among them: it is
// data (TrackMap.h).
#pragma once

#include <QImage>
#include <QSize>
#include <QStringList>

namespace toyrail {

// 16 tiles of 87 x 87, kind k at x = 87k, on a transparent ground; rails over the track
// map's rails.
QImage LayoutTilesStrip(qreal dpr = 1.0);
// 36 frames of 69 x 69; frame k points k x 10 degrees clockwise from east.
QImage LokFramesStrip(qreal dpr = 1.0);
// The page picture, 700 x 545: a grey table top with the tin toy in its lower right, and
// with `guides` the editor's dashed frame round the cells where tiles go.
QImage TablePicture(qreal dpr = 1.0, bool guides = true);
// The toy railway's pictures the mini puzzle cuts, by control name: "TintoyImg" is the page
// picture as the player sees the table, without the editor's guides. Null for other names.
QImage PuzzlePicture(const QString& name, qreal dpr);
// The track-map tiles as a picture (page pixels, never scaled).
QImage TrackTilesImage();
// "note" (the sound marker) or "key" (the wind marker), 40 x 40.
QImage MarkerPicture(const char* which, qreal dpr = 1.0);
// The palette glyph of tile kind k for a 30 x 30 button.
QImage PaletteGlyph(int kind, qreal dpr = 1.0);
// A small button's face: "reset", "load", "save", "plus", "minus", "undo", "redo".
QImage ToyButtonFace(const char* which, QSize size, qreal dpr = 1.0);
// The placement cursor, 32 x 32: a small tile under a pin whose point
// is where the chosen tile lands (kPlaceCursorHotX, kPlaceCursorHotY).
QImage PlaceCursorPicture(qreal dpr = 1.0);
constexpr int kPlaceCursorHotX = 16;
constexpr int kPlaceCursorHotY = 16;
// Every element id the toy railway draws from.
QStringList ToyArtIds();

}  // namespace toyrail
