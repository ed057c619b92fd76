// The component kinds over their Qt widgets.
#include "ui/Component.h"

#include <cmath>

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include "ui/DialogPlate.h"
#include "ui/FocusMark.h"
#include "ui/Form.h"
#include "ui/Palette.h"
#include "ui/Ports.h"

namespace ui {

int virtualKey(int qtKey) {
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 'A' + (qtKey - Qt::Key_A);
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return '0' + (qtKey - Qt::Key_0);
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 112 + (qtKey - Qt::Key_F1);
  switch (qtKey) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Plus: return 107;
    case Qt::Key_Minus: return 109;
    default: return 0;
  }
}

namespace {

Shift shiftOf(Qt::KeyboardModifiers m, Qt::MouseButtons b = Qt::NoButton) {
  Shift s;
  s.shift = m & Qt::ShiftModifier;
  s.ctrl = m & Qt::ControlModifier;
  s.alt = m & Qt::AltModifier;
  s.left = b & Qt::LeftButton;
  s.right = b & Qt::RightButton;
  return s;
}

MouseButton buttonOf(Qt::MouseButton b) {
  if (b == Qt::RightButton) return MouseButton::Right;
  if (b == Qt::MiddleButton) return MouseButton::Middle;
  return MouseButton::Left;
}

void mousePress(MouseEvents& m, QMouseEvent* e) {
  const QPoint pt = e->position().toPoint();
  if (m.onMouseDown) m.onMouseDown(buttonOf(e->button()), shiftOf(e->modifiers(), e->buttons()), pt.x(), pt.y());
}

void mouseMove(MouseEvents& m, QMouseEvent* e) {
  const QPoint pt = e->position().toPoint();
  if (m.onMouseMove) m.onMouseMove(shiftOf(e->modifiers(), e->buttons()), pt.x(), pt.y());
}

// A release inside the control with the left button is also a click.
void mouseRelease(MouseEvents& m, const std::function<void()>& onClick, const QWidget* w, QMouseEvent* e) {
  const QPoint pt = e->position().toPoint();
  if (m.onMouseUp) m.onMouseUp(buttonOf(e->button()), shiftOf(e->modifiers(), e->buttons()), pt.x(), pt.y());
  if (e->button() == Qt::LeftButton && w->rect().contains(pt) && onClick) onClick();
}

// True when the handler swallowed the key.
bool keyTaken(const KeyHandler& handler, QKeyEvent* e) {
  if (!handler) return false;
  int key = virtualKey(e->key());
  Shift s = shiftOf(e->modifiers());
  s.repeat = e->isAutoRepeat();
  handler(key, s);
  return key == 0;
}

// Return or Space on a tab stop that is not a Qt button: a click, once per press.
bool keyClicks(const QWidget* w, const std::function<void()>& onClick, QKeyEvent* e) {
  const int k = e->key();
  if (!(w->focusPolicy() & Qt::TabFocus) || !onClick) return false;
  if (k != Qt::Key_Return && k != Qt::Key_Enter && k != Qt::Key_Space) return false;
  if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  if (!e->isAutoRepeat()) onClick();
  return true;
}

// Captions use CR LF for line breaks; Qt wants LF.
QString displayText(const QString& caption) {
  QString t = caption;
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return t;
}

void applyFont(QWidget* w, const Font& f) {
  w->setFont(f.toQFont());
  if (f.colour != kColourNone) {
    // The disabled group keeps the style's grey, so a locked control looks locked.
    QPalette p = w->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
      p.setColor(group, QPalette::WindowText, toQColor(f.colour));
      p.setColor(group, QPalette::Text, toQColor(f.colour));
      p.setColor(group, QPalette::ButtonText, toQColor(f.colour));
    }
    w->setPalette(p);
  }
}

void applyBackground(QWidget* w, int colour, QPalette::ColorRole role = QPalette::Window) {
  if (colour == kColourNone) return;
  QPalette p = w->palette();
  p.setColor(role, toQColor(colour));
  w->setPalette(p);
  w->setAutoFillBackground(role == QPalette::Window);
}

}  // namespace

// ---- Component -------------------------------------------------------------------

Component::Component(Form& form, const QString& name, Kind kind)
    : form_(form), name_(name), kind_(kind) {}

Component::~Component() = default;

