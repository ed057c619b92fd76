// The stored state across runs of the whole program: the first start writes the file,
// options come back after a restart, a file of another layout gets the defaults, a
// "Default" file is never written, the language switch, and the failed save's message.
#include <QDir>
#include <QFileInfo>
#include <functional>

#include <sys/stat.h>

#include "AppFixture.h"
#include "maingame/LevelCatalogue.h"
#include "texts/Language.h"

namespace {

using namespace ui;

// Adds nothing to AppTest; the tests below drive the real forms through its main(), form(), dlg(),
// restart(), iniLines(), iniBytes() and writeIni helpers and read the fake dialogs' messages.
class StartupStateTest : public AppTest {};

// The keys of the form section's lines ("F:Form1", "C:Form1:CheckBox1"), in file order.
QStringList formSectionKeys(const QStringList& lines) {
  QStringList keys;
  // With no "[FORM]" line, indexOf gives -1 and the loop's form >= 0 test stops it at once, so the
  // result is empty rather than every line of the file.
  const qsizetype form = lines.indexOf(QStringLiteral("[FORM]"));
  // Every line after "[FORM]" to the end is taken; section() keeps the text before the first
  // pilcrow, so "C:Form1:CheckBox1¶true¶0" gives "C:Form1:CheckBox1", and a line without a pilcrow
  // is kept whole.
  for (qsizetype i = form + 1; form >= 0 && i < lines.size(); ++i) keys << lines[i].section(QChar(0xB6), 0, 0);
  return keys;
}

// Every window's line and its controls' lines in the windows' listing, whether the
// controls made after the first frame were made by then or only by the save itself.
TEST_F(StartupStateTest, AFreshFileListsEveryWindowAndItsControlsInListingOrder) {
  // One window's name and its controls, in the order their lines must follow that window's "F:"
  // line.
  struct Listing {
    const char* form;
    QStringList controls;
  };
  QStringList palette;
  // trackbtn1 to trackbtn13 stand between bagageRB2 and TrackBar1 in the main window's listing.
  for (int i = 1; i <= 13; ++i) palette << QStringLiteral("trackbtn%1").arg(i);
  const std::vector<Listing> listings = {
      {"Form1", QStringList{"AllowEditBtn", "CheckBox1", "CheckBox2", "CheckBox3", "GameNumberCB", "GameLevelCB",
                            "DKRB", "UKRB", "CheckBox4", "auxED", "bagageRB1", "bagageRB2"}
                    << palette << "TrackBar1"},
      {"Res", {}},
      {"TogDlg", {"DemoBtn1", "DemoBtn2", "DemoBtn3", "DemoBtn4"}},
      {"BonusF", {}},
      {"TintoyF", {"SaveDialog1", "OpenDialog1"}},
      {"MiniF", {}},
      {"BlokF", {}},
      {"BaneF", {}},
      {"GodsF", {}},
      {"BagF", {}},
      {"SlideF", {}},
  };
  // Flattened to the form section's keys: "F:Form1", then "C:Form1:AllowEditBtn" and the rest, and
  // a window without controls gives only its "F:" line, so "F:Res" is followed directly by
  // "F:TogDlg".
  QStringList expected;
  for (const Listing& l : listings) {
    expected << QStringLiteral("F:%1").arg(QLatin1String(l.form));
    for (const QString& c : l.controls) expected << QStringLiteral("C:%1:%2").arg(QLatin1String(l.form), c);
  }

  // A moment to close the program, named for SCOPED_TRACE, with what runs between showing the main
  // window and closing it.
  struct When {
    const char* name;
    std::function<void()> before;
  };
  // All three closes must produce the same key listing, whether the late windows and controls were
  // made early, made by finishStartUp, or not made at all.
  const std::vector<When> whens = {
      {"closed before the first frame was painted", [] {}},
      {"closed after the first frame", [] { app::finishStartUp(); }},
      {"a page, the toy railway menu and both puzzles opened first",
       [this] {
         // The opened page and windows are made before finishStartUp runs, so this case also
         // checks that windows made early are neither listed twice nor moved.
         main().BonusBtnClick(2);
         dlg().show();
         form("SlideF").show();
         form("MiniF").show();
         app::finishStartUp();
       }},
  };
  for (const When& when : whens) {
    SCOPED_TRACE(when.name);
    // Each case starts from nothing: forms gone, the settings store released and the file removed,
    // so the close writes a first file.
    ui::Application::instance().destroyForms();
    settings::current().release();
    QFile::remove(iniFile);
    app::createForms();
    main().FormShow();
    when.before();
    main().FormClose();
    const QStringList lines = iniLines();
    // Guards the mid(0, 5) comparison so a short file fails here with its size rather than as a
    // confusing list mismatch.
    ASSERT_GE(lines.size(), 5);
    // The Blok page stores its sign letters at start-up, after the version was written.
    EXPECT_EQ(lines.mid(0, 5),
              (QStringList{"[Rolvex]", "[USER]", "U:blokicons\u00B6AAA", "U:VER\u00B65", "[FORM]"}));
    // Joined into one string so a failure prints both listings side by side.
    EXPECT_EQ(formSectionKeys(lines).join(u' ').toStdString(), expected.join(u' ').toStdString());
    // The fields after the key are the checked state and the Tag; the Tag 1 is the same value a
    // fresh or reset start gives AllowEditBtn in the tests further down.
    EXPECT_TRUE(lines.contains(QStringLiteral("C:Form1:AllowEditBtn\u00B6false\u00B61")));
    EXPECT_TRUE(lines.contains(QStringLiteral("C:TogDlg:DemoBtn3\u00B6false\u00B63")));
    EXPECT_FALSE(settings::current().isPrepared()) << "the store is released after the last save";
  }
}

TEST_F(StartupStateTest, OptionsAndGameNumbersComeBackAfterARestart) {
  int game = 1;  // a game of 15 levels, whose level box takes the stored level
  while (levels::isPairsGame(game)) ++game;
  // Fails if every game is a pairs game, because the loop would otherwise run past the last game.
  ASSERT_LT(game, levels::gameCount);
  main().FormShow();
  main().get<CheckBox>("UKRB").setChecked(true);
  // Checking UKRB alone only sets the box; DKRBClick applies the switch, which the English caption
  // of Label6 checks after the restart.
  main().DKRBClick();
  main().get<CheckBox>("CheckBox3").setChecked(true);
  main().get<CheckBox>("CheckBox1").setChecked(false);
  // The game, level and score are written straight into the main window's fields, which makes them
  // part of what the close saves.
  main().currentGame = game;
  main().currentLevel = 7;
  main().totalScore = 31415;
  main().setLeft(123);
  main().setTop(45);
  form("GodsF").setTag(88);
  restart();
  EXPECT_TRUE(main().get<CheckBox>("UKRB").checked());
  EXPECT_FALSE(main().get<CheckBox>("DKRB").checked());
  EXPECT_EQ(main().get<Label>("Label6").caption(), QStringLiteral("Current game:"));
  EXPECT_TRUE(main().get<CheckBox>("CheckBox3").checked());
  EXPECT_FALSE(main().get<CheckBox>("CheckBox1").checked());
  EXPECT_EQ(main().currentGame, game);
  EXPECT_EQ(main().currentLevel, 7);
  EXPECT_EQ(main().totalScore, 31415);
  // The game box's index must equal the stored game number, and the level box's index the stored
  // level.
  EXPECT_EQ(main().get<ComboBox>("GameNumberCB").itemIndex(), game);
  EXPECT_EQ(main().get<ComboBox>("GameLevelCB").itemIndex(), 7);
  EXPECT_EQ(main().left(), 123);
  EXPECT_EQ(main().top(), 45);
  EXPECT_EQ(form("GodsF").tag(), 88);
}

// The game pages and hidden windows are made after the first frame; a program closed
// before (a signal in the first instant) still saves their settings as they were, and
// pages made late take them back.
TEST_F(StartupStateTest, SettingsOfPagesNotMadeYetSurviveACloseAndComeBackLate) {
  main().FormShow();
  // Makes the pages and hidden windows, so the trackbar and the Bagage size buttons exist before
  // they are changed.
  app::finishStartUp();
  main().get<TrackBar>("TrackBar1").setPosition(7);
  main().get<CheckBox>("bagageRB2").setChecked(true);
  main().FormClose();
  const QByteArray saved = iniBytes();
  // The trackbar's line holds its position 7 and then a 0.
  ASSERT_TRUE(iniLines().contains(QStringLiteral("C:Form1:TrackBar1\u00B67\u00B60")));

  // Second run without finishStartUp: the pages are not made, so the close must write back the
  // stored lines unchanged.
  ui::Application::instance().destroyForms();
  settings::current().release();
  app::createForms();
  main().FormShow();
  EXPECT_FALSE(main().contentMade());
  EXPECT_FALSE(form("TogDlg").contentMade());
  main().FormClose();
  // Byte for byte equal: settings of controls that were never made pass through the close
  // untouched.
  EXPECT_EQ(iniBytes(), saved);

  // Third run, again without finishStartUp; the values read back must come from the lines carried
  // through the second run.
  ui::Application::instance().destroyForms();
  settings::current().release();
  app::createForms();
  main().FormShow();
  EXPECT_EQ(main().get<TrackBar>("TrackBar1").position(), 7);
  EXPECT_TRUE(main().get<CheckBox>("bagageRB2").checked());
  EXPECT_FALSE(main().get<CheckBox>("bagageRB1").checked());
}

TEST_F(StartupStateTest, FileOfAnotherLayoutKeepsPositionsAndLanguageButGetsTheDefaults) {
  main().FormShow();
  main().get<CheckBox>("UKRB").setChecked(true);
  main().get<CheckBox>("CheckBox3").setChecked(true);
  main().get<CheckBox>("CheckBox2").setChecked(false);
  main().get<SpeedButton>("AllowEditBtn").setTag(95);
  main().currentGame = 4;
  main().totalScore = 500;
  main().setLeft(77);
  form("BlokF").setTag(55);
  form("GodsF").setTag(66);
  // The toy train's speed reaches the Tag of TintoyF through the save.
  main().get<TrackBar>("TrackBar1").setPosition(7);
  main().FormClose();
  QStringList lines = iniLines();
  // The version line is expected fourth, after "[Rolvex]", "[USER]" and the blokicons line.
  const qsizetype ver = lines.indexOf(QStringLiteral("U:VER\u00B65"));
  ASSERT_EQ(ver, 3);
  // Version 4 marks the file as another layout.
  lines[ver] = QStringLiteral("U:VER\u00B64");
  writeIni(lines);

  ui::Application::instance().destroyForms();
  app::createForms();
  main().FormShow();
  // Options, counters, game progress and the windows' Tags all take their defaults here.
  EXPECT_TRUE(main().get<CheckBox>("CheckBox1").checked());
  EXPECT_TRUE(main().get<CheckBox>("CheckBox2").checked());
  EXPECT_FALSE(main().get<CheckBox>("CheckBox3").checked());
  EXPECT_FALSE(main().get<CheckBox>("CheckBox4").checked());
  EXPECT_EQ(main().get<SpeedButton>("AllowEditBtn").tag(), 1);
  EXPECT_FALSE(main().get<SpeedButton>("AllowEditBtn").enabled());
  EXPECT_EQ(main().currentGame, 0);
  EXPECT_EQ(main().totalScore, 0);
  // A reset Blok page holds kPackedNone, not 0, while the other pages' Tags reset to 0.
  EXPECT_EQ(form("BlokF").tag(), settings::kPackedNone);
  EXPECT_EQ(form("GodsF").tag(), 0);
  // What the defaults do not set comes from the file.
  EXPECT_TRUE(main().get<CheckBox>("UKRB").checked());
  EXPECT_EQ(main().get<Label>("Label6").caption(), QStringLiteral("Current game:"));
  EXPECT_EQ(main().left(), 77);
  EXPECT_EQ(form("TintoyF").tag(), 7);
  EXPECT_EQ(main().get<TrackBar>("TrackBar1").position(), 7);
  main().FormClose();
  // value(3) gives an empty string when the file is shorter, so a truncated file fails this check
  // instead of reading out of range.
  EXPECT_EQ(iniLines().value(3), QStringLiteral("U:VER\u00B65")) << "replaced in place";
}

TEST_F(StartupStateTest, DefaultFileIsNeverOverwritten) {
  main().FormShow();
  main().FormClose();
  QStringList lines = iniLines();
  // Inserted right after "[USER]", among the user lines.
  lines.insert(2, QStringLiteral("U:Default\u00B6true"));
  writeIni(lines);
  // Captured after writeIni, so the comparison further down is against the file as prepared,
  // "Default" line included.
  const QByteArray prepared = iniBytes();
  ui::Application::instance().destroyForms();
  app::createForms();
  main().FormShow();
  main().get<CheckBox>("CheckBox3").setChecked(true);
  main().currentGame = 5;
  main().FormClose();
  // The changed option and game reach no file: the close leaves the file as it was.
  EXPECT_EQ(iniBytes(), prepared);
  // Skipping the write is silent; no error is shown.
  EXPECT_TRUE(fake.dialogs->messages.isEmpty());
}

TEST_F(StartupStateTest, CountersResetToZeroComeBackAsTheirDefaults) {
  main().FormShow();
  main().get<SpeedButton>("AllowEditBtn").setTag(0);
  form("BlokF").setTag(0);
  main().FormClose();
  // A Tag of 0 on this speed button writes no line at all, so the next start sees it as absent.
  EXPECT_FALSE(iniBytes().contains("AllowEditBtn")) << "a speed button with Tag 0 has no line";
  ui::Application::instance().destroyForms();
  app::createForms();
  main().FormShow();
  // The absent line comes back as the default Tag 1, and the Blok page's 0 as kPackedNone.
  EXPECT_EQ(main().get<SpeedButton>("AllowEditBtn").tag(), 1);
  EXPECT_EQ(form("BlokF").tag(), settings::kPackedNone);
}

TEST_F(StartupStateTest, LanguageSwitchChangesTextsPicturesAndBack) {
  main().FormShow();
  auto& dk = main().get<CheckBox>("DKRB");
  auto& uk = main().get<CheckBox>("UKRB");
  // Four texts from three windows: a label, a speed button's caption, the settings error template
  // and the level box's first item.
  auto snapshot = [this] {
    return QStringList{main().get<Label>("Label6").caption(), dlg().get<SpeedButton>("GoBtn").caption(),
                       form("Res").get<Label>("inierror").caption(),
                       main().get<ComboBox>("GameLevelCB").items().value(0)};
  };
  const QStringList danish = snapshot();
  const QImage danishGlyph = main().get<SpeedButton>("StartupBtn").glyph().image();
  EXPECT_EQ(danish[0], QStringLiteral("Nuværende spil:"));
  EXPECT_TRUE(main().get<Image>("HlpImg1").visible());

  uk.setChecked(true);
  main().DKRBClick();
  const QStringList english = snapshot();
  // Every one of the four texts must change; the index is printed to show which one did not.
  for (int i = 0; i < danish.size(); ++i) EXPECT_NE(english[i], danish[i]) << i;
  EXPECT_NE(main().get<SpeedButton>("StartupBtn").glyph().image(), danishGlyph);
  EXPECT_TRUE(main().get<Image>("HlpImg2").visible());
  EXPECT_FALSE(main().get<Image>("HlpImg1").visible());

  dk.setChecked(true);
  main().DKRBClick();
  // Going back restores exactly the Danish texts and glyph first seen.
  EXPECT_EQ(snapshot(), danish);
  EXPECT_EQ(main().get<SpeedButton>("StartupBtn").glyph().image(), danishGlyph);
}

// With only the English file to hand, going back to Danish keeps the English texts
// while the lettered pictures and the help picture turn Danish.
TEST_F(StartupStateTest, MissingLanguageFileKeepsTheTextsButSwapsThePictures) {
  QTemporaryDir onlyEnglish;
  ASSERT_TRUE(onlyEnglish.isValid());
  // The folder holds only the English language file.
  ASSERT_TRUE(QFile::copy(QStringLiteral(ROLVEX_TEST_DATA_DIR "/RolvexLan.UK"), onlyEnglish.filePath("RolvexLan.UK")));
  // The fake executable's path and, below, the working folder both point into the folder that
  // holds only the English file.
  fake.system->exe = onlyEnglish.filePath(QStringLiteral("rolvex"));
  setSettingsFile(iniFile);
  const QString oldCwd = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(onlyEnglish.path()));
  main().get<CheckBox>("UKRB").setChecked(true);
  main().FormShow();
  // English texts loaded from the only file there, taken as the reference for the switch back.
  const QString english = main().get<Label>("Label6").caption();
  const QImage englishGlyph = main().get<SpeedButton>("StartupBtn").glyph().image();
  main().get<CheckBox>("DKRB").setChecked(true);
  main().DKRBClick();
  // The texts stay English, yet the glyph changes and the Danish help picture is shown.
  EXPECT_EQ(main().get<Label>("Label6").caption(), english);
  EXPECT_NE(main().get<SpeedButton>("StartupBtn").glyph().image(), englishGlyph);
  EXPECT_TRUE(main().get<Image>("HlpImg1").visible());
  // Restores the working folder so later tests run from where they started.
  QDir::setCurrent(oldCwd);
}

