// The start page as a player meets it: the game and level boxes, the lock on them, the
// sound options, the highscore menu's resets seen in the highscore table, the captions
// over the two toys of the start picture, its small pictures, the help pages, and the
// page played with the keyboard alone.
#include <QAction>
#include <QDir>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <cmath>
#include <map>
#include <QWidget>

#include "AppFixture.h"
#include "app/HelpPages.h"
#include "maingame/LevelCatalogue.h"
#include "sound/SoundService.h"
#include "support/RatioCheck.h"
#include "ui/ArtCache.h"
#include "ui/FocusMark.h"

namespace {

using namespace ui;

const QString kCrLf = QStringLiteral("\r\n");

class StartPageTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    sound::soundService() = {};
  }
  void TearDown() override {
    if (!oldCwd.isEmpty()) QDir::setCurrent(oldCwd);
    sound::soundService() = {};
    AppTest::TearDown();
  }

  ComboBox& games() { return main().get<ComboBox>("GameNumberCB"); }
  ComboBox& levels() { return main().get<ComboBox>("GameLevelCB"); }
  CheckBox& box(const char* name) { return main().get<CheckBox>(QString::fromLatin1(name)); }
  Image& image(const char* name) { return main().get<Image>(QString::fromLatin1(name)); }

  // The player picks an entry of a drop-down list.
  void pick(ComboBox& box, int index) {
    box.setItemIndex(index);
    box.onChange();
  }
  void click(const char* menuItem) { main().get<MenuItem>(QString::fromLatin1(menuItem)).onClick(); }

  // A folder for the executable with nothing beside it, also made the current folder, so
  // that no language or sound file is found anywhere.
  void runFromEmptyFolder() {
    ASSERT_TRUE(bare.isValid());
    fake.system->exe = bare.filePath(QStringLiteral("rolvex"));
    setSettingsFile(iniFile);
    oldCwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(bare.path()));
  }

  // Gives the executable a folder with a sound file beside it (the fake player reads nothing).
  QString soundFileBesideTheGame() {
    QFile wav(bare.filePath(QStringLiteral("tog.wav")));
    EXPECT_TRUE(wav.open(QIODevice::WriteOnly));
    wav.write("RIFF");
    wav.close();
    fake.system->exe = bare.filePath(QStringLiteral("rolvex"));
    return wav.fileName();
  }

  // Rewrites the Tag field of a window line of the settings file, as a hand edit would.
  void editStoredTag(const char* form, int tag) {
    QStringList lines = iniLines();
    bool found = false;
    for (QString& line : lines) {
      if (!line.startsWith(QStringLiteral("F:%1\u00B6").arg(QLatin1String(form)))) continue;
      QStringList fields = line.split(QChar(0xB6));
      ASSERT_EQ(fields.size(), 9);
      fields[7] = QString::number(tag);
      line = fields.join(QChar(0xB6));
      found = true;
    }
    ASSERT_TRUE(found) << form;
    writeIni(lines);
  }

  void startAgainFromTheFile() {
    ui::Application::instance().destroyForms();
    app::createForms();
    main().FormShow();
  }

  // New windows before the next case of a table, on the same settings file.
  void freshWindows() {
    ui::Application::instance().destroyForms();
    settings::current().release();
    app::createForms();
  }

  // The highscore table's two number columns, row by row.
  std::pair<QStringList, QStringList> highscoreColumns() {
    main().VisHS1Click();
    return {dlg().get<Label>("Label5").caption().split(kCrLf), dlg().get<Label>("Label6").caption().split(kCrLf)};
  }

  QTemporaryDir bare;
  QString oldCwd;
};

// ---- the game and level boxes -------------------------------------------------------

TEST_F(StartPageTest, LevelBoxFollowsTheGameAndOneLevelGamesPinLevel14) {
  main().FormShow();
  ASSERT_TRUE(levels::isPairsGame(2) && !levels::isPairsGame(3));
  const QString oneLevel = form("Res").get<Label>("lh_level").caption();
  pick(games(), 3);
  pick(levels(), 6);
  EXPECT_EQ(main().currentLevel, 6);

  pick(games(), 2);
  EXPECT_EQ(main().currentGame, 2);
  EXPECT_EQ(levels().items(), QStringList{oneLevel});
  EXPECT_EQ(levels().itemIndex(), 0);
  EXPECT_EQ(main().currentLevel, 14);
  pick(levels(), 0);
  EXPECT_EQ(main().currentLevel, 14) << "the single entry of a one-level game is level 14";

  pick(games(), 3);
  EXPECT_EQ(levels().items().size(), 15);
  EXPECT_EQ(levels().itemIndex(), 14);
  EXPECT_EQ(main().currentLevel, 14);
  QString names = form("Res").get<Label>("la_level").caption();
  EXPECT_EQ(levels().items().value(0), settings::TakeListItem(names));
}

TEST_F(StartPageTest, WithoutLanguageFilesTheLevelBoxShowsTheTemplateNames) {
  runFromEmptyFolder();
  main().FormShow();
  QStringList expected{QStringLiteral("la_level")};
  for (int i = 1; i < 15; ++i) expected << QString();
  EXPECT_EQ(levels().items(), expected);
  pick(games(), 5);
  EXPECT_EQ(levels().items(), QStringList{QStringLiteral("lh_level")});
}

