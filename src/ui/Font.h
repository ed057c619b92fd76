// A window or control font as the game stores it: family, size in points, colour and
// style. Sizes are points at 96 dots per inch, so the layout does not move with the
// screen's reported resolution.
#pragma once

#include <QFont>
#include <QString>

#include "ui/Colour.h"

namespace ui {

struct Font {
  QString name = QStringLiteral("DejaVu Sans");
  int size = 8;
  int colour = kColourWindowText;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;

  QFont toQFont() const {
    QFont f(name);
    // A size far past any screen would overflow the conversion to pixels.
    f.setPixelSize(qMax(1, (qBound(1, size, 1000) * 96 + 36) / 72));
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setStrikeOut(strikeOut);
    // Texts stand at set places, so they are measured and drawn from the outlines as
    // designed, alike on every desktop whatever its hinting setting. Sparing the
    // hinter's first look at each face also takes a few milliseconds off the start.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
  }
  bool operator==(const Font&) const = default;
};

}  // namespace ui
