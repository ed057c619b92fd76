// The scene picture helper of the main game. The scene operations themselves (SetScene, the
// train, the level pointer) are members of MainGame, in MainScene.cpp.
#pragma once

class QImage;
class QPoint;
namespace ui {
class Image;
}

namespace maingame {

// Gives `target` a new transparent picture of its own size with `source` drawn into it
// right-aligned: the board area, 546 pixels wide, shows the right-hand part of a station.
void PaintScenePicture(ui::Image& target, const QImage& source);
// Gives the board's background `table`, whose board stands at `boardAt` on the page, the
// part of the station picture `source` under it, so that the board sits seamlessly on its
// station; a picture of the table's own size is shown whole.
void PaintBoardPicture(ui::Image& table, const QImage& source, QPoint boardAt);

}  // namespace maingame
