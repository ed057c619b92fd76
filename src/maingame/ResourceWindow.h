// TRes: the main game's resource window: its pictures, the hidden message templates and
// the sound player's home. It is never shown.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include "ui/Form.h"

namespace resources {

class TRes : public ui::Form {
 public:
  TRes();
  // The board's strips are drawn when the first level starts, so that they cost the
  // start page nothing.
  void LoadBoardPictures();
  // A scene picture by its name (SpilBG1 to SpilBG8, SpilBG7A, TableBG6, SpilMG1 to SpilMG5,
  // SpilMG7, SpilMG7A, Person1 to Person3, person4 to person7, Tog1 to Tog4, and the mini
  // puzzle's MiniToyRailImg and MiniTabletopImg), drawn the first time it is asked for: the
  // stations are big, and the start page needs none.
  const ui::Image& ScenePicture(const QString& name);

 private:
  void buildPictures();
};

// A scene picture of TRes drawn afresh at a device pixel ratio; null for an unknown name.
QImage RenderScenePicture(const QString& name, qreal dpr);

// The names of all scene pictures of TRes.
QStringList ScenePictureNames();

}  // namespace resources
