// The game's message window: a text and an OK button on the dialog plate, sized to the
// text, in place of the window system's grey message box.
#pragma once

#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

namespace ui {

// The window's layout for a text: its client size and where the text and the button lie.
struct MessageLayout {
  QSize client;
  QRect text;
  QRect button;
};
MessageLayout messageLayout(const QString& text);

// Shows the message modally over `over` (centred on it when it is shown) and returns once
// the player has answered it, or the program ends from outside.
void showGameMessage(const QString& text, QWidget* over);

}  // namespace ui
