// The form section of the settings file: one line per window and per persistent control,
// written from and applied to the live windows generically, by component kind.
#include "settings/FormState.h"

#include <algorithm>
#include <exception>

#include "ui/Form.h"
#include "ui/Ports.h"

namespace settings {

namespace {

constexpr int kFallbackPosition = 10;
constexpr int kFallbackSize = 100;
constexpr int kMinWindowSize = 50;
// Stored font sizes outside this range (points) are damage: the control keeps its own.
constexpr int kMinFontSize = 4;
constexpr int kMaxFontSize = 72;
// A window this close to the screen's size was saved maximized.
constexpr int kMaximizedMargin = 10;

// The defaults of Form1's options, counters and the toy train's speed bar.
constexpr int kTrainSpeedMax = 24;
constexpr int kTrainSpeedDefault = 18;
constexpr int kToyTablePanelColour = 13023671;

FontData toFontData(const ui::Font& f) {
  return {f.name, f.size, f.colour, f.bold, f.italic, f.underline, f.strikeOut};
}

// A font text without a name (a damaged field) keeps the family in use: an empty family
// would let the font system pick an arbitrary one.
ui::Font toFont(const FontData& d, const ui::Font& current) {
  ui::Font f;
  f.name = d.name.isEmpty() ? current.name : d.name;
  f.size = d.size >= kMinFontSize && d.size <= kMaxFontSize ? d.size : current.size;
  f.colour = d.colour;
  f.bold = d.bold;
  f.italic = d.italic;
  f.underline = d.underline;
  f.strikeOut = d.strikeOut;
  return f;
}

// A control that was never given a colour has the platform's default for its kind.
int savedColour(const ui::Control& c, int platformDefault) {
  return c.colour() == ui::kColourNone ? platformDefault : c.colour();
}

QString joinFields(const QString& key, const QStringList& fields) {
  QString line = key;
  for (const QString& f : fields) {
    line += kFieldSeparator;
    line += f;
  }
  return line;
}

// The key part of a found line without its separator, which SettingKey appends.
QString keyPart(SettingKind kind, const QString& form, const QString& component = QString()) {
  QString key = SettingsStore::SettingKey(kind, form, component);
  key.chop(1);
  return key;
}

QString windowLine(const ui::Form& f) {
  return joinFields(keyPart(SettingKind::Window, f.name()),
                    {QString::number(f.top()), QString::number(f.left()), QString::number(f.width()),
                     QString::number(f.height()), FontToText(toFontData(f.font())),
                     QString::number(f.colour()), QString::number(f.tag()), BoolToText(f.showHint())});
}

// The line of a persistent control, or an empty text for kinds that are not saved and
// for speed buttons, labels and menu items whose Tag is 0.
QString controlLine(const ui::Component& c) {
  using ui::Kind;
  QStringList fields;
  auto tag = [&] { return QString::number(c.tag()); };
  switch (c.kind()) {
    case Kind::Edit: {
      const auto& e = static_cast<const ui::Edit&>(c);
      fields = {FontToText(toFontData(e.font())), QString::number(savedColour(e, ui::kColourWindow)),
                tag(), e.text()};
      break;
    }
    case Kind::ComboBox: {
      const auto& b = static_cast<const ui::ComboBox&>(c);
      fields = {FontToText(toFontData(b.font())), QString::number(savedColour(b, ui::kColourWindow)),
                QString::number(b.itemIndex()), tag()};
      break;
    }
    case Kind::OpenDialog:
    case Kind::SaveDialog:
      fields = {static_cast<const ui::FileDialog&>(c).fileName, tag()};
      break;
    case Kind::TrackBar:
      fields = {QString::number(static_cast<const ui::TrackBar&>(c).position()), tag()};
      break;
    case Kind::CheckBox:
    case Kind::RadioButton:
      fields = {BoolToText(static_cast<const ui::CheckBox&>(c).checked()), tag()};
      break;
    case Kind::SpeedButton:
      if (c.tag() == 0) return QString();
      fields = {BoolToText(static_cast<const ui::SpeedButton&>(c).down()), tag()};
      break;
    case Kind::Label: {
      if (c.tag() == 0) return QString();
      const auto& l = static_cast<const ui::Label&>(c);
      fields = {FontToText(toFontData(l.font())), QString::number(savedColour(l, ui::kColourBtnFace)),
                tag(), BoolToText(l.wordWrap()), l.caption()};
      break;
    }
    case Kind::MenuItem: {
      if (c.tag() == 0) return QString();
      const auto& m = static_cast<const ui::MenuItem&>(c);
      fields = {tag(), BoolToText(m.checked()), m.caption()};
      break;
    }
    default:
      return QString();
  }
  return joinFields(keyPart(SettingKind::Control, c.form().name(), c.name()), fields);
}

bool isPersistentKind(ui::Kind k) {
  using ui::Kind;
  switch (k) {
    case Kind::Edit:
    case Kind::ComboBox:
    case Kind::OpenDialog:
    case Kind::SaveDialog:
    case Kind::TrackBar:
    case Kind::CheckBox:
    case Kind::RadioButton:
    case Kind::SpeedButton:
    case Kind::Label:
    case Kind::MenuItem:
      return true;
    default:
      return false;
  }
}

void restoreWindow(SettingsStore& store, ui::Form& f) {
  const auto& field = store.SettingFields;
  const int height = TextToIntDef(field[4], kFallbackSize);
  const int width = TextToIntDef(field[3], kFallbackSize);
  const QSize screen = ui::system().screenSize();
  if (height > screen.height() - kMaximizedMargin && width > screen.width() - kMaximizedMargin) {
    f.setMaximized(true);
  } else {
    const int top = TextToIntDef(field[1], kFallbackPosition);
    const int left = TextToIntDef(field[2], kFallbackPosition);
    // A position from another screen layout (a monitor that is gone, a hand edit) must
    // not put the window where nobody can reach it: it is kept on the usable part of
    // the screen it points at, or of the main screen.
    const QRect avail = ui::system().availableGeometry(QPoint(left, top));
    // Windows with a fixed border keep the size their own layout gives them.
    if (f.border() == ui::Border::Sizeable || f.border() == ui::Border::SizeToolWin)
      f.setSize(std::clamp(width, kMinWindowSize, std::max(kMinWindowSize, avail.width())),
                std::clamp(height, kMinWindowSize, std::max(kMinWindowSize, avail.height())));
    auto keepOn = [](int pos, int size, int from, int room) {
      const qint64 last = qint64(from) + room - size;
      return int(std::max<qint64>(from, std::min<qint64>(pos, last)));
    };
    f.setTop(keepOn(top, f.height(), avail.top(), avail.height()));
    f.setLeft(keepOn(left, f.width(), avail.left(), avail.width()));
    f.setMaximized(false);
  }
  store.ScratchFont = TextToFont(field[5]);
  f.setFont(toFont(store.ScratchFont, f.font()));
  f.setColour(TextToIntDef(field[6], ui::kColourBtnFace));
  f.setTag(TextToIntDef(field[7], 0));
  f.setShowHint(TextToBool(field[8]));
}

void applyFont(SettingsStore& store, ui::Control& c, const QString& text) {
  store.ScratchFont = TextToFont(text);
  c.setFont(toFont(store.ScratchFont, c.font()));
}

void restoreControl(SettingsStore& store, ui::Component& c) {
  using ui::Kind;
  const auto& field = store.SettingFields;
  switch (c.kind()) {
    case Kind::Edit: {
      auto& e = static_cast<ui::Edit&>(c);
      applyFont(store, e, field[1]);
      e.setColour(TextToIntDef(field[2], ui::kColourWindow));
      e.setTag(TextToIntDef(field[3], 0));
      e.setText(field[4]);
      break;
    }
    case Kind::ComboBox: {
      auto& b = static_cast<ui::ComboBox&>(c);
      applyFont(store, b, field[1]);
      b.setColour(TextToIntDef(field[2], ui::kColourWindow));
      b.setItemIndex(TextToIntDef(field[3], 0));
      b.setTag(TextToIntDef(field[4], 0));
      break;
    }
    case Kind::OpenDialog:
    case Kind::SaveDialog:
      static_cast<ui::FileDialog&>(c).fileName = field[1];
      c.setTag(TextToIntDef(field[2], 0));
      break;
    case Kind::TrackBar: {
      auto& t = static_cast<ui::TrackBar&>(c);
      t.setPosition(TextToIntDef(field[1], (t.max() - t.min()) / 2));
      t.setTag(TextToIntDef(field[2], 0));
      break;
    }
    case Kind::CheckBox:
    case Kind::RadioButton:
      static_cast<ui::CheckBox&>(c).setChecked(TextToBool(field[1]));
      c.setTag(TextToIntDef(field[2], 0));
      break;
    case Kind::SpeedButton:
      // "Down" only sticks for a button of a group, and no saved button has one: the
      // field is written for the file's sake and not applied.
      c.setTag(TextToIntDef(field[2], 0));
      break;
    case Kind::Label: {
      auto& l = static_cast<ui::Label&>(c);
      applyFont(store, l, field[1]);
      l.setColour(TextToIntDef(field[2], ui::kColourWindow));
      l.setTag(TextToIntDef(field[3], 0));
      l.setWordWrap(TextToBool(field[4]));
      l.setCaption(field[5]);
      break;
    }
    case Kind::MenuItem: {
      auto& m = static_cast<ui::MenuItem&>(c);
      m.setTag(TextToIntDef(field[1], 0));
      m.setChecked(TextToBool(field[2]));
      m.setCaption(field[3]);
      break;
    }
    default:
      break;
  }
}

template <class T>
T* findOn(const char* form, const char* component) {
  ui::Form* f = ui::Application::instance().find(QString::fromLatin1(form));
  // Controls still to be made get their defaults when they are made (ApplyPageDefaults).
  return f ? dynamic_cast<T*>(f->findMade(QString::fromLatin1(component))) : nullptr;
}

void setFormTag(const char* form, int tag) {
  if (ui::Form* f = ui::Application::instance().find(QString::fromLatin1(form))) f->setTag(tag);
}

}  // namespace

SettingsStore& current() {
  static SettingsStore store([] {
    MachineFacts facts;
    facts.arguments = [] { return ui::system().arguments(); };
    facts.executablePath = [] { return ui::system().executablePath(); };
    facts.loginName = [] { return ui::system().loginName(); };
    return facts;
  }());
  if (!store.saveFormState) {
    store.saveFormState = [] { SaveFormState(store); };
    store.beforeFormSave = [] { ui::Application::instance().makeAllContent(); };
    store.restoreFormState = [] { RestoreFormState(store); };
  }
  return store;
}

void SaveFormState(SettingsStore& store) {
  store.TrimToFormMarker();
  for (const auto& form : ui::Application::instance().forms()) {
    store.AppendLine(windowLine(*form));
    for (const auto& c : form->components()) {
      if (!c) continue;
      const QString line = controlLine(*c);
      if (!line.isEmpty()) store.AppendLine(line);
    }
  }
}

void RestoreControls(SettingsStore& store, const ui::Form& form, std::size_t first, std::size_t last) {
  const auto& made = form.madeComponents();
  for (std::size_t i = first; i < std::min(last, made.size()); ++i) {
    const auto& c = made[i];
    if (!c || !isPersistentKind(c->kind())) continue;
    if (store.FindSettingLine(SettingsStore::SettingKey(SettingKind::Control, form.name(), c->name())))
      restoreControl(store, *c);
  }
}

// Windows whose controls are not made yet get theirs when they make them (RestoreControls).
void RestoreFormState(SettingsStore& store) {
  for (const auto& form : ui::Application::instance().forms()) {
    if (store.FindSettingLine(SettingsStore::SettingKey(SettingKind::Window, form->name())))
      restoreWindow(store, *form);
    RestoreControls(store, *form);
  }
}

void RestoreFormState() { RestoreFormState(current()); }

void ApplyDefaultSettings() {
  for (const char* name : {"CheckBox1", "CheckBox2"})
    if (auto* b = findOn<ui::CheckBox>("Form1", name)) b->setChecked(true);
  for (const char* name : {"CheckBox3", "CheckBox4"})
    if (auto* b = findOn<ui::CheckBox>("Form1", name)) b->setChecked(false);
  setFormTag("Form1", 0);
  setFormTag("Res", 0);
  setFormTag("TogDlg", 0);
  setFormTag("BlokF", kPackedNone);
  setFormTag("BaneF", 0);
  setFormTag("GodsF", 0);
  setFormTag("BagF", kPackedNone);
  if (auto* b = findOn<ui::SpeedButton>("Form1", "AllowEditBtn")) b->setTag(1);
  ApplyPageDefaults();
}

void ApplyPageDefaults() {
  if (auto* t = findOn<ui::TrackBar>("Form1", "TrackBar1")) {
    t->setMin(0);
    t->setMax(kTrainSpeedMax);
    t->setPosition(kTrainSpeedDefault);
  }
  if (auto* p = findOn<ui::Panel>("Form1", "Panel3")) p->setColour(kToyTablePanelColour);
  if (auto* r = findOn<ui::RadioButton>("Form1", "bagageRB1")) r->setChecked(true);
}

void SaveGameState(const GameNumbers& numbers) {
  setFormTag("Res", numbers.currentLevel);
  setFormTag("TogDlg", numbers.totalScore);
  setFormTag("Form1", numbers.currentGame);
  if (auto* speed = findOn<ui::TrackBar>("Form1", "TrackBar1")) setFormTag("TintoyF", speed->position());
  SettingsStore& store = current();
  store.SavedSinceLoad = false;
  try {
    store.SaveSettings();
  } catch (const std::exception&) {
    auto* tmpl = findOn<ui::Label>("Res", "inierror");
    QString text = tmpl ? tmpl->caption() : QStringLiteral("inierror");
    text.replace(QStringLiteral("#1"), store.SettingsFileName);
    ui::dialogs().message(text);
  }
}

void ReportUnreadableSettings() {
  SettingsStore& store = current();
  if (!store.fileUnreadable()) return;
  auto* tmpl = findOn<ui::Label>("Res", "inireaderror");
  QString text = tmpl ? tmpl->caption() : QStringLiteral("inireaderror");
  text.replace(QStringLiteral("#1"), store.SettingsFileName);
  ui::dialogs().message(text);
}

void SaveGameState() {
  ui::Form* main = ui::Application::instance().mainForm();
  if (auto* holder = dynamic_cast<GameNumbersHolder*>(main)) {
    SaveGameState(holder->gameNumbers());
    return;
  }
  // Without a holder the Tags already hold the numbers to save.
  GameNumbers current;
  auto tagOf = [](const char* name, int fallback) {
    ui::Form* f = ui::Application::instance().find(QString::fromLatin1(name));
    return f ? f->tag() : fallback;
  };
  current.currentGame = tagOf("Form1", 0);
  current.currentLevel = tagOf("Res", 0);
  current.totalScore = tagOf("TogDlg", 0);
  SaveGameState(current);
}

}  // namespace settings
