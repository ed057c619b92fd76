// Forms over top-level Qt widgets, and the list of forms.
#include "ui/Form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <algorithm>

#include "ui/FocusMark.h"
#include "ui/Ports.h"

namespace ui {

class FormWidget;

namespace {

// One filter for the whole program hands each key press to the form of the window it
// goes to: every event of every widget passes the application's filters, so one per
// form would be asked as many times over.
class KeyPreview : public QObject {
 public:
  static void install() {
    // Held weakly: a test may make a new application after the last one went.
    static QPointer<KeyPreview> filter;
    if (filter || !qApp) return;
    filter = new KeyPreview;
    filter->setParent(qApp);
    qApp->installEventFilter(filter);
  }
  bool eventFilter(QObject* watched, QEvent* e) override;
};

}  // namespace

// The window of a form: its client area is the widget itself.
class FormWidget : public QWidget {
 public:
  explicit FormWidget(Form& owner) : owner_(owner) {}

  // Key preview: the form sees every key of its window before the focused control.
  // Returns true when the form's handler took the key.
  bool previewKey(QWidget* w, QKeyEvent* k) {
    if (!owner_.keyPreview || !owner_.onKeyDown) return false;
    // A key event travels up the parents when ignored; act on its first delivery only,
    // which goes to the focused control (or the window when nothing has the focus).
    QWidget* first = QApplication::focusWidget() ? QApplication::focusWidget() : this;
    if (w != first || handling_) return false;
    int key = virtualKey(k->key());
    if (key == 0) return false;
    Shift s;
    s.shift = k->modifiers() & Qt::ShiftModifier;
    s.ctrl = k->modifiers() & Qt::ControlModifier;
    s.alt = k->modifiers() & Qt::AltModifier;
    s.repeat = k->isAutoRepeat();
    // Before the handler: a panel it opens shows its focus mark at once.
    FocusMark::keyPressed(*k);
    handling_ = true;
    owner_.onKeyDown(key, s);
    handling_ = false;
    return key == 0;
  }

 protected:
  void showEvent(QShowEvent* e) override {
    QWidget::showEvent(e);
    if (!owner_.shownOnce_) {
      owner_.shownOnce_ = true;
      if (owner_.onShow) owner_.onShow();
    }
  }
  void changeEvent(QEvent* e) override {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && owner_.onActivate)
      owner_.onActivate();
  }
  void closeEvent(QCloseEvent* e) override {
    if (owner_.onCloseQuery && !owner_.onCloseQuery()) {
      e->ignore();
      return;
    }
    if (owner_.onClose) owner_.onClose();
    e->accept();
  }

 private:
  Form& owner_;
  bool handling_ = false;
};

bool KeyPreview::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
  auto* w = static_cast<QWidget*>(watched);
  auto* form = dynamic_cast<FormWidget*>(w->window());
  return form && form->previewKey(w, static_cast<QKeyEvent*>(e));
}

Form::Form(const QString& name, const QString& className)
    : name_(name), className_(className), widget_(new FormWidget(*this)) {
  widget_->setObjectName(name);
  widget_->setAttribute(Qt::WA_QuitOnClose, false);
  KeyPreview::install();
  setFont(font_);
  setColour(colour_);
}

Form::~Form() {
  // Components hold pointers into the widget tree: drop them before the widgets go.
  for (auto it = components_.rbegin(); it != components_.rend(); ++it) it->reset();
  delete widget_;
}

QWidget* Form::widget() const { return widget_; }

void Form::deferContent(std::function<void()> make, bool whenShown) {
  pendingContent_ = std::move(make);
  contentPlace_ = components_.size();
  makeContentWhenShown_ = whenShown;
}

void Form::makeContent() const {
  if (!pendingContent_) return;
  // Cleared first: the maker's own look-ups must not start it again.
  const auto make = std::move(pendingContent_);
  pendingContent_ = nullptr;
  auto& self = const_cast<Form&>(*this);
  const std::size_t made = components_.size();
  make();
  // Made at the end, moved to their place in the listing; the components keep their
  // addresses, only the order of the list changes.
  auto& list = self.components_;
  std::rotate(list.begin() + std::ptrdiff_t(contentPlace_), list.begin() + std::ptrdiff_t(made), list.end());
  const std::size_t first = contentPlace_;
  const std::size_t last = first + (list.size() - made);
  auto& app = Application::instance();
  if (app.contentMade) app.contentMade(self, first, last);
}