void Component::setHint(const QString& h) {
  hint_ = h;
  hintChanged();
}

void Component::setShowHint(bool on) {
  showHint_ = on;
  hintChanged();
}

void Component::hintChanged() {}

// ---- Control ---------------------------------------------------------------------

void Control::attach(QWidget* w) {
  widget_ = w;
  font_ = form().font();
}

int Control::left() const {
  syncGeometry();
  return widget_->x();
}
int Control::top() const {
  syncGeometry();
  return widget_->y();
}
int Control::width() const {
  syncGeometry();
  return widget_->width();
}
int Control::height() const {
  syncGeometry();
  return widget_->height();
}
QRect Control::bounds() const {
  syncGeometry();
  return widget_->geometry();
}
void Control::setLeft(int x) { widget_->move(x, widget_->y()); }
void Control::setTop(int y) { widget_->move(widget_->x(), y); }
void Control::setWidth(int w) { widget_->resize(w, widget_->height()); }
void Control::setHeight(int h) { widget_->resize(widget_->width(), h); }
void Control::setBounds(int x, int y, int w, int h) { widget_->setGeometry(x, y, w, h); }

void Control::setVisible(bool on) {
  visible_ = on;
  widget_->setVisible(on);
}

bool Control::enabled() const { return widget_->isEnabled(); }
void Control::setEnabled(bool on) { widget_->setEnabled(on); }
void Control::bringToFront() { widget_->raise(); }
void Control::setFocus() { widget_->setFocus(Qt::OtherFocusReason); }
bool Control::focused() const { return widget_->hasFocus(); }

void Control::setTabStop(bool on) {
  // Qt's own controls take the focus by Tab and by click already; the others (speed
  // buttons, pictures) by Tab only, as a speed button never took the focus from a click.
  if (!(widget_->focusPolicy() & Qt::ClickFocus)) widget_->setFocusPolicy(on ? Qt::TabFocus : Qt::NoFocus);
  FocusMark::install();
  FocusMark::setRinged(widget_, on);
}
bool Control::tabStop() const { return widget_->focusPolicy() & Qt::TabFocus; }

void Control::setFont(const Font& f) {
  font_ = f;
  applyFont(widget_, f);
}

void Control::setColour(int c) {
  colour_ = c;
  applyBackground(widget_, c);
}

void Control::setMouseTracking(bool on) {
  if (widget_) widget_->setMouseTracking(on);
}

void Control::hintChanged() {
  if (widget_) widget_->setToolTip(showHint() ? displayText(hint()) : QString());
}

// ---- Label -----------------------------------------------------------------------

namespace {
constexpr int kPlateShadow = 2;
// The enamel frame of a framed plate: its width outside the cream face.
constexpr int kFrameWidth = 7;

enum class PlateKind { None, Sign, Framed };

// The face of a plate within a label of size `size`, shadow excluded.
QRectF plateOutline(QSize size) {
  return QRectF(QPointF(0, 0), QSizeF(size)).adjusted(0.8, 0.8, -kPlateShadow - 0.8, -kPlateShadow - 0.8);
}

// The sign of the game: a cream face with a soft gradient, an ink outline, a thin
// enamel-blue line inside it and a translucent ink shadow below right.
void paintSign(QPainter& p, QSize size) {
  const QRectF face = plateOutline(size);
  paintRaisedFace(p, face, face.translated(kPlateShadow, kPlateShadow), palette::faded(palette::kInk, 70),
                  {{0, QColor(0xFF, 0xFB, 0xEE)}, {1, palette::kCream}}, QPen(palette::kInk, 1.6), 5);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(palette::faded(palette::kBlueLight, 150), 1));
  p.drawRoundedRect(face.adjusted(3, 3, -3, -3), 3, 3);
}

