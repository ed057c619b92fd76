// The game's palette (assets/STYLE.md) for what is drawn in code rather than in the SVG
// art: the enamel controls, the focus ring, plates and the help pages.
#pragma once

#include <QColor>

namespace ui::palette {

inline const QColor kInk(0x3B, 0x2A, 0x20);
inline const QColor kRed(0xC8, 0x37, 0x2D);
inline const QColor kRedLight(0xE4, 0x60, 0x4A);
inline const QColor kRedDark(0xA9, 0x2E, 0x25);
inline const QColor kBlue(0x2F, 0x5D, 0x8C);
inline const QColor kBlueLight(0x4F, 0x86, 0xB8);
inline const QColor kBlueDeep(0x1F, 0x3F, 0x63);
inline const QColor kBrassLight(0xFB, 0xE0, 0x8A);
inline const QColor kBrassPale(0xF6, 0xD0, 0x6A);
inline const QColor kBrass(0xE0, 0xA5, 0x26);
inline const QColor kBrassDark(0xA8, 0x74, 0x1A);
inline const QColor kPaper(0xFB, 0xF3, 0xDE);
inline const QColor kCream(0xF6, 0xE9, 0xC8);
inline const QColor kSteelLight(0xD6, 0xD3, 0xCB);
inline const QColor kSteel(0x8C, 0x8A, 0x86);

// A palette colour with the given opacity (0 to 255), for shadows and washes.
inline QColor faded(QColor c, int alpha) {
  c.setAlpha(alpha);
  return c;
}

}  // namespace ui::palette
