// The window of button pictures.
#include "app/ButtonPictures.h"

#include "ui/ArtCache.h"

namespace buttonpictures {

using namespace ui;

TBonusF::TBonusF() : Form(QStringLiteral("BonusF"), QStringLiteral("TBonusF")) {
  // The strips are built later, when the window's deferred content is made, not while the window
  // is created.
  deferContent([this] { buildContent(); });
}

void TBonusF::buildContent() {
  static constexpr const char* kStrips[] = {
      "StartupBtnImg", "HlpBtnImg",    "ExitBtnImg", "BonusBtnImg",  "BlokBtnImg",
      "ToyRRBtnImg",   "BaneBtnImg",   "BagageBtnImg", "IgenBtnImg", "StartStopBtnImg",
  };
  // The strips stack downwards with no gaps: each starts where the previous one ended, so heights
  // 30 and 40 give tops 0 and 30.
  int top = 0;
  for (const char* name : kStrips) {
    const QSize size = pictureSize(QString::fromLatin1(name));
    // Each image takes its picture's own size.
    build({{.name = name, .kind = Kind::Image, .top = top, .width = size.width(), .height = size.height()}});
    get<Image>(QString::fromLatin1(name)).setPicture(picture(QString::fromLatin1(name)));
    top += size.height();
  }
}

}  // namespace buttonpictures