// The notice plate: an enamel-blue frame (light step at the top) with a gloss on its upper
// half, a brass screw in each corner, and inside it the cream face with a fine ink line.
void paintFramed(QPainter& p, QSize size) {
  const QRectF outer = plateOutline(size);
  paintRaisedFace(p, outer, outer.translated(kPlateShadow, kPlateShadow), palette::faded(palette::kInk, 80),
                  {{0, palette::kBlueLight}, {0.35, palette::kBlue}, {1, palette::kBlueDeep}}, QPen(palette::kInk, 1.6),
                  7);
  // The cream lining just inside the enamel's edge, as on the game's enamel plates.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(palette::faded(palette::kPaper, 170), 1));
  p.drawRoundedRect(outer.adjusted(2.5, 2.5, -2.5, -2.5), 5, 5);
  const qreal inset = kFrameWidth - 0.8;
  const QRectF face = outer.adjusted(inset, inset, -inset, -inset);
  QLinearGradient cream(face.topLeft(), face.bottomLeft());
  cream.setColorAt(0, QColor(0xFF, 0xFB, 0xEE));
  cream.setColorAt(1, palette::kCream);
  p.setBrush(cream);
  p.setPen(QPen(palette::kInk, 1.2));
  p.drawRoundedRect(face, 3, 3);
  // Screws sit in the frame's corners, where no text can be.
  const qreal mid = kFrameWidth / 2.0 + 0.9;
  for (const QPointF at : {outer.topLeft() + QPointF(mid, mid), outer.topRight() + QPointF(-mid, mid),
                           outer.bottomLeft() + QPointF(mid, -mid), outer.bottomRight() + QPointF(-mid, -mid)}) {
    QRadialGradient brass(at - QPointF(0.5, 0.5), 2.2);
    brass.setColorAt(0, palette::kBrassLight);
    brass.setColorAt(1, palette::kBrassDark);
    p.setBrush(brass);
    p.setPen(QPen(palette::kInk, 0.7));
    p.drawEllipse(at, 1.7, 1.7);
  }
}

// Measuring text is the costly part of creating a label: an auto-sized label measures
// itself only when it is about to be shown or when its size is asked for.
class LabelWidget : public QLabel {
 public:
  explicit LabelWidget(Label& owner) : owner_(owner) {}
  PlateKind plate = PlateKind::None;

 protected:
  // Drawn at paint time, so it is crisp at any pixel ratio.
  void paintEvent(QPaintEvent* e) override {
    if (plate != PlateKind::None) {
      QPainter p(this);
      p.setRenderHint(QPainter::Antialiasing);
      if (plate == PlateKind::Sign)
        paintSign(p, size());
      else
        paintFramed(p, size());
    }
    QLabel::paintEvent(e);
  }
  void showEvent(QShowEvent* e) override {
    owner_.syncGeometry();
    QLabel::showEvent(e);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    QLabel::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && owner_.onClick)
      owner_.onClick();
  }

 private:
  Label& owner_;
};
}  // namespace

Label::Label(Form& form, const QString& name) : Control(form, name, Kind::Label) {
  label_ = new LabelWidget(*this);
  label_->setTextFormat(Qt::PlainText);
  attach(label_);
  Control::setCaption(name);
  text_ = name;
  label_->setText(name);
  fit();
}

void Label::setCaption(const QString& text) {
  text_ = text;
  label_->setText(displayText(text));
  fit();
}

void Label::setFont(const Font& f) {
  Control::setFont(f);
  fit();
}

void Label::setColour(int c) {
  colour_ = c;
  if (!transparent_) applyBackground(label_, c);
}

void Label::setTransparent(bool on) {
  transparent_ = on;
  label_->setAutoFillBackground(!on);
  if (!on) applyBackground(label_, colour_);
}

bool Label::wordWrap() const { return label_->wordWrap(); }
void Label::setWordWrap(bool on) {
  label_->setWordWrap(on);
  fit();
}

void Label::setAlignment(Align a) {
  align_ = a;
  Qt::Alignment h = a == Align::Right ? Qt::AlignRight : a == Align::Center ? Qt::AlignHCenter : Qt::AlignLeft;
  label_->setAlignment(h | Qt::AlignTop);
}

void Label::setMargin(int pixels) {
  label_->setMargin(pixels);
  fit();
}

void Label::setPlated(bool on) {
  auto* w = static_cast<LabelWidget*>(label_);
  w->plate = on ? PlateKind::Sign : PlateKind::None;
  if (on) setTransparent(true);
  // Room for the shadow, outside the text's margin.
  label_->setContentsMargins(0, 0, on ? kPlateShadow : 0, on ? kPlateShadow : 0);
  fit();
  label_->update();
}