Component* Form::findMade(const QString& name) const {
  for (const auto& c : components_)
    if (c && c->name() == name) return c.get();
  return nullptr;
}

Component* Form::find(const QString& name) const {
  if (Component* c = findMade(name)) return c;
  if (!pendingContent_) return nullptr;
  // Not among the components made so far: perhaps among those still to be made.
  makeContent();
  return findMade(name);
}

Component& Form::add(std::unique_ptr<Component> c, Component* parent, bool visible) {
  c->setParent(parent);
  c->setShowHint(parent ? parent->showHint() : showHint_);
  if (QWidget* w = c->widget(); w && c->kind() != Kind::TabSheet) {
    QWidget* host = parent && parent->container() ? parent->container() : widget_;
    w->setParent(host);
    // Every control gets its size from its table or its owner: without this, show()
    // would measure each widget for a size of its own (adjustSize), which is slow.
    w->setAttribute(Qt::WA_Resized);
    w->setVisible(visible);
  }
  components_.push_back(std::move(c));
  return *components_.back();
}

void Form::setTabOrder(std::initializer_list<const char*> names) {
  QStringList list;
  for (const char* name : names) list << QString::fromLatin1(name);
  setTabOrder(list);
}

void Form::setTabOrder(const QStringList& names) {
  QWidget* previous = nullptr;
  for (const QString& name : names) {
    auto& control = get<Control>(name);
    control.setTabStop(true);
    if (previous) QWidget::setTabOrder(previous, control.widget());
    previous = control.widget();
  }
}

void Form::build(const std::vector<Spec>& table) {
  for (const Spec& s : table) {
    Component* parent = s.parent ? find(QString::fromUtf8(s.parent)) : nullptr;
    if (s.parent && !parent)
      throw std::logic_error(std::string("parent ") + s.parent + " of " + s.name + " is missing");
    const QString name = QString::fromUtf8(s.name);
    std::unique_ptr<Component> c;
    switch (s.kind) {
      case Kind::Label: c = std::make_unique<Label>(*this, name); break;
      case Kind::CheckBox: c = std::make_unique<CheckBox>(*this, name); break;
      case Kind::RadioButton: c = std::make_unique<RadioButton>(*this, name); break;
      case Kind::ComboBox: c = std::make_unique<ComboBox>(*this, name); break;
      case Kind::Edit: c = std::make_unique<Edit>(*this, name); break;
      case Kind::Button: c = std::make_unique<Button>(*this, name); break;
      case Kind::SpeedButton: c = std::make_unique<SpeedButton>(*this, name); break;
      case Kind::TrackBar: c = std::make_unique<TrackBar>(*this, name); break;
      case Kind::ProgressBar: c = std::make_unique<ProgressBar>(*this, name); break;
      case Kind::Panel: c = std::make_unique<Panel>(*this, name); break;
      case Kind::PageControl: c = std::make_unique<PageControl>(*this, name); break;
      case Kind::TabSheet: {
        auto* pc = dynamic_cast<PageControl*>(parent);
        if (!pc) throw std::logic_error(std::string("page ") + s.name + " needs a page control");
        c = std::make_unique<TabSheet>(*this, name, *pc);
        break;
      }
      case Kind::Image: c = std::make_unique<Image>(*this, name); break;
      case Kind::DrawGrid: c = std::make_unique<DrawGrid>(*this, name); break;
      case Kind::PopupMenu: c = std::make_unique<PopupMenu>(*this, name); break;
      case Kind::MenuItem: {
        auto* pm = dynamic_cast<PopupMenu*>(parent);
        if (!pm) throw std::logic_error(std::string("menu item ") + s.name + " needs a menu");
        c = std::make_unique<MenuItem>(*this, name, *pm);
        break;
      }
      case Kind::OpenDialog:
      case Kind::SaveDialog: c = std::make_unique<FileDialog>(*this, name, s.kind); break;
      case Kind::Timer: c = std::make_unique<Timer>(*this, name); break;
    }
    Component& comp = add(std::move(c), parent, s.visible);
    comp.setTag(s.tag);
    if (s.showHint) comp.setShowHint(*s.showHint);
    if (s.caption) comp.setCaption(QString::fromUtf8(s.caption));
    if (s.hint) comp.setHint(QString::fromUtf8(s.hint));
    if (auto* ctl = dynamic_cast<Control*>(&comp)) {
      if (s.fontColour != kColourNone || s.fontSize || s.bold) {
        Font f = ctl->font();
        if (s.fontColour != kColourNone) f.colour = s.fontColour;
        if (s.fontSize) f.size = s.fontSize;
        f.bold = s.bold;
        ctl->setFont(f);
      }
      if (s.colour != kColourNone) ctl->setColour(s.colour);
      if (auto* l = dynamic_cast<Label*>(ctl)) l->setAlignment(s.align);
      if (s.kind == Kind::TabSheet) {
        // Pages fill their page control.
      } else if (s.kind == Kind::Label && s.width == 0) {
        ctl->setLeft(s.left);
        ctl->setTop(s.top);
      } else {
        ctl->setBounds(s.left, s.top, s.width, s.height);
      }
      if (!s.visible) ctl->setVisible(false);
    }
  }
}

