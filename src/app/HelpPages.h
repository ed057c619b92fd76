// The help pictures of the help page, HlpImg1 (Danish) and HlpImg2 (English): a notice
// board from help.svg with the help text, its icons and the keys set on it in code.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QStringList>

namespace HelpPages {

enum class Language { Danish, English };

inline constexpr QSize kSize{700, 545};

// The help has two pages: the games, and the toy railway with its editor.
inline constexpr int kGamesPage = 0;
inline constexpr int kToyRailwayPage = 1;

// The help picture of one language and page at kSize. Drawing it takes a few tens of
// milliseconds, so the help page asks for it when it is first shown, never at start-up.
QImage Render(Language language, int sheetPage = kGamesPage);

// The pixel size of the body text that lets every sheet of the page hold its text; 0 when
// the text does not fit even at the smallest readable size.
int BodyPixelSize(Language language, int sheetPage = kGamesPage);

// The button that turns to the other page, at the right end of the keys plate (page
// coordinates), and its face leading to `toPage`.
QRect PageButtonRect();
QImage PageButtonFace(Language language, int toPage, qreal dpr);

// Every art id the help pictures draw from, the layout boxes of help.svg included.
QStringList ArtIds();

}  // namespace HelpPages
