// Components: the named controls and non-visual parts a form owns, each a small
// wrapper over one Qt widget or object with a name, a kind and an integer Tag.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "ui/Canvas.h"
#include "ui/DialogPlate.h"
#include "ui/Font.h"
#include "ui/Keys.h"

class QWidget;
class QLabel;
class QCheckBox;
class QRadioButton;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSlider;
class QProgressBar;
class QFrame;
class QStackedWidget;
class QMenu;
class QAction;
class QPainter;

namespace ui {

class Form;

enum class Kind {
  Label, CheckBox, RadioButton, ComboBox, Edit, Button, SpeedButton, TrackBar,
  ProgressBar, Panel, PageControl, TabSheet, Image, DrawGrid, PopupMenu, MenuItem,
  OpenDialog, SaveDialog, Timer
};

// Mouse buttons and modifier keys as the handlers see them.
enum class MouseButton { Left, Right, Middle };
struct Shift {
  bool shift = false, ctrl = false, alt = false, left = false, right = false;
  // A key press that the keyboard repeats because the key is held down.
  bool repeat = false;
};

// The mouse over a picture or a grid: press, move and release at a point of the control.
struct MouseEvents {
  std::function<void(MouseButton, Shift, int x, int y)> onMouseDown;
  std::function<void(Shift, int x, int y)> onMouseMove;
  std::function<void(MouseButton, Shift, int x, int y)> onMouseUp;
};

// A key pressed while a control has the focus; the handler sets key to 0 to swallow it.
using KeyHandler = std::function<void(int& key, Shift)>;

enum class Align { Left, Right, Center };

class Component {
 public:
  Component(Form& form, const QString& name, Kind kind);
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  const QString& name() const { return name_; }
  Kind kind() const { return kind_; }
  Form& form() const { return form_; }
  Component* parent() const { return parent_; }
  void setParent(Component* p) { parent_ = p; }

  int tag() const { return tag_; }
  void setTag(int t) { tag_ = t; }

  // The hint is shown as a tool tip only while showHint is on.
  const QString& hint() const { return hint_; }
  void setHint(const QString& h);
  bool showHint() const { return showHint_; }
  void setShowHint(bool on);

  // Every kind has a caption; kinds without a visible text just keep it.
  virtual QString caption() const { return caption_; }
  virtual void setCaption(const QString& text) { caption_ = text; }

  // The widget of a visual component, or null.
  virtual QWidget* widget() const { return nullptr; }
  // The widget that children are placed in (panels, pages).
  virtual QWidget* container() const { return widget(); }

 protected:
  virtual void hintChanged();

 private:
  Form& form_;
  QString name_;
  Kind kind_;
  Component* parent_ = nullptr;
  int tag_ = 0;
  QString hint_;
  bool showHint_ = false;
  QString caption_;
};

// A component with a widget: position, size, visibility, enabling, font and colour.
class Control : public Component {
 public:
  Control(Form& form, const QString& name, Kind kind) : Component(form, name, kind) {}
  QWidget* widget() const override { return widget_; }

  int left() const;
  int top() const;
  int width() const;
  int height() const;
  QRect bounds() const;
  void setLeft(int x);
  void setTop(int y);
  void setWidth(int w);
  void setHeight(int h);
  void setBounds(int x, int y, int w, int h);
  bool visible() const { return visible_; }
  void setVisible(bool on);
  bool enabled() const;
  void setEnabled(bool on);
  void bringToFront();
  void setFocus();
  bool focused() const;
  // A tab stop is reached with Tab, wears the focus mark while it has the focus and the
  // keyboard is in use, and a speed button or picture acts on Return or Space as on a
  // click. A mouse click still does not take the focus from where the keyboard left it.
  void setTabStop(bool on);
  bool tabStop() const;
  // Mouse moves reach onMouseMove also with no button held (hover highlights).
  void setMouseTracking(bool on);

  const Font& font() const { return font_; }
  virtual void setFont(const Font& f);
  int colour() const { return colour_; }
  virtual void setColour(int c);

  std::function<void()> onClick;

  // Brings a lazily computed size up to date (auto-sized labels); the getters call it.
  virtual void syncGeometry() const {}