void Label::setFramed(bool on) {
  auto* w = static_cast<LabelWidget*>(label_);
  w->plate = on ? PlateKind::Framed : PlateKind::None;
  if (on) setTransparent(true);
  // The frame and the shadow lie outside the text's margin.
  const int frame = on ? kFrameWidth : 0;
  label_->setContentsMargins(frame, frame, frame + (on ? kPlateShadow : 0), frame + (on ? kPlateShadow : 0));
  fit();
  label_->update();
}

QRect Label::plateFace() const {
  syncGeometry();
  const auto* w = static_cast<const LabelWidget*>(label_);
  QRectF face = plateOutline(label_->size());
  if (w->plate == PlateKind::None) return label_->rect();
  if (w->plate == PlateKind::Framed) {
    const qreal inset = kFrameWidth - 0.8;
    face.adjust(inset, inset, -inset, -inset);
  }
  // The whole pixels inside the face's outline.
  const int left = int(std::ceil(face.left())), top = int(std::ceil(face.top()));
  return QRect(QPoint(left, top), QPoint(int(std::floor(face.right())) - 1, int(std::floor(face.bottom())) - 1));
}

void Label::setBoxed(bool on) {
  label_->setFrameStyle(on ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
  fit();
}

void Label::setAutoSize(bool on) {
  autoSize_ = on;
  fit();
}

// A label on screen is measured at once: a caption changed while the player looks must
// have its size before the next paint, or it is clipped (or not seen at all when it was
// empty). Hidden labels wait for their show event, which keeps start-up quick.
void Label::fit() {
  fitPending_ = true;
  if (label_->isVisible()) syncGeometry();
}

int Label::textWidth(const QString& text) const {
  // As QLabel measures itself: the text's bounding box, its margin and contents margins.
  const QFontMetrics fm(label_->font());
  const QMargins m = label_->contentsMargins();
  return fm.boundingRect(QRect(0, 0, 4000, 4000), Qt::AlignLeft | Qt::TextExpandTabs, displayText(text)).width() +
         2 * label_->margin() + m.left() + m.right();
}

QString Label::elidedMiddle(const QString& text, int width) const {
  if (textWidth(text) <= width) return text;
  const QFontMetrics fm(label_->font());
  const int extra = textWidth(QString());
  // The font's advances and the label's bounding box may differ by a pixel: narrow until
  // it fits.
  for (int room = width - extra; room > 0; --room) {
    const QString shown = fm.elidedText(text, Qt::ElideMiddle, room);
    if (textWidth(shown) <= width) return shown;
  }
  return QString();
}

void Label::syncGeometry() const {
  if (!fitPending_) return;
  fitPending_ = false;
  if (!autoSize_ || label_->wordWrap()) return;
  // A right-aligned label keeps its right edge where it was.
  QSize s = label_->sizeHint();
  QRect g = label_->geometry();
  int x = align_ == Align::Right && g.width() > 0 ? g.right() + 1 - s.width() : g.x();
  label_->setGeometry(x, g.y(), s.width(), s.height());
}

// ---- CheckBox, RadioButton -----------------------------------------------------------

CheckBox::CheckBox(Form& form, const QString& name, Kind kind) : Control(form, name, kind) {
  QAbstractButton* b = kind == Kind::RadioButton ? static_cast<QAbstractButton*>(new QRadioButton)
                                                 : new QCheckBox;
  b->setText(name);
  attach(b);
  QObject::connect(b, &QAbstractButton::clicked, b, [this] {
    if (onClick) onClick();
  });
}

QString CheckBox::caption() const { return static_cast<QAbstractButton*>(widget_)->text(); }
void CheckBox::setCaption(const QString& text) {
  static_cast<QAbstractButton*>(widget_)->setText(displayText(text));
}
bool CheckBox::checked() const { return static_cast<QAbstractButton*>(widget_)->isChecked(); }
void CheckBox::setChecked(bool on) { static_cast<QAbstractButton*>(widget_)->setChecked(on); }
void CheckBox::setFont(const Font& f) { Control::setFont(f); }
void CheckBox::setColour(int c) { colour_ = c; }

RadioButton::RadioButton(Form& form, const QString& name) : CheckBox(form, name, Kind::RadioButton) {}

// ---- ComboBox --------------------------------------------------------------------

namespace {
// Qt builds a combo box's drop-down list (a window with its own view) whenever the box's
// font changes, which every box on a form does while the form is built. The list is built
// when it first opens instead, and takes the box's font then.
class ComboWidget : public QComboBox {
 protected:
  void changeEvent(QEvent* e) override {
    if (e->type() == QEvent::FontChange && !findChild<QAbstractItemView*>()) {
      fontChanged_ = true;
      QWidget::changeEvent(e);
      return;
    }
    QComboBox::changeEvent(e);
  }
  void showPopup() override {
    if (fontChanged_) {
      fontChanged_ = false;
      QEvent change(QEvent::FontChange);
      QComboBox::changeEvent(&change);
    }
    QComboBox::showPopup();
  }

 private:
  bool fontChanged_ = false;
};
}  // namespace

ComboBox::ComboBox(Form& form, const QString& name) : Control(form, name, Kind::ComboBox) {
  box_ = new ComboWidget;
  attach(box_);
  QObject::connect(box_, &QComboBox::activated, box_, [this](int) {
    if (onChange) onChange();
  });
}

QStringList ComboBox::items() const {
  QStringList l;
  for (int i = 0; i < box_->count(); ++i) l << box_->itemText(i);
  return l;
}
void ComboBox::clear() { box_->clear(); }
void ComboBox::addItem(const QString& item) { box_->addItem(item); }
int ComboBox::itemIndex() const { return box_->currentIndex(); }
void ComboBox::setItemIndex(int index) {
  box_->setCurrentIndex(index >= 0 && index < box_->count() ? index : -1);
}
QString ComboBox::text() const { return box_->currentText(); }
void ComboBox::setText(const QString& text) {
  // A drop-down list shows only its entries: the text selects a matching entry, if any.
  box_->setCurrentIndex(box_->findText(text));
}
void ComboBox::setFont(const Font& f) { Control::setFont(f); }
void ComboBox::setColour(int c) {
  colour_ = c;
  applyBackground(box_, c, QPalette::Base);
}

// ---- Edit ------------------------------------------------------------------------

namespace {
class LineEdit : public QLineEdit {
 public:
  explicit LineEdit(Edit& owner) : owner_(owner) {}

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (!keyTaken(owner_.onKeyDown, e)) QLineEdit::keyPressEvent(e);
  }

 private:
  Edit& owner_;
};
}  // namespace

