// The game's look for Qt's standard controls. Every part is painted with vector shapes at
// paint time, so it is as crisp at a pixel ratio of 2 as at 1; colours are the palette of
// assets/STYLE.md.
#include "ui/GameStyle.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

#include "ui/Palette.h"

namespace ui {

namespace {

using namespace palette;
// Shades of the palette's own for these controls.
const QColor kCreamLight(0xFF, 0xFD, 0xF6);
// Lettering of a locked control: grey, but still readable on the steel face.
const QColor kLockedText(0x6E, 0x6B, 0x66);

// Side in pixels of both the check box and the radio indicator. Each painter insets the rect by 1,
// so the drawn box or ring is 12 by 12.
constexpr int kIndicator = 14;
constexpr int kLabelSpacing = 5;
// The width of the drop-down cap at the right end of a combo box. The arrow rect, the edit field
// and the focus ring all subtract it, so the three stay in step.
constexpr int kArrowWidth = 20;


// A proxy over Fusion that takes over a few elements and sends each to a private painter: check
// boxes, radio buttons, the combo box plate and cap, menu items and the menu panel and frame.
// Anything it does not match, including an option of the wrong type, falls through to Fusion. The
// popup hint makes combo lists open as menus, so drawMenuItem and the menu size rules also shape
// the drop-down lists.
class GameStyle : public QProxyStyle {
 public:
  // QProxyStyle takes ownership of the Fusion style passed to it here.
  GameStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    switch (metric) {
      case PM_IndicatorWidth:
      case PM_IndicatorHeight:
      case PM_ExclusiveIndicatorWidth:
      case PM_ExclusiveIndicatorHeight:
        return kIndicator;
      case PM_CheckBoxLabelSpacing:
        return kLabelSpacing;
      case PM_RadioButtonLabelSpacing:
        // The language buttons are 40 pixels wide: "DK" and "UK" must fit beside the dot.
        return kLabelSpacing - 1;
      // Matches the 2-pixel ink pen of PE_FrameMenu, so items laid out inside the panel do not
      // overlap the frame.
      case PM_MenuPanelWidth:
        return 2;
      case PM_MenuHMargin:
      case PM_MenuVMargin:
        return 3;
      default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
  }

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* p,
                     const QWidget* widget) const override {
    switch (element) {
      case PE_IndicatorCheckBox:
        drawCheckBox(option, p);
        return;
      case PE_IndicatorRadioButton:
        drawRadioButton(option, p);
        return;
      case PE_PanelMenu:
        // Items and the empty area are filled with the same kPaper, so the panel shows no seams
        // between them.
        p->fillRect(option->rect, kPaper);
        return;
      case PE_FrameMenu: {
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->setBrush(Qt::NoBrush);
        p->setPen(QPen(kInk, 2));
        // A 2-pixel pen is centred on its path. Insetting by 1 keeps the whole stroke inside
        // option->rect, from 0 to 2 pixels in from each edge.
        p->drawRect(QRectF(option->rect).adjusted(1, 1, -1, -1));
        p->restore();
        return;
      }
      default:
        QProxyStyle::drawPrimitive(element, option, p, widget);
    }
  }

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* p,
                          const QWidget* widget) const override {
    if (control == CC_ComboBox) {
      // qstyleoption_cast yields null for an option that is not a combo box option; then the call
      // drops through to Fusion below.
      if (const auto* box = qstyleoption_cast<const QStyleOptionComboBox*>(option)) {
        drawComboBox(*box, p, widget);
        return;
      }
    }
    QProxyStyle::drawComplexControl(control, option, p, widget);
  }

  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                       const QWidget* widget) const override {
    if (control == CC_ComboBox) {
      const QRect r = option->rect;
      switch (sub) {
        case SC_ComboBoxArrow:
          // right() is the last pixel column, hence the +1. Example: a 120-wide box at x 0 has
          // right() 119, so the arrow covers x 100 to 119.
          return QRect(r.right() + 1 - kArrowWidth, r.top(), kArrowWidth, r.height());
        case SC_ComboBoxEditField:
          // The text area starts 7 pixels in and ends 3 pixels before the cap. For the 120-wide
          // box it spans x 7 to 96.
          return r.adjusted(7, 2, -kArrowWidth - 3, -2);
        case SC_ComboBoxFrame:
          return r;
        default:
          break;
      }
    }
    return QProxyStyle::subControlRect(control, option, sub, widget);
  }

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* p,
                   const QWidget* widget) const override {
    if (element == CE_ComboBoxLabel) {
      if (const auto* box = qstyleoption_cast<const QStyleOptionComboBox*>(option)) {
        // Works on a copy, so the palette change never reaches the caller's option.
        QStyleOptionComboBox o(*box);
        if (!(o.state & State_Enabled)) {
          // Disabled labels take kLockedText, which stays readable on the kSteelLight face that
          // drawComboBox paints while the box is locked.
          o.palette.setColor(QPalette::Disabled, QPalette::ButtonText, kLockedText);
          o.palette.setColor(QPalette::Disabled, QPalette::Text, kLockedText);
        }
        QProxyStyle::drawControl(element, &o, p, widget);
        return;
      }
    }
    if (element == CE_MenuItem) {
      if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
        drawMenuItem(*item, p);
        return;
      }
    }
    if (element == CE_MenuEmptyArea) {
      p->fillRect(option->rect, kPaper);
      return;
    }
    QProxyStyle::drawControl(element, option, p, widget);
  }

  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override {
    QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type == CT_MenuItem) {
      const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
      // A separator is 9 pixels tall; drawMenuItem draws its line through the centre.
      if (item && item->menuItemType == QStyleOptionMenuItem::Separator) return QSize(s.width(), 9);
      // Other items are at least the font height plus 10, e.g. 26 for a 16-pixel font, and 12
      // wider than Fusion asks. The width leaves room for the 20-pixel check gutter that
      // drawMenuItem adds.
      s.setHeight(std::max(s.height(), option->fontMetrics.height() + 10));
      s.setWidth(s.width() + 12);
    }
    return s;
  }

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    // A drop-down list opens as a menu, so it has the menus' look.
    if (hint == SH_ComboBox_Popup) return 1;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }

 private:
  // The face is a vertical gradient; a pressed box shows darker cream, and a disabled one is flat
  // steel. The border turns dark brass only while enabled and hovered.
  static void drawCheckBox(const QStyleOption* option, QPainter* p) {
    const bool enabled = option->state & State_Enabled;
    const bool sunken = option->state & State_Sunken;
    const bool hot = enabled && (option->state & State_MouseOver);
    const QRectF r = QRectF(option->rect).adjusted(1, 1, -1, -1);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    QLinearGradient face(r.topLeft(), r.bottomLeft());
    face.setColorAt(0, enabled ? (sunken ? kCream : kCreamLight) : kSteelLight);
    face.setColorAt(1, enabled ? (sunken ? QColor(0xEB, 0xD7, 0xA6) : kCream) : kSteelLight);
    p->setBrush(face);
    p->setPen(QPen(enabled ? (hot ? kBrassDark : kInk) : faded(kInk, 110), 1.3));
    p->drawRoundedRect(r, 3, 3);
    // NoChange is tested first inside this branch, so a partly checked box shows a dash rather
    // than a tick.
    if (option->state & (State_On | State_NoChange)) {
      QPen mark(enabled ? kRed : kSteel, 2.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
      p->setPen(mark);
      if (option->state & State_NoChange) {
        p->drawLine(QPointF(r.left() + 3, r.center().y()), QPointF(r.right() - 3, r.center().y()));
      } else {
        QPainterPath tick;
        // The tick is placed by fractions of the rect, so it scales with kIndicator. For the
        // 12-pixel box at offset 1 it starts at (3.4, 7.24).
        tick.moveTo(r.left() + r.width() * 0.2, r.top() + r.height() * 0.52);
        tick.lineTo(r.left() + r.width() * 0.42, r.top() + r.height() * 0.76);
        tick.lineTo(r.left() + r.width() * 0.82, r.top() + r.height() * 0.22);
        p->setBrush(Qt::NoBrush);
        p->drawPath(tick);
      }
    }
    p->restore();
  }

  static void drawRadioButton(const QStyleOption* option, QPainter* p) {
    const bool enabled = option->state & State_Enabled;
    const bool hot = enabled && (option->state & State_MouseOver);
    const QRectF r = QRectF(option->rect).adjusted(1, 1, -1, -1);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    // The gradient's centre lies up and to the left, at 38% and 32%, which puts the highlight on
    // that side.
    QRadialGradient face(r.left() + r.width() * 0.38, r.top() + r.height() * 0.32, r.width() * 0.7);
    face.setColorAt(0, enabled ? kCreamLight : kSteelLight);
    face.setColorAt(1, enabled ? kCream : kSteelLight);
    p->setBrush(face);
    p->setPen(QPen(enabled ? (hot ? kBrassDark : kInk) : faded(kInk, 110), 1.3));
    p->drawEllipse(r);
    if (option->state & State_On) {
      // Insetting by 27% on each side leaves a dot 46% of the ring. A 12-pixel ring gets a dot of
      // about 5.5 pixels.
      const QRectF dot = r.adjusted(r.width() * 0.27, r.height() * 0.27, -r.width() * 0.27, -r.height() * 0.27);
      QRadialGradient red(dot.left() + dot.width() * 0.38, dot.top() + dot.height() * 0.32, dot.width() * 0.75);
      red.setColorAt(0, enabled ? kRedLight : kSteelLight);
      red.setColorAt(1, enabled ? kRedDark : kSteel);
      p->setBrush(red);
      p->setPen(Qt::NoPen);
      p->drawEllipse(dot);
    }
    p->restore();
  }

  // Painting order matters. The plate is filled first, then the cap clipped to the plate so it
  // takes the rounded corners, then the arrow. The outline comes last so that it covers the cap's
  // edges.
  void drawComboBox(const QStyleOptionComboBox& option, QPainter* p, const QWidget* widget) const {
    const bool enabled = option.state & State_Enabled;
    const bool hot = enabled && (option.state & State_MouseOver);
    const bool focus = enabled && (option.state & State_HasFocus);
    // The inset of 0.8 keeps half of the 1.4-pixel outline pen, 0.7, inside the widget rect.
    const QRectF r = QRectF(option.rect).adjusted(0.8, 0.8, -0.8, -0.8);
    // The cap is taken from this style's own subControlRect, so the painted cap matches the area
    // that reacts to clicks.
    const QRectF arrow = QRectF(subControlRect(CC_ComboBox, &option, SC_ComboBoxArrow, widget)).adjusted(0, 0.8, -0.8, -0.8);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    QPainterPath plate;
    plate.addRoundedRect(r, 4, 4);
    QLinearGradient face(r.topLeft(), r.bottomLeft());
    face.setColorAt(0, enabled ? (hot ? QColor(Qt::white) : kCreamLight) : kSteelLight);
    face.setColorAt(1, enabled ? kCream : kSteelLight);
    p->fillPath(plate, face);
    // The drop-down end is an enamel-blue cap with a cream arrow; grey while locked.
    p->save();
    p->setClipPath(plate);
    QLinearGradient cap(arrow.topLeft(), arrow.bottomLeft());
    cap.setColorAt(0, enabled ? kBlueLight : QColor(0xB9, 0xB6, 0xB0));
    cap.setColorAt(1, enabled ? kBlue : QColor(0xA2, 0x9F, 0x99));
    p->fillRect(arrow, cap);
    p->setPen(QPen(enabled ? kInk : faded(kInk, 110), 1));
    p->drawLine(arrow.topLeft(), arrow.bottomLeft());
    p->restore();
    const QPointF c = arrow.center();
    QPainterPath tip;
    // The arrow is a triangle 9 pixels wide and 5 tall around the cap's centre.
    tip.moveTo(c.x() - 4.5, c.y() - 2.2);
    tip.lineTo(c.x() + 4.5, c.y() - 2.2);
    tip.lineTo(c.x(), c.y() + 2.8);
    tip.closeSubpath();
    p->setPen(QPen(enabled ? kBlueDeep : faded(kInk, 90), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p->setBrush(enabled ? kPaper : QColor(0xE6, 0xE3, 0xDC));
    p->drawPath(tip);
    p->setBrush(Qt::NoBrush);
    p->setPen(QPen(enabled ? kInk : faded(kInk, 110), 1.4));
    p->drawPath(plate);
    if (focus) {
      p->setPen(QPen(kBrass, 1.6));
      // The focus ring lies inside the text area and stops short of the cap by kArrowWidth + 1.
      p->drawRoundedRect(r.adjusted(2, 2, -kArrowWidth - 1, -2), 2.5, 2.5);
    }
    p->restore();
  }

  // Fills the whole item with paper first. A separator draws only its line and returns early,
  // restoring the painter on that path as well.
  static void drawMenuItem(const QStyleOptionMenuItem& item, QPainter* p) {
    const QRect r = item.rect;
    p->save();
    p->fillRect(r, kPaper);
    p->setRenderHint(QPainter::Antialiasing);
    if (item.menuItemType == QStyleOptionMenuItem::Separator) {
      p->setPen(QPen(kBrassDark, 1));
      // The +0.5 puts the 1-pixel line on a whole pixel row, so antialiasing does not blur it over
      // two rows.
      const qreal y = r.center().y() + 0.5;
      p->drawLine(QPointF(r.left() + 8, y), QPointF(r.right() - 8, y));
      p->restore();
      return;
    }
    const bool enabled = item.state & State_Enabled;
    // A disabled item never gets the blue selection band, even while hovered.
    const bool selected = enabled && (item.state & State_Selected);
    if (selected) {
      const QRectF band = QRectF(r).adjusted(2, 1, -2, -1);
      QLinearGradient enamel(band.topLeft(), band.bottomLeft());
      enamel.setColorAt(0, kBlueLight);
      enamel.setColorAt(1, kBlue);
      p->setBrush(enamel);
      p->setPen(QPen(kBlueDeep, 1));
      p->drawRoundedRect(band, 4, 4);
    }
    // The 20-pixel gutter holds the check dot, at x + 7 and 6 pixels wide.
    const int textLeft = r.left() + 20;
    if (item.checked) {
      const QRectF dot(r.left() + 7, r.center().y() - 3, 6, 6);
      p->setPen(Qt::NoPen);
      p->setBrush(selected ? kPaper : kRed);
      p->drawEllipse(dot);
    }
    QString text = item.text;
    // Everything from the first tab on is dropped, so "Open\tCtrl+O" shows as "Open".
    const qsizetype tab = text.indexOf(u'\t');
    if (tab >= 0) text.truncate(tab);
    p->setFont(item.font);
    p->setPen(!enabled ? kSteel : selected ? kPaper : kBlueDeep);
    p->drawText(QRect(textLeft, r.top(), r.right() - textLeft - 8, r.height()),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, text);
    p->restore();
  }
};

}  // namespace

QStyle* gameStyle() {
  // The style is created on the first call and never deleted; every call returns the same pointer.
  static QStyle* style = new GameStyle;
  return style;
}

void installGameStyle() {
  // Setting the style again is skipped when it is already in force, so widgets are not polished a
  // second time.
  if (QApplication::style() != gameStyle()) QApplication::setStyle(gameStyle());
}

}  // namespace ui
