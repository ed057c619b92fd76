// The main window: creation, the start-up sequence, pages, keys and the start page.
#include "app/MainWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <algorithm>
#include <utility>
#include <QCursor>
#include <QToolTip>
#include <QWidget>

#include "app/DialogPanels.h"
#include "app/HelpPages.h"
#include "bonus/BlokPage.h"
#include "bonus/SlidePuzzle.h"
#include "maingame/LevelCatalogue.h"
#include "settings/FormState.h"
#include "settings/SettingsStore.h"
#include "sound/SoundService.h"
#include "texts/Language.h"
#include "toyrail/ToyRailwayPage.h"
#include "ui/ArtCache.h"
#include "ui/FocusMark.h"
#include "ui/PixelRatio.h"
#include "ui/PluginSoundPlayer.h"
#include "ui/Ports.h"

namespace mainwindow {

using namespace ui;

namespace {

constexpr int kClientWidth = 708;
constexpr int kClientHeight = 556;
// Pages sit inside the page control's thin frame: 700 x 548 at (4, 4).
constexpr int kPageInset = 4;
constexpr int kOptionPanelColour = 12629170;
constexpr int kRBPanelColour = 12168362;
constexpr int kTimeLabelColour = 490056;
// The room between an end-of-level message and the frame of its plate.
constexpr int kMessageMargin = 10;
constexpr int kInstructionMargin = 9;
constexpr int kCountMargin = 4;
constexpr int kBoardInset = 4;
constexpr int kBuildLabelColour = rgb(0, 0, 160);
constexpr int kPackedNone = 99989998;

// AllowEditBtn shows a closed padlock while the choice boxes are locked, an open one
// once it has unlocked them.
void showChoiceLock(Form& form, bool locked) {
  auto& button = form.get<SpeedButton>("AllowEditBtn");
  button.glyph().assign(picture(locked ? QStringLiteral("AllowEditLocked") : QStringLiteral("AllowEditOpen")));
}

Form& formNamed(const char* name) {
  Form* f = Application::instance().find(QString::fromLatin1(name));
  if (!f) throw std::logic_error(std::string("form ") + name + " is missing");
  return *f;
}

}  // namespace

QString versionText() { return QStringLiteral(ROLVEX_VERSION); }

QString buildText() {
  return QStringLiteral("Rolvex %1 · %2").arg(versionText(), QStringLiteral(ROLVEX_BUILD_DATE));
}

TForm1::TForm1() : Form(QStringLiteral("Form1"), QStringLiteral("TForm1")) {
  setBorder(Border::Single);
  keyPreview = true;
  setShowHint(true);
  setColour(rgb(58, 46, 38));
  setCaption(QStringLiteral("Rolvex"));
  build({
      {.name = "PageControl1", .kind = Kind::PageControl, .left = kPageInset, .top = kPageInset,
       .width = kClientWidth - 2 * kPageInset, .height = kClientHeight - 2 * kPageInset},
      {.name = "TabSheet1", .kind = Kind::TabSheet, .parent = "PageControl1"},
      {.name = "TabSheet2", .kind = Kind::TabSheet, .parent = "PageControl1"},
      {.name = "TabSheet3", .kind = Kind::TabSheet, .parent = "PageControl1"},
      {.name = "TabSheet4", .kind = Kind::TabSheet, .parent = "PageControl1"},
      {.name = "TabSheet5", .kind = Kind::TabSheet, .parent = "PageControl1"},
      {.name = "TabSheet6", .kind = Kind::TabSheet, .parent = "PageControl1"},
      {.name = "TabSheet7", .kind = Kind::TabSheet, .parent = "PageControl1"},
      {.name = "TabSheet8", .kind = Kind::TabSheet, .parent = "PageControl1"},
      {.name = "Timer1", .kind = Kind::Timer},
      {.name = "Timer2", .kind = Kind::Timer},
  });
  buildGamePage();
  buildStartPage();
  buildOtherPages();
  pageGames = makePageGames(services);
  // The game pages are made when one is first shown, or right after the first frame;
  // so is the hidden sound test field, whose text box would otherwise lay out its text
  // in the application's font before the first frame. They stand here in the listing,
  // after the option panel, whenever they are made: the sound test field first, then the
  // pages in the order of their games.
  deferContent(
      [this] {
        buildSoundTestField();
        for (auto& g : pageGames) g->build(*this);
      },
      false);
  buildStartArt();
  wireHandlers();
  wirePageGames();
  setClientSize(kClientWidth, kClientHeight);
  FormCreate();
}

// The main game's page: the station, the board area, the train and the three buttons.
void TForm1::buildGamePage() {
  build({
      {.name = "StationImg", .kind = Kind::Image, .parent = "TabSheet1", .width = 700, .height = 545},
      {.name = "Panel1", .kind = Kind::Panel, .parent = "TabSheet1", .left = 700 - 546 - kBoardInset,
       .top = kBoardInset, .width = 546, .height = 420},
      {.name = "TableImg", .kind = Kind::Image, .parent = "Panel1", .width = 546, .height = 420},
      {.name = "GreenImg", .kind = Kind::Image, .parent = "TabSheet1", .top = 534, .width = 6, .height = 11},
      {.name = "TimeLabel", .kind = Kind::Label, .parent = "TabSheet1", .left = 27, .top = 453,
       .caption = "00:00", .fontColour = kTimeLabelColour, .fontSize = 8, .bold = true},
      {.name = "GameLabel", .kind = Kind::Label, .parent = "TabSheet1", .left = 10, .top = 424,
       .caption = "", .visible = false, .colour = rgb(0xFB, 0xF3, 0xDE), .fontColour = rgb(0x3B, 0x2A, 0x20),
       .fontSize = 12, .bold = true, .align = Align::Center},
      {.name = "StartBtn", .kind = Kind::SpeedButton, .parent = "TabSheet1", .left = 6, .top = 6,
       .width = 44, .height = 28, .hint = "start"},
      {.name = "PauseBtn", .kind = Kind::SpeedButton, .parent = "TabSheet1", .left = 54, .top = 6,
       .width = 44, .height = 28, .hint = "pause"},
      {.name = "MenuBtn", .kind = Kind::SpeedButton, .parent = "TabSheet1", .left = 102, .top = 6,
       .width = 44, .height = 28, .hint = "menu"},
      {.name = "TogImg", .kind = Kind::Image, .parent = "TabSheet1", .width = 328, .height = 91,
       .visible = false},
  });
  build({
      {.name = "MellemImg", .kind = Kind::Image, .parent = "TabSheet1", .left = 162, .top = 426,
       .width = 514, .height = 51, .visible = false},
      {.name = "PersonImg", .kind = Kind::Image, .parent = "TabSheet1", .left = 640, .top = 448,
       .width = 15, .height = 29, .visible = false},
      {.name = "ViserImg", .kind = Kind::Image, .parent = "TabSheet1", .left = 54, .top = 66,
       .width = 25, .height = 14, .visible = false},
      {.name = "Magic", .kind = Kind::Image, .parent = "TabSheet1", .left = 24, .top = 248,
       .width = maingame::kMagicDiscSize, .height = maingame::kMagicDiscSize,
       .visible = false},
      {.name = "Magicno", .kind = Kind::Label, .parent = "TabSheet1", .left = 44, .top = 272,
       .caption = " x 0", .visible = false, .colour = rgb(0xFB, 0xF3, 0xDE),
       .fontColour = rgb(0x3B, 0x2A, 0x20), .fontSize = 10, .bold = true},
      {.name = "Label9", .kind = Kind::Label, .parent = "TabSheet1", .left = 10, .top = 10,
       .caption = "", .visible = false, .colour = rgb(0xFB, 0xF3, 0xDE),
       .fontColour = rgb(0x3B, 0x2A, 0x20), .fontSize = 10, .bold = true, .align = Align::Center},
  });
  // The count sits on a small padded plate, readable over any scene.
  get<Label>("Magicno").setPlated(true);
  get<Label>("Magicno").setMargin(kCountMargin);
  // The pairs instruction is a sign of the station, padded like the others.
  get<Label>("Label9").setPlated(true);
  get<Label>("Label9").setMargin(kInstructionMargin);
  // The end-of-level messages stand on a framed notice plate over the emptied board.
  get<Label>("GameLabel").setFramed(true);
  get<Label>("GameLabel").setMargin(kMessageMargin);
  get<Panel>("Panel1").setBevel(false);
  get<TabSheet>("TabSheet1").doubleBuffered = true;
  mainGame = std::make_unique<maingame::MainGame>(*this, currentGame, currentLevel, totalScore);
}

// The start page: the big buttons, the route map and the option panel.
void TForm1::buildStartPage() {
  const std::optional<bool> on = true;
  build({
      {.name = "Introimg1", .kind = Kind::Image, .parent = "TabSheet2", .width = 700, .height = 545},
      {.name = "StartupBtn", .kind = Kind::SpeedButton, .parent = "TabSheet2", .left = 56, .top = 40,
       .width = 189, .height = 31, .hint = "start"},
      {.name = "HlpBtn", .kind = Kind::SpeedButton, .parent = "TabSheet2", .left = 56, .top = 77,
       .width = 189, .height = 31, .hint = "hjælp"},
      {.name = "ExitBtn", .kind = Kind::SpeedButton, .parent = "TabSheet2", .left = 56, .top = 114,
       .width = 189, .height = 31, .hint = "luk"},
      {.name = "BonusBtn0", .kind = Kind::SpeedButton, .parent = "TabSheet2", .left = 56, .top = 173,
       .width = 131, .height = 27, .hint = "bonus spil"},
      {.name = "BonusBtn1", .kind = Kind::SpeedButton, .parent = "TabSheet2", .left = 56, .top = 204,
       .width = 131, .height = 27, .hint = "bonus spil"},
      {.name = "BonusBtn2", .kind = Kind::SpeedButton, .parent = "TabSheet2", .left = 56, .top = 235,
       .width = 131, .height = 27, .hint = "bonus spil"},
      {.name = "BonusBtn3", .kind = Kind::SpeedButton, .parent = "TabSheet2", .left = 56, .top = 266,
       .width = 131, .height = 27, .hint = "bonus spil"},
      {.name = "BonusBtn4", .kind = Kind::SpeedButton, .parent = "TabSheet2", .left = 56, .top = 297,
       .width = 131, .height = 27, .hint = "bonus spil"},
      {.name = "bonuslabel", .kind = Kind::Image, .parent = "TabSheet2", .left = 190, .top = 160,
       .width = 80, .height = 80, .showHint = on},
      {.name = "rutekort", .kind = Kind::Image, .parent = "TabSheet2", .left = 278, .top = 44,
       .width = 140, .height = 120},
      {.name = "Label1", .kind = Kind::Label, .parent = "TabSheet2", .left = 692, .top = 528,
       .caption = "", .fontColour = kBuildLabelColour, .align = Align::Right},
      {.name = "OptionPanel", .kind = Kind::Panel, .parent = "TabSheet2", .left = 424, .top = 40,
       .width = 233, .height = 278, .showHint = on, .colour = kOptionPanelColour},
      // Creation order decides the order of the saved control lines.
      {.name = "Label6", .kind = Kind::Label, .parent = "OptionPanel", .left = 10, .top = 8,
       .caption = "Nuværende spil:", .bold = true},
      {.name = "AllowEditBtn", .kind = Kind::SpeedButton, .parent = "OptionPanel", .left = 199, .top = 4,
       .width = 26, .height = 24, .hint = "tillad at ændre spil"},
      {.name = "CheckBox1", .kind = Kind::CheckBox, .parent = "OptionPanel", .left = 10, .top = 108,
       .width = 216, .height = 18, .caption = "Generelle spil lyde  til/fra"},
      {.name = "CheckBox2", .kind = Kind::CheckBox, .parent = "OptionPanel", .left = 10, .top = 128,
       .width = 216, .height = 18, .caption = "Meldeklokke advarsel v. timeout"},
      {.name = "CheckBox3", .kind = Kind::CheckBox, .parent = "OptionPanel", .left = 10, .top = 184,
       .width = 216, .height = 18, .caption = "Extra spilletid  (80% længere)"},
      {.name = "GameNumberCB", .kind = Kind::ComboBox, .parent = "OptionPanel", .left = 10, .top = 30,
       .width = 213, .height = 24, .fontColour = rgb(200, 0, 0), .bold = true},
      {.name = "GameLevelCB", .kind = Kind::ComboBox, .parent = "OptionPanel", .left = 10, .top = 58,
       .width = 213, .height = 24, .fontColour = rgb(200, 0, 0), .bold = true},
      {.name = "Label2", .kind = Kind::Label, .parent = "OptionPanel", .left = 10, .top = 89,
       .caption = "Opsætning:", .bold = true},
      {.name = "DKRB", .kind = Kind::RadioButton, .parent = "OptionPanel", .left = 40, .top = 246,
       .width = 40, .height = 20, .caption = "DK"},
      {.name = "UKRB", .kind = Kind::RadioButton, .parent = "OptionPanel", .left = 156, .top = 246,
       .width = 40, .height = 20, .caption = "UK"},
      {.name = "sprogimg", .kind = Kind::Image, .parent = "OptionPanel", .left = 84, .top = 240,
       .width = 66, .height = 32},
      {.name = "CheckBox4", .kind = Kind::CheckBox, .parent = "OptionPanel", .left = 10, .top = 148,
       .width = 216, .height = 18, .caption = "Præmie ikoner rydder felter helt"},
      {.name = "Label5", .kind = Kind::Label, .parent = "OptionPanel", .left = 28, .top = 165,
       .caption = "og den røde lanterne er inaktiv"},
      {.name = "HSBtn", .kind = Kind::SpeedButton, .parent = "OptionPanel", .left = 10, .top = 210,
       .width = 24, .height = 22},
      {.name = "Label13", .kind = Kind::Label, .parent = "OptionPanel", .left = 40, .top = 213,
       .caption = "highscore menu"},
      {.name = "PopupMenu1", .kind = Kind::PopupMenu},
      {.name = "VisHS1", .kind = Kind::MenuItem, .parent = "PopupMenu1", .caption = "Vis_HS"},
      {.name = "N1", .kind = Kind::MenuItem, .parent = "PopupMenu1", .caption = "-"},
      {.name = "Spil1", .kind = Kind::MenuItem, .parent = "PopupMenu1", .caption = "Spil"},
      {.name = "Gods1", .kind = Kind::MenuItem, .parent = "PopupMenu1", .caption = "Bonus"},
      {.name = "Blok1", .kind = Kind::MenuItem, .parent = "PopupMenu1", .caption = "Blok"},
      {.name = "Bane1", .kind = Kind::MenuItem, .parent = "PopupMenu1", .caption = "Bane"},
      {.name = "Bagage1", .kind = Kind::MenuItem, .parent = "PopupMenu1", .caption = "Bagage"},
  });
  get<Image>("Introimg1").setPicture(picture(QStringLiteral("Introimg1")));
  get<Image>("rutekort").setPicture(picture(QStringLiteral("rutekort")));
  get<CheckBox>("DKRB").setChecked(true);
  get<CheckBox>("CheckBox1").setChecked(true);
  get<CheckBox>("CheckBox2").setChecked(true);
  get<CheckBox>("CheckBox4").setChecked(true);
  // The option's text goes on in Label5: the focus ring takes in both lines.
  ui::FocusMark::setRingedWith(get<CheckBox>("CheckBox4").widget(), get<Label>("Label5").widget());
  get<Panel>("OptionPanel").setBevel(true);
  // Tab walks the page as it reads: the big buttons down the left, the puzzle box beside
  // them, then the option panel from top to bottom.
  setTabOrder({"StartupBtn", "HlpBtn", "ExitBtn", "BonusBtn0", "BonusBtn1", "BonusBtn2", "BonusBtn3",
               "BonusBtn4", "bonuslabel", "AllowEditBtn", "GameNumberCB", "GameLevelCB", "CheckBox1",
               "CheckBox2", "CheckBox4", "CheckBox3", "HSBtn", "DKRB", "UKRB"});
}

// The help page and the pages of the bonus games and the toy railway, each with its way
// back to the start page.
void TForm1::buildOtherPages() {
  build({
      {.name = "HlpImg1", .kind = Kind::Image, .parent = "TabSheet3", .width = 700, .height = 545},
      {.name = "HlpImg2", .kind = Kind::Image, .parent = "TabSheet3", .width = 700, .height = 545,
       .visible = false},
      {.name = "ReturBtn", .kind = Kind::SpeedButton, .parent = "TabSheet3", .left = 16, .top = 40,
       .width = 100, .height = 27, .hint = "retur"},
      {.name = "HlpPageBtn", .kind = Kind::SpeedButton, .parent = "TabSheet3", .left = 584, .top = 513,
       .width = 112, .height = 24, .hint = "side 2 (PgDn)", .showHint = true},
      {.name = "ReturBtn2", .kind = Kind::SpeedButton, .parent = "TabSheet4", .left = 56, .top = 40,
       .width = 100, .height = 27, .hint = "retur"},
      {.name = "RBpanel", .kind = Kind::Panel, .parent = "TabSheet4", .left = 540, .top = 120,
       .width = 140, .height = 70, .colour = kRBPanelColour},
      {.name = "ReturBtn3", .kind = Kind::SpeedButton, .parent = "TabSheet5", .left = 16, .top = 40,
       .width = 100, .height = 27, .hint = "retur"},
      {.name = "ReturBtn4", .kind = Kind::SpeedButton, .parent = "TabSheet6", .left = 56, .top = 40,
       .width = 100, .height = 27, .hint = "retur"},
      {.name = "ReturBtn5", .kind = Kind::SpeedButton, .parent = "TabSheet7", .left = 56, .top = 40,
       .width = 100, .height = 27, .hint = "retur"},
      {.name = "ReturBtn6", .kind = Kind::SpeedButton, .parent = "TabSheet8", .left = 56, .top = 40,
       .width = 100, .height = 27, .hint = "retur"},
  });
  get<TabSheet>("TabSheet5").doubleBuffered = true;
}

void TForm1::wireHandlers() {
  onShow = [this] { FormShow(); };
  onActivate = [this] { FormActivate(); };
  onCloseQuery = [this] { return FormCloseQuery(); };
  onClose = [this] { FormClose(); };
  onKeyDown = [this](int& key, Shift s) { FormKeyDown(key, s); };

  get<SpeedButton>("StartupBtn").onClick = [this] { StartupBtnClick(); };
  get<SpeedButton>("StartupBtn").onPress = [this] { PrepareLevelStart(); };
  get<SpeedButton>("HlpBtn").onClick = [this] { HlpBtnClick(); };
  get<SpeedButton>("HlpPageBtn").onClick = [this] {
    ShowHelpPage(helpPage_ == HelpPages::kGamesPage ? HelpPages::kToyRailwayPage : HelpPages::kGamesPage);
  };
  get<SpeedButton>("ExitBtn").onClick = [this] { ExitBtnClick(); };
  for (int n = 0; n < 5; ++n)
    get<SpeedButton>(QStringLiteral("BonusBtn%1").arg(n)).onClick = [this, n] { BonusBtnClick(n); };
  for (const char* b : {"ReturBtn", "ReturBtn2", "ReturBtn3", "ReturBtn4", "ReturBtn5", "ReturBtn6"})
    get<SpeedButton>(QString::fromLatin1(b)).onClick = [this] { ReturBtnClick(); };
  get<SpeedButton>("StartBtn").onClick = [this] { StartBtnClick(); };
  get<SpeedButton>("PauseBtn").onClick = [this] { PauseBtnClick(); };
  get<SpeedButton>("MenuBtn").onClick = [this] { MenuBtnClick(); };
  get<Timer>("Timer1").onTimer = [this] { Timer1Timer(); };
  get<Timer>("Timer2").onTimer = [this] { Timer2Timer(); };
  get<Image>("Magic").onClick = [this] { mainGame->MagicClick(); };
  get<Image>("PersonImg").onClick = [this] { mainGame->PersonImgClick(); };
  get<Image>("TogImg").onMouseUp = [this](MouseButton, Shift, int x, int y) { mainGame->TogImgMouseUp(x, y); };
  mainGame->showDialogPanel = [](int kind) {
    return static_cast<dialog::TTogDlg&>(formNamed("TogDlg")).ShowDialogPanel(kind);
  };
  mainGame->saveGameState = [this] { SaveGameState(); };
  get<TabSheet>("TabSheet1").onHide = [this] { TabSheet1Hide(); };
  get<TabSheet>("TabSheet2").onShow = [this] { TabSheet2Show(); };
  get<ComboBox>("GameNumberCB").onChange = [this] { GameNumberCBChange(); };
  get<ComboBox>("GameLevelCB").onChange = [this] { GameLevelCBChange(); };
  get<SpeedButton>("AllowEditBtn").onClick = [this] { AllowEditBtnClick(); };
  get<Image>("bonuslabel").onClick = [this] { bonuslabelClick(); };
  get<CheckBox>("DKRB").onClick = [this] { DKRBClick(); };
  get<CheckBox>("UKRB").onClick = [this] { DKRBClick(); };
  get<MenuItem>("VisHS1").onClick = [this] { VisHS1Click(); };
  get<CheckBox>("CheckBox1").onClick = [this] { CheckBox1Click(); };
  get<CheckBox>("CheckBox2").onClick = [this] { CheckBox1Click(); };
  get<SpeedButton>("HSBtn").onClick = [this] { HSBtnClick(); };
  get<MenuItem>("Spil1").onClick = [this] { Spil1Click(); };
  get<Image>("sprogimg").onMouseUp = [this](MouseButton button, Shift, int x, int) {
    if (button == MouseButton::Left) sprogimgMouseUp(x);
  };
  get<MenuItem>("Gods1").onClick = [this] { Gods1Click(); };
  get<MenuItem>("Blok1").onClick = [this] { Blok1Click(); };
  get<MenuItem>("Bane1").onClick = [this] { Bane1Click(); };
  get<MenuItem>("Bagage1").onClick = [this] { Bagage1Click(); };
  auto& intro = get<Image>("Introimg1");
  intro.onMouseMove = [this](Shift, int x, int y) { Introimg1MouseMove(x, y); };
  // Moves without a pressed button must arrive too: the captions follow the pointer.
  intro.widget()->setMouseTracking(true);
  get<TabSheet>("TabSheet3").onShow = [this] { TabSheet3Show(); };
}

// The hidden sound test field: a number followed by Space plays that sound; the number
// stays, so Space plays it again.
void TForm1::buildSoundTestField() {
  build({
      {.name = "auxED", .kind = Kind::Edit, .parent = "TabSheet2", .left = 424, .top = 330,
       .width = 60, .height = 22, .visible = false},
  });
  get<Edit>("auxED").onKeyDown = [this](int& key, Shift) {
    if (key != kKeySpace) return;
    sound::PlaySound(get<Edit>("auxED").text().trimmed().toInt());
    key = 0;
  };
}

void TForm1::wirePageGames() {
  services.showDialogPanel = [](int kind) {
    return static_cast<dialog::TTogDlg&>(formNamed("TogDlg")).ShowDialogPanel(kind);
  };
  services.saveGameState = [this] { SaveGameState(); };
  services.startupDone = [this] { return startupDone; };
  services.returnToStart = [this] { ReturBtnClick(); };
  services.demoChoice = [] { return static_cast<dialog::TTogDlg&>(formNamed("TogDlg")).DemoChoice; };
  services.askSaveFirst = [](const QString& text) {
    return static_cast<dialog::TTogDlg&>(formNamed("TogDlg")).AskSaveFirst(text);
  };
  for (auto& g : pageGames) {
    ui::PageGame* game = g.get();
    TabSheet& sheet = page(game->page());
    sheet.onShow = [this, game] {
      if (startupDone) game->pageShown();
    };
    sheet.onHide = [game] { game->pageHidden(); };
  }
}

const std::vector<std::unique_ptr<ui::PageGame>>& TForm1::madePageGames() const {
  static const std::vector<std::unique_ptr<ui::PageGame>> none;
  return contentMade() ? pageGames : none;
}

ui::PageGame* TForm1::pageGame(int n) const {
  for (auto& g : pageGames)
    if (g->page() == n) {
      makeContent();  // a game's controls come with its pages
      return g.get();
    }
  return nullptr;
}

TabSheet& TForm1::page(int n) const { return get<TabSheet>(QStringLiteral("TabSheet%1").arg(n)); }

void TForm1::restoreCursor() { cursors().set(defaultCursor); }

// ---- creation and start-up -------------------------------------------------------

void TForm1::FormCreate() {
  defaultCursor = cursors().current();
  // Controls made on first use get what the others got at start: their lines of the
  // settings file, then the texts of the language in use.
  Application::instance().contentMade = [](Form& form, std::size_t first, std::size_t last) {
    if (auto* main = dynamic_cast<TForm1*>(&form)) {
      main->pagesMade(first, last);
      return;
    }
    settings::RestoreControls(settings::current(), form, first, last);
    language::ApplyLanguageToControls(form, first, last);
  };
  // Cursor number 5, the magic cursor, is registered once the first frame is painted.
  // TabSheet1 and TabSheet5 animate: Qt paints every widget double-buffered already.
  startupDone = false;
}

// The game pages, made after the start-up began, get what it gave the rest as far as it
// has come: their defaults and settings lines, the language, their start-up steps.
void TForm1::pagesMade(std::size_t first, std::size_t last) {
  if (settingsLoaded_) {
    settings::ApplyPageDefaults();
    settings::RestoreControls(settings::current(), *this, first, last);
    if (defaultsWon_) settings::ApplyPageDefaults();
  }
  if (languageLoaded_) {
    language::ApplyLanguageToControls(*this, first, last);
    applyLanguageToPages();
  }
  if (startupDone)
    for (auto& g : pageGames) g->startup();
}

void TForm1::FormShow() {
  auto& label1 = get<Label>("Label1");
  label1.setCaption(buildText());
  label1.setLeft(700 - 8 - label1.width());
  get<Image>("TogImg").setVisible(false);
  for (const char* t : {"Timer1", "Timer2"}) {
    get<Timer>(QString::fromLatin1(t)).stop();
    get<Timer>(QString::fromLatin1(t)).setTag(0);
  }
  auto& games = get<ComboBox>("GameNumberCB");
  games.clear();
  for (int g = 0; g < levels::gameCount; ++g) games.addItem(levels::gameName(g));
  mainGame->defaultCursor = defaultCursor;
  // The board's sprites are set up when the start button is pressed (PrepareLevelStart)
  // or by the first level start, whichever comes first.

  // The stored state: defaults, then the file; a file of another layout keeps its window
  // positions and other restored states, but the defaults win for everything they set.
  settings::ApplyDefaultSettings();
  settings::SettingsStore& store = settings::current();
  store.PrepareSettings();
  const bool ownsSettings = settingsLock.claim(store.SettingsFileName);
  store.readOnly = !ownsSettings;
  store.fileReplaced = [this] { settingsLock.fileReplaced(); };
  store.LoadSettings();
  settingsLoaded_ = true;
  if (store.ReadUserInt(QStringLiteral("VER")) != settings::kSettingsVersion) {
    settings::ApplyDefaultSettings();
    store.WriteUserInt(QStringLiteral("VER"), settings::kSettingsVersion);
    defaultsWon_ = true;
  }

  // The build's own version: reading it back out of the executable file mapped the whole
  // program at start for a text it was compiled with (the record stays in the file for
  // outside tools).
  captionVersion_ = QStringLiteral("    v ") + versionText();
  DKRBClick();

  currentGame = tag();
  totalScore = std::clamp(formNamed("TogDlg").tag(), 0, maingame::kMaxTotalScore);
  currentLevel = formNamed("Res").tag();

  auto& allowEdit = get<SpeedButton>("AllowEditBtn");
  allowEdit.setEnabled(allowEdit.tag() > 90);

  games.setItemIndex(currentGame);
  GameNumberCBChange();
  get<ComboBox>("GameLevelCB").setItemIndex(currentLevel);

  get<Label>("TimeLabel").setFont([this] {
    Font f = get<Label>("TimeLabel").font();
    f.colour = kTimeLabelColour;
    return f;
  }());
  auto& station = get<Image>("StationImg");
  auto& table = get<Image>("TableImg");
  table.setBounds(0, 0, 546, 420);
  // The board keeps a strip of its station between its cells and the window's frame above
  // and to the right: a layout that fills its top row or its last column would otherwise
  // stand flush against the frame.
  get<Panel>("Panel1").setBounds(station.width() - table.width() - kBoardInset, kBoardInset, table.width(),
                                 table.height());
  auto& green = get<Image>("GreenImg");
  green.setTop(station.height() - green.height());
  green.setWidth(6);
  auto& train = get<Image>("TogImg");
  train.setLeft(0);
  train.setTop(0);
  train.bringToFront();

  setClientSize(kClientWidth, kClientHeight);
  get<Panel>("OptionPanel").setColour(kOptionPanelColour);
  get<Panel>("RBpanel").setColour(kRBPanelColour);

  // The pages of the bonus games and the toy railway, if they are made yet.
  for (auto& g : madePageGames()) g->startup();

  showPage(2);
  for (const char* f : {"BlokF", "BagF"})
    if (formNamed(f).tag() < 1) formNamed(f).setTag(kPackedNone);
  startupDone = true;
  // The start-up messages come last, once everything stands: a signal that ends the game
  // while one is open finds the state a close may save.
  settings::ReportUnreadableSettings();
  if (!ownsSettings) {
    // Said once at start, so the player knows before playing that this copy keeps nothing.
    const QString text = formNamed("Res").get<Label>("inilocked").caption();
    dialogs().message(language::FillTemplate(text, QStringLiteral("#1"), store.SettingsFileName, true));
  }
}

void TForm1::LoadDeferredArt() {
  cursors().add(5, picture(QStringLiteral("MagicCursor")), magicCursorHotSpot().x(),
                magicCursorHotSpot().y());
}

void TForm1::PrepareLevelStart() {
  // The board's sprites and the chosen game's pictures cost some 15 MB that the start page
  // and the bonus pages never need: they are made while the start button is held down, so
  // that the click's level start still switches the page within a frame.
  mainGame->SetUpSprites();
  mainGame->WarmUp(currentGame);
  // The sound libraries (some 3 MB) load with the first level, or with the first sound
  // heard elsewhere, not for a start page that stays silent.
  ui::loadSoundPlayer();
}

void TForm1::FormActivate() { CheckBox1Click(); }

bool TForm1::FormCloseQuery() {
  for (auto& g : madePageGames())
    if (!g->closeQuery()) return false;
  for (auto& g : madePageGames()) g->closing();
  return true;
}

void TForm1::FormClose() {
  // Closing during a won level's end sequence keeps the level won.
  mainGame->KeepWonLevel();
  SaveGameState();
  settings::current().release();
  settings::current().fileReplaced = nullptr;
  settingsLock.release();
  QCoreApplication::quit();
}

// ---- keys and navigation ---------------------------------------------------------

void TForm1::FormKeyDown(int& key, Shift shift) {
  auto* active = get<PageControl>("PageControl1").activePage();
  auto is = [&](int n) { return active == &page(n); };
  if (is(1)) {
    // A held key acts once: its repeats would close the panel it opened and open it again.
    if (key == kKeySpace || key == kKeyP || key == kKeyF1) {
      if (!shift.repeat) PauseBtnClick();
      key = 0;
    } else if (key == kKeyEscape) {
      if (!shift.repeat) MenuBtnClick();
      key = 0;
    } else {
      mainGame->BoardKey(key, shift);
    }
    return;
  }
  for (int n = 4; n <= 8; ++n)
    if (is(n))
      if (ui::PageGame* game = pageGame(n)) {
        game->keyDown(key, shift);
        if (key == 0) return;
      }
  // The help turns its pages with Page Down and Page Up, and with the arrows.
  if (is(3)) {
    constexpr int kKeyPageUp = 33, kKeyPageDown = 34;
    if (key == kKeyPageDown || key == kKeyRight || key == kKeyPageUp || key == kKeyLeft) {
      ShowHelpPage(key == kKeyPageDown || key == kKeyRight ? HelpPages::kToyRailwayPage : HelpPages::kGamesPage);
      key = 0;
      return;
    }
  }
  // Escape leads back from the help page and from every bonus page.
  if (key == kKeyEscape && !is(2)) {
    ReturBtnClick();
    key = 0;
  }
}

void TForm1::StartupBtnClick() {
  if (currentLevel > 14 || currentLevel < 0) currentLevel = 0;
  if (currentGame > 7 || currentGame < 0) currentGame = 0;
  mainGame->StartLevel();
}

void TForm1::showPage(int n) {
  pageGame(n);  // a game page is made before it is shown
  page(n).show();
  // The keys of a game page go to its board until Tab reaches one of its buttons: the
  // focus that the start page's hidden button handed on to this page is taken back.
  QWidget* focus = QApplication::focusWidget();
  if (pageGame(n) && focus && page(n).widget()->isAncestorOf(focus)) focus->clearFocus();
}

void TForm1::HlpBtnClick() {
  restoreCursor();
  helpPage_ = HelpPages::kGamesPage;
  showPage(3);
  openedBy_ = QStringLiteral("HlpBtn");
}

void TForm1::ExitBtnClick() { close(); }

void TForm1::BonusBtnClick(int n) {
  static constexpr int kPages[5] = {8, 6, 5, 7, 4};  // Gods, Blok, toy railway, Bane, Bagage
  restoreCursor();
  showPage(kPages[n]);
  openedBy_ = QStringLiteral("BonusBtn%1").arg(n);
}

void TForm1::ReturBtnClick() {
  restoreCursor();
  const QString opener = std::exchange(openedBy_, QString());
  showPage(2);
  if (!opener.isEmpty()) get<SpeedButton>(opener).setFocus();
}

void TForm1::StartBtnClick() {
  if (mainGame->StartBtnAllowed()) StartupBtnClick();
}

void TForm1::PauseBtnClick() { mainGame->PauseClick(); }

void TForm1::MenuBtnClick() {
  if (mainGame->MenuBtnClick()) restoreCursor();
}

// Each owner of the shared timers acts on its own states; the rest are the main game's.
void TForm1::Timer1Timer() {
  const int state = get<Timer>("Timer1").tag();
  for (auto& g : madePageGames())
    if (g->timer1(state)) return;
  mainGame->Timer1Timer();
}

void TForm1::Timer2Timer() {
  const int state = get<Timer>("Timer2").tag();
  for (auto& g : madePageGames())
    if (g->timer2(state)) return;
  mainGame->Timer2Timer();
}

void TForm1::TabSheet1Hide() { restoreCursor(); }

// ---- the start page --------------------------------------------------------------

void TForm1::TabSheet2Show() {
  auto& games = get<ComboBox>("GameNumberCB");
  auto& levels = get<ComboBox>("GameLevelCB");
  games.setItemIndex(currentGame);
  games.setEnabled(false);
  levels.setItemIndex(currentLevel);
  levels.setEnabled(false);
  showChoiceLock(*this, true);
  GameNumberCBChange();
  auto& dk = get<CheckBox>("DKRB");
  (dk.checked() ? dk : get<CheckBox>("UKRB")).setFocus();
}

void TForm1::GameNumberCBChange() {
  auto& games = get<ComboBox>("GameNumberCB");
  auto& levels = get<ComboBox>("GameLevelCB");
  // With no game chosen yet (early in start-up) the level box stays as it is.
  if (games.itemIndex() < 0) return;
  currentGame = games.itemIndex();
  Form& res = formNamed("Res");
  levels.clear();
  if (levels::isPairsGame(currentGame)) {
    levels.addItem(res.get<Label>("lh_level").caption());
    levels.setItemIndex(0);
    currentLevel = 14;
  } else {
    QString names = res.get<Label>("la_level").caption();
    for (int i = 0; i < 15; ++i) levels.addItem(settings::TakeListItem(names));
    levels.setItemIndex(currentLevel);
  }
}

void TForm1::GameLevelCBChange() {
  currentLevel = levels::isPairsGame(currentGame) ? 14 : get<ComboBox>("GameLevelCB").itemIndex();
}

void TForm1::AllowEditBtnClick() {
  get<ComboBox>("GameNumberCB").setEnabled(true);
  get<ComboBox>("GameLevelCB").setEnabled(true);
  showChoiceLock(*this, false);
}

// The language switch: the lettered buttons take the half of their strip on BonusF that
// belongs to the chosen language, and the help page shows that language's picture.
void TForm1::DKRBClick() {
  const bool danish = get<CheckBox>("DKRB").checked();
  language::LoadLanguageFile(QString::fromLatin1(danish ? language::kDanishFile : language::kEnglishFile));
  ui::setQtLanguage(danish ? QStringLiteral("da") : QStringLiteral("en"));
  languageLoaded_ = true;
  showVersionInCaption();
  applyLanguageToPages();
  GameNumberCBChange();
}

// What the language switch gives beyond the language file's own texts: the lettered
// buttons, the help picture, and the texts the game shows on other controls than the
// file gives them to. Controls of pages not made yet get theirs when they are made.
void TForm1::applyLanguageToPages() {
  const bool danish = get<CheckBox>("DKRB").checked();

  struct Pair {
    const char* button;
    const char* source;
  };
  static constexpr Pair kPairs[] = {
      {"StartupBtn", "StartupBtnImg"}, {"HlpBtn", "HlpBtnImg"},     {"ExitBtn", "ExitBtnImg"},
      {"BonusBtn0", "BonusBtnImg"},    {"BonusBtn1", "BlokBtnImg"}, {"BonusBtn2", "ToyRRBtnImg"},
      {"BonusBtn3", "BaneBtnImg"},     {"BonusBtn4", "BagageBtnImg"},
      {"IgenBtn", "IgenBtnImg"},       {"IgenBtn1", "IgenBtnImg"},  {"IgenBtn2", "IgenBtnImg"},
      {"IgenBtn3", "IgenBtnImg"},
  };
  Form& bonus = formNamed("BonusF");
  // The English half starts where the Danish picture of the widest button ends.
  const int englishX = get<SpeedButton>("StartupBtn").width();
  for (const Pair& p : kPairs) {
    // The "again" buttons arrive with the pages of their games.
    auto* button = dynamic_cast<SpeedButton*>(findMade(QString::fromLatin1(p.button)));
    auto* source = dynamic_cast<Image*>(bonus.find(QString::fromLatin1(p.source)));
    if (!button || !source) continue;
    Canvas& glyph = button->glyph();
    const int w = button->width(), h = button->height();
    if (glyph.width() != w || glyph.height() != h) glyph.setSize(w, h);
    glyph.copyRect(QRect(0, 0, w, h), source->canvas(), QRect(danish ? 0 : englishX, 0, w, h));
  }
  get<Image>("HlpImg1").setVisible(danish);
  get<Image>("HlpImg2").setVisible(!danish);

  // Texts that the language file gives to one control and the game shows on others.
  // Each step waits for the controls of its page.
  auto control = [this](const char* name) { return dynamic_cast<Control*>(findMade(QString::fromLatin1(name))); };
  auto templateText = [](const char* form, const char* label) {
    auto* l = dynamic_cast<Label*>(formNamed(form).find(QString::fromLatin1(label)));
    return l ? l->caption() : QString();
  };
  auto* baneTitle = dynamic_cast<Label*>(control("Label15"));
  Control* baneBar = control("BaneBar");
  if (baneTitle && baneBar) {
    // The fuel bar is a progress bar or a track bar, whichever its page chose.
    int fuelMax = 0;
    if (auto* p = dynamic_cast<ProgressBar*>(baneBar)) fuelMax = p->max();
    if (auto* t = dynamic_cast<TrackBar*>(baneBar)) fuelMax = t->max();
    baneTitle->setCaption(language::FillTemplate(templateText("BaneF", "Label3"), QStringLiteral("#1"), fuelMax));
  }

  auto copyHint = [&](const char* from, std::initializer_list<const char*> to) {
    Control* source = control(from);
    if (!source) return;
    for (const char* name : to)
      if (Control* c = control(name)) c->setHint(source->hint());
  };
  copyHint("ReturBtn", {"ReturBtn2", "ReturBtn3", "ReturBtn4", "ReturBtn5", "ReturBtn6"});
  copyHint("IgenBtn", {"IgenBtn1", "IgenBtn2", "IgenBtn3"});
  copyHint("soundimg", {"timeimg"});
  copyHint("skilta1", {"skilta2", "skilta3", "skiltb1", "skiltb2", "skiltb3", "skiltc1", "skiltc2", "skiltc3"});

  if (Control* app = control("BagageApp")) {
    app->setHint(templateText("BagF", "Label4"));
    app->setShowHint(true);
  }
  for (const char* name : {"TrackBar1", "tintoyminusbtn", "tintoyplusbtn"})
    if (Control* c = control(name)) c->setHint(templateText("TintoyF", "trackbarhint"));
  for (auto& g : madePageGames()) g->languageApplied();
}

// The language file gives the title without the version (and leaves it as it was when
// it has no entry): the version goes on once, whatever the switches before.
void TForm1::showVersionInCaption() {
  if (captionVersion_.isEmpty()) return;
  QString title = caption();
  if (title.endsWith(captionVersion_)) title.chop(captionVersion_.size());
  setCaption(title + captionVersion_);
}

void TForm1::VisHS1Click() {
  static_cast<dialog::TTogDlg&>(formNamed("TogDlg")).ShowDialogPanel(dialog::kHighscore);
}

// ---- options, highscore menu, pictures and help ------------------------------------

void TForm1::CheckBox1Click() {
  auto& service = sound::soundService();
  service.playerFree = true;
  if (get<CheckBox>("CheckBox1").checked())
    sound::LoadSounds();
  else
    service.soundsLoaded = false;
}

namespace {

// The two toys of the start picture (start.svg), each with its caption: what it is, its
// series and wheel arrangement, its year and maker. Fixed texts, in both languages.
struct Toy {
  QRect area;  // exclusive on every edge
  const char* danish;
  const char* english;
};

const Toy kToys[] = {
    {QRect(QPoint(60, 350), QPoint(310, 520)),
     "Urværkslokomotiv i blik, grøn kedel og rødt førerhus\r\n"
     "Serie R 12, akselfølge 0-4-0 (B)\r\n"
     "1934, Brødrene Holms Blikvarefabrik, Odense",
     "Clockwork tinplate locomotive, green boiler, red cab\r\n"
     "Series R 12, wheel arrangement 0-4-0\r\n"
     "1934, Holm Brothers Tinworks, Odense"},
    {QRect(QPoint(405, 350), QPoint(640, 520)),
     "Personvogn 1. klasse, rødbrun med cremefarvet vinduesbånd\r\n"
     "Serie A 1, to toakslede bogier\r\n"
     "1936, Brødrene Holms Blikvarefabrik, Odense",
     "First-class bogie coach, maroon with a cream window band\r\n"
     "Series A 1, two four-wheel bogies\r\n"
     "1936, Holm Brothers Tinworks, Odense"},
};

bool inside(const QRect& r, int x, int y) {
  return r.left() < x && x < r.right() && r.top() < y && y < r.bottom();
}

}  // namespace

void TForm1::Introimg1MouseMove(int x, int y) {
  auto& intro = get<Image>("Introimg1");
  const Toy* over = nullptr;
  for (const Toy& toy : kToys)
    if (inside(toy.area, x, y)) {
      over = &toy;
      break;
    }
  if (over)
    intro.setHint(QString::fromUtf8(get<CheckBox>("DKRB").checked() ? over->danish : over->english));
  intro.setShowHint(over != nullptr);
  // A tip already on the screen follows the pointer from toy to toy, and goes when it leaves.
  if (QToolTip::isVisible()) {
    if (over)
      QToolTip::showText(QCursor::pos(), intro.widget()->toolTip(), intro.widget());
    else
      QToolTip::hideText();
  }
}

void TForm1::HSBtnClick() {
  const auto& panel = get<Panel>("OptionPanel");
  const auto& button = get<SpeedButton>("HSBtn");
  // The menu opens just right of the button; the panel's position is one within the page.
  const QPoint at(panel.left() + button.left() + 26, panel.top() + button.top() + 4);
  get<PopupMenu>("PopupMenu1").popup(page(2).widget()->mapToGlobal(at));
}

void TForm1::Spil1Click() {
  // The entry sits right under "show records" and wipes every level won: one slip of the
  // mouse must not cost the player their progress.
  if (!askQuestion(formNamed("Res").get<Label>("resetask").caption())) return;
  ResetGameAndOptions();
}

bool TForm1::askQuestion(const QString& text) {
  // The question panel's own text belongs to the toy railway's file question; it is lent
  // for this one question and given back whatever the answer.
  auto& dialog = static_cast<dialog::TTogDlg&>(formNamed("TogDlg"));
  auto& label = dialog.get<Label>("Label7");
  const QString own = label.caption();
  label.setCaption(text);
  const bool yes = dialog.ShowDialogPanel(dialog::kQuestion);
  label.setCaption(own);
  return yes;
}

// The flags picture: the Danish flag on its left half, the English one on its right, each
// acting as the radio button on its side.
void TForm1::sprogimgMouseUp(int x) {
  auto& radio = get<CheckBox>(x < get<Image>("sprogimg").width() / 2 ? "DKRB" : "UKRB");
  radio.setFocus();
  if (radio.checked()) return;
  radio.setChecked(true);
  DKRBClick();
}

void TForm1::ResetGameAndOptions() {
  // Unlike the built-in defaults, this reset turns the prize option on.
  get<CheckBox>("CheckBox4").setChecked(true);
  get<CheckBox>("CheckBox3").setChecked(false);
  get<CheckBox>("CheckBox2").setChecked(true);
  get<CheckBox>("CheckBox1").setChecked(true);
  CheckBox1Click();

  // The count of completed levels starts again; the choice stays locked until a later
  // start finds it above 90.
  auto& allowEdit = get<SpeedButton>("AllowEditBtn");
  allowEdit.setTag(0);
  allowEdit.setEnabled(false);
  showChoiceLock(*this, true);

  setTag(0);
  formNamed("Res").setTag(0);
  formNamed("TogDlg").setTag(0);
  if (auto* speed = dynamic_cast<TrackBar*>(find(QStringLiteral("TrackBar1")))) {
    speed->setMin(0);
    speed->setMax(24);
    speed->setPosition(18);
  }
  currentGame = tag();
  totalScore = formNamed("TogDlg").tag();
  currentLevel = formNamed("Res").tag();

  get<ComboBox>("GameNumberCB").setItemIndex(0);
  GameNumberCBChange();
  get<ComboBox>("GameLevelCB").setItemIndex(currentLevel);

  if (auto* toy = dynamic_cast<toyrail::ToyRailwayPage*>(pageGame(toyrail::kToyPage))) toy->ResetToDefaults();
  if (auto* blok = dynamic_cast<blok::BlokPage*>(pageGame(6))) blok->ApplyBlokIcons(QStringLiteral("AAA"));
}

// The slide puzzle opens beside the window, and stays where it is when already open.
void TForm1::bonuslabelClick() { slide::OpenSlidePuzzle(); }

void TForm1::Gods1Click() { formNamed("GodsF").setTag(0); }

void TForm1::Blok1Click() { formNamed("BlokF").setTag(kPackedNone); }

void TForm1::Bane1Click() { formNamed("BaneF").setTag(0); }

void TForm1::Bagage1Click() { formNamed("BagF").setTag(kPackedNone); }

// The small pictures of the start page's controls and the return buttons, baked at build
// time like the rest of the first page.
void TForm1::buildStartArt() {
  get<Image>("bonuslabel").setPicture(picture(QStringLiteral("bonuslabel")));
  get<Image>("sprogimg").setPicture(picture(QStringLiteral("sprogimg")));
  get<SpeedButton>("HSBtn").glyph().assign(picture(QStringLiteral("HSBtnImg")));
  showChoiceLock(*this, true);
  // One language-neutral picture, since the language switch copies no lettering into them.
  const QImage back = picture(QStringLiteral("ReturBtnImg"));
  for (const char* name : {"ReturBtn", "ReturBtn2", "ReturBtn3", "ReturBtn4", "ReturBtn5", "ReturBtn6"})
    if (auto* button = dynamic_cast<SpeedButton*>(find(QString::fromLatin1(name)))) button->glyph().assign(back);
}

void TForm1::TabSheet3Show() {
  struct Help {
    const char* image;
    HelpPages::Language language;
  };
  static constexpr Help kHelp[] = {{"HlpImg1", HelpPages::Language::Danish},
                                   {"HlpImg2", HelpPages::Language::English}};
  for (int i = 0; i < 2; ++i) {
    const Help& help = kHelp[i];
    auto& image = get<Image>(QString::fromLatin1(help.image));
    if (!image.visible()) continue;
    if (helpDrawn_[i] != helpPage_ || image.canvas().isEmpty()) {
      image.setPicture(HelpPages::Render(help.language, helpPage_));
      helpDrawn_[i] = helpPage_;
    }
    auto& turn = get<SpeedButton>("HlpPageBtn");
    const QRect r = HelpPages::PageButtonRect();
    turn.setBounds(r.left(), r.top(), r.width(), r.height());
    turn.glyph().assign(HelpPages::PageButtonFace(
        help.language, helpPage_ == HelpPages::kGamesPage ? HelpPages::kToyRailwayPage : HelpPages::kGamesPage,
        ui::pixelRatio()));
    turn.bringToFront();
  }
}

void TForm1::ShowHelpPage(int sheetPage) {
  helpPage_ = sheetPage;
  if (get<PageControl>("PageControl1").activePage() == &page(3)) TabSheet3Show();
}

}  // namespace mainwindow