Edit::Edit(Form& form, const QString& name) : Control(form, name, Kind::Edit) {
  edit_ = new LineEdit(*this);
  attach(edit_);
}
QString Edit::text() const { return edit_->text(); }
void Edit::setText(const QString& text) { edit_->setText(text); }
void Edit::setFont(const Font& f) { Control::setFont(f); }
void Edit::setColour(int c) {
  colour_ = c;
  applyBackground(edit_, c, QPalette::Base);
}

// ---- Button ----------------------------------------------------------------------

Button::Button(Form& form, const QString& name) : Control(form, name, Kind::Button) {
  auto* b = new QPushButton(name);
  b->setAutoDefault(false);
  attach(b);
  QObject::connect(b, &QPushButton::clicked, b, [this] {
    if (onClick) onClick();
  });
}
QString Button::caption() const { return static_cast<QPushButton*>(widget_)->text(); }
void Button::setCaption(const QString& text) {
  static_cast<QPushButton*>(widget_)->setText(displayText(text));
}
void Button::setFont(const Font& f) { Control::setFont(f); }

// ---- SpeedButton -----------------------------------------------------------------

class SpeedButtonWidget : public QWidget {
 public:
  explicit SpeedButtonWidget(SpeedButton& owner) : owner_(owner) {
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QRect r = rect();
    const bool sunken = pressed_ || owner_.down_;
    const bool hot = underMouse() && isEnabled();
    if (!owner_.flat_ || hot || sunken) {
      // A soft frame that shows the button is live under the pointer.
      p.setRenderHint(QPainter::Antialiasing);
      QColor edge = sunken ? QColor(60, 40, 20, 150) : QColor(255, 250, 230, hot ? 170 : 110);
      p.setPen(QPen(edge, 1.5));
      p.setBrush(sunken ? QColor(0, 0, 0, 35) : QColor(255, 255, 255, hot ? 30 : 0));
      p.drawRoundedRect(QRectF(r).adjusted(0.75, 0.75, -0.75, -0.75), 4, 4);
    }
    const QImage& g = owner_.glyph_.image();
    const QSize gs = owner_.glyph_.size();
    const int shift = sunken ? 1 : 0;
    QString text = owner_.caption();
    if (!g.isNull()) {
      int x = text.isEmpty() ? (r.width() - gs.width()) / 2 : 4;
      int y = (r.height() - gs.height()) / 2;
      if (!isEnabled()) p.setOpacity(0.45);
      p.drawImage(x + shift, y + shift, g);
      p.setOpacity(1.0);
    }
    if (!text.isEmpty()) {
      p.setFont(font());
      p.setPen(isEnabled() ? palette().color(QPalette::ButtonText) : QColor(128, 128, 128));
      QRect tr = r.translated(shift, shift);
      if (!g.isNull()) tr.setLeft(gs.width() + 8 + shift);
      p.drawText(tr, (g.isNull() ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter, text);
    }
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    pressed_ = true;
    update();
    if (owner_.onPress) owner_.onPress();
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (!keyClicks(this, owner_.onClick, e)) QWidget::keyPressEvent(e);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton || !pressed_) return;
    pressed_ = false;
    update();
    if (rect().contains(e->position().toPoint()) && owner_.onClick) owner_.onClick();
  }
  void enterEvent(QEnterEvent*) override { update(); }
  void leaveEvent(QEvent*) override { update(); }