 protected:
  void attach(QWidget* w);
  void hintChanged() override;
  QWidget* widget_ = nullptr;
  Font font_;
  int colour_ = kColourNone;
  bool visible_ = true;
};

class Label : public Control {
 public:
  Label(Form& form, const QString& name);
  QString caption() const override { return text_; }
  void setCaption(const QString& text) override;
  void setFont(const Font& f) override;
  void setColour(int c) override;
  bool transparent() const { return transparent_; }
  void setTransparent(bool on);
  bool wordWrap() const;
  void setWordWrap(bool on);
  Align alignment() const { return align_; }
  void setAlignment(Align a);
  bool autoSize() const { return autoSize_; }
  void setAutoSize(bool on);
  // Room around the text inside the label's background, in pixels.
  void setMargin(int pixels);
  // A thin outline in the font's colour around the label.
  void setBoxed(bool on);
  // The label stands on a cream enamel plate with an outline and a shadow (a sign of the
  // game), its text inside the margin.
  void setPlated(bool on);
  // The label stands on a framed notice plate: a cream face in an enamel-blue frame with a
  // brass screw in each corner, an outline and a shadow. The frame lies outside the margin,
  // so the text keeps the whole face.
  void setFramed(bool on);
  // The cream face of a plated or framed label, in the label's own pixels: where its text
  // must stay.
  QRect plateFace() const;
  // The width an auto-sized label takes to show `text` on one line.
  int textWidth(const QString& text) const;
  // `text`, shortened in its middle with an ellipsis where it must be, so that an auto-sized
  // label shows it within `width` pixels.
  QString elidedMiddle(const QString& text, int width) const;
  void syncGeometry() const override;

 private:
  void fit();
  mutable bool fitPending_ = false;
  QLabel* label_;
  QString text_;
  bool transparent_ = true;
  bool autoSize_ = true;
  Align align_ = Align::Left;
};

class CheckBox : public Control {
 public:
  CheckBox(Form& form, const QString& name, Kind kind = Kind::CheckBox);
  QString caption() const override;
  void setCaption(const QString& text) override;
  bool checked() const;
  void setChecked(bool on);
  void setFont(const Font& f) override;
  void setColour(int c) override;
};

class RadioButton : public CheckBox {
 public:
  RadioButton(Form& form, const QString& name);
};

class ComboBox : public Control {
 public:
  ComboBox(Form& form, const QString& name);
  QStringList items() const;
  void clear();
  void addItem(const QString& item);
  int itemIndex() const;
  void setItemIndex(int index);
  QString text() const;
  void setText(const QString& text);
  void setFont(const Font& f) override;
  void setColour(int c) override;
  // Called when the player picks an entry (not when the program sets one).
  std::function<void()> onChange;

 private:
  QComboBox* box_;
};

class Edit : public Control {
 public:
  Edit(Form& form, const QString& name);
  QString text() const;
  void setText(const QString& text);
  void setFont(const Font& f) override;
  void setColour(int c) override;
  // Key presses while the edit has the focus; set key to 0 to swallow it.
  KeyHandler onKeyDown;

 private:
  QLineEdit* edit_;
};

class Button : public Control {
 public:
  Button(Form& form, const QString& name);
  QString caption() const override;
  void setCaption(const QString& text) override;
  void setFont(const Font& f) override;
};

// A flat button that shows a picture (its glyph) and an optional caption.
class SpeedButton : public Control {
 public:
  SpeedButton(Form& form, const QString& name);
  void setCaption(const QString& text) override;
  void setFont(const Font& f) override;
  Canvas& glyph() { return glyph_; }
  bool down() const { return down_; }
  void setDown(bool on);
  bool flat() const { return flat_; }
  void setFlat(bool on);
  // The left button went down on it: its click (onClick) follows at the release.
  std::function<void()> onPress;

 private:
  friend class SpeedButtonWidget;
  Canvas glyph_;
  bool down_ = false;
  bool flat_ = true;
};

class TrackBar : public Control {
 public:
  TrackBar(Form& form, const QString& name);
  int min() const;
  int max() const;
  int position() const;
  void setMin(int v);
  void setMax(int v);
  void setPosition(int v);
  std::function<void()> onChange;