QString Form::caption() const { return widget_->windowTitle(); }
void Form::setCaption(const QString& text) { widget_->setWindowTitle(text); }

void Form::setFont(const Font& f) {
  font_ = f;
  widget_->setFont(f.toQFont());
}

void Form::setColour(int c) {
  colour_ = c;
  QPalette p = widget_->palette();
  p.setColor(QPalette::Window, toQColor(c));
  widget_->setPalette(p);
}

void Form::setBorder(Border b) {
  border_ = b;
  Qt::WindowFlags f = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  switch (b) {
    case Border::Sizeable: f |= Qt::WindowMinMaxButtonsHint; break;
    case Border::Single: f |= Qt::WindowMinimizeButtonHint; break;
    case Border::Dialog: f = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint; break;
    case Border::ToolWindow:
    case Border::SizeToolWin: f = Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint; break;
    case Border::None: f = Qt::Window | Qt::FramelessWindowHint; break;
  }
  widget_->setWindowFlags(f);
}

int Form::left() const { return widget_->frameGeometry().x(); }
int Form::top() const { return widget_->frameGeometry().y(); }
int Form::width() const { return widget_->frameGeometry().width(); }
int Form::height() const { return widget_->frameGeometry().height(); }
namespace {
// Window systems keep positions in 16 bits; far beyond them Qt's rectangle arithmetic
// (right = left + width - 1) overflows.
int windowCoordinate(int v) { return qBound(-32767, v, 32767); }
}  // namespace

void Form::setLeft(int x) { widget_->move(windowCoordinate(x), top()); }
void Form::setTop(int y) { widget_->move(left(), windowCoordinate(y)); }

void Form::setSize(int w, int h) {
  // The frame around the client area, as far as the window system has told us.
  const int dw = widget_->frameGeometry().width() - widget_->width();
  const int dh = widget_->frameGeometry().height() - widget_->height();
  setClientSize(w - dw, h - dh);
}

int Form::clientWidth() const { return widget_->width(); }
int Form::clientHeight() const { return widget_->height(); }

void Form::setClientSize(int w, int h) {
  if (border_ == Border::Single || border_ == Border::Dialog || border_ == Border::ToolWindow)
    widget_->setFixedSize(w, h);
  else
    widget_->resize(w, h);
}

bool Form::maximized() const { return widget_->windowState() & Qt::WindowMaximized; }
void Form::setMaximized(bool on) {
  widget_->setWindowState(on ? (widget_->windowState() | Qt::WindowMaximized)
                             : (widget_->windowState() & ~Qt::WindowMaximized));
}

bool Form::visible() const { return widget_->isVisible(); }
void Form::show() {
  if (makeContentWhenShown_) makeContent();
  widget_->show();
  widget_->raise();
  widget_->activateWindow();
}
void Form::hide() { widget_->hide(); }
void Form::repaintWhole() { widget_->update(); }
void Form::close() { widget_->close(); }

void Form::closeModal(bool yes) {
  modalResult_ = yes;
  widget_->hide();
}

// ---- Application -----------------------------------------------------------------

Application& Application::instance() {
  static Application app;
  return app;
}

Form* Application::find(const QString& name) const {
  for (const auto& f : forms_)
    if (f->name() == name) return f.get();
  return nullptr;
}

void Application::makeAllContent() const {
  for (const auto& f : forms_) f->makeContent();
}

void Application::destroyForms() {
  while (!forms_.empty()) forms_.pop_back();
}

}  // namespace ui