// A level of 15 or a game of 8 can only come from a settings file edited by hand: the
// start button then begins from level 0 of the same game, or from game 0.
TEST_F(StartPageTest, StoredLevelOrGameOutOfRangeStartsFromZero) {
  struct Case {
    const char* form;
    int storedTag;
    int game, level;  // what the start button plays
  };
  const Case cases[] = {{"Res", 15, 3, 0}, {"Form1", 8, 0, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    main().FormShow();
    main().currentGame = 3;
    main().currentLevel = 5;
    main().FormClose();
    editStoredTag(c.form, c.storedTag);
    startAgainFromTheFile();
    EXPECT_EQ(std::string(c.form) == "Res" ? main().currentLevel : main().currentGame, c.storedTag);
    main().StartupBtnClick();
    EXPECT_EQ(main().currentGame, c.game);
    EXPECT_EQ(main().currentLevel, c.level);
    EXPECT_TRUE(main().page(1).isActive());
    freshWindows();
  }
}

TEST_F(StartPageTest, OnlyTheUnlockButtonUnlocksTheBoxesAndOnlyAbove90) {
  for (int count : {90, 91}) {
    SCOPED_TRACE(count);
    main().FormShow();
    main().get<SpeedButton>("AllowEditBtn").setTag(count);
    restart();
    auto& unlock = main().get<SpeedButton>("AllowEditBtn");
    EXPECT_EQ(unlock.enabled(), count > 90);
    EXPECT_FALSE(games().enabled());
    EXPECT_FALSE(levels().enabled());
    const QImage locked = unlock.glyph().image();
    main().AllowEditBtnClick();
    EXPECT_TRUE(games().enabled());
    EXPECT_TRUE(levels().enabled());
    EXPECT_NE(unlock.glyph().image(), locked) << "the padlock opens";
    main().HlpBtnClick();
    main().ReturBtnClick();
    EXPECT_FALSE(games().enabled()) << "showing the start page locks the boxes again";
    EXPECT_FALSE(levels().enabled());
    EXPECT_EQ(unlock.glyph().image(), locked);
    main().FormClose();
    freshWindows();
  }
}

// Locked boxes must not look like live ones: their red lettering turns grey until the
// padlock opens them, and the padlock's hint says what opens it, in both languages.
TEST_F(StartPageTest, LockedChoiceBoxesLookLockedAndThePadlockSaysWhatOpensIt) {
  main().FormShow();
  main().get<SpeedButton>("AllowEditBtn").setTag(91);
  restart();
  auto redPixels = [](ComboBox& box) {
    const QImage shot = box.widget()->grab().toImage();
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) {
        const QColor c = shot.pixelColor(x, y);
        n += c.red() > 150 && c.green() < 90 && c.blue() < 90;
      }
    return n;
  };
  for (ComboBox* box : {&games(), &levels()}) {
    SCOPED_TRACE(box->name().toStdString());
    EXPECT_EQ(redPixels(*box), 0) << "a locked box shows no red lettering";
    main().AllowEditBtnClick();
    EXPECT_GT(redPixels(*box), 20) << "an open box letters its choice in red";
    main().TabSheet2Show();
  }
  for (const char* language : {"DKRB", "UKRB"}) {
    box(language).setChecked(true);
    main().DKRBClick();
    EXPECT_TRUE(main().get<SpeedButton>("AllowEditBtn").hint().contains(QStringLiteral("90 "))) << language;
  }
}

// The option panel's controls and the records menu wear the game's enamel colours, not
// the toolkit's: a red tick, a blue drop-down cap while unlocked, a blue band under the
// pointer in the menu.
TEST_F(StartPageTest, OptionControlsAndTheRecordsMenuWearTheGamesLook) {
  main().FormShow();
  auto count = [](QWidget* w, QColor near) {
    const QImage shot = w->grab().toImage();
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) {
        const QColor c = shot.pixelColor(x, y);
        n += std::abs(c.red() - near.red()) + std::abs(c.green() - near.green()) + std::abs(c.blue() - near.blue()) < 40;
      }
    return n;
  };
  const QColor red(0xC8, 0x37, 0x2D), blue(0x3F, 0x72, 0xA2);
  box("CheckBox1").setChecked(true);
  box("CheckBox3").setChecked(false);
  EXPECT_GT(count(box("CheckBox1").widget(), red), 4) << "a checked box shows the red tick";
  EXPECT_EQ(count(box("CheckBox3").widget(), red), 0);
  EXPECT_EQ(count(games().widget(), blue), 0) << "a locked box's cap is grey";
  main().AllowEditBtnClick();
  EXPECT_GT(count(games().widget(), blue), 20) << "an open box's cap is enamel blue";
  QMenu* menu = main().get<PopupMenu>("PopupMenu1").menu();
  menu->setActiveAction(menu->actions().value(2));
  EXPECT_GT(count(menu, blue), 100) << "the entry under the pointer stands on a blue band";
}

// ---- options ------------------------------------------------------------------------