 private:
  QSlider* slider_;
};

class ProgressBar : public Control {
 public:
  ProgressBar(Form& form, const QString& name);
  int min() const;
  int max() const;
  int position() const;
  void setMin(int v);
  void setMax(int v);
  void setPosition(int v);
  // A bar that fills from the bottom up (a tank gauge).
  void setVertical(bool on);
  // Colours of the frame, the empty ground and the filled part; the fill is shaded across
  // the bar from its light step through its base to its dark step, like a cylinder.
  struct Look {
    int frame, ground, fillLight, fill, fillDark;
  };
  void setLook(const Look& look);

 private:
  QProgressBar* bar_;
};

class Panel : public Control {
 public:
  Panel(Form& form, const QString& name);
  void setColour(int c) override;
  void setCaption(const QString& text) override;
  // A raised bevel around the panel (the default) or none.
  void setBevel(bool on);
  // The game's dialog plate under the panel's controls, at the panel's size.
  void setPlate(const DialogPlate& plate);
  const std::optional<DialogPlate>& plate() const { return plate_; }

 private:
  std::optional<DialogPlate> plate_;
};

class TabSheet;

// Pages whose tabs are hidden: only the program switches them.
class PageControl : public Control {
 public:
  PageControl(Form& form, const QString& name);
  TabSheet* activePage() const { return active_; }
  // Shows the page: the page left gets its hide handler, the new one its show handler.
  void setActivePage(TabSheet* page);
  const std::vector<TabSheet*>& pages() const { return pages_; }

 private:
  friend class TabSheet;
  QStackedWidget* stack_;
  std::vector<TabSheet*> pages_;
  TabSheet* active_ = nullptr;
};

class TabSheet : public Control {
 public:
  TabSheet(Form& form, const QString& name, PageControl& owner);
  PageControl& pageControl() const { return owner_; }
  bool isActive() const { return owner_.activePage() == this; }
  void show() { owner_.setActivePage(this); }
  bool doubleBuffered = false;
  std::function<void()> onShow;
  std::function<void()> onHide;

 private:
  PageControl& owner_;
};

// A picture control: shows its canvas, sized to it unless stretched.
class Image : public Control, public MouseEvents {
 public:
  Image(Form& form, const QString& name);
  Canvas& canvas() { return canvas_; }
  const Canvas& canvas() const { return canvas_; }
  // Replaces the picture and, with autoSize, resizes the control to it.
  void setPicture(const QImage& picture);
  bool stretch = false;
  bool autoSize = false;
  bool transparent = true;

 private:
  friend class ImageWidget;
  Canvas canvas_;
};

// A grid drawn cell by cell by its owner.
class DrawGrid : public Control, public MouseEvents {
 public:
  DrawGrid(Form& form, const QString& name);
  int colCount = 5, rowCount = 5;
  int colWidth = 64, rowHeight = 24;
  int gridLineWidth = 1;
  // The cell under a point, or (-1, -1).
  QPoint cellAt(int x, int y) const;
  QRect cellRect(int col, int row) const;
  // Resizes the control to hold every cell exactly.
  void fitToCells();
  void repaint();
  std::function<void(int col, int row, const QRect&, QPainter&)> onDrawCell;
  KeyHandler onKeyDown;
};

class MenuItem;

class PopupMenu : public Component {
 public:
  PopupMenu(Form& form, const QString& name);
  ~PopupMenu() override;
  void popup(const QPoint& globalPos);
  QMenu* menu() const { return menu_; }

 private:
  QMenu* menu_;
};

class MenuItem : public Component {
 public:
  MenuItem(Form& form, const QString& name, PopupMenu& menu);
  QString caption() const override;
  void setCaption(const QString& text) override;
  bool checked() const;
  void setChecked(bool on);
  std::function<void()> onClick;

 protected:
  void hintChanged() override;

 private:
  QAction* action_;
};

// Open and save dialogs: their file name survives between runs.
class FileDialog : public Component {
 public:
  FileDialog(Form& form, const QString& name, Kind kind) : Component(form, name, kind) {}
  bool isSave() const { return kind() == Kind::SaveDialog; }
  QString fileName;
  // "Description|*.ext|Description|*.*" pairs.
  QString filter;
  QString defaultExt;
  QString initialDir;
  // The dialog's title is its caption.
  bool execute();
};

}  // namespace ui
