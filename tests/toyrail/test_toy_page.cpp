// The toy railway page on the real main window in virtual time: start-up, the palette,
// the markers, the layout files, and the train's run through its timer.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <string_view>

#include <sys/stat.h>
#include <unistd.h>

#include "app/AppFixture.h"
#include "maingame/MainGame.h"
#include "settings/AtomicSave.h"
#include "sound/SoundService.h"
#include "support/RatioCheck.h"
#include "texts/Language.h"
#include "toyrail/ToyArt.h"
#include "toyrail/ToyRailwayPage.h"
#include "ui/ArtCache.h"

using namespace ui;
using toyrail::ToyRailwayPage;

namespace {

class ToyPageTest : public ShownAppTest {
 protected:
  ToyRailwayPage& toy() { return dynamic_cast<ToyRailwayPage&>(*main().pageGame(toyrail::kToyPage)); }
  FileDialog& dialog(const char* name) { return form("TintoyF").get<FileDialog>(QString::fromLatin1(name)); }
  void openPage() { main().get<SpeedButton>("BonusBtn2").onClick(); }
  Timer& timer1() { return control<Timer>("Timer1"); }
  QString writeFile(const char* name, const QByteArray& bytes) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Lets virtual time run until the run has covered `ticks` more ticks or ended.
  void runTicks(int ticks) {
    const int target = toy().trainState().runDistance + ticks;
    for (int guard = 0; guard < 100000 && toy().trainState().runDistance < target && timer1().armed(); ++guard)
      fake.clock->advance(5);
  }
};

TEST_F(ToyPageTest, StartUpSetsThePageUpWithoutDrawingIt) {
  EXPECT_EQ(toy().layout.at(3, 4), 10);  // demo 1
  EXPECT_EQ(control<Image>("soundimg").left(), 30);
  EXPECT_EQ(control<Image>("soundimg").top(), 262);
  EXPECT_EQ(control<Image>("timeimg").left(), 646);
  EXPECT_FALSE(control<Image>("lokoimg").visible());
  EXPECT_EQ(control<Image>("lokoimg").top(), -100);
  EXPECT_EQ(toy().SelectedTile, -1);
  EXPECT_TRUE(control<Label>("Label25").caption().isEmpty());
  for (int i = 0; i < 14; ++i) {
    auto& b = main().get<SpeedButton>(QStringLiteral("trackbtn%1").arg(i));
    EXPECT_EQ(b.tag(), i);
    EXPECT_EQ(b.left(), 614 + 32 * (i % 2));
    EXPECT_EQ(b.top(), 82 + 32 * (i / 2));
  }
  EXPECT_EQ(control<TrackBar>("TrackBar1").position(), form("TintoyF").tag());
  // The track map and the pictures wait for the page's first show.
  const int railX = 3 * 87 + 43, railY = 4 * 87 + 10;  // the crossing's north arm
  EXPECT_FALSE(toy().trackMap().isTrack(railX, railY));
  EXPECT_TRUE(form("TintoyF").get<Image>("layouttiles").canvas().isEmpty());
  EXPECT_TRUE(control<Image>("TintoyImg").canvas().isEmpty());
  openPage();
  EXPECT_TRUE(toy().trackMap().isTrack(railX, railY));
  for (const QString& id : toyrail::ToyArtIds()) EXPECT_TRUE(ArtCache::instance().hasElement(id)) << id.toStdString();
  EXPECT_EQ(form("TintoyF").get<Image>("layouttiles").canvas().width(), 1392);
  EXPECT_EQ(form("TintoyF").get<Image>("Lokimages").canvas().width(), 2484);
  EXPECT_EQ(control<Image>("TintoyImg").canvas().width(), 700);
  // A laid tile shows where the table is empty nothing covers the table top.
  const Canvas& layout = control<Image>("TintoyLayout").canvas();
  EXPECT_GT(qAlpha(layout.image().pixel(87 + 43, 43)), 0);      // straight at (1, 0)
  EXPECT_EQ(qAlpha(layout.image().pixel(5 * 87 + 43, 43)), 0);  // empty (5, 0)
}

TEST_F(ToyPageTest, PaletteAndPlacing) {
  openPage();
  auto& house = control<SpeedButton>("trackbtn12");
  house.onClick();
  EXPECT_EQ(toy().SelectedTile, 12);
  EXPECT_EQ(fake.cursors->current(), toyrail::kPlaceCursor);
  // The line at the top tells how to draw while a piece is chosen.
  const QString hint = form("TintoyF").get<Label>("drawhint").caption();
  EXPECT_FALSE(hint.isEmpty());
  EXPECT_EQ(control<Label>("Label8").caption(), hint);
  EXPECT_NE(toyrail::kPlaceCursor, maingame::kMagicCursor) << "the main game's wand keeps its picture";
  // The guide dashes sit on the cell borders.
  EXPECT_EQ(control<Image>("TintoyLayout").canvas().pixel(87 + 30, 87), rgb(0, 128, 0));
  house.onClick();
  EXPECT_EQ(toy().SelectedTile, 15);
  house.onClick();
  EXPECT_EQ(toy().SelectedTile, 12);
  // A click on the locomotive hanging over the edge still lands in column 0, row 0, and
  // the choice stays for the next cell.
  toy().PlaceTile(-20, 10);
  EXPECT_EQ(toy().layout.at(0, 0), 12);
  EXPECT_EQ(toy().SelectedTile, 12);
  EXPECT_EQ(fake.cursors->current(), toyrail::kPlaceCursor);
  // The button of the piece chosen puts it down; so do a right-click on the table and a
  // click beside it.
  control<SpeedButton>("trackbtn1").onClick();
  EXPECT_EQ(toy().SelectedTile, 1);
  control<SpeedButton>("trackbtn1").onClick();
  EXPECT_EQ(toy().SelectedTile, -1);
  EXPECT_EQ(fake.cursors->current(), main().defaultCursor);
  EXPECT_TRUE(control<Label>("Label8").caption().isEmpty());
  control<SpeedButton>("trackbtn1").onClick();
  control<Image>("TintoyLayout").onMouseDown(MouseButton::Right, Shift{}, 100, 100);
  EXPECT_EQ(toy().SelectedTile, -1);
  EXPECT_EQ(toy().layout.at(1, 1), 7) << "a right-click lays nothing";
  control<SpeedButton>("trackbtn1").onClick();
  control<Image>("TintoyImg").onMouseUp(MouseButton::Left, Shift{}, 650, 20);
  EXPECT_EQ(toy().SelectedTile, -1);
  EXPECT_NE(control<Image>("TintoyLayout").canvas().pixel(87 + 30, 87), rgb(0, 128, 0)) << "the guide dashes go with the choice";
  // The marker under the pointer takes the click as a placement while a tile is chosen.
  control<SpeedButton>("trackbtn0").onClick();
  control<Image>("soundimg").onMouseDown(MouseButton::Left, Shift{}, 5, 5);  // page (35, 267): cell (0, 2)
  EXPECT_EQ(toy().layout.at(0, 2), 0);
  EXPECT_EQ(control<Image>("soundimg").tag(), 0);
}

TEST_F(ToyPageTest, MarkersAreDraggedByTheirCentre) {
  openPage();
  auto& key = control<Image>("timeimg");
  key.onMouseDown(MouseButton::Left, Shift{}, 20, 20);
  EXPECT_EQ(key.tag(), 1);
  key.onMouseMove(Shift{}, 30, 5);  // 10 right, 15 up
  key.onMouseMove(Shift{}, 20, 20);
  EXPECT_EQ(key.left(), 656);
  EXPECT_EQ(key.top(), 301);
  key.onMouseUp(MouseButton::Left, Shift{}, 20, 20);
  EXPECT_EQ(key.tag(), 0);
  EXPECT_EQ(toy().trainState().windZone.left, 656);
  EXPECT_EQ(toy().trainState().windZone.top, 301 - 70);
  key.onMouseMove(Shift{}, 60, 60);  // no drag without a press
  EXPECT_EQ(key.left(), 656);
}

TEST_F(ToyPageTest, SaveAndLoadLayoutFiles) {
  openPage();
  // Demo 1 saved as it stands, byte for byte.
  const QString a = dir.filePath(QStringLiteral("a.txt"));
  fake.fileDialogs->files = {a};
  control<SpeedButton>("toysavebtn").onClick();
  EXPECT_EQ(readFile(a),
            QByteArray("7|1|4|0|0|0|0|\r\n3|7|2|4|13|0|0|\r\n6|2|2|11|0|13|0|\r\n0|6|5|3|15|0|0|\r\n"
                       "0|0|0|10|0|0|0|\r\nSRL=30\r\nSRT=262\r\nTRL=646\r\nTRT=316\r\n"));
  EXPECT_EQ(control<Label>("Label25").caption(), QStringLiteral("a.txt"));
  EXPECT_EQ(dialog("OpenDialog1").fileName, a);

  // Placing a tile marks the name once.
  for (int i = 0; i < 2; ++i) {
    control<SpeedButton>("trackbtn1").onClick();
    toy().PlaceTile(10, 10);
  }
  EXPECT_EQ(control<Label>("Label25").caption(), QStringLiteral("a.txt *"));

  // Over an existing file the question comes first; no keeps the file.
  fake.fileDialogs->files = {a};
  fake.dialogs->answer(false);
  control<SpeedButton>("toysavebtn").onClick();
  EXPECT_EQ(fake.dialogs->shown.back().form, QStringLiteral("TogDlg"));
  EXPECT_TRUE(readFile(a).startsWith("7|"));
  EXPECT_EQ(control<Label>("Label25").caption(), QStringLiteral("a.txt *"));
  fake.fileDialogs->files = {a};
  fake.dialogs->answer(true);
  control<SpeedButton>("toysavebtn").onClick();
  EXPECT_TRUE(readFile(a).startsWith("1|"));
  EXPECT_EQ(control<Label>("Label25").caption(), QStringLiteral("a.txt"));

  // A load by the reading rules: markers park, the name and the save dialog follow.
  const QString b = writeFile("b.txt", "1|1|1");
  fake.fileDialogs->files = {b};
  control<SpeedButton>("toyloadbtn").onClick();
  EXPECT_EQ(toy().layout.kind[0], (std::array<int, 7>{1, 1, 1, 0, 0, 0, 0}));
  EXPECT_EQ(toy().layout.kind[1], (std::array<int, 7>{}));
  EXPECT_EQ(control<Image>("soundimg").left(), 600);
  EXPECT_EQ(control<Label>("Label25").caption(), QStringLiteral("b.txt"));
  EXPECT_EQ(dialog("SaveDialog1").fileName, b);

  // A cancelled load changes nothing.
  const toyrail::Layout before = toy().layout;
  fake.fileDialogs->files = {QString()};
  control<SpeedButton>("toyloadbtn").onClick();
  EXPECT_EQ(toy().layout, before);
}

// The reason is said in the chosen language under the file's name: the system's own texts
// ("No such file or directory") are English whatever the game speaks.
TEST_F(ToyPageTest, FilesThatCannotBeReadOrWrittenChangeNothingAndSaySoInTheChosenLanguage) {
  openPage();
  const toyrail::Layout before = toy().layout;
  control<Label>("Label25").setCaption(QStringLiteral("old.txt"));
  const QString missing = dir.filePath(QStringLiteral("missing.txt"));
  const QString lockedFile = writeFile("locked.txt", "x");
  const QString lockedFolder = dir.filePath(QStringLiteral("locked"));
  ASSERT_TRUE(QDir().mkpath(lockedFolder));
  ASSERT_EQ(::chmod(QFile::encodeName(lockedFile).constData(), 0), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(lockedFolder).constData(), 0500), 0);
  // The superuser reads and writes whatever the permission bits say.
  const bool permissionsHold = ::geteuid() != 0;
  struct Case {
    const char* button;
    QString file;
    const char* templ;
  };
  const std::vector<Case> cases = {
      {"toyloadbtn", missing, "filemissing"},
      {"toysavebtn", dir.filePath(QStringLiteral("gone/c.txt")), "filemissing"},
      {"toyloadbtn", lockedFile, "filenoaccess"},
      {"toysavebtn", lockedFolder + QStringLiteral("/c.txt"), "filenoaccess"},
  };
  for (bool english : {false, true}) {
    SCOPED_TRACE(english ? "English" : "Danish");
    main().get<CheckBox>("UKRB").setChecked(english);
    main().get<CheckBox>("DKRB").setChecked(!english);
    main().DKRBClick();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.file.toStdString());
      if (!permissionsHold && std::string(c.templ) == "filenoaccess") continue;
      const QString wording = form("Res").get<Label>(QString::fromLatin1(c.templ)).caption();
      ASSERT_TRUE(wording.contains(QStringLiteral("#1"))) << "the language file's template";
      fake.dialogs->messages.clear();
      fake.fileDialogs->files = {c.file};
      control<SpeedButton>(c.button).onClick();
      ASSERT_EQ(fake.dialogs->messages.size(), 1);
      EXPECT_EQ(fake.dialogs->messages[0], language::FillTemplate(wording, QStringLiteral("#1"), c.file, true));
      EXPECT_EQ(toy().layout, before);
      EXPECT_EQ(control<Label>("Label25").caption(), QStringLiteral("old.txt"));
    }
  }
  EXPECT_FALSE(QFileInfo::exists(lockedFolder + QStringLiteral("/c.txt")));
  ::chmod(QFile::encodeName(lockedFolder).constData(), 0700);
}