 private:
  SpeedButton& owner_;
  bool pressed_ = false;
};

SpeedButton::SpeedButton(Form& form, const QString& name) : Control(form, name, Kind::SpeedButton) {
  auto* w = new SpeedButtonWidget(*this);
  attach(w);
  glyph_.changed = [w] { w->update(); };
}
void SpeedButton::setCaption(const QString& text) {
  Control::setCaption(displayText(text));
  widget_->update();
}
void SpeedButton::setFont(const Font& f) { Control::setFont(f); }
void SpeedButton::setDown(bool on) {
  down_ = on;
  widget_->update();
}
void SpeedButton::setFlat(bool on) {
  flat_ = on;
  widget_->update();
}

// ---- TrackBar, ProgressBar -------------------------------------------------------

TrackBar::TrackBar(Form& form, const QString& name) : Control(form, name, Kind::TrackBar) {
  slider_ = new QSlider(Qt::Horizontal);
  slider_->setRange(0, 10);
  slider_->setTickPosition(QSlider::TicksBelow);
  attach(slider_);
  QObject::connect(slider_, &QSlider::valueChanged, slider_, [this](int) {
    if (onChange) onChange();
  });
}
int TrackBar::min() const { return slider_->minimum(); }
int TrackBar::max() const { return slider_->maximum(); }
int TrackBar::position() const { return slider_->value(); }
void TrackBar::setMin(int v) { slider_->setMinimum(v); }
void TrackBar::setMax(int v) { slider_->setMaximum(v); }
void TrackBar::setPosition(int v) { slider_->setValue(v); }

ProgressBar::ProgressBar(Form& form, const QString& name) : Control(form, name, Kind::ProgressBar) {
  bar_ = new QProgressBar;
  bar_->setTextVisible(false);
  bar_->setRange(0, 100);
  attach(bar_);
}
int ProgressBar::min() const { return bar_->minimum(); }
int ProgressBar::max() const { return bar_->maximum(); }
int ProgressBar::position() const { return bar_->value(); }
void ProgressBar::setMin(int v) { bar_->setMinimum(v); }
void ProgressBar::setMax(int v) { bar_->setMaximum(v); }
void ProgressBar::setPosition(int v) { bar_->setValue(v); }
void ProgressBar::setVertical(bool on) { bar_->setOrientation(on ? Qt::Vertical : Qt::Horizontal); }
void ProgressBar::setLook(const Look& look) {
  auto css = [](int c) { return toQColor(c).name(); };
  const bool vertical = bar_->orientation() == Qt::Vertical;
  // The shading runs across the bar, whichever way it fills.
  const QString across = vertical ? QStringLiteral("x1:0, y1:0, x2:1, y2:0") : QStringLiteral("x1:0, y1:0, x2:0, y2:1");
  bar_->setStyleSheet(QStringLiteral("QProgressBar { border: 2px solid %1; border-radius: 4px; background: %2; }"
                                     "QProgressBar::chunk { border-radius: 2px; background: qlineargradient(%3,"
                                     " stop:0 %4, stop:0.35 %5, stop:1 %6); }")
                          .arg(css(look.frame), css(look.ground), across, css(look.fillLight), css(look.fill),
                               css(look.fillDark)));
}

