// The game's look for Qt's standard controls: check boxes, radio buttons, drop-down lists
// and popup menus drawn as the toy railway's enamel and brass parts.
#pragma once

class QStyle;

namespace ui {

// The style, made once; everything it does not draw itself is Fusion's.
QStyle* gameStyle();

// Makes it the application's style. Call before the windows are created, so that no
// widget is polished twice.
void installGameStyle();

}  // namespace ui