// What is not a regular file is no layout file, and the message says so in the chosen
// language (it used to say "Unknown error"); a save never puts a file in its place.
TEST_F(ToyPageTest, WhatIsNotARegularFileIsSaidToBeNoLayoutFile) {
  openPage();
  const toyrail::Layout before = toy().layout;
  const QString fifo = dir.filePath(QStringLiteral("pipe.txt"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString zero = dir.filePath(QStringLiteral("zero.txt"));
  const QString random = dir.filePath(QStringLiteral("random.txt"));
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/urandom"), random));
  const QString folder = dir.filePath(QStringLiteral("sub"));
  ASSERT_TRUE(QDir().mkpath(folder));
  for (bool english : {false, true}) {
    SCOPED_TRACE(english ? "English" : "Danish");
    main().get<CheckBox>("UKRB").setChecked(english);
    main().get<CheckBox>("DKRB").setChecked(!english);
    main().DKRBClick();
    const QString wording = form("TintoyF").get<Label>("notlayout").caption();
    ASSERT_TRUE(wording.contains(QStringLiteral("#1"))) << "the language file's template";
    for (const QString& path : {fifo, zero, random, folder}) {
      SCOPED_TRACE(path.toStdString());
      const QString expected = language::FillTemplate(wording, QStringLiteral("#1"), path, true);
      fake.dialogs->messages.clear();
      fake.fileDialogs->files = {path};
      control<SpeedButton>("toyloadbtn").onClick();
      ASSERT_EQ(fake.dialogs->messages.size(), 1);
      EXPECT_EQ(fake.dialogs->messages[0], expected);
      EXPECT_EQ(toy().layout, before);
      // Said before the question whether to replace it: there is nothing to replace.
      const auto questions = fake.dialogs->shown.size();
      fake.fileDialogs->files = {path};
      control<SpeedButton>("toysavebtn").onClick();
      EXPECT_EQ(fake.dialogs->shown.size(), questions);
      ASSERT_EQ(fake.dialogs->messages.size(), 2);
      EXPECT_EQ(fake.dialogs->messages[1], expected);
    }
  }
  EXPECT_FALSE(QFileInfo(fifo).isFile());
  EXPECT_TRUE(QFileInfo(zero).isSymLink());
  EXPECT_EQ(QFileInfo(zero).symLinkTarget(), QStringLiteral("/dev/zero"));
  EXPECT_TRUE(QFileInfo(folder).isDir());
}

// A save killed between writing and renaming left its temporary file beside the layout;
// the next save of that file removes it, and nothing else: not a young one, not one of
// another file, not the player's own copies.
TEST_F(ToyPageTest, ASaveRemovesTheLeftoversOfEarlierSavesOfTheSameFile) {
  openPage();
  const QString a = dir.filePath(QStringLiteral("layout.txt"));
  auto named = [&](const QString& name) { return dir.filePath(name); };
  struct Case {
    QString path;
    int ageSeconds;
    bool removed;
  };
  const std::vector<Case> cases = {
      {settings::TemporarySaveName(a, QStringLiteral("QuFxUy")), 120, true},
      {settings::TemporarySaveName(a, QStringLiteral("Xy34Zw")), 5, false},
      {settings::TemporarySaveName(named("other.txt"), QStringLiteral("QuFxUy")), 120, false},
      {named("layout.txt.backup"), 120, false},
      {named("layout.txt.QuFxUy"), 120, false},
  };
  for (const Case& c : cases) {
    writeFile(qPrintable(QFileInfo(c.path).fileName()), "half a layout");
    QFile f(c.path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-c.ageSeconds), QFileDevice::FileModificationTime));
  }
  fake.fileDialogs->files = {a};
  control<SpeedButton>("toysavebtn").onClick();
  EXPECT_TRUE(readFile(a).startsWith("7|1|4|"));
  for (const Case& c : cases) EXPECT_EQ(QFileInfo::exists(c.path), !c.removed) << c.path.toStdString();
  QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
  files.removeIf([](const QString& f) { return f.startsWith(QStringLiteral("rolvex.ini")); });
  EXPECT_EQ(files.size(), qsizetype(cases.size())) << "the layout, and no new leftover: " << files.join(' ').toStdString();
}

