// The help pictures of the help page, HlpImg1 (Danish) and HlpImg2 (English): a notice
// board from help.svg with the help text, its icons and the keys set on it in code.
#pragma once

#include <QImage>
#include <QSize>
#include <QStringList>

namespace HelpPages {

enum class Language { Danish, English };

inline constexpr QSize kSize{700, 545};

// The help picture of one language at kSize. Drawing it takes a few tens of milliseconds,
// so the help page asks for it when it is first shown, never at start-up.
QImage Render(Language language);

// The pixel size of the body text that lets every sheet of the page hold its text; 0 when
// the text does not fit even at the smallest readable size.
int BodyPixelSize(Language language);

// Every art id the help pictures draw from, the layout boxes of help.svg included.
QStringList ArtIds();

}  // namespace HelpPages
