// Forms: the program's named windows, each owning its components in creation order,
// and the application that lists the forms in creation order.
#pragma once

#include <QString>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "ui/Component.h"
#include "ui/Timer.h"

namespace ui {

class FormWidget;

enum class Border { Sizeable, Single, Dialog, ToolWindow, SizeToolWin, None };

// One row of a form's component table.
struct Spec {
  const char* name;
  Kind kind;
  const char* parent = nullptr;  // null: the form's client area
  int left = 0, top = 0, width = 0, height = 0;
  const char* caption = nullptr;
  const char* hint = nullptr;
  int tag = 0;
  bool visible = true;
  std::optional<bool> showHint = {};  // unset: as the parent
  int colour = kColourNone;
  int fontColour = kColourNone;
  int fontSize = 0;  // 0: the form's
  bool bold = false;
  Align align = Align::Left;
};

class Form {
 public:
  Form(const QString& name, const QString& className);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const QString& name() const { return name_; }
  const QString& className() const { return className_; }
  QWidget* widget() const;

  // Creates the components of a table in its order; a parent must come before its children.
  void build(const std::vector<Spec>& table);
  // A control added hidden is never shown on the way: added to a window on the screen, it
  // would be painted where it first stood and again where its table puts it.
  Component& add(std::unique_ptr<Component> c, Component* parent, bool visible = true);
  // Makes the named controls tab stops (Control::setTabStop), reached by Tab in this order.
  void setTabOrder(std::initializer_list<const char*> names);
  void setTabOrder(const QStringList& names);

  // Controls the first frame does not need are made later: `make` runs once, when a name
  // is looked up that is not among the components made so far, when every component is
  // listed, at makeContent(), and when the window is shown unless `whenShown` is false
  // (controls on pages that are made when their page is shown). Whenever they are made,
  // they take their place in the listing where deferContent was called, so the listing
  // (and with it the order of the settings file's lines) reads as the form was declared.
  void deferContent(std::function<void()> make, bool whenShown = true);
  void makeContent() const;
  bool contentMade() const { return !pendingContent_; }

  // Every component in the form's listing order, made first if they were deferred.
  const std::vector<std::unique_ptr<Component>>& components() const {
    makeContent();
    return components_;
  }
  // The components made so far, without making deferred ones.
  const std::vector<std::unique_ptr<Component>>& madeComponents() const { return components_; }
  Component* find(const QString& name) const;
  // Among the components made so far only: for controls that are optional until made.
  Component* findMade(const QString& name) const;
  template <class T>
  T& get(const QString& name) const {
    auto* c = dynamic_cast<T*>(find(name));
    if (!c) throw std::logic_error("no component " + name.toStdString() + " on " + name_.toStdString());
    return *c;
  }

  QString caption() const;
  void setCaption(const QString& text);
  int tag() const { return tag_; }
  void setTag(int t) { tag_ = t; }
  bool showHint() const { return showHint_; }
  void setShowHint(bool on) { showHint_ = on; }
  const Font& font() const { return font_; }
  void setFont(const Font& f);
  int colour() const { return colour_; }
  void setColour(int c);
  Border border() const { return border_; }
  void setBorder(Border b);
  bool keyPreview = false;

  // Frame position and size on the screen.
  int left() const;
  int top() const;
  int width() const;
  int height() const;
  void setLeft(int x);
  void setTop(int y);
  void setSize(int w, int h);
  int clientWidth() const;
  int clientHeight() const;
  void setClientSize(int w, int h);
  bool maximized() const;
  void setMaximized(bool on);

  bool visible() const;
  void show();
  void hide();
  void close();
  // Paints the whole window at the next frame, for a change that covers most of it (a new
  // page, a new board). Without shared memory the X backing store sends a whole frame
  // straight from its image but copies any smaller rectangle into a buffer it keeps for
  // good: one page-sized change would leave it at a megabyte and more.
  void repaintWhole();
  // Ends a modal run of the form with an answer.
  void closeModal(bool yes);
  bool modalResult() const { return modalResult_; }
  void resetModalResult() { modalResult_ = false; }

  std::function<void()> onShow;         // first show only
  std::function<void()> onActivate;
  std::function<bool()> onCloseQuery;   // false keeps the window open
  std::function<void()> onClose;
  std::function<void(int& key, Shift)> onKeyDown;  // with keyPreview, before the control

 private:
  friend class FormWidget;
  QString name_;
  QString className_;
  FormWidget* widget_;
  std::vector<std::unique_ptr<Component>> components_;
  mutable std::function<void()> pendingContent_;
  // Where the deferred controls stand in the listing.
  std::size_t contentPlace_ = 0;
  bool makeContentWhenShown_ = true;
  int tag_ = 0;
  bool showHint_ = false;
  Font font_;
  int colour_ = kColourBtnFace;
  Border border_ = Border::Sizeable;
  bool shownOnce_ = false;
  bool modalResult_ = false;
  bool closed_ = false;
};

// The forms of the program in creation order; the first is the main window.
class Application {
 public:
  static Application& instance();
  QString title = QStringLiteral("Rolvex");
  template <class T, class... Args>
  T& create(Args&&... args) {
    auto f = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *f;
    forms_.push_back(std::move(f));
    return ref;
  }
  const std::vector<std::unique_ptr<Form>>& forms() const { return forms_; }
  Form* mainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }
  Form* find(const QString& name) const;
  // Makes the deferred controls of every form.
  void makeAllContent() const;
  // Told when a form has made its deferred controls (its components [first, last)), to
  // give them what the program's stored settings and texts gave the others.
  std::function<void(Form&, std::size_t first, std::size_t last)> contentMade;
  // Destroys the forms in reverse order of creation.
  void destroyForms();

 private:
  std::vector<std::unique_ptr<Form>> forms_;
};

}  // namespace ui
