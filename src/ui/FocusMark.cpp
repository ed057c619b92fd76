// The focus ring: one small overlay widget that moves to the focused tab stop.
#include "ui/FocusMark.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QHash>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>
#include <QWidget>

#include "ui/Palette.h"

namespace ui {

namespace {

const char* const kRingedProperty = "rolvexRinged";

// Ink and brass: the ink edges show on the light pictures and the option panel, the brass
// band between them on the dark ones.
using namespace palette;

class RingWidget : public QWidget {
 public:
  explicit RingWidget(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    FocusMark::paintRing(p, QRectF(rect()));
  }
};

// The labels that go on with a control's caption (setRingedWith).
QHash<const QWidget*, QPointer<QWidget>>& continuations() {
  static QHash<const QWidget*, QPointer<QWidget>> map;
  return map;
}

// The part of a control the ring goes around: check boxes and radio buttons are wider
// than their box and text, and a ring around empty room would point at nothing.
QRect ringedArea(const QWidget* w) {
  QRect g = w->geometry();
  if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))
    g.setWidth(qMin(g.width(), w->sizeHint().width() + 2));
  if (const QWidget* more = continuations().value(w); more && more->parentWidget() == w->parentWidget() &&
                                                      more->isVisible())
    g = g.united(more->geometry().adjusted(0, 0, 2, 2));  // a text fills its label to the edge
  return g;
}

bool isModifier(int key) {
  return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
         key == Qt::Key_AltGr || key == Qt::Key_CapsLock || key == Qt::Key_NumLock;
}

class Watcher : public QObject {
 public:
  Watcher() : QObject(qApp) {
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this] { update(); });
  }

  bool keyboard = false;

  void setKeyboard(bool on) {
    if (keyboard == on) return;
    keyboard = on;
    update();
  }

  QWidget* marked() const { return ring_ && ring_->isVisible() ? target_.data() : nullptr; }

  // Puts the ring around the focused tab stop, or takes it away.
  void update() {
    QWidget* focus = QApplication::focusWidget();
    const bool ringed = focus && focus->property(kRingedProperty).toBool();
    // Qt's own focus frames (a blue line inside check boxes and push buttons) come with
    // this attribute after a Tab; the ring stands in for them.
    if (ringed) focus->window()->setAttribute(Qt::WA_KeyboardFocusChange, false);
    const bool show = keyboard && ringed && focus->parentWidget() && focus->isVisible();
    if (!show) {
      target_ = nullptr;
      if (ring_) ring_->hide();
      return;
    }
    target_ = focus;
    QWidget* parent = focus->parentWidget();
    if (!ring_)
      ring_ = FocusMark::makeRing(parent);
    else if (ring_->parentWidget() != parent)
      ring_->setParent(parent);
    ring_->setGeometry(ringedArea(focus).adjusted(-FocusMark::kOutside, -FocusMark::kOutside,
                                                  FocusMark::kOutside, FocusMark::kOutside));
    ring_->raise();
    ring_->show();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    switch (e->type()) {
      case QEvent::KeyPress:
        if (!isModifier(static_cast<QKeyEvent*>(e)->key())) setKeyboard(true);
        break;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        setKeyboard(false);
        break;
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::Hide:
      case QEvent::Show:
      case QEvent::EnabledChange:
        if (watched == target_.data()) update();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  QPointer<QWidget> target_;
  QPointer<QWidget> ring_;
};

Watcher* watcher() {
  static QPointer<Watcher> w;
  if (!w && qApp) w = new Watcher;
  return w;
}

}  // namespace

// From the outside in: a 1 px ink line, a 2 px brass band with a lighter top, and a 1 px
// ink line on the control's own edge. Whole-pixel bands stay crisp at every ratio.
QWidget* FocusMark::makeRing(QWidget* parent) { return new RingWidget(parent); }

void FocusMark::paintRing(QPainter& p, const QRectF& r) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(Qt::NoBrush);
  auto ring = [&](qreal inset, qreal width, const QBrush& brush, qreal radius) {
    p.setPen(QPen(brush, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const qreal a = inset + width / 2;
    p.drawRoundedRect(r.adjusted(a, a, -a, -a), radius, radius);
  };
  QLinearGradient brass(0, r.top(), 0, r.bottom());
  brass.setColorAt(0, kBrassLight);
  brass.setColorAt(0.5, kBrassPale);
  brass.setColorAt(1, kBrass);
  ring(0, 1, kInk, 6);
  ring(1, 2, brass, 5);
  ring(3, 1, kInk, 4);
  p.restore();
}

void FocusMark::install() { watcher(); }

bool FocusMark::keyboardInUse() {
  Watcher* w = watcher();
  return w && w->keyboard;
}

void FocusMark::setKeyboardInUse(bool on) {
  if (Watcher* w = watcher()) w->setKeyboard(on);
}

void FocusMark::keyPressed(const QKeyEvent& key) {
  if (!isModifier(key.key())) setKeyboardInUse(true);
}

void FocusMark::setRinged(QWidget* widget, bool on) {
  widget->setProperty(kRingedProperty, on);
  if (Watcher* w = watcher()) w->update();
}

void FocusMark::setRingedWith(QWidget* widget, QWidget* continuation) {
  continuations().insert(widget, continuation);
  if (Watcher* w = watcher()) w->update();
}

QWidget* FocusMark::marked() {
  Watcher* w = watcher();
  return w ? w->marked() : nullptr;
}

}  // namespace ui