TEST_F(ToyPageTest, ResetMenuLoadsTheChosenDemoOrNothing) {
  openPage();
  fake.fileDialogs->files = {dir.filePath(QStringLiteral("a.txt"))};
  control<SpeedButton>("toysavebtn").onClick();
  fake.dialogs->click(QStringLiteral("cancelBtn"));
  control<SpeedButton>("toyresetbtn").onClick();
  EXPECT_EQ(toy().layout.at(3, 4), 10);
  fake.dialogs->click(QStringLiteral("DemoBtn2"));
  control<SpeedButton>("toyresetbtn").onClick();
  EXPECT_EQ(toy().layout.at(1, 0), 10);
  EXPECT_EQ(control<Image>("timeimg").left(), 300);
  // The file's name stays, marked: the table is no longer the file's.
  EXPECT_EQ(control<Label>("Label25").caption(), QStringLiteral("a.txt *"));
  fake.dialogs->click(QStringLiteral("cleanupBtn"));
  control<SpeedButton>("toyresetbtn").onClick();
  EXPECT_EQ(toy().layout, toyrail::Layout{});
}

TEST_F(ToyPageTest, RunStopAndContinue) {
  openPage();
  control<TrackBar>("TrackBar1").setPosition(24);
  EXPECT_EQ(toy().speedInterval(), 1);
  control<SpeedButton>("TintoyStartBtn").onClick();
  // The horn has played (in virtual time) and the first tick comes 10 ms later.
  EXPECT_TRUE(control<Image>("lokoimg").visible());
  EXPECT_TRUE(toy().trainState().running);
  EXPECT_EQ(timer1().tag(), toyrail::kTrainState);
  EXPECT_EQ(fake.clock->dueTime(&timer1()) - fake.clock->now(), 10);
  EXPECT_EQ(plays(35), 18);  // the horn's blasts
  // Demo 1 at full speed: 10,000 ticks without an end.
  runTicks(10000);
  ASSERT_TRUE(toy().trainState().running);
  EXPECT_GE(toy().trainState().runDistance, 10000);
  const auto& s = toy().trainState();

  // Stop: the next tick ends the run with the distance and sound 55, the locomotive drawn
  // where it stopped.
  control<SpeedButton>("TintoyStartBtn").onClick();
  EXPECT_FALSE(toy().trainState().running);
  forgetSounds();
  fake.clock->runUntilIdle(1000);
  EXPECT_TRUE(lastPlayedIs(55));
  EXPECT_EQ(control<Image>("lokoimg").left(), s.trainX - 34);
  EXPECT_EQ(control<Image>("lokoimg").top(), 70 + s.trainY - 34);
  forgetSounds();
  const int distance = s.runDistance;
  EXPECT_TRUE(control<Label>("Label8").caption().contains(QString::number(distance)));
  EXPECT_FALSE(control<Label>("Label8").caption().contains(QStringLiteral("#1")));

  // Start again on the same page: it continues after 200 ms and keeps counting.
  control<SpeedButton>("TintoyStartBtn").onClick();
  EXPECT_EQ(fake.sound->played.size(), 1u);
  EXPECT_TRUE(lastPlayedIs(23));
  forgetSounds();
  EXPECT_EQ(fake.clock->dueTime(&timer1()) - fake.clock->now(), 200);
  runTicks(10);
  EXPECT_GE(s.runDistance, distance + 10);

  // Leaving the page stops the train; coming back hides it, so the next start is new.
  main().ReturBtnClick();
  EXPECT_FALSE(s.running);
  fake.clock->runUntilIdle(1000);
  openPage();
  EXPECT_FALSE(control<Image>("lokoimg").visible());
  EXPECT_TRUE(control<Label>("Label8").caption().isEmpty());
  control<SpeedButton>("TintoyStartBtn").onClick();
  EXPECT_EQ(s.runDistance, 0);
  EXPECT_EQ(fake.clock->dueTime(&timer1()) - fake.clock->now(), 10);
}