TEST_F(StartupStateTest, FailedSaveOnCloseShowsTheSettingsErrorWithTheFileName) {
  // A folder nobody may create files in, not even root.
  const QString blocked = QStringLiteral("/proc/rolvex-settings-test.ini");
  setSettingsFile(blocked);
  main().FormShow();
  const QString wording = form("Res").get<Label>("inierror").caption();
  // The template's "#1" is the place for the file name.
  ASSERT_TRUE(wording.contains(QStringLiteral("#1"))) << "the Danish file's template";
  main().FormClose();
  ASSERT_EQ(fake.dialogs->messages.size(), 1);
  // The expected message is built with the same FillTemplate call the message uses, with the
  // blocked path in place of "#1".
  EXPECT_EQ(fake.dialogs->messages[0], language::FillTemplate(wording, QStringLiteral("#1"), blocked, true));
}

// ---- damaged and unreadable settings files ----

TEST_F(StartupStateTest, ADamagedFileKeepsWhatItStillHoldsAndAChangedOptionOverRestarts) {
  main().FormShow();
  main().get<CheckBox>("CheckBox3").setChecked(true);
  main().totalScore = 31415;
  main().FormClose();
  const QStringList good = iniLines();
  const qsizetype formAt = good.indexOf(QStringLiteral("[FORM]"));
  // The damaged variants are cut from this layout, so it must start with the two markers and hold
  // the version among the user lines.
  ASSERT_EQ(good.mid(0, 2), (QStringList{"[Rolvex]", "[USER]"}));
  ASSERT_GT(formAt, 2);
  ASSERT_TRUE(good.mid(2, formAt - 2).contains(QStringLiteral("U:VER\u00B65")));
  // user holds the lines between "[USER]" and "[FORM]", form those after "[FORM]".
  const QStringList user = good.mid(2, formAt - 2), form = good.mid(formAt + 1);
  // removeAll drops every line equal to a marker; lines that only contain one are kept.
  auto without = [&](std::initializer_list<const char*> markers) {
    QStringList l = good;
    for (const char* m : markers) l.removeAll(QString::fromLatin1(m));
    return l;
  };

  struct Case {
    const char* name;
    QByteArray bytes;
    bool progressKept;  // the option and the score from the first run come back
  };
  // Encodes each line in Windows-1252 and ends it with CR LF.
  auto text = [](const QStringList& lines) {
    QByteArray b;
    for (const QString& l : lines) b += win1252::encode(l) + "\r\n";
    return b;
  };
  QStringList merged = good;
  // Appends the first user line to "[USER]" and removes it, as a lost line break would.
  merged[1] += merged[2];  // "[USER]U:VER¶5": a lost line break
  merged.removeAt(2);
  QStringList shuffled = QStringList{"[FORM]", "[USER]", "[Rolvex]"} + user + form;
  // Progress is lost for the empty, NUL, only-user and only-form files, and kept for the other
  // damaged ones.
  const std::vector<Case> cases = {
      {"empty", QByteArray(), false},
      {"NUL bytes", QByteArray(300, '\0'), false},
      {"no [Rolvex]", text(without({"[Rolvex]"})), true},
      {"no [USER]", text(without({"[USER]"})), true},
      {"no [FORM]", text(without({"[FORM]"})), true},
      {"starting at [FORM]", text(without({"[Rolvex]", "[USER]"})), true},
      {"no markers", text(without({"[Rolvex]", "[USER]", "[FORM]"})), true},
      {"markers out of order", text(shuffled), true},
      {"merged VER line", text(merged), true},
      {"only user lines", text(user), false},
      {"only form lines", text(form), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The damaged file is what the next start finds.
    main().FormClose();
    ui::Application::instance().destroyForms();
    settings::current().release();
    {
      // The scope closes the file before the next start reads it.
      QFile f(iniFile);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(c.bytes);
    }
    app::createForms();
    main().FormShow();
    EXPECT_EQ(main().get<CheckBox>("CheckBox3").checked(), c.progressKept);
    EXPECT_EQ(main().totalScore, c.progressKept ? 31415 : 0);
    // The player changes an option; it must survive every later start.
    const bool prizes = !main().get<CheckBox>("CheckBox4").checked();
    main().get<CheckBox>("CheckBox4").setChecked(prizes);
    restart();
    EXPECT_EQ(main().get<CheckBox>("CheckBox4").checked(), prizes);
    EXPECT_EQ(main().get<CheckBox>("CheckBox3").checked(), c.progressKept);
    restart();
    // The file after the second restart is the reference; a third restart must leave it byte for
    // byte the same.
    const QByteArray settled = iniBytes();
    restart();
    EXPECT_EQ(iniBytes(), settled) << "the file stops changing";
    // Exactly one version line, even when the damaged file had it glued, missing or out of place.
    EXPECT_EQ(iniLines().count(QStringLiteral("U:VER\u00B65")), 1);
    EXPECT_EQ(main().get<CheckBox>("CheckBox4").checked(), prizes);
    // Joins any messages into the failure text.
    EXPECT_TRUE(fake.dialogs->messages.isEmpty()) << fake.dialogs->messages.join(" | ").toStdString();
  }
}

// A lost line break glues the version line to the one before it. The version is still
// found, so the progress stays; a version that is really absent or another number still
// gives the defaults.
TEST_F(StartupStateTest, GluedUserLinesKeepEveryBestButAnotherVersionIsStillReset) {
  main().FormShow();
  form("BlokF").setTag(42);
  form("BaneF").setTag(123);
  form("GodsF").setTag(77);
  // 150020 is 15·10000 + 20, the packing the Bagage page's tests use for the bests of its two
  // sizes.
  form("BagF").setTag(150020);
  main().get<SpeedButton>("AllowEditBtn").setTag(55);
  main().totalScore = 31415;
  main().FormClose();
  const QStringList good = iniLines();
  // The blokicons and version lines are the third and fourth, the two the cases below glue or
  // drop.
  ASSERT_EQ(good.mid(2, 2), (QStringList{"U:blokicons\u00B6AAA", "U:VER\u00B65"}));
  // Appends "U:VER¶" and the version to the blokicons line and removes the version line, giving
  // e.g. "U:blokicons¶AAAU:VER¶5".
  auto glued = [&](const char* version) {
    QStringList lines = good;
    lines[2] += QStringLiteral("U:VER\u00B6") + QLatin1StringView(version);
    lines.removeAt(3);
    return lines;
  };
  // The version line removed outright, with nothing glued.
  QStringList noVersion = good;
  noVersion.removeAt(3);
  struct Case {
    const char* name;
    QStringList lines;
    bool kept;
  };
  const std::vector<Case> cases = {
      {"U:blokicons\u00B6AAAU:VER\u00B65", glued("5"), true},
      {"U:blokicons\u00B6AAAU:VER\u00B64", glued("4"), false},
      {"no VER line", noVersion, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui::Application::instance().destroyForms();
    settings::current().release();
    writeIni(c.lines);
    app::createForms();
    main().FormShow();
    // Reset values differ by page: kPackedNone for Blok and Bag, 0 for Bane and Gods, 1 for
    // AllowEditBtn.
    EXPECT_EQ(form("BlokF").tag(), c.kept ? 42 : settings::kPackedNone);
    EXPECT_EQ(form("BaneF").tag(), c.kept ? 123 : 0);
    EXPECT_EQ(form("GodsF").tag(), c.kept ? 77 : 0);
    EXPECT_EQ(form("BagF").tag(), c.kept ? 150020 : settings::kPackedNone);
    EXPECT_EQ(main().get<SpeedButton>("AllowEditBtn").tag(), c.kept ? 55 : 1);
    EXPECT_EQ(main().totalScore, c.kept ? 31415 : 0);
    main().FormClose();
    // The next save writes the lines apart again.
    const QStringList saved = iniLines();
    // One of each line after the close, whatever the read found.
    EXPECT_EQ(saved.count(QStringLiteral("U:VER\u00B65")), 1);
    EXPECT_EQ(saved.count(QStringLiteral("U:blokicons\u00B6AAA")), 1);
    // The Tag 55 line exists only when the bests were kept; after a reset the button holds 1
    // instead.
    EXPECT_EQ(saved.contains(QStringLiteral("C:Form1:AllowEditBtn\u00B6false\u00B655")), c.kept);
  }
  EXPECT_TRUE(fake.dialogs->messages.isEmpty());
}

// A settings path that is not a readable regular file, or not a settings file at all, is
// never read into memory nor written over: the player is told at start, and the file
// stays what it was.
TEST_F(StartupStateTest, AnUnreadableSettingsFileIsReportedAndLeftAlone) {
  struct Case {
    const char* name;
    // Makes the odd thing at the path and returns whether that worked.
    std::function<bool(const QString&)> make;
  };
  const std::vector<Case> cases = {
      {"a folder", [](const QString& p) { return QDir().mkpath(p); }},
      {"a FIFO", [](const QString& p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; }},
      {"a link to /dev/zero", [](const QString& p) { return QFile::link(QStringLiteral("/dev/zero"), p); }},
      {"far too large",
       [](const QString& p) {
         QFile f(p);
         // One byte over kMaxSettingsBytes, made by resize without writing the bytes.
         return f.open(QIODevice::WriteOnly) && f.resize(settings::kMaxSettingsBytes + 1);
       }},
      // inifilename= naming the wrong file: somebody's document is not a settings file.
      {"a text document",
       [](const QString& p) {
         const QByteArray text("Notes for Tuesday\r\n\r\nBuy a tin locomotive for the layout.\r\n"
                               "Call Morten.\r\nLevel 12 is hard.\r\n");
         QFile f(p);
         return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
       }},
      {"random bytes",
       [](const QString& p) {
         // A 32-bit xorshift from a fixed seed gives the same 4096 bytes every run.
         QByteArray noise(4096, '\0');
         quint32 x = 88172645u;
         for (char& c : noise) {
           x ^= x << 13, x ^= x >> 17, x ^= x << 5;
           c = char(x);
         }
         QFile f(p);
         return f.open(QIODevice::WriteOnly) && f.write(noise) == noise.size();
       }},
  };
  // Numbers each case's path so every case starts from a fresh name in the test folder.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.filePath(QStringLiteral("odd%1.ini").arg(++n));
    ASSERT_TRUE(c.make(path));
    const QFileInfo before(path);
    QByteArray bytesBefore;
    // Only a regular file within the limit is read; opening the FIFO would block and /dev/zero
    // never ends.
    if (before.isFile() && before.size() <= settings::kMaxSettingsBytes) {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      bytesBefore = f.readAll();
    }
    setSettingsFile(path);
    // Cleared so the count below holds only what this start reported.
    fake.dialogs->messages.clear();
    restart();
    // Exactly one message, shown at start, built from the read-error template.
    ASSERT_EQ(fake.dialogs->messages.size(), 1);
    const QString wording = form("Res").get<Label>("inireaderror").caption();
    ASSERT_TRUE(wording.contains(QStringLiteral("#1"))) << "the language file's template";
    EXPECT_EQ(fake.dialogs->messages[0], language::FillTemplate(wording, QStringLiteral("#1"), path, true));
    // Two chances to write: an explicit save and the close's save.
    main().SaveGameState();
    main().FormClose();
    const QFileInfo after(path);
    // The path keeps its kind and size, whether link, folder, FIFO or file.
    EXPECT_EQ(after.isSymLink(), before.isSymLink());
    EXPECT_EQ(after.isDir(), before.isDir());
    EXPECT_EQ(after.isFile(), before.isFile());
    EXPECT_EQ(after.size(), before.size());
    // Byte comparison only where the bytes could be read before; the FIFO, folder and oversized
    // cases skip it.
    if (!bytesBefore.isEmpty()) {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      EXPECT_EQ(f.readAll(), bytesBefore) << "byte for byte as it was";
    }
    // Still only the start's message: neither save reported an error.
    EXPECT_EQ(fake.dialogs->messages.size(), 1) << "no save error either";
    app::createForms();
  }
}

}  // namespace
