// The message window: the dialog plate with the text in enamel blue and an OK plate, and
// the keyboard rules of the game's panels (Return, Space and Escape answer; the OK button
// wears the focus mark).
#include "ui/MessageWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

#include "ui/DialogPlate.h"
#include "ui/FocusMark.h"
#include "ui/Form.h"

namespace ui {

namespace {

constexpr int kMargin = kDialogPlateInset + 14;
constexpr int kMinWidth = 300;
constexpr QSize kButtonSize(121, 25);
constexpr int kGap = 18;
const QColor kTextColour(0x1F, 0x3F, 0x63);

QFont messageFont() {
  Font f;
  if (Form* main = Application::instance().mainForm()) f = main->font();
  f.bold = true;
  return f.toQFont();
}

// The flat button on its plate: the plate is the window's, the button only letters it and
// shows the pointer over it.
class PlateButton : public QAbstractButton {
 public:
  explicit PlateButton(QWidget* parent) : QAbstractButton(parent) {
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int shift = isDown() ? 1 : 0;
    if (underMouse() || isDown()) {
      p.setPen(QPen(isDown() ? QColor(60, 40, 20, 150) : QColor(255, 250, 230, 170), 1.5));
      p.setBrush(isDown() ? QColor(0, 0, 0, 35) : QColor(255, 255, 255, 30));
      p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 4, 4);
    }
    p.setFont(font());
    p.setPen(kTextColour);
    p.drawText(rect().translated(shift, shift), Qt::AlignCenter, text());
  }
};

class MessageDialog : public QDialog {
 public:
  MessageDialog(const QString& text, QWidget* parent) : QDialog(parent) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(Application::instance().title);
    const MessageLayout layout = messageLayout(text);
    plate_.frame = dialogBlue();
    plate_.buttons = {layout.button};
    auto* label = new QLabel(text, this);
    label->setFont(messageFont());
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, kTextColour);
    label->setPalette(pal);
    label->setGeometry(layout.text);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(QStringLiteral("MessageText"));
    auto* ok = new PlateButton(this);
    ok->setObjectName(QStringLiteral("MessageOk"));
    ok->setText(QStringLiteral("OK"));
    ok->setFont(messageFont());
    ok->setGeometry(layout.button);
    FocusMark::setRinged(ok, true);
    connect(ok, &QAbstractButton::clicked, this, &QDialog::accept);
    setFixedSize(layout.client);
    ok->setFocus();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    paintDialogPlate(p, size(), plate_);
  }
  void keyPressEvent(QKeyEvent* e) override {
    FocusMark::keyPressed(*e);
    switch (e->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Space:
      case Qt::Key_Escape:
        // A key held down where the message came from repeats into it: only a new press
        // answers it.
        if (!e->isAutoRepeat()) accept();
        return;
      default:
        QDialog::keyPressEvent(e);
    }
  }

 private:
  DialogPlate plate_;
};

}  // namespace

MessageLayout messageLayout(const QString& text) {
  const QFontMetrics metrics(messageFont());
  const QRect need = metrics.boundingRect(QRect(0, 0, 4000, 4000), Qt::AlignLeft | Qt::AlignTop, text);
  MessageLayout l;
  const int width = std::max(kMinWidth, need.width() + 2 * kMargin);
  l.text = QRect(kMargin, kMargin, need.width() + 2, need.height() + 2);
  l.button = QRect(QPoint((width - kButtonSize.width()) / 2, l.text.bottom() + 1 + kGap), kButtonSize);
  l.client = QSize(width, l.button.bottom() + 1 + kMargin - 6);
  return l;
}

void showGameMessage(const QString& text, QWidget* over) {
  MessageDialog box(text, over);
  if (over && over->isVisible()) box.move(over->geometry().center() - QPoint(box.width() / 2, box.height() / 2));
  box.exec();
}

}  // namespace ui