// A turntable's pauses let input in: a start click then only stops the train, and a
// game that takes the shared timer meanwhile keeps it.
TEST_F(ToyPageTest, InputWhileATurntableTurns) {
  openPage();
  control<TrackBar>("TrackBar1").setPosition(24);
  for (bool otherGame : {false, true}) {
    SCOPED_TRACE(otherGame ? "another game takes Timer1" : "start click");
    control<SpeedButton>("TintoyStartBtn").onClick();
    ASSERT_TRUE(toy().trainState().running);
    bool acted = false;
    fake.clock->onPause = [&](int ms) {
      if (acted || ms != toyrail::kTurnFrameMs) return;
      acted = true;
      if (otherGame) {
        timer1().setTag(300);
        timer1().setInterval(5000);
      } else {
        control<SpeedButton>("TintoyStartBtn").onClick();
        EXPECT_EQ(timer1().tag(), toyrail::kTrainState);
      }
    };
    // The turn runs inside one tick; when the advance returns, that tick is over.
    for (int i = 0; i < 20000 && !acted; ++i) fake.clock->advance(5);
    fake.clock->onPause = nullptr;
    EXPECT_TRUE(acted);
    EXPECT_FALSE(toy().trainState().running);
    if (otherGame) {
      EXPECT_EQ(timer1().tag(), 300);
      EXPECT_TRUE(timer1().armed());
      timer1().stop();
      timer1().setTag(0);
    } else {
      fake.clock->runUntilIdle(2000);
      EXPECT_FALSE(control<Label>("Label8").caption().isEmpty());
    }
    main().ReturBtnClick();
    openPage();
  }
}

// The tick interval is the nominal one at each speed, whatever the catch-up does.
TEST_F(ToyPageTest, SpeedAndItsButtons) {
  openPage();
  auto& bar = control<TrackBar>("TrackBar1");
  bar.setPosition(24);
  control<SpeedButton>("tintoyplusbtn").onClick();
  EXPECT_EQ(bar.position(), 24);
  bar.setPosition(0);
  control<SpeedButton>("tintoyminusbtn").onClick();
  EXPECT_EQ(bar.position(), 0);
  EXPECT_EQ(toy().speedInterval(), 25);
  control<SpeedButton>("tintoyplusbtn").onClick();
  EXPECT_EQ(bar.position(), 1);
  // 1 s of virtual time at speed 0 covers 40 ticks of 2 pixels on demo 1's first straights.
  bar.setPosition(0);
  control<SpeedButton>("TintoyStartBtn").onClick();
  fake.clock->advance(10);
  const int start = toy().trainState().runDistance;
  fake.clock->advance(1000);
  EXPECT_EQ(toy().trainState().runDistance - start, 40);
}

// On a busy machine the timer fires late and unevenly: the train still makes one tick of the
// rules per interval of the clock (2,000 px/s at full speed), on the loop round the whole
// table, and it is drawn at most once a frame of the screen, where it then stands.
TEST_F(ToyPageTest, TheTrainKeepsItsSpeedOnABusyMachineAndIsDrawnOnceAFrame) {
  openPage();
  toyrail::Layout loop;
  for (int c = 0; c < toyrail::kCols; ++c) {
    loop.set(c, 0, 1);
    loop.set(c, toyrail::kRows - 1, 1);
  }
  for (int r = 1; r < toyrail::kRows - 1; ++r) {
    loop.set(0, r, 3);
    loop.set(toyrail::kCols - 1, r, 3);
  }
  loop.set(0, 0, 7);
  loop.set(toyrail::kCols - 1, 0, 4);
  loop.set(0, toyrail::kRows - 1, 6);
  loop.set(toyrail::kCols - 1, toyrail::kRows - 1, 5);
  toy().layout = loop;
  control<TrackBar>("TrackBar1").setPosition(24);
  struct Screen {
    double refreshRate;
    int frameMs;
  };
  for (const Screen screen : {Screen{60, 17}, Screen{144, 7}}) {
    SCOPED_TRACE(screen.refreshRate);
    fake.system->refresh = screen.refreshRate;
    control<SpeedButton>("TintoyStartBtn").onClick();
    fake.clock->advance(10);  // the first tick
    const auto& s = toy().trainState();
    auto& loko = control<Image>("lokoimg");
    // On a quiet machine each beat of the running rhythm sounds at its own tick's time.
    const std::int64_t tickZero = fake.clock->now() - s.runDistance;  // tick d is due at tickZero + d
    forgetSounds();
    fake.clock->advance(1000);
    int beats = 0;
    for (const auto& p : fake.sound->played)
      for (int n : {toyrail::kSoundRhythmA, toyrail::kSoundRhythmB})
        if (const auto seg = sound::soundSegment(n); seg && seg->startMs == p.fromMs && seg->endMs == p.toMs) {
          ++beats;
          const int beat = static_cast<int>((p.at - tickZero) % 50);
          EXPECT_TRUE(beat == 0 || beat == 12 || beat == 26) << "at tick " << p.at - tickZero;
        }
    EXPECT_EQ(beats, 60);
    std::vector<std::int64_t> drawn;  // when the picture moved
    auto tick = timer1().onTimer;
    timer1().onTimer = [&] {
      const QPoint before(loko.left(), loko.top());
      tick();
      if (QPoint(loko.left(), loko.top()) == before) return;
      drawn.push_back(fake.clock->now());
      // Drawn where the train stands now.
      EXPECT_EQ(loko.left(), s.trainX - 34);
      EXPECT_EQ(loko.top(), 70 + s.trainY - 34);
    };
    // Wake-ups late by up to 40 ms, 6 ms on average.
    const int lateness[] = {0, 2, 7, 1, 12, 0, 4, 40, 3, 0, 9, 1, 5, 0, 2, 10};
    for (int i = 0; i < 5000; ++i) fake.clock->lateWakeups.push_back(lateness[i % std::size(lateness)]);
    const std::int64_t t0 = fake.clock->now();
    const int d0 = s.runDistance;
    fake.clock->advance(5000);
    fake.clock->lateWakeups.clear();
    EXPECT_TRUE(s.running);
    // One tick a millisecond, give or take the last firing's lateness.
    EXPECT_NEAR(s.runDistance - d0, fake.clock->now() - t0, 41);
    // One picture a frame at most, and most frames have one.
    int twiceInAFrame = 0;
    for (std::size_t i = 1; i < drawn.size(); ++i) twiceInAFrame += drawn[i] / screen.frameMs == drawn[i - 1] / screen.frameMs;
    EXPECT_EQ(twiceInAFrame, 0);
    EXPECT_GT(drawn.size(), 5000u / screen.frameMs / 2);
    timer1().onTimer = tick;
    // Leaving the page ends the run: the next start is a new one.
    main().ReturBtnClick();
    fake.clock->runUntilIdle(1000);
    openPage();
  }
}