// ---- Panel -----------------------------------------------------------------------

namespace {
// A panel with a click handler takes the clicks on itself and on its labels.
class PanelWidget : public QFrame {
 public:
  explicit PanelWidget(ui::Panel& owner) : owner_(owner) {}

 protected:
  void paintEvent(QPaintEvent* e) override {
    if (owner_.plate()) {
      QPainter p(this);
      ui::paintDialogPlate(p, size(), *owner_.plate());
    }
    QFrame::paintEvent(e);
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (owner_.onClick && e->button() == Qt::LeftButton)
      e->accept();
    else
      QFrame::mousePressEvent(e);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (owner_.onClick && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) {
      owner_.onClick();
      return;
    }
    QFrame::mouseReleaseEvent(e);
  }

 private:
  ui::Panel& owner_;
};
}  // namespace

Panel::Panel(Form& form, const QString& name) : Control(form, name, Kind::Panel) {
  auto* f = new PanelWidget(*this);
  f->setFrameStyle(QFrame::Panel | QFrame::Raised);
  attach(f);
}
void Panel::setColour(int c) { Control::setColour(c); }
void Panel::setCaption(const QString& text) { Control::setCaption(text); }
void Panel::setBevel(bool on) {
  static_cast<QFrame*>(widget_)->setFrameStyle(on ? QFrame::Panel | QFrame::Raised : QFrame::NoFrame);
}
void Panel::setPlate(const DialogPlate& plate) {
  plate_ = plate;
  widget_->update();
}

// ---- PageControl, TabSheet -------------------------------------------------------

PageControl::PageControl(Form& form, const QString& name) : Control(form, name, Kind::PageControl) {
  stack_ = new QStackedWidget;
  attach(stack_);
}

void PageControl::setActivePage(TabSheet* page) {
  if (page == active_) return;
  TabSheet* old = active_;
  active_ = page;
  if (old && old->onHide) old->onHide();
  if (page) stack_->setCurrentWidget(page->widget());
  if (page && page->onShow) page->onShow();
  // The only extra painting is the page control's thin frame.
  if (page) form().repaintWhole();
}

TabSheet::TabSheet(Form& form, const QString& name, PageControl& owner)
    : Control(form, name, Kind::TabSheet), owner_(owner) {
  auto* w = new QWidget;
  attach(w);
  owner.stack_->addWidget(w);
  owner.pages_.push_back(this);
}

// ---- Image -----------------------------------------------------------------------

class ImageWidget : public QWidget {
 public:
  explicit ImageWidget(Image& owner) : owner_(owner) {}

 protected:
  void paintEvent(QPaintEvent* e) override {
    const QImage& img = owner_.canvas_.image();
    if (img.isNull()) return;
    QPainter p(this);
    if (owner_.stretch) {
      p.drawImage(rect(), img);
      return;
    }
    // A picture behind a moving one (the station behind the train and the clock) repaints
    // a region of several rectangles. Drawn through that region at once, the raster engine
    // blends span by span and hands the spans to its thread pool, waking two workers for
    // every tick; each rectangle on its own is a plain copy on this thread.
    const QRegion& region = e->region();
    if (region.rectCount() <= 1) {
      p.drawImage(0, 0, img);
      return;
    }
    for (const QRect& r : region) {
      p.setClipRect(r);
      p.drawImage(0, 0, img);
    }
  }
  void mousePressEvent(QMouseEvent* e) override { mousePress(owner_, e); }
  void mouseMoveEvent(QMouseEvent* e) override { mouseMove(owner_, e); }
  void mouseReleaseEvent(QMouseEvent* e) override { mouseRelease(owner_, owner_.onClick, this, e); }
  void keyPressEvent(QKeyEvent* e) override {
    if (!keyClicks(this, owner_.onClick, e)) QWidget::keyPressEvent(e);
  }

 private:
  Image& owner_;
};

Image::Image(Form& form, const QString& name) : Control(form, name, Kind::Image) {
  auto* w = new ImageWidget(*this);
  w->setAttribute(Qt::WA_TranslucentBackground);
  attach(w);
  canvas_.changed = [w] { w->update(); };
}

