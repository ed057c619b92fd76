// The dialog window: six panels, each shown alone in a window shrunk around it, and the
// highscore table built from the best results kept in window Tags.
#include "app/DialogPanels.h"

#include <algorithm>
#include <vector>

#include "settings/FormState.h"
#include "settings/SettingsStore.h"
#include "texts/Language.h"
#include "ui/ArtCache.h"
#include "ui/DialogPlate.h"
#include "ui/Ports.h"

namespace dialog {

using namespace ui;

namespace {

constexpr int kWhite = rgb(255, 255, 255);
constexpr int kMaroon = rgb(128, 0, 0);
constexpr int kNavy = rgb(0, 0, 128);
// The question panel has no picture to size it: it stands on the dialog plate, sized to
// its question, and never smaller than this.
constexpr int kQuestionWidth = 273;
constexpr int kQuestionHeight = 97;
// Inside the plate's frame: the "?" sign, the question beside it, the two answers under it.
constexpr int kQuestionMargin = kDialogPlateInset + 12;
constexpr int kQuestionSign = 32;
constexpr int kQuestionTextGap = 12;
// The question panel's third answer, beside yes and no, when unsaved work is at stake.
constexpr const char* kStayButton = "FortrydBtn";
constexpr int kAnswerWidth = 81;
constexpr int kAnswerHeight = 25;
constexpr int kAnswerGap = 16;
constexpr int kAnswerAbove = 16;
// Label5 is right-aligned: its lines end where its design width puts its right edge,
// a little before Label6 begins at 264.
constexpr int kSmallColumnWidth = 36;

// Blank lines keep the two number columns in step with the game names of Label4.
constexpr int kSmallColumnPad = 17;
constexpr int kLargeColumnPad = 10;

struct PanelInfo {
  const char* panel;
  const char* image;  // null: the panel's own size
  const char* caption;
  const char* art;
  // The keyboard: the buttons in Tab order; the one with the focus when the panel opens
  // (the safe answer where a question is asked); the one Escape takes; and the ones
  // Y or J and N take on the questions.
  const char* buttons[6];
  const char* first;
  const char* escape;
  const char* yes = nullptr;
  const char* no = nullptr;
};

constexpr PanelInfo kPanels[6] = {
    {"P1", "Image1", "PAUSE...", "dialog_pause", {"GoBtn"}, "GoBtn", "GoBtn"},
    {"P2", "Image2", "??", "dialog_abort", {"YesBtn", "NoBtn"}, "NoBtn", "NoBtn", "YesBtn", "NoBtn"},
    {"P3", "Image3", " ", "dialog_message", {"OkBtn"}, "OkBtn", "OkBtn"},
    {"P4", "Image4", " ", "dialog_highscore", {"HScloseBtn"}, "HScloseBtn", "HScloseBtn"},
    // Clearing the table loses the layout on it: the menu opens on cancel.
    {"P5", "Image5", " ", "dialog_toymenu",
     {"cleanupBtn", "DemoBtn1", "DemoBtn2", "DemoBtn3", "DemoBtn4", "cancelBtn"}, "cancelBtn", "cancelBtn"},
    {"P6", nullptr, " ", nullptr, {"JaBtn", "NejBtn"}, "NejBtn", "NejBtn", "JaBtn", "NejBtn"},
};

int tagOf(const char* form, int fallback) {
  Form* f = Application::instance().find(QString::fromLatin1(form));
  return f ? f->tag() : fallback;
}

// The fewest moves: a value at or above 9998 is no result. The highest results: 0 is none.
QString fewestText(int value) { return language::BestText(value, value >= settings::kNoResult); }
QString highestText(int value) { return language::BestText(value, value <= 0); }

}  // namespace

TTogDlg::TTogDlg() : Form(QStringLiteral("TogDlg"), QStringLiteral("TTogDlg")) {
  setBorder(Border::ToolWindow);
  deferContent([this] { buildPanels(); });
  onClose = [this] {
    if (saveFirst_) stayChosen_ = true;  // closing the question is no answer to it
    NoBtnClick();
  };
  keyPreview = true;
  onKeyDown = [this](int& key, Shift shift) { FormKeyDown(key, shift); };
}

void TTogDlg::buildPanels() {
  build({
      {.name = "P1", .kind = Kind::Panel, .width = 178, .height = 369, .visible = false},
      {.name = "Image1", .kind = Kind::Image, .parent = "P1", .width = 178, .height = 369},
      {.name = "GoBtn", .kind = Kind::SpeedButton, .parent = "P1", .left = 68, .top = 304,
       .width = 97, .height = 25, .caption = "fortsæt...", .fontColour = kWhite, .fontSize = 10,
       .bold = true},

      {.name = "P2", .kind = Kind::Panel, .width = 321, .height = 141, .visible = false},
      {.name = "Image2", .kind = Kind::Image, .parent = "P2", .width = 321, .height = 141},
      {.name = "Label1", .kind = Kind::Label, .parent = "P2", .left = 24, .top = 40,
       .caption = "Afbryd", .fontColour = kMaroon, .bold = true},
      {.name = "YesBtn", .kind = Kind::SpeedButton, .parent = "P2", .left = 16, .top = 104,
       .width = 81, .height = 25, .caption = "Ja", .fontColour = kMaroon, .bold = true},
      {.name = "NoBtn", .kind = Kind::SpeedButton, .parent = "P2", .left = 112, .top = 104,
       .width = 81, .height = 25, .caption = "Nej", .fontColour = kMaroon, .bold = true},

      {.name = "P3", .kind = Kind::Panel, .width = 455, .height = 220, .visible = false},
      {.name = "Image3", .kind = Kind::Image, .parent = "P3", .width = 455, .height = 220},
      {.name = "Label2", .kind = Kind::Label, .parent = "P3", .left = 24, .top = 24,
       .fontColour = kNavy, .bold = true},
      {.name = "OkBtn", .kind = Kind::SpeedButton, .parent = "P3", .left = 144, .top = 144,
       .width = 161, .height = 25, .caption = "OK", .fontColour = kNavy, .bold = true},

      {.name = "P4", .kind = Kind::Panel, .width = 360, .height = 212, .visible = false},
      {.name = "Image4", .kind = Kind::Image, .parent = "P4", .width = 360, .height = 212},
      {.name = "Label4", .kind = Kind::Label, .parent = "P4", .left = 112, .top = 16,
       .caption = "spillets navn", .fontColour = kNavy, .bold = true},
      {.name = "Label5", .kind = Kind::Label, .parent = "P4", .left = 216, .top = 16,
       .caption = "mindste", .fontColour = kNavy, .bold = true, .align = Align::Right},
      {.name = "Label6", .kind = Kind::Label, .parent = "P4", .left = 264, .top = 16,
       .caption = "største", .fontColour = kNavy, .bold = true},
      {.name = "Label3", .kind = Kind::Label, .parent = "P4", .left = 24, .top = 180, .visible = false},
      {.name = "HScloseBtn", .kind = Kind::SpeedButton, .parent = "P4", .left = 116, .top = 160,
       .width = 129, .height = 22, .caption = "OK", .fontColour = kNavy, .bold = true},

      {.name = "P5", .kind = Kind::Panel, .width = 350, .height = 190, .visible = false},
      {.name = "Image5", .kind = Kind::Image, .parent = "P5", .width = 350, .height = 190},
      {.name = "cleanupBtn", .kind = Kind::SpeedButton, .parent = "P5", .left = 24, .top = 16,
       .width = 113, .height = 22, .caption = "ryd bordet", .bold = true},
      {.name = "DemoBtn1", .kind = Kind::SpeedButton, .parent = "P5", .left = 24, .top = 48,
       .width = 73, .height = 22, .caption = "demo 1", .tag = 1, .bold = true},
      {.name = "DemoBtn2", .kind = Kind::SpeedButton, .parent = "P5", .left = 24, .top = 72,
       .width = 73, .height = 22, .caption = "demo 2", .tag = 2, .bold = true},
      {.name = "DemoBtn3", .kind = Kind::SpeedButton, .parent = "P5", .left = 24, .top = 96,
       .width = 73, .height = 22, .caption = "demo 3", .tag = 3, .bold = true},
      {.name = "DemoBtn4", .kind = Kind::SpeedButton, .parent = "P5", .left = 24, .top = 120,
       .width = 73, .height = 22, .caption = "demo 4", .tag = 4, .bold = true},
      {.name = "cancelBtn", .kind = Kind::SpeedButton, .parent = "P5", .left = 24, .top = 152,
       .width = 113, .height = 22, .caption = "afbryd", .bold = true},

      // The question stands on the plate of the abort panel, its answers on enamel plates
      // as there; ArrangePanel sizes it to the question.
      {.name = "P6", .kind = Kind::Panel, .width = kQuestionWidth, .height = kQuestionHeight,
       .visible = false},
      {.name = "Image6", .kind = Kind::Image, .parent = "P6", .left = kQuestionMargin, .top = kQuestionMargin,
       .width = kQuestionSign, .height = kQuestionSign},
      {.name = "Label7", .kind = Kind::Label, .parent = "P6", .left = kQuestionMargin + kQuestionSign + kQuestionTextGap,
       .top = kQuestionMargin, .fontColour = kMaroon, .bold = true},
      {.name = "JaBtn", .kind = Kind::SpeedButton, .parent = "P6", .width = kAnswerWidth,
       .height = kAnswerHeight, .fontColour = kMaroon, .bold = true},
      {.name = "NejBtn", .kind = Kind::SpeedButton, .parent = "P6", .width = kAnswerWidth,
       .height = kAnswerHeight, .fontColour = kMaroon, .bold = true},
  });

  buildSaveFirstButton();

  for (const PanelInfo& p : kPanels) get<Panel>(QString::fromLatin1(p.panel)).setBevel(false);
  get<Label>("Label5").setWidth(kSmallColumnWidth);
  for (const char* b : {"cleanupBtn", "DemoBtn1", "DemoBtn2", "DemoBtn3", "DemoBtn4", "cancelBtn"})
    get<SpeedButton>(QString::fromLatin1(b)).setFlat(false);

  for (const PanelInfo& p : kPanels)
    for (const char* b : p.buttons)
      if (b) get<Control>(QString::fromLatin1(b)).setTabStop(true);

  for (const char* b : {"GoBtn", "YesBtn", "OkBtn", "HScloseBtn", "JaBtn"})
    get<SpeedButton>(QString::fromLatin1(b)).onClick = [this] { GoBtnClick(); };
  for (const char* b : {"NoBtn", "cancelBtn", "NejBtn"})
    get<SpeedButton>(QString::fromLatin1(b)).onClick = [this] { NoBtnClick(); };
  for (const char* b : {"cleanupBtn", "DemoBtn1", "DemoBtn2", "DemoBtn3", "DemoBtn4"}) {
    auto& button = get<SpeedButton>(QString::fromLatin1(b));
    button.onClick = [this, &button] { DemoBtn1Click(button); };
  }
}

// A panel's picture is drawn the first time the panel is shown: start-up needs none.
void TTogDlg::EnsurePicture(const char* imageName, const char* art) {
  auto& img = get<Image>(QString::fromLatin1(imageName));
  if (!img.canvas().isEmpty()) return;
  const QImage picture = ArtCache::instance().render(QString::fromLatin1(art), img.bounds().size());
  if (!picture.isNull()) img.setPicture(picture);
}

void TTogDlg::ArrangePanel(int kind) {
  if (kind < 0 || kind > 5) return;
  for (int k = 0; k < 6; ++k) get<Panel>(QString::fromLatin1(kPanels[k].panel)).setVisible(k == kind);
  const PanelInfo& info = kPanels[kind];
  if (info.image) EnsurePicture(info.image, info.art);
  if (kind == 5) EnsurePicture("Image6", "dialog_question");
  auto& panel = get<Panel>(QString::fromLatin1(info.panel));
  int w = 0, h = 0;
  if (info.image) {
    const auto& image = get<Image>(QString::fromLatin1(info.image));
    w = image.width();
    h = image.height();
  } else {
    const QSize size = ArrangeQuestion();
    w = size.width();
    h = size.height();
  }
  panel.setBounds(0, 0, w, h);
  setCaption(QString::fromUtf8(info.caption));
  setClientSize(w, h);
  if (kind == kHighscore) buildHighscoreTable();
  shownKind_ = kind;
  get<Control>(QString::fromLatin1(info.first)).setFocus();
}

// The question decides the panel's size: the sign and the question in a row, the two
// answers centred under them, all inside the plate's frame.
QSize TTogDlg::ArrangeQuestion() {
  const auto& sign = get<Image>("Image6");
  const auto& question = get<Label>("Label7");
  const int textBottom = std::max(question.top() + question.height(), sign.top() + sign.height());
  const int answers = saveFirst_ ? 3 : 2;
  const int answersWidth = answers * kAnswerWidth + (answers - 1) * kAnswerGap;
  const int w = std::max({kQuestionWidth, question.left() + question.width() + kQuestionMargin,
                          answersWidth + 2 * kQuestionMargin});
  const int top = textBottom + kAnswerAbove;
  const int h = std::max(kQuestionHeight, top + kAnswerHeight + kQuestionMargin - 4);
  const int left = (w - answersWidth) / 2;
  auto& yes = get<SpeedButton>("JaBtn");
  auto& no = get<SpeedButton>("NejBtn");
  auto& stay = get<SpeedButton>(QString::fromLatin1(kStayButton));
  yes.setBounds(left, top, kAnswerWidth, kAnswerHeight);
  no.setBounds(left + kAnswerWidth + kAnswerGap, top, kAnswerWidth, kAnswerHeight);
  stay.setBounds(left + 2 * (kAnswerWidth + kAnswerGap), top, kAnswerWidth, kAnswerHeight);
  stay.setVisible(saveFirst_);
  if (saveFirst_)
    get<Panel>("P6").setPlate({.frame = dialogRed(), .buttons = {yes.bounds(), no.bounds(), stay.bounds()}});
  else
    get<Panel>("P6").setPlate({.frame = dialogRed(), .buttons = {yes.bounds(), no.bounds()}});
  return {w, h};
}

bool TTogDlg::ShowDialogPanel(int kind) {
  if (kind < 0 || kind > 5) return false;
  ArrangePanel(kind);
  return dialogs().execModal(*this);
}

std::vector<const char*> TTogDlg::shownButtons() const {
  std::vector<const char*> out;
  if (shownKind_ < 0) return out;
  for (const char* b : kPanels[shownKind_].buttons)
    if (b) out.push_back(b);
  if (saveFirst_ && shownKind_ == kQuestion) out.push_back(kStayButton);
  return out;
}

Control* TTogDlg::focusedButton() const {
  if (shownKind_ < 0) return nullptr;
  for (const char* b : shownButtons())
    if (get<Control>(QString::fromLatin1(b)).focused()) return &get<Control>(QString::fromLatin1(b));
  return &get<Control>(QString::fromLatin1(saveFirst_ ? kStayButton : kPanels[shownKind_].first));
}

void TTogDlg::FormKeyDown(int& key, Shift shift) {
  if (shownKind_ < 0 || shift.ctrl || shift.alt) return;
  const PanelInfo& info = kPanels[shownKind_];
  auto button = [this](const char* name) { return name ? &get<Control>(QString::fromLatin1(name)) : nullptr; };
  if (key == kKeyLeft || key == kKeyUp || key == kKeyRight || key == kKeyDown) {
    // The arrows walk the panel's buttons as Tab does, round and round.
    const std::vector<const char*> buttons = shownButtons();
    const int count = int(buttons.size());
    int at = 0;
    Control* focused = focusedButton();
    for (int i = 0; i < count; ++i)
      if (button(buttons[i]) == focused) at = i;
    const int step = key == kKeyLeft || key == kKeyUp ? count - 1 : 1;
    button(buttons[(at + step) % count])->setFocus();
    key = 0;
    return;
  }
  Control* target = nullptr;
  if (key == kKeyReturn || key == kKeySpace)
    target = focusedButton();
  else if (key == kKeyEscape && saveFirst_)
    target = button(kStayButton);
  else if (key == kKeyEscape || (shownKind_ == kPause && (key == 'P' || key == kKeyF1)))
    target = button(info.escape);
  else if (key == 'Y' || key == 'J')
    target = button(info.yes);
  else if (key == 'N')
    target = button(info.no);
  else if (shownKind_ == kToyMenu && key >= '1' && key <= '4')
    target = button(info.buttons[key - '0']);
  if (!target) return;
  key = 0;
  // A key held down on the page (the Space that paused, the Escape that asked) repeats
  // into the panel: only a new press answers it.
  if (shift.repeat) return;
  if (target->onClick) target->onClick();
}

// The third answer of the question panel, shown only while AskSaveFirst asks; it stands on
// an enamel plate as yes and no do, and ArrangeQuestion puts it beside them.
void TTogDlg::buildSaveFirstButton() {
  build({{.name = kStayButton, .kind = Kind::SpeedButton, .parent = "P6", .width = kAnswerWidth,
          .height = kAnswerHeight, .caption = "Fortryd", .visible = false, .fontColour = kMaroon, .bold = true}});
  auto& stay = get<SpeedButton>(QString::fromLatin1(kStayButton));
  stay.setTabStop(true);
  stay.onClick = [this] {
    stayChosen_ = true;
    closeModal(false);
  };
}

SaveFirst TTogDlg::AskSaveFirst(const QString& text) {
  auto& label = get<Label>("Label7");
  const QString own = label.caption();  // the overwrite question's text, lent for this one
  label.setCaption(text);
  saveFirst_ = true;
  stayChosen_ = false;
  ArrangePanel(kQuestion);
  auto& stay = get<SpeedButton>(QString::fromLatin1(kStayButton));
  stay.setFocus();
  const bool yes = dialogs().execModal(*this);
  saveFirst_ = false;
  stay.setVisible(false);
  label.setCaption(own);
  if (stayChosen_) return SaveFirst::Stay;
  return yes ? SaveFirst::Save : SaveFirst::Discard;
}

void TTogDlg::GoBtnClick() { closeModal(true); }

void TTogDlg::NoBtnClick() { closeModal(false); }

void TTogDlg::DemoBtn1Click(const Component& sender) {
  DemoChoice = sender.tag();
  closeModal(true);
}

// Label5 holds the results where smaller is better, Label6 those where larger is; each
// starts with its heading and keeps its rows in step with Label4's game names:
//   row  Label5            Label6
//   1    heading           heading
//   2    (blank)           Gods
//   3    (blank)           Bane
//   4    Blok              (blank)
//   5    Bagage low half   (blank)
//   6    Bagage high half  (blank)
void TTogDlg::buildHighscoreTable() {
  QString texts = get<Label>("Label3").caption();
  setCaption(settings::TakeListItem(texts));
  const QString smallHeading = settings::TakeListItem(texts);
  const QString largeHeading = settings::TakeListItem(texts);

  const int blok = tagOf("BlokF", settings::kPackedNone);
  const int bag = tagOf("BagF", settings::kPackedNone);
  const int gods = tagOf("GodsF", 0);
  const int bane = tagOf("BaneF", 0);

  const QString crlf = QStringLiteral("\r\n");
  const QStringList small = {smallHeading, QString(kSmallColumnPad, u' '), QString(kSmallColumnPad, u' '),
                             fewestText(blok), fewestText(bag % 10000), fewestText(bag / 10000)};
  const QStringList large = {largeHeading, highestText(gods), highestText(bane),
                             QString(kLargeColumnPad, u' '), QString(kLargeColumnPad, u' '),
                             QStringLiteral(" ")};
  get<Label>("Label5").setCaption(small.join(crlf));
  get<Label>("Label6").setCaption(large.join(crlf));
}

}  // namespace dialog