TEST_F(ToyPageTest, AnEmptyTableEndsTheRunAtOnceWithDistanceZero) {
  openPage();
  fake.dialogs->click(QStringLiteral("cleanupBtn"));
  control<SpeedButton>("toyresetbtn").onClick();
  forgetSounds();
  control<SpeedButton>("TintoyStartBtn").onClick();
  EXPECT_FALSE(control<Image>("lokoimg").visible());
  fake.clock->runUntilIdle(1000);
  EXPECT_FALSE(toy().trainState().running);
  EXPECT_TRUE(lastPlayedIs(29));
  EXPECT_TRUE(control<Label>("Label8").caption().endsWith(QStringLiteral(" 0"))) << control<Label>("Label8").caption().toStdString();
  EXPECT_FALSE(timer1().armed());
}

// Demo 2's wind marker halts the train for at least 2 s with the horn.
TEST_F(ToyPageTest, TheWindMarkerHaltsTheTrain) {
  openPage();
  fake.dialogs->click(QStringLiteral("DemoBtn2"));
  control<SpeedButton>("toyresetbtn").onClick();
  control<TrackBar>("TrackBar1").setPosition(24);
  control<SpeedButton>("TintoyStartBtn").onClick();
  std::int64_t lastTick = fake.clock->now();
  int lastDistance = 0;
  std::int64_t longestGap = 0;
  for (int i = 0; i < 20000 && toy().trainState().runDistance < 3000; ++i) {
    fake.clock->advance(1);
    if (toy().trainState().runDistance != lastDistance) {
      longestGap = std::max(longestGap, fake.clock->now() - lastTick);
      lastTick = fake.clock->now();
      lastDistance = toy().trainState().runDistance;
    }
  }
  EXPECT_TRUE(toy().trainState().running);
  EXPECT_GE(longestGap, 2000);
}

// What the player reads: the page's labels hold their texts in both languages.
// The photographed tin toy opens the picture puzzle beside the window; leaving the page
// closes it.
TEST_F(ToyPageTest, TheTinToyOpensThePicturePuzzleAndLeavingClosesIt) {
  openPage();
  Form& mini = form("MiniF");
  EXPECT_FALSE(mini.visible());
  control<Image>("TintoyImg").onMouseUp(MouseButton::Left, {}, 100, 100);
  EXPECT_FALSE(mini.visible()) << "only the toy opens it";
  control<Image>("TintoyImg").onMouseUp(MouseButton::Left, {}, 560, 450);
  EXPECT_TRUE(mini.visible());
  control<SpeedButton>("ReturBtn3").onClick();
  EXPECT_FALSE(mini.visible());
}

TEST_F(ToyPageTest, LabelsHoldTheirTextsInBothLanguages) {
  for (bool danish : {true, false}) {
    control<CheckBox>("DKRB").setChecked(danish);
    control<CheckBox>("UKRB").setChecked(!danish);
    main().DKRBClick();
    openPage();
    control<Label>("Label25").setCaption(QStringLiteral("my_layout.txt *"));
    control<Label>("Label8").setCaption(language::FillTemplate(form("TintoyF").get<Label>("distance").caption(), QStringLiteral("#1"), 12345));
    for (const char* name : {"Label7", "Label8", "Label25"}) {
      SCOPED_TRACE(name);
      auto& l = control<Label>(name);
      EXPECT_FALSE(l.caption().isEmpty());
      EXPECT_GT(l.width(), 20);
      EXPECT_GE(l.height(), 12);
      EXPECT_LE(l.left() + l.width(), 700);
      // The labels of the top strip stay clear of the table below and of each other.
      EXPECT_LE(l.top() + l.height(), 70);
    }
    EXPECT_LE(control<Label>("Label7").left() + control<Label>("Label7").width(), control<SpeedButton>("toyresetbtn").left());
    EXPECT_NE(form("TintoyF").get<Label>("distance").caption(), QStringLiteral("distance"));
    EXPECT_EQ(dialog("OpenDialog1").filter, danish ? QStringLiteral("Layoutfiler|*.txt|Alle filer|*.*")
                                                   : QStringLiteral("Layout files|*.txt|All files|*.*"));
    EXPECT_EQ(dialog("SaveDialog1").filter, dialog("OpenDialog1").filter);
    EXPECT_TRUE(control<TrackBar>("TrackBar1").showHint());
    EXPECT_FALSE(control<TrackBar>("TrackBar1").hint().isEmpty());
    main().ReturBtnClick();
  }
}