void Image::setPicture(const QImage& picture) {
  canvas_.assign(picture);
  if (autoSize) widget_->resize(canvas_.width(), canvas_.height());
}

// ---- DrawGrid --------------------------------------------------------------------

namespace {
class GridWidget : public QWidget {
 public:
  explicit GridWidget(DrawGrid& owner) : owner_(owner) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    for (int r = 0; r < owner_.rowCount; ++r)
      for (int c = 0; c < owner_.colCount; ++c) {
        QRect cell = owner_.cellRect(c, r);
        if (!cell.intersects(e->rect())) continue;
        p.save();
        p.setClipRect(cell);
        if (owner_.onDrawCell) owner_.onDrawCell(c, r, cell, p);
        p.restore();
      }
  }
  void mousePressEvent(QMouseEvent* e) override {
    setFocus(Qt::MouseFocusReason);
    mousePress(owner_, e);
  }
  void mouseMoveEvent(QMouseEvent* e) override { mouseMove(owner_, e); }
  void mouseReleaseEvent(QMouseEvent* e) override { mouseRelease(owner_, owner_.onClick, this, e); }
  void keyPressEvent(QKeyEvent* e) override {
    if (!keyTaken(owner_.onKeyDown, e)) QWidget::keyPressEvent(e);
  }

 private:
  DrawGrid& owner_;
};
}  // namespace

DrawGrid::DrawGrid(Form& form, const QString& name) : Control(form, name, Kind::DrawGrid) {
  attach(new GridWidget(*this));
}

QPoint DrawGrid::cellAt(int x, int y) const {
  const int cw = colWidth + gridLineWidth, rh = rowHeight + gridLineWidth;
  if (x < 0 || y < 0) return {-1, -1};
  int c = x / cw, r = y / rh;
  if (c >= colCount || r >= rowCount) return {-1, -1};
  return {c, r};
}

QRect DrawGrid::cellRect(int col, int row) const {
  return QRect(col * (colWidth + gridLineWidth), row * (rowHeight + gridLineWidth), colWidth, rowHeight);
}

void DrawGrid::fitToCells() {
  widget_->resize(colCount * (colWidth + gridLineWidth), rowCount * (rowHeight + gridLineWidth));
}

void DrawGrid::repaint() { widget_->update(); }

// ---- PopupMenu, MenuItem ---------------------------------------------------------

PopupMenu::PopupMenu(Form& form, const QString& name) : Component(form, name, Kind::PopupMenu) {
  menu_ = new QMenu;
  menu_->setToolTipsVisible(true);
}
PopupMenu::~PopupMenu() { delete menu_; }
void PopupMenu::popup(const QPoint& globalPos) {
  menu_->popup(globalPos);
  // Opened from the keyboard, the first entry is lit, so Return takes it as on any desktop
  // menu; opened with the mouse, nothing is lit until the pointer is over an entry.
  if (!FocusMark::keyboardInUse()) return;
  for (QAction* a : menu_->actions())
    if (!a->isSeparator() && a->isEnabled() && a->isVisible()) {
      menu_->setActiveAction(a);
      break;
    }
}

MenuItem::MenuItem(Form& form, const QString& name, PopupMenu& menu)
    : Component(form, name, Kind::MenuItem) {
  action_ = menu.menu()->addAction(name);
  QObject::connect(action_, &QAction::triggered, action_, [this] {
    if (onClick) onClick();
  });
}
QString MenuItem::caption() const { return action_->isSeparator() ? QStringLiteral("-") : action_->text(); }
void MenuItem::setCaption(const QString& text) {
  // A caption of "-" makes the item a separator line.
  const bool separator = text == QLatin1String("-");
  action_->setSeparator(separator);
  action_->setText(separator ? QString() : text);
}
bool MenuItem::checked() const { return action_->isChecked(); }
void MenuItem::setChecked(bool on) {
  action_->setCheckable(on || action_->isCheckable());
  action_->setChecked(on);
}
void MenuItem::hintChanged() { action_->setToolTip(showHint() ? hint() : QString()); }

// ---- FileDialog ------------------------------------------------------------------

bool FileDialog::execute() { return fileDialogs().execute(*this); }

}  // namespace ui