TEST_F(StartPageTest, SoundOptionsOpenOrSilenceTheSoundFile) {
  main().FormShow();
  const QString wav = soundFileBesideTheGame();
  auto& service = sound::soundService();
  box("CheckBox1").setChecked(false);
  box("CheckBox1").onClick();
  EXPECT_FALSE(service.soundsLoaded);
  sound::PlaySound(1);
  EXPECT_TRUE(fake.sound->played.empty());

  service.playerFree = false;  // a long sound was cut short by a dialog
  box("CheckBox1").setChecked(true);
  main().FormActivate();
  EXPECT_TRUE(service.soundsLoaded);
  EXPECT_TRUE(service.playerFree);
  EXPECT_EQ(fake.sound->opened, QStringList{wav});
  sound::PlaySound(1);
  EXPECT_EQ(fake.sound->played.size(), 1u);

  // The bell box applies the options too; the open file is kept.
  service.playerFree = false;
  box("CheckBox2").onClick();
  EXPECT_TRUE(service.playerFree);
  EXPECT_EQ(fake.sound->opened.size(), 1);
}

TEST_F(StartPageTest, SpilResetsOptionsGameNumbersAndTheUnlockCount) {
  main().FormShow();
  box("CheckBox1").setChecked(false);
  box("CheckBox2").setChecked(false);
  box("CheckBox3").setChecked(true);
  box("CheckBox4").setChecked(false);
  auto& unlock = main().get<SpeedButton>("AllowEditBtn");
  unlock.setTag(120);
  unlock.setEnabled(true);
  pick(games(), 4);
  pick(levels(), 9);
  main().totalScore = 777;
  for (const char* f : {"Form1", "Res", "TogDlg"}) form(f).setTag(5);
  form("BlokF").setTag(40);
  const QString wav = soundFileBesideTheGame();
  sound::soundService().playerFree = false;

  fake.dialogs->click(QStringLiteral("JaBtn"));
  click("Spil1");
  EXPECT_TRUE(box("CheckBox1").checked());
  EXPECT_TRUE(box("CheckBox2").checked());
  EXPECT_FALSE(box("CheckBox3").checked());
  EXPECT_TRUE(box("CheckBox4").checked()) << "this reset turns the prize option on";
  EXPECT_TRUE(sound::soundService().soundsLoaded);
  EXPECT_TRUE(sound::soundService().playerFree);
  EXPECT_EQ(fake.sound->opened, QStringList{wav});
  EXPECT_EQ(unlock.tag(), 0);
  EXPECT_FALSE(unlock.enabled());
  for (const char* f : {"Form1", "Res", "TogDlg"}) EXPECT_EQ(form(f).tag(), 0) << f;
  EXPECT_EQ(main().currentGame, 0);
  EXPECT_EQ(main().currentLevel, 0);
  EXPECT_EQ(main().totalScore, 0);
  EXPECT_EQ(games().itemIndex(), 0);
  EXPECT_EQ(levels().items().size(), 15);
  EXPECT_EQ(levels().itemIndex(), 0);
  EXPECT_EQ(form("BlokF").tag(), 40) << "best results have resets of their own";

  // The count restarted from 0 has no line in the file, so the next start gives it its
  // default of 1: the boxes stay locked. The options come back as the reset left them.
  restart();
  EXPECT_EQ(main().get<SpeedButton>("AllowEditBtn").tag(), 1);
  EXPECT_FALSE(main().get<SpeedButton>("AllowEditBtn").enabled());
  EXPECT_TRUE(box("CheckBox4").checked());
  EXPECT_FALSE(box("CheckBox3").checked());
  EXPECT_EQ(main().currentGame, 0);
}

// ---- the highscore menu -------------------------------------------------------------

TEST_F(StartPageTest, HighscoreMenuResetsShowInTheTable) {
  const QString kDash = QStringLiteral("\u2013");
  main().FormShow();
  form("BlokF").setTag(12);
  form("BagF").setTag(120034);
  form("GodsF").setTag(55);
  form("BaneF").setTag(66);
  // Label5 ends with Blok and the two Bagage halves; Label6 holds Gods and Bane, then blanks.
  // Named variables rather than a structured binding: C++20 lets a lambda capture a
  // binding, but clang 14 does not.
  QStringList small, large;
  std::tie(small, large) = highscoreColumns();
  // The headings come from the language file and may take more than one line.
  auto numbers = [&] { return std::pair{small.mid(small.size() - 3), large.mid(large.size() - 5, 2)}; };
  EXPECT_EQ(numbers().first, (QStringList{"12", "34", "12"}));
  EXPECT_EQ(numbers().second, (QStringList{"55", "66"}));

  struct Case {
    const char* item;
    QStringList small, large;
  };
  const Case cases[] = {
      // a reset result reads as a dash
      {"Blok1", {kDash, "34", "12"}, {"55", "66"}},
      {"Gods1", {kDash, "34", "12"}, {kDash, "66"}},
      {"Bagage1", {kDash, kDash, kDash}, {kDash, "66"}},
      {"Bane1", {kDash, kDash, kDash}, {kDash, kDash}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    click(c.item);
    std::tie(small, large) = highscoreColumns();
    EXPECT_EQ(numbers().first, c.small);
    EXPECT_EQ(numbers().second, c.large);
  }
  EXPECT_EQ(form("BlokF").tag(), settings::kPackedNone);
  EXPECT_EQ(form("BagF").tag(), settings::kPackedNone);
  EXPECT_TRUE(fake.dialogs->messages.isEmpty()) << "the resets ask nothing";
}

// ---- the start picture's toys -------------------------------------------------------

TEST_F(StartPageTest, CaptionsShowOnlyOverTheTwoToys) {
  main().FormShow();
  auto& intro = image("Introimg1");
  EXPECT_TRUE(intro.widget()->hasMouseTracking()) << "moves without a button must arrive";
  struct Case {
    int x, y;
    int toy;  // 0 locomotive, 1 coach, -1 neither
  };
  const Case cases[] = {
      {61, 351, 0},  {309, 519, 0}, {180, 430, 0}, {60, 430, -1},  {310, 430, -1}, {180, 350, -1},
      {180, 520, -1}, {406, 351, 1}, {639, 519, 1}, {405, 430, -1}, {640, 430, -1}, {520, 520, -1},
      {350, 430, -1}, {200, 200, -1}, {650, 100, -1},
  };
  QString captions[2];
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1,%2").arg(c.x).arg(c.y).toStdString());
    const QString before = intro.hint();
    intro.onMouseMove(Shift{}, c.x, c.y);
    EXPECT_EQ(intro.showHint(), c.toy >= 0);
    if (c.toy < 0) {
      EXPECT_EQ(intro.hint(), before) << "off the toys the caption is only switched off";
      EXPECT_TRUE(intro.widget()->toolTip().isEmpty());
      continue;
    }
    EXPECT_EQ(intro.hint().count(kCrLf), 2) << "three lines";
    EXPECT_EQ(intro.widget()->toolTip().count(u'\n'), 2);
    if (captions[c.toy].isEmpty()) captions[c.toy] = intro.hint();
    EXPECT_EQ(intro.hint(), captions[c.toy]);
  }
  EXPECT_NE(captions[0], captions[1]);
  EXPECT_TRUE(captions[0].contains(QStringLiteral("0-4-0")));

  // The same toys in English.
  box("UKRB").setChecked(true);
  main().DKRBClick();
  intro.onMouseMove(Shift{}, 180, 430);
  EXPECT_NE(intro.hint(), captions[0]);
  EXPECT_TRUE(intro.hint().contains(QStringLiteral("0-4-0")));
}