// The name of the layout file and its mark of changes stand at the top right of the page: a
// long name loses its middle, never the mark, and the painted text ends inside the page in
// both languages at both ratios.
TEST_F(ToyPageTest, TheUnsavedMarkStaysOnThePageWhateverTheFileName) {
  const QString names[] = {QStringLiteral("a.txt"), QStringLiteral("saved_demo1.txt"),
                           QStringLiteral("min_allerførste_bane_med_to_drejeskiver.txt"), QStringLiteral("WWWWWWWWWWWWWW.txt")};
  for (int r = 1; r <= 2; ++r)
    for (bool danish : {true, false}) {
      SCOPED_TRACE(testing::Message() << "ratio " << r << (danish ? " DK" : " UK"));
      ui::Application::instance().destroyForms();
      ui::setPixelRatio(r);
      app::createForms();
      main().FormShow();
      control<CheckBox>(danish ? "DKRB" : "UKRB").setChecked(true);
      main().DKRBClick();
      openPage();
      auto& label = control<Label>("Label25");
      int piece = 0;
      for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        ++piece;  // a piece (0, 0) does not hold yet
        fake.fileDialogs->files = {dir.filePath(name)};
        if (QFile::exists(dir.filePath(name))) fake.dialogs->answer(true);  // saved in an earlier round
        control<SpeedButton>("toysavebtn").onClick();
        const QString saved = label.caption();
        control<SpeedButton>(QStringLiteral("trackbtn%1").arg(piece).toLatin1().constData()).onClick();
        toy().PlaceTile(10, 10);
        const QString shown = label.caption();
        EXPECT_EQ(shown, saved + QStringLiteral(" *")) << "the mark comes without shortening the name";
        if (saved != name) {
          // Shortened in the middle: its start and its end stay.
          EXPECT_TRUE(saved.contains(QChar(0x2026))) << saved.toStdString();
          EXPECT_TRUE(saved.startsWith(name.left(3))) << saved.toStdString();
          EXPECT_TRUE(saved.endsWith(QStringLiteral(".txt"))) << saved.toStdString();
        }
        // The label is as wide as its text, and the text it paints ends inside the page.
        EXPECT_GE(label.width(), label.textWidth(shown));
        EXPECT_LE(label.left() + label.width(), 700);
        const QImage painted = [&] {
          QImage image(label.widget()->size() * r, QImage::Format_ARGB32_Premultiplied);
          image.setDevicePixelRatio(r);
          image.fill(Qt::transparent);
          label.widget()->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
          return image;
        }();
        int right = -1;
        for (int x = 0; x < painted.width(); ++x)
          for (int y = 0; y < painted.height(); ++y)
            if (qAlpha(painted.pixel(x, y)) > 0) right = x;
        ASSERT_GE(right, 0) << "nothing painted";
        EXPECT_LE(label.left() + double(right + 1) / r, 700.0);
      }
      EXPECT_EQ(label.caption().left(1), QStringLiteral("W")) << "a name of wide letters keeps its start";
    }
  ui::setPixelRatio(0);
  ArtCache::instance().clear();
}

// At ratio 2 the page's pictures hold twice the pixels and show the same page, sharp: the
// table top, the laid tiles, the markers, the palette, the buttons and the locomotive on its
// run; the track map the train follows stays in page pixels, and the locomotive stands on
// the drawn rails at both ratios.
TEST_F(ToyPageTest, PicturesFollowTheScreensPixelRatioButTheTrackMapDoesNot) {
  std::map<QString, QImage> at[2];
  QRect loko[2];
  for (int r = 1; r <= 2; ++r) {
    ui::Application::instance().destroyForms();
    ui::setPixelRatio(r);
    ArtCache::instance().clear();
    app::createForms();
    main().FormShow();
    openPage();
    control<TrackBar>("TrackBar1").setPosition(24);
    control<SpeedButton>("TintoyStartBtn").onClick();
    runTicks(150);  // along the top straight and round the first curves
    for (int guard = 0; guard < 200 && toy().trainState().lokoFrame % 9 != 0; ++guard) runTicks(1);
    control<SpeedButton>("TintoyStartBtn").onClick();
    fake.clock->runUntilIdle(1000);  // the tick that ends the run draws the train where it stopped
    auto& grabs = at[r - 1];
    auto* page = dynamic_cast<Control*>(main().find(QStringLiteral("TabSheet5")));
    ASSERT_NE(page, nullptr);
    grabs[QStringLiteral("page")] = ratiocheck::grabAt(page->widget(), r);
    for (const char* name : {"TintoyImg", "TintoyLayout", "soundimg", "timeimg", "lokoimg"})
      grabs[QString::fromLatin1(name)] = control<Image>(name).canvas().image();
    for (const char* name : {"trackbtn3", "toysavebtn", "tintoyplusbtn", "TintoyStartBtn"})
      grabs[QString::fromLatin1(name)] = control<SpeedButton>(name).glyph().image();
    grabs[QStringLiteral("cursor")] = fake.cursors->pictures[toyrail::kPlaceCursor].first;
    loko[r - 1] = control<Image>("lokoimg").widget()->geometry();
    EXPECT_EQ(control<Image>("TintoyImg").canvas().size(), QSize(700, 545)) << "sizes stay in page pixels";
    const QImage& map = form("TintoyF").get<Image>("sportiles").canvas().image();
    EXPECT_EQ(map.devicePixelRatio(), 1.0);
    EXPECT_EQ(map.size(), QSize(87 * 16, 87));

    // The rails drawn on either side of the locomotive's track-map pixel: dark steel 5 page
    // pixels off the centre line, across the direction of travel, give or take a pixel.
    const auto& s = toy().trainState();
    ASSERT_EQ(s.lokoFrame % 9, 0) << "the run stops on a straight";
    const QImage& tiles = control<Image>("TintoyLayout").canvas().image();
    const bool eastWest = s.lokoFrame % 18 == 0;
    int steel = 0;
    for (int side : {-5, 5}) {
      const int px = eastWest ? s.trainX : s.trainX + side, py = eastWest ? s.trainY + side : s.trainY;
      for (int d = -r; d <= r; ++d) {
        const QRgb c = tiles.pixel(px * r + (eastWest ? 0 : d), py * r + (eastWest ? d : 0));
        // Rail steel is a dark grey; the ballast and the sleepers around it are warm browns.
        if (qAlpha(c) == 255 && qRed(c) < 170 && std::abs(qRed(c) - qBlue(c)) < 30 && std::abs(qRed(c) - qGreen(c)) < 30) {
          ++steel;
          break;
        }
      }
    }
    EXPECT_EQ(steel, 2) << "rails beside the locomotive at ratio " << r << ", frame " << s.lokoFrame;
    EXPECT_EQ(control<Image>("lokoimg").left() + 34, s.trainX);
    EXPECT_EQ(control<Image>("lokoimg").top() + 34, 70 + s.trainY);
  }
  ui::setPixelRatio(0);
  ArtCache::instance().clear();
  EXPECT_EQ(loko[0], loko[1]) << "the locomotive stands at the same place at both ratios";
  for (const auto& [name, one] : at[0]) {
    SCOPED_TRACE(name.toStdString());
    EXPECT_TRUE(ratiocheck::sharpAtTwo(one, at[1][name]));
  }
  EXPECT_EQ(fake.cursors->pictures[toyrail::kPlaceCursor].second, QPoint(16, 16)) << "the pin's point";
}

}  // namespace

// ---- the editor: questions, undo, drawing, preview, markers ------------------------------

class ToyEditorTest : public ToyPageTest {
 protected:
  int presses = 0;
  // A press of the left button on the table at layout point (x, y), dragged through
  // `path`, and let go at its end: one press, as the player counts.
  void stroke(int x, int y, std::initializer_list<QPoint> path = {}) {
    ++presses;
    auto& table = control<Image>("TintoyLayout");
    table.onMouseDown(MouseButton::Left, Shift{}, x, y);
    for (const QPoint& p : path) table.onMouseMove(Shift{.left = true}, p.x(), p.y());
    const QPoint end = path.size() ? *(path.end() - 1) : QPoint(x, y);
    table.onMouseUp(MouseButton::Left, Shift{}, end.x(), end.y());
  }
  void choose(int button) {
    ++presses;
    control<SpeedButton>(QStringLiteral("trackbtn%1").arg(button).toLatin1().constData()).onClick();
  }
  static QPoint mid(int col, int row) { return {87 * col + 43, 87 * row + 43}; }
  void lay(int button, std::initializer_list<QPoint> cells) {
    choose(button);
    for (const QPoint& c : cells) stroke(c.x(), c.y());
  }
};

// A figure of eight... laid the quick way: the crossing drawn round the whole ring in one
// stroke (a crossing carries the train straight on both ways), then the four corners.
TEST_F(ToyEditorTest, ALoopDrawnInFewPressesIsUndoneRedoneAndSavedByteForByte) {
  openPage();
  fake.dialogs->click(QStringLiteral("cleanupBtn"));
  control<SpeedButton>("toyresetbtn").onClick();
  ASSERT_EQ(toy().layout, toyrail::Layout{});
  const toyrail::Layout empty = toy().layout;
  choose(2);
  stroke(mid(0, 0).x(), mid(0, 0).y(), {mid(3, 0), mid(3, 2), mid(0, 2), mid(0, 1)});
  lay(7, {mid(0, 0)});
  lay(4, {mid(3, 0)});
  lay(6, {mid(0, 2)});
  lay(5, {mid(3, 2)});
  EXPECT_LT(presses, 15);
  const char* rows[] = {"7|2|2|4|0|0|0|", "2|0|0|2|0|0|0|", "6|2|2|5|0|0|0|"};
  for (int r = 0; r < 3; ++r) EXPECT_EQ(toy().layout.kind[r], toyrail::ReadRow(rows[r])) << "row " << r;
  const toyrail::Layout laid = toy().layout;
  // The train goes round and round.
  control<TrackBar>("TrackBar1").setPosition(24);
  control<SpeedButton>("TintoyStartBtn").onClick();
  runTicks(2000);
  EXPECT_TRUE(toy().trainState().running);
  control<SpeedButton>("TintoyStartBtn").onClick();
  fake.clock->runUntilIdle(1000);
  // Five steps: the stroke and the four corners.
  int undone = 0;
  while (toy().editor().canUndo() && toy().layout != empty) {
    control<SpeedButton>("toyundobtn").onClick();
    ++undone;
  }
  EXPECT_EQ(undone, 5);
  EXPECT_EQ(toy().layout, empty);
  EXPECT_TRUE(control<SpeedButton>("toyredobtn").enabled());
  for (int i = 0; i < undone; ++i) control<SpeedButton>("toyredobtn").onClick();
  EXPECT_EQ(toy().layout, laid);
  EXPECT_FALSE(control<SpeedButton>("toyredobtn").enabled());
  const QString a = dir.filePath(QStringLiteral("loop.txt"));
  fake.fileDialogs->files = {a};
  control<SpeedButton>("toysavebtn").onClick();
  EXPECT_EQ(readFile(a), QByteArray("7|2|2|4|0|0|0|\r\n2|0|0|2|0|0|0|\r\n6|2|2|5|0|0|0|\r\n0|0|0|0|0|0|0|\r\n"
                                    "0|0|0|0|0|0|0|\r\nSRL=600\r\nSRT=310\r\nTRL=646\r\nTRT=316\r\n"));
  EXPECT_FALSE(toy().unsaved());
  // Undone past the save the mark comes back, and goes again when redone.
  control<SpeedButton>("toyundobtn").onClick();
  EXPECT_EQ(control<Label>("Label25").caption(), QStringLiteral("loop.txt *"));
  int key = 'Y';
  toy().keyDown(key, Shift{.ctrl = true});
  EXPECT_EQ(control<Label>("Label25").caption(), QStringLiteral("loop.txt"));
}