// The reset wipes every level won, so it asks first; no, the close box and Esc keep all.
TEST_F(StartPageTest, SpilAsksBeforeItResetsAndNoKeepsEverything) {
  main().FormShow();
  box("CheckBox3").setChecked(true);
  pick(games(), 4);
  pick(levels(), 9);
  form("TogDlg").setTag(5);
  auto& question = dlg().get<Label>("Label7");
  const QString fileQuestion = question.caption();
  QString asked;
  QRect askedAt, answersAt;
  fake.dialogs->answers.push_back([&](Form&) {
    asked = question.caption();
    askedAt = question.bounds();
    answersAt = dlg().get<Control>("JaBtn").bounds();
    return false;
  });
  click("Spil1");
  ASSERT_EQ(fake.dialogs->shown.size(), 1u);
  EXPECT_TRUE(dlg().get<Panel>("P6").visible()) << "the yes/no question panel";
  const int width = fake.dialogs->shown[0].clientWidth;
  EXPECT_TRUE(asked.startsWith(QStringLiteral("Nulstil spil og indstillinger?"))) << asked.toStdString();
  // The text stays clear of the panel's frame and of the answers under it.
  EXPECT_GT(askedAt.width(), 120);
  EXPECT_GT(askedAt.height(), 20) << "two lines";
  EXPECT_LE(askedAt.right(), width - 8);
  EXPECT_LE(askedAt.bottom(), answersAt.top() - 4);
  EXPECT_EQ(question.caption(), fileQuestion) << "the toy railway's file question is given back";
  EXPECT_TRUE(box("CheckBox3").checked());
  EXPECT_EQ(main().currentGame, 4);
  EXPECT_EQ(main().currentLevel, 9);
  EXPECT_EQ(form("TogDlg").tag(), 5);

  box("UKRB").setChecked(true);
  main().DKRBClick();
  fake.dialogs->answers.push_back([&](Form&) {
    asked = question.caption();
    askedAt = question.bounds();
    answersAt = dlg().get<Control>("JaBtn").bounds();
    return true;
  });
  click("Spil1");
  EXPECT_TRUE(asked.startsWith(QStringLiteral("Reset the game"))) << asked.toStdString();
  EXPECT_LE(askedAt.right(), fake.dialogs->shown.back().clientWidth - 8);
  EXPECT_LE(askedAt.bottom(), answersAt.top() - 4);
  EXPECT_EQ(main().currentGame, 0);
  EXPECT_EQ(form("TogDlg").tag(), 0);
}