// Loading, a demo, the cleared table and closing the game ask first while the table has
// unsaved changes: yes saves (through the save dialog), no throws the changes away, the
// third answer stays.
TEST_F(ToyEditorTest, UnsavedChangesAreNeverLostWithoutAQuestion) {
  const QString b = writeFile("b.txt", "1|1|1");
  openPage();
  // Without changes nothing is asked.
  fake.fileDialogs->files = {b};
  control<SpeedButton>("toyloadbtn").onClick();
  EXPECT_TRUE(fake.dialogs->shown.empty());
  EXPECT_EQ(toy().layout.at(2, 0), 1);
  EXPECT_TRUE(main().FormCloseQuery());
  const auto dirty = [&] {
    lay(toy().layout.at(6, 4) % 3 + 1, {mid(6, 4)});  // never back to a table saved before
    toy().DropChoice();
  };

  struct Case {
    const char* what;
    std::function<void()> act;  // the action; its scripted menu answer comes before the question
    const char* answer;
    bool saveDialogCancelled;
    bool goesOn;  // the action happened (or the window may close)
  };
  bool closeAllowed = false;
  const auto load = [&] { fake.fileDialogs->files.push_back(b); control<SpeedButton>("toyloadbtn").onClick(); };
  const auto demo3 = [&] {
    fake.dialogs->answers.push_front([](Form& f) {
      static_cast<dialog::TTogDlg&>(f).DemoChoice = 3;
      return true;
    });
    control<SpeedButton>("toyresetbtn").onClick();
  };
  const auto close = [&] { closeAllowed = main().FormCloseQuery(); };
  const Case cases[] = {
      {"load, stay", load, "FortrydBtn", false, false},
      {"load, discard", load, "NejBtn", false, true},
      {"demo, stay", demo3, "FortrydBtn", false, false},
      {"demo, save", demo3, "JaBtn", false, true},
      {"demo, save cancelled", demo3, "JaBtn", true, false},
      {"close, stay", close, "FortrydBtn", false, false},
      {"close, save cancelled", close, "JaBtn", true, false},
      {"close, save", close, "JaBtn", false, true},
      {"close, discard", close, "NejBtn", false, true},
  };
  int saved = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dirty();
    ASSERT_TRUE(toy().unsaved());
    const toyrail::Layout before = toy().layout;
    fake.dialogs->shown.clear();
    fake.dialogs->click(QString::fromLatin1(c.answer));
    const QString target = dir.filePath(QStringLiteral("s%1.txt").arg(saved));
    fake.fileDialogs->files = {};
    if (std::string_view(c.answer) == "JaBtn") fake.fileDialogs->files.push_back(c.saveDialogCancelled ? QString() : target);
    closeAllowed = false;
    c.act();
    ASSERT_FALSE(fake.dialogs->shown.empty());
    EXPECT_EQ(fake.dialogs->shown.back().form, QStringLiteral("TogDlg"));
    EXPECT_TRUE(fake.dialogs->answers.empty()) << "the question was asked";
    if (std::string_view(c.answer) == "JaBtn" && !c.saveDialogCancelled) {
      EXPECT_TRUE(readFile(target).startsWith(toyrail::LayoutFileText(before).substr(0, 14).c_str()));
      ++saved;
    }
    if (std::string_view(c.what).starts_with("close")) {
      EXPECT_EQ(closeAllowed, c.goesOn);
    } else if (c.goesOn) {
      EXPECT_NE(toy().layout, before);
    } else {
      EXPECT_EQ(toy().layout, before) << "the table stays as it was";
    }
    fake.fileDialogs->files.clear();
  }
  // The third button is the panel's safe answer: Escape and the close box take it too.
  dirty();
  fake.dialogs->answers.push_back([this](Form& f) {
    int key = kKeyEscape;
    dlg().FormKeyDown(key, Shift{});
    return f.modalResult();
  });
  EXPECT_FALSE(main().FormCloseQuery());
  fake.dialogs->answers.push_back([](Form& f) {
    f.onClose();
    return f.modalResult();
  });
  EXPECT_FALSE(main().FormCloseQuery());
  // The question panel is the overwrite question again afterwards: two buttons, its text.
  EXPECT_FALSE(dlg().get<Control>(QStringLiteral("FortrydBtn")).visible());
  EXPECT_NE(dlg().get<Label>(QStringLiteral("Label7")).caption(), form("TintoyF").get<Label>("savefirst").caption());
}

TEST_F(ToyEditorTest, TheChosenPieceIsPreviewedUnderThePointer) {
  for (int r = 1; r <= 2; ++r) {
    SCOPED_TRACE(testing::Message() << "ratio " << r);
    ui::Application::instance().destroyForms();
    ui::setPixelRatio(r);
    app::createForms();
    main().FormShow();
    app::finishStartUp();
    openPage();
    auto& table = control<Image>("TintoyLayout");
    const auto alphaAt = [&](QPoint p) { return qAlpha(table.canvas().image().pixel(p * r)); };
    const QPoint empty = mid(5, 0) + QPoint(0, -20);  // an empty cell, off the guide dashes
    table.onMouseMove(Shift{}, empty.x(), empty.y());
    EXPECT_EQ(toy().previewCell(), std::pair(-1, -1)) << "nothing chosen, nothing shown";
    EXPECT_EQ(alphaAt(mid(5, 0)), 0);
    choose(1);  // the straight across runs through the cell's middle
    table.onMouseMove(Shift{}, empty.x(), empty.y());
    EXPECT_EQ(toy().previewCell(), std::pair(5, 0));
    const int faint = alphaAt(mid(5, 0));
    EXPECT_GT(faint, 0);
    EXPECT_EQ(toy().layout.at(5, 0), 0) << "shown, not laid";
    // Faint: a laid straight covers its cell's middle more.
    toy().PlaceTile(mid(5, 0).x(), mid(5, 0).y());
    EXPECT_LT(faint, alphaAt(mid(5, 0)));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(table.widget(), &leave);
    EXPECT_EQ(toy().previewCell(), std::pair(-1, -1));
    table.onMouseMove(Shift{}, mid(6, 1).x(), mid(6, 1).y());
    EXPECT_EQ(toy().previewCell(), std::pair(6, 1));
    toy().DropChoice();
    EXPECT_EQ(toy().previewCell(), std::pair(-1, -1));
    EXPECT_EQ(alphaAt(mid(6, 1)), 0);
  }
  ui::setPixelRatio(0);
  ArtCache::instance().clear();
}

TEST_F(ToyEditorTest, AMarkerDraggedPastTheEdgeStaysOnThePageAndIsOneStep) {
  openPage();
  auto& key = control<Image>("timeimg");
  struct Case {
    QPoint by;  // pointer moves from the marker's centre
    QPoint at;  // where the marker ends
  };
  // From the parking place, then each from where the last one left it.
  const Case cases[] = {{{5000, 5000}, {660, 505}}, {{-5000, -5000}, {0, 0}}, {{100, 80}, {100, 80}}};
  for (const Case& c : cases) {
    key.onMouseDown(MouseButton::Left, Shift{}, 20, 20);
    key.onMouseMove(Shift{.left = true}, 20 + c.by.x(), 20 + c.by.y());
    key.onMouseUp(MouseButton::Left, Shift{}, 20, 20);
    EXPECT_EQ(QPoint(key.left(), key.top()), c.at);
    EXPECT_EQ(QPoint(toy().layout.wind.left, toy().layout.wind.top), c.at);
  }
  control<SpeedButton>("toyundobtn").onClick();
  control<SpeedButton>("toyundobtn").onClick();
  control<SpeedButton>("toyundobtn").onClick();
  EXPECT_EQ(toy().layout.wind, toyrail::kWindParked) << "each drag was one step";
  EXPECT_EQ(key.left(), toyrail::kWindParked.left);
  // A file may still say anywhere: the position is kept as the file has it.
  fake.fileDialogs->files = {writeFile("far.txt", "0\r\nTRL=-900\r\nTRT=4000\r\n")};
  control<SpeedButton>("toyloadbtn").onClick();
  EXPECT_EQ(toy().layout.wind, (toyrail::MarkerPos{-900, 4000}));
}