TEST_F(StartPageTest, FlagsChooseTheLanguageAsTheRadioButtonsBesideThem) {
  main().FormShow();
  auto& flags = image("sprogimg");
  ASSERT_TRUE(flags.onMouseUp);
  struct Case {
    int x;
    MouseButton button;
    bool danish;
    const char* caption;  // the abort question's button, in the language chosen
  };
  const Case cases[] = {
      {50, MouseButton::Left, false, "Yes"},  {10, MouseButton::Left, true, "Ja"},
      {50, MouseButton::Right, true, "Ja"},   {60, MouseButton::Left, false, "Yes"},
      {60, MouseButton::Left, false, "Yes"},  {2, MouseButton::Left, true, "Ja"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    flags.onMouseUp(c.button, Shift{}, c.x, 16);
    EXPECT_EQ(box("DKRB").checked(), c.danish);
    EXPECT_EQ(box("UKRB").checked(), !c.danish);
    EXPECT_EQ(dlg().get<SpeedButton>("YesBtn").caption(), QString::fromLatin1(c.caption));
  }
}

// Every text of the option panel and of the dialogs the player reads stays inside its
// control, in both languages: a longer wording in a language file must not be cut.
TEST_F(StartPageTest, OptionAndDialogTextsFitTheirControlsInBothLanguages) {
  main().FormShow();
  auto& panel = main().get<Panel>("OptionPanel");
  auto textWidth = [](const Control& c, const QString& text) {
    return QFontMetrics(c.widget()->font()).horizontalAdvance(text);
  };
  for (const char* language : {"DKRB", "UKRB"}) {
    SCOPED_TRACE(language);
    box(language).setChecked(true);
    main().DKRBClick();
    for (const char* name : {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4", "DKRB", "UKRB"}) {
      const auto& c = main().get<CheckBox>(QString::fromLatin1(name));
      EXPECT_LE(c.widget()->sizeHint().width(), c.width()) << name << " " << c.caption().toStdString();
      EXPECT_LE(c.bounds().right(), panel.width() - 2) << name;
    }
    for (const char* name : {"Label6", "Label2", "Label5", "Label13"}) {
      const auto& l = main().get<Label>(QString::fromLatin1(name));
      EXPECT_GT(l.width(), 0) << name;
      EXPECT_LE(l.bounds().right(), panel.width() - 2) << name << " " << l.caption().toStdString();
    }
    // The dialogs: each message stays inside its panel and above the panel's buttons.
    struct Text {
      int kind;
      const char *panel, *label, *below;
    };
    for (const Text& t : {Text{dialog::kAbort, "P2", "Label1", "YesBtn"}, Text{dialog::kMessage, "P3", "Label2", "OkBtn"},
                          Text{dialog::kHighscore, "P4", "Label4", "HScloseBtn"},
                          Text{dialog::kHighscore, "P4", "Label6", "HScloseBtn"}}) {
      dlg().ArrangePanel(t.kind);
      const auto& l = dlg().get<Label>(QString::fromLatin1(t.label));
      const QRect r = l.bounds();
      EXPECT_GT(r.width(), 0) << t.label;
      EXPECT_LE(r.right(), dlg().get<Panel>(QString::fromLatin1(t.panel)).width() - 8) << t.label;
      EXPECT_LE(r.bottom(), dlg().get<Control>(QString::fromLatin1(t.below)).top() - 4) << t.label;
    }
    for (const char* name : {"GoBtn", "YesBtn", "NoBtn", "OkBtn", "HScloseBtn"}) {
      const auto& b = dlg().get<SpeedButton>(QString::fromLatin1(name));
      EXPECT_LE(textWidth(b, b.caption()), b.width() - 8) << name << " " << b.caption().toStdString();
    }
  }
}

// ---- pictures and the help page -----------------------------------------------------

TEST_F(StartPageTest, ControlsHaveTheirPictures) {
  main().FormShow();
  EXPECT_EQ(image("bonuslabel").canvas().image().size(), QSize(80, 80));
  EXPECT_EQ(image("sprogimg").canvas().image().size(), QSize(66, 32));
  EXPECT_EQ(main().get<SpeedButton>("HSBtn").glyph().image().size(), QSize(24, 22));
  EXPECT_EQ(main().get<SpeedButton>("AllowEditBtn").glyph().image().size(), QSize(26, 24));
  // The bonus pages' grids stand 48 pixels below their return buttons, at (56, 88).
  struct Back {
    const char* name;
    int left;
  };
  for (Back b : {Back{"ReturBtn", 16}, Back{"ReturBtn2", 56}, Back{"ReturBtn3", 16}, Back{"ReturBtn4", 56},
                 Back{"ReturBtn5", 56}, Back{"ReturBtn6", 56}}) {
    auto& back = main().get<SpeedButton>(QString::fromLatin1(b.name));
    EXPECT_EQ(back.glyph().image().size(), QSize(100, 27)) << b.name;
    EXPECT_EQ(back.bounds(), QRect(b.left, 40, 100, 27)) << b.name;
  }
}

TEST_F(StartPageTest, HelpPicturesAreDrawnWhenTheHelpPageIsShown) {
  main().FormShow();
  EXPECT_TRUE(image("HlpImg1").canvas().isEmpty()) << "not at start-up";
  EXPECT_TRUE(image("HlpImg2").canvas().isEmpty());
  main().HlpBtnClick();
  EXPECT_EQ(image("HlpImg1").canvas().image().size(), HelpPages::kSize);
  EXPECT_TRUE(image("HlpImg2").canvas().isEmpty()) << "only the language shown";
  int key = 27;
  main().FormKeyDown(key, Shift{});
  EXPECT_TRUE(main().page(2).isActive());

  box("UKRB").setChecked(true);
  main().DKRBClick();
  main().HlpBtnClick();
  EXPECT_TRUE(image("HlpImg2").visible());
  EXPECT_EQ(image("HlpImg2").canvas().image().size(), HelpPages::kSize);
  EXPECT_NE(image("HlpImg2").canvas().image(), image("HlpImg1").canvas().image());
}

// The toy railway has a help page of its own: the button at the end of the keys plate, or
// Page Down and the right arrow, turn to it; Page Up, the left arrow or the button again
// turn back; opening the help again starts on the first page.
TEST_F(StartPageTest, TheHelpTurnsToTheToyRailwaysPageAndBack) {
  main().FormShow();
  main().HlpBtnClick();
  const QImage games = image("HlpImg1").canvas().image();
  auto& turn = main().get<SpeedButton>("HlpPageBtn");
  EXPECT_TRUE(QRect(0, 0, 700, 545).contains(turn.bounds()));
  const QImage toFace = turn.glyph().image();
  turn.onClick();
  EXPECT_EQ(main().helpPage(), HelpPages::kToyRailwayPage);
  const QImage toy = image("HlpImg1").canvas().image();
  EXPECT_NE(toy, games);
  EXPECT_NE(turn.glyph().image(), toFace) << "the button now leads back";
  struct Step {
    int key, page;
  };
  for (const Step& s : {Step{33, HelpPages::kGamesPage}, Step{39, HelpPages::kToyRailwayPage},
                        Step{37, HelpPages::kGamesPage}, Step{34, HelpPages::kToyRailwayPage}}) {
    int key = s.key;
    main().FormKeyDown(key, Shift{});
    EXPECT_EQ(key, 0);
    EXPECT_EQ(main().helpPage(), s.page) << "key " << s.key;
    EXPECT_EQ(image("HlpImg1").canvas().image(), s.page == HelpPages::kGamesPage ? games : toy);
  }
  int key = 27;
  main().FormKeyDown(key, Shift{});
  main().HlpBtnClick();
  EXPECT_EQ(main().helpPage(), HelpPages::kGamesPage);
  EXPECT_EQ(image("HlpImg1").canvas().image(), games);
}

using ratiocheck::detailShare;
using ratiocheck::grabAt;

// The mean difference per colour channel between the 1x picture and the 2x one halved
// (these pictures are opaque).
double meanDifference(const QImage& one, const QImage& two) {
  const QImage halved = two.scaled(one.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  double sum = 0;
  for (int y = 0; y < one.height(); ++y)
    for (int x = 0; x < one.width(); ++x) {
      const QRgb a = one.pixel(x, y), b = halved.pixel(x, y);
      sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
    }
  return sum / (3.0 * one.width() * one.height());
}

// At ratio 2 every picture holds twice the pixels each way and shows the same thing, sharp:
// the start picture, a button, the help page, the station and the level pointer (flood-filled).
TEST_F(StartPageTest, PicturesAreDrawnAtTheScreensPixelRatio) {
  std::map<QString, QImage> at[2];
  for (int r = 1; r <= 2; ++r) {
    ui::Application::instance().destroyForms();
    ui::setPixelRatio(r);
    ui::ArtCache::instance().clear();
    app::createForms();
    main().FormShow();
    main().HlpBtnClick();
    main().currentGame = 0;
    main().currentLevel = 0;
    main().StartupBtnClick();
    auto& grabs = at[r - 1];
    for (const char* name : {"Introimg1", "HlpImg1", "StationImg", "ViserImg"})
      grabs[QString::fromLatin1(name)] = grabAt(image(name).widget(), r);
    grabs[QStringLiteral("StartupBtn")] = grabAt(main().get<SpeedButton>("StartupBtn").widget(), r);
    EXPECT_EQ(image("Introimg1").canvas().size(), QSize(700, 545)) << "sizes stay in page pixels";
    EXPECT_EQ(image("ViserImg").canvas().size(), QSize(25, 14));
  }
  ui::setPixelRatio(0);
  ui::ArtCache::instance().clear();
  for (const auto& [name, one] : at[0]) {
    const QImage& two = at[1][name];
    ASSERT_EQ(two.size(), one.size() * 2) << name.toStdString();
    EXPECT_GT(detailShare(two), 0.05) << name.toStdString() << " is a pixel-doubled copy";
    EXPECT_LT(meanDifference(one, two), 8.0) << name.toStdString() << " shows something else at 2x";
  }
}

// ---- the keyboard ---------------------------------------------------------------------

// The names of the controls that Tab reaches from the one with the focus, in turn, until it
// comes round again (or after 40 presses).
QStringList tabRound(Form& window, int key) {
  QStringList names;
  QWidget* start = QApplication::focusWidget();
  for (int i = 0; i < 40; ++i) {
    pressKey(window, key);
    QWidget* now = QApplication::focusWidget();
    QString name;
    for (const auto& c : window.components())
      if (c->widget() && c->widget() == now) name = c->name();
    names << (name.isEmpty() ? QStringLiteral("?") : name);
    if (now == start) break;
  }
  return names;
}

// Tab walks the page as it reads, past the locked choice boxes until they are unlocked,
// and Shift+Tab walks it back; the page opens with the focus on the language chosen.
TEST_F(StartPageTest, TabWalksThePageInReadingOrder) {
  showActive(main());
  ASSERT_TRUE(main().widget()->isActiveWindow());
  EXPECT_TRUE(box("DKRB").focused());
  const QStringList buttons = {"StartupBtn", "HlpBtn",    "ExitBtn",   "BonusBtn0", "BonusBtn1",
                               "BonusBtn2",  "BonusBtn3", "BonusBtn4", "bonuslabel"};
  const QStringList options = {"CheckBox1", "CheckBox2", "CheckBox4", "CheckBox3", "HSBtn", "DKRB"};
  EXPECT_EQ(tabRound(main(), Qt::Key_Tab), buttons + options);

  auto& allowEdit = main().get<SpeedButton>("AllowEditBtn");
  allowEdit.setTag(95);
  allowEdit.setEnabled(true);
  allowEdit.onClick();
  const QStringList unlocked = buttons + QStringList{"AllowEditBtn", "GameNumberCB", "GameLevelCB"} + options;
  EXPECT_EQ(tabRound(main(), Qt::Key_Tab), unlocked);
  QStringList back = unlocked;
  std::reverse(back.begin(), back.end());
  back.removeFirst();
  back << "DKRB";
  EXPECT_EQ(tabRound(main(), Qt::Key_Backtab), back);

  // The English choice is the one the page opens on when it is chosen.
  box("UKRB").setChecked(true);
  main().DKRBClick();
  main().showPage(3);
  main().ReturBtnClick();
  EXPECT_TRUE(box("UKRB").focused());
}

// Return and Space act on the focused button as a click does, once per press, and the
// pages' own keys still work from there.
TEST_F(StartPageTest, ReturnAndSpaceActOnTheFocusedButton) {
  showActive(main());
  struct Case {
    const char* control;
    int key;
    int page;  // the page shown afterwards
  };
  const Case cases[] = {
      {"HlpBtn", Qt::Key_Return, 3},    {"BonusBtn0", Qt::Key_Space, 8}, {"BonusBtn1", Qt::Key_Enter, 6},
      {"BonusBtn2", Qt::Key_Return, 5}, {"BonusBtn3", Qt::Key_Space, 7}, {"BonusBtn4", Qt::Key_Return, 4},
      {"StartupBtn", Qt::Key_Space, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    ASSERT_TRUE(main().page(2).isActive());
    auto& control = main().get<Control>(QString::fromLatin1(c.control));
    control.setFocus();
    pressKey(main(), c.key, Qt::NoModifier, true);
    EXPECT_TRUE(main().page(2).isActive()) << "a held key that repeats onto the button does not click it";
    pressKey(main(), c.key);
    EXPECT_TRUE(main().page(c.page).isActive());
    // Escape leads back, from the level too (its clock has not started: nothing to ask).
    pressKey(main(), Qt::Key_Escape);
    EXPECT_TRUE(main().page(2).isActive());
    if (c.page != 1) { EXPECT_TRUE(control.focused()) << "the focus goes back to the button that opened the page"; }
  }
  EXPECT_TRUE(fake.dialogs->shown.empty());

  // The puzzle box opens the slide puzzle.
  main().get<Control>("bonuslabel").setFocus();
  pressKey(main(), Qt::Key_Return);
  Form& slide = form("SlideF");
  EXPECT_TRUE(slide.visible());
  slide.close();

  // The records menu opens on its first entry, so Return shows the table.
  main().get<Control>("HSBtn").setFocus();
  pressKey(main(), Qt::Key_Return);
  QMenu* menu = main().get<PopupMenu>("PopupMenu1").menu();
  ASSERT_TRUE(menu->isVisible());
  ASSERT_NE(menu->activeAction(), nullptr);
  EXPECT_EQ(menu->activeAction()->text(), main().get<MenuItem>("VisHS1").caption());
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(menu, &enter);
  ASSERT_EQ(fake.dialogs->shown.size(), 1u);
  EXPECT_EQ(fake.dialogs->shown[0].clientWidth, 360) << "the records";

  // Space on a check box is the box's own: it ticks.
  box("CheckBox3").setFocus();
  const bool extraTime = box("CheckBox3").checked();
  pressKey(main(), Qt::Key_Space);
  EXPECT_NE(box("CheckBox3").checked(), extraTime);
}

int colourDistance(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// The focus mark: a ring of ink and brass around the focused control once the keyboard is
// used, standing out from whatever it sits on, crisp at ratio 2, gone at a mouse press.
TEST_F(StartPageTest, FocusMarkShowsOnlyOnceTheKeyboardIsUsed) {
  showActive(main());
  QWidget* pageWidget = main().page(2).widget();
  const QRgb ink = qRgb(0x3B, 0x2A, 0x20);
  for (const char* language : {"DKRB", "UKRB"}) {
    box(language).setChecked(true);
    main().DKRBClick();
    for (const char* name : {"StartupBtn", "ExitBtn", "BonusBtn2", "BonusBtn4", "bonuslabel", "CheckBox1", "HSBtn",
                             "DKRB"}) {
      SCOPED_TRACE(testing::Message() << language << " " << name);
      auto& control = main().get<Control>(QString::fromLatin1(name));
      // A mouse press anywhere puts the keyboard out of use.
      QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
      QApplication::sendEvent(image("rutekort").widget(), &press);
      control.setFocus();
      ASSERT_TRUE(control.focused());
      EXPECT_EQ(ui::FocusMark::marked(), nullptr) << "never for a mouse player";
      // The control and some room around it, in page pixels.
      const QRect r = control.widget()->geometry().translated(control.widget()->parentWidget()->mapTo(pageWidget, QPoint()));
      const QRect area = r.adjusted(-10, -10, 10, 10);
      auto shot = [&] { return pageWidget->grab(area).toImage().convertToFormat(QImage::Format_RGB32); };
      const QImage plain = shot();

      pressKey(main(), Qt::Key_Shift);
      EXPECT_EQ(ui::FocusMark::marked(), nullptr) << "a modifier alone is no use of the keyboard";
      pressKey(main(), Qt::Key_F2);
      EXPECT_EQ(ui::FocusMark::marked(), control.widget());
      const QImage ringed = shot();

      // The ring's bands along the top edge (area pixels: the control's edge is at 10).
      const int x = 22, edge = 10;
      const QRgb outer = ringed.pixel(x, edge - 3), band = ringed.pixel(x, edge - 2);
      EXPECT_LT(colourDistance(outer, ink), 40) << std::hex << outer;
      EXPECT_GT(qRed(band), 200) << std::hex << band;
      EXPECT_GT(qRed(band) - qBlue(band), 90) << "brass: " << std::hex << band;
      // Seen on its ground: the ink or the brass stands well apart from what was there.
      EXPECT_GT(std::max(colourDistance(outer, plain.pixel(x, edge - 3)), colourDistance(band, plain.pixel(x, edge - 2))),
                200);
      // Only the ring changed: a band from 3 pixels outside the control's edge inwards.
      QRect changes;
      int changed = 0;
      for (int y = 0; y < plain.height(); ++y)
        for (int px = 0; px < plain.width(); ++px)
          if (plain.pixel(px, y) != ringed.pixel(px, y)) {
            ++changed;
            changes |= QRect(px, y, 1, 1);
          }
      EXPECT_TRUE(QRect(QPoint(7, 7), r.size() + QSize(6, 6)).contains(changes))
          << changes.x() << "," << changes.y() << " " << changes.width() << "x" << changes.height();
      EXPECT_EQ(changes.topLeft(), QPoint(7, 7));
      EXPECT_GT(changed, 6 * (changes.width() + changes.height()));
      EXPECT_LT(changed, 10 * (changes.width() + changes.height()));

      // At ratio 2 the bands fall on whole device pixels, none blended at its edges: two
      // rows of ink, then four of brass.
      QImage two(area.size() * 2, QImage::Format_ARGB32_Premultiplied);
      two.setDevicePixelRatio(2);
      two.fill(Qt::black);
      pageWidget->render(&two, QPoint(), QRegion(area));
      for (int row = 0; row < 6; ++row) {
        const QRgb p = two.pixel(2 * x, 2 * (edge - 3) + row);
        if (row < 2)
          EXPECT_LT(colourDistance(p, ink), 40) << "row " << row << " " << std::hex << p;
        else
          EXPECT_GT(qRed(p) - qBlue(p), 90) << "row " << row << " " << std::hex << p;
      }

      QApplication::sendEvent(image("rutekort").widget(), &press);
      EXPECT_EQ(ui::FocusMark::marked(), nullptr);
      EXPECT_EQ(shot(), plain) << "the mark goes with a mouse press";
    }
  }
}

// The prize option's text runs onto a second line (Label5): the ring goes round both lines
// and never through the second, in both languages.
TEST_F(StartPageTest, FocusRingOfTheTwoLineOptionTakesInItsSecondLine) {
  showActive(main());
  QWidget* pageWidget = main().page(2).widget();
  auto& option = main().get<CheckBox>("CheckBox4");
  auto& more = main().get<Label>("Label5");
  for (const char* language : {"DKRB", "UKRB"}) {
    SCOPED_TRACE(language);
    box(language).setChecked(true);
    main().DKRBClick();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(image("rutekort").widget(), &press);
    option.setFocus();
    const QPoint offset = more.widget()->parentWidget()->mapTo(pageWidget, QPoint());
    const QRect text = more.widget()->geometry().translated(offset);
    const QRect below(text.left(), text.bottom() + 1, text.width(), 5);
    auto shot = [&](const QRect& r) { return pageWidget->grab(r).toImage().convertToFormat(QImage::Format_RGB32); };
    const QImage plainText = shot(text), plainBelow = shot(below);
    pressKey(main(), Qt::Key_F2);
    ASSERT_EQ(ui::FocusMark::marked(), option.widget());
    // Beyond rounding where the transparent ring lies over the text: the largest change of
    // any channel of any pixel.
    auto largestChange = [](const QImage& a, const QImage& b) {
      int most = 0;
      for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
          for (int shift : {0, 8, 16}) most = std::max(most, std::abs(int((a.pixel(x, y) >> shift) & 0xFF) - int((b.pixel(x, y) >> shift) & 0xFF)));
      return most;
    };
    EXPECT_LT(largestChange(shot(text), plainText), 24) << "the ring crosses the second line";
    EXPECT_GT(largestChange(shot(below), plainBelow), 120) << "the ring does not go round the second line";
    QApplication::sendEvent(image("rutekort").widget(), &press);
  }
}

TEST(HelpPages, TextFitsItsSheetsInBothLanguagesAndAllArtExists) {
  for (auto language : {HelpPages::Language::Danish, HelpPages::Language::English})
    for (int page : {HelpPages::kGamesPage, HelpPages::kToyRailwayPage})
      EXPECT_GE(HelpPages::BodyPixelSize(language, page), 11)
          << "body text of at least 11 pixels in " << (language == HelpPages::Language::Danish ? "Danish" : "English")
          << " on page " << page + 1;
  for (const QString& id : HelpPages::ArtIds())
    EXPECT_TRUE(ui::ArtCache::instance().hasElement(id)) << id.toStdString();
}

}  // namespace
