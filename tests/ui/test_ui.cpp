// The layer over Qt: timers in virtual time, the canvas, forms and their components.
#include <gtest/gtest.h>

#include "support/Fakes.h"
#include "ui/Form.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QWidget>

#include "ui/PluginSoundPlayer.h"
#include "ui/System.h"

using namespace ui;

namespace {

struct UiTest : testing::Test {
  fakes::FakePorts f = fakes::installFakePorts();
};

TEST_F(UiTest, TimerTicksOnceAndHandlerCanRearmWithNextState) {
  Form form("F", "TF");
  form.build({{.name = "Timer1", .kind = Kind::Timer}});
  auto& t = form.get<Timer>("Timer1");
  std::vector<std::pair<int, std::int64_t>> seen;  // (state, time)
  t.onTimer = [&] {
    EXPECT_FALSE(t.armed()) << "a tick disarms the timer before its handler runs";
    seen.push_back({t.tag(), f.clock->now()});
    if (t.tag() < 3) {
      t.setTag(t.tag() + 1);
      t.setInterval(100);
    }
  };
  t.setTag(1);
  t.setInterval(50);
  f.clock->advance(10'000);
  EXPECT_EQ(seen, (std::vector<std::pair<int, std::int64_t>>{{1, 50}, {2, 150}, {3, 250}}));
  EXPECT_FALSE(f.clock->anyArmed());
}

TEST_F(UiTest, PauseInsideHandlerFiresOtherTimersInOrder) {
  Form form("F", "TF");
  form.build({{.name = "A", .kind = Kind::Timer}, {.name = "B", .kind = Kind::Timer}});
  auto& a = form.get<Timer>("A");
  auto& b = form.get<Timer>("B");
  QStringList log;
  a.onTimer = [&] {
    log << "a-start";
    ui::clock().pause(500);  // an in-place animation lets the other timer tick meanwhile
    log << "a-end";
  };
  b.onTimer = [&] { log << QString("b@%1").arg(f.clock->now()); };
  a.setInterval(100);
  b.setInterval(300);
  f.clock->advance(1000);
  EXPECT_EQ(log, (QStringList{"a-start", "b@300", "a-end"}));
  EXPECT_EQ(f.clock->now(), 1000);
}

TEST_F(UiTest, StoppedTimerNeverTicks) {
  Form form("F", "TF");
  form.build({{.name = "T", .kind = Kind::Timer}});
  auto& t = form.get<Timer>("T");
  int ticks = 0;
  t.onTimer = [&] { ++ticks; };
  t.setInterval(100);
  t.setInterval(0);
  f.clock->advance(1000);
  EXPECT_EQ(ticks, 0);
}

// Steady pacing: every wake-up below comes 7 ms late and every step works 5 ms, yet the
// states and the waits keep their stated rhythm; input starts a fresh pace.
TEST_F(UiTest, LateWakeUpsAreMadeUpAtTheNextStep) {
  Form form("F", "TF");
  form.build({{.name = "Clock", .kind = Kind::Timer}, {.name = "Anim", .kind = Kind::Timer}});
  auto& tick = form.get<Timer>("Clock");
  auto& anim = form.get<Timer>("Anim");
  f.clock->lateWakeups.assign(100, 7);
  std::vector<std::int64_t> dues, seen;
  tick.onTimer = [&] {
    dues.push_back(tick.due());
    seen.push_back(f.clock->now());
    f.clock->work(5);
    if (dues.size() < 10) tick.setInterval(1000);
  };
  std::vector<std::int64_t> waitsEnded;
  anim.onTimer = [&] {
    for (int i = 0; i < 6; ++i) {
      f.clock->work(5);
      ui::clock().pause(30);
      waitsEnded.push_back(f.clock->now());
    }
  };
  tick.setInterval(1000);
  f.clock->advance(20'000);
  // The 1000 ms tick does not drift: due on the second, woken 7 ms after it.
  ASSERT_EQ(dues.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(dues[i], 1000 * (i + 1));
    EXPECT_EQ(seen[i], 1000 * (i + 1) + 7);
  }
  // An animation's six 30 ms waits end on their stated deadlines from its tick, each
  // late wake-up made up at the next wait.
  const std::int64_t start = f.clock->now();
  anim.setInterval(100);
  f.clock->advance(1000);
  ASSERT_EQ(waitsEnded.size(), 6u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(waitsEnded[i], start + 100 + 30 * (i + 1) + 7) << i;
  // A stall longer than a wait never makes a deadline lie before now.
  f.clock->lateWakeups.clear();
  waitsEnded.clear();
  f.clock->onPause = [&](int) { f.clock->work(waitsEnded.empty() ? 50 : 0); };
  anim.setInterval(100);
  f.clock->advance(1000);
  ASSERT_EQ(waitsEnded.size(), 6u);
  const std::int64_t stalled = f.clock->now() - 1000;
  EXPECT_EQ(waitsEnded[0], stalled + 100 + 5 + 50);
  EXPECT_EQ(waitsEnded[5] - waitsEnded[0], 150);
  // Fresh input counts from now, not from the last deadline long past.
  f.clock->onPause = nullptr;
  const std::int64_t before = f.clock->now();
  ui::clock().pause(30);
  EXPECT_EQ(f.clock->now(), before + 30);
}

// How long the calling thread has waited for a CPU while ready to run, in nanoseconds,
// from the kernel's scheduler statistics; -1 where the kernel keeps none.
std::int64_t runQueueWaitNs() {
  QFile f(QStringLiteral("/proc/thread-self/schedstat"));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const QList<QByteArray> fields = f.readAll().simplified().split(' ');
  bool ok = false;
  const std::int64_t ns = fields.size() > 1 ? fields[1].toLongLong(&ok) : -1;
  return ok ? ns : -1;
}

// The production clock on the real event loop: a timer state that runs six 30 ms waits
// with 6 ms of work before each ends 180 ms after the state was due, and a 40 ms state
// re-armed ten times keeps its pace. A run counts only if the kernel let the test have a
// CPU soon whenever it woke (less than 15 ms of waiting in all, outside the work): on a
// machine busy with other work a wake-up comes as late as the kernel pleases, and a run
// measured then says nothing about the clock. The waits and the ticks count run by run,
// each on its own. Every figure is the best of the runs that count (the test stops once
// all are in bounds, and skips when no run of 20 could count), and each bound leaves
// room for a late last wake-up while still telling paced (180 and 400 ms) from unpaced
// (over 216 and 454 ms). The pacing logic itself, with late wake-ups of every size, is
// checked in virtual time above.
TEST(QtClockPacing, StatedWaitsKeepTheirSumInRealTime) {
  ui::installQtPorts();
  Form form("F", "TF");
  form.build({{.name = "T", .kind = Kind::Timer}});
  auto& t = form.get<Timer>("T");
  // Time the kernel kept the test from a CPU while it was working: that delays nothing
  // the test measures, unlike a wait for a CPU after a wake-up.
  std::int64_t waitedInWork = 0;
  auto busy = [&waitedInWork](int ms) {
    const std::int64_t waited = runQueueWaitNs();
    QElapsedTimer w;
    w.start();
    while (w.elapsed() < ms) {
    }
    waitedInWork += runQueueWaitNs() - waited;
  };
  auto runUntil = [](const bool& done) {
    while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  };
  // Counted from the end of each step's work they would take 216 ms and 454 ms; a wait
  // that overran its deadline moves the pace point on (a deadline never lies before now).
  // Deadlines are whole milliseconds of the clock, so a fresh one may come 1 ms early.
  constexpr qint64 kWaitsLow = 179, kWaitsHigh = 200, kTicksLow = 399, kTicksHigh = 420;
  constexpr std::int64_t kQuietNs = 15'000'000;
  constexpr int kMaxRuns = 20;
  std::int64_t bestPace = 1'000'000;
  qint64 bestWaits = 1'000'000, bestTicks = 1'000'000;
  auto allInBounds = [&] {
    return bestPace == 180 && bestWaits >= kWaitsLow && bestWaits <= kWaitsHigh && bestTicks >= kTicksLow &&
           bestTicks <= kTicksHigh;
  };
  // Lowest over the runs, but a run that came in under the paced figure must fail.
  auto keepBest = [](qint64& best, qint64 v, qint64 low) { best = v < low ? v : std::min(best, v); };
  // A phase counts when, outside its work, it waited for a CPU less than kQuietNs in all.
  std::int64_t phaseFrom = 0;
  auto startPhase = [&] {
    phaseFrom = runQueueWaitNs();
    waitedInWork = 0;
  };
  auto phaseQuiet = [&] { return phaseFrom < 0 || runQueueWaitNs() - phaseFrom - waitedInWork < kQuietNs; };
  int runs = 0, countedWaits = 0, countedTicks = 0;
  while (runs < kMaxRuns && !allInBounds()) {
    ++runs;
    startPhase();
    bool done = false;
    std::int64_t pace = 0;
    t.onTimer = [&] {
      const std::int64_t due = t.due();
      for (int i = 0; i < 6; ++i) {
        busy(6);
        ui::clock().pause(30);
      }
      // However late the wake-ups, as long as none overran a wait, the step's pace point
      // is its stated deadline.
      pace = ui::clock().paceFrom() - due;
      done = true;
    };
    QElapsedTimer e;
    e.start();
    t.setInterval(10);
    runUntil(done);
    const qint64 waits = e.elapsed() - 10;
    if (phaseQuiet()) {
      ++countedWaits;
      bestPace = pace < 180 ? pace : std::min(bestPace, pace);
      keepBest(bestWaits, waits, kWaitsLow);
    }
    startPhase();
    int ticks = 0;
    done = false;
    qint64 tenth = 0;
    t.onTimer = [&] {
      if (++ticks == 10) {
        tenth = e.elapsed();
        done = true;
        return;
      }
      busy(6);
      t.setInterval(40);
    };
    e.restart();
    t.setInterval(40);
    runUntil(done);
    if (phaseQuiet()) {
      ++countedTicks;
      keepBest(bestTicks, tenth, kTicksLow);
    }
  }
  fakes::installFakePorts();
  testing::Test::RecordProperty("runs", runs);
  testing::Test::RecordProperty("countedWaits", countedWaits);
  testing::Test::RecordProperty("countedTicks", countedTicks);
  if (countedWaits == 0 && countedTicks == 0)
    GTEST_SKIP() << "the machine was too busy to measure: in " << runs << " runs the test never had a CPU when it woke";
  SCOPED_TRACE(testing::Message() << runs << " runs, " << countedWaits << " with the waits counted, " << countedTicks
                                  << " with the ticks counted");
  if (countedWaits > 0) {
    EXPECT_EQ(bestPace, 180);
    EXPECT_GE(bestWaits, kWaitsLow);
    EXPECT_LE(bestWaits, kWaitsHigh);
  }
  if (countedTicks > 0) {
    EXPECT_GE(bestTicks, kTicksLow);
    EXPECT_LE(bestTicks, kTicksHigh);
  }
}

// Canvases work in page pixels at every device pixel ratio: a 2x canvas holds four device
// pixels for each page pixel, and every operation addresses page pixels.
class CanvasAtRatio : public testing::TestWithParam<qreal> {
 protected:
  void SetUp() override { setPixelRatio(GetParam()); }
  void TearDown() override { setPixelRatio(0); }
};

TEST_P(CanvasAtRatio, FloodFillPaintsOnlyTheConnectedAreaOfTheTargetColour) {
  Canvas c;
  c.setSize(9, 5);
  EXPECT_EQ(c.image().size(), QSize(9, 5) * GetParam());
  EXPECT_EQ(c.size(), QSize(9, 5));
  c.fillRect({0, 0, 9, 5}, 0);             // black frame
  c.fillRect({1, 1, 3, 3}, rgb(1, 2, 3));  // left inside
  c.fillRect({5, 1, 3, 3}, rgb(1, 2, 3));  // right inside, not connected
  c.floodFill(1, 1, rgb(0, 255, 0), rgb(1, 2, 3));
  EXPECT_EQ(c.pixel(2, 2), rgb(0, 255, 0));
  EXPECT_EQ(c.pixel(3, 3), rgb(0, 255, 0));
  EXPECT_EQ(c.image().pixel(c.image().width() * 4 / 9 - 1, c.image().height() * 4 / 5 - 1), qRgb(0, 255, 0))
      << "the last device pixel of the area";
  EXPECT_EQ(c.pixel(6, 2), rgb(1, 2, 3));
  EXPECT_EQ(c.pixel(0, 0), 0);
  // Starting on another colour changes nothing.
  c.floodFill(0, 0, rgb(9, 9, 9), rgb(1, 2, 3));
  EXPECT_EQ(c.pixel(0, 0), 0);
  EXPECT_EQ(c.pixel(-1, 0), -1);
  EXPECT_EQ(c.pixel(9, 0), -1);
  c.setPixel(8, 4, rgb(7, 7, 7));
  EXPECT_EQ(c.image().pixel(c.image().width() - 1, c.image().height() - 1), qRgb(7, 7, 7));
}

TEST_P(CanvasAtRatio, CopyRectTakesASourceRectangleInPageUnitsFromAStripOfAnyRatio) {
  for (qreal sourceRatio : {1.0, 2.0}) {
    SCOPED_TRACE(sourceRatio);
    QImage strip(QSize(20, 4) * sourceRatio, QImage::Format_ARGB32_Premultiplied);
    strip.setDevicePixelRatio(sourceRatio);
    strip.fill(Qt::red);
    for (int y = 0; y < strip.height(); ++y)
      for (int x = strip.width() / 2; x < strip.width(); ++x) strip.setPixel(x, y, qRgb(0, 0, 255));
    Canvas c;
    c.setSize(10, 4);
    c.copyRect({0, 0, 10, 4}, strip, {10, 0, 10, 4});
    EXPECT_EQ(c.pixel(0, 0), rgb(0, 0, 255));
    EXPECT_EQ(c.pixel(9, 3), rgb(0, 0, 255));
    c.fillRect({0, 0, 10, 4}, rgb(0, 0, 0));
    c.draw(2, 0, strip, {8, 0, 4, 4});
    EXPECT_EQ(c.pixel(3, 1), rgb(255, 0, 0));
    EXPECT_EQ(c.pixel(4, 1), rgb(0, 0, 255));
    EXPECT_EQ(c.pixel(6, 1), rgb(0, 0, 0));
    Canvas copy;
    copy.assign(c.image());
    EXPECT_EQ(copy.size(), QSize(10, 4)) << "a picture keeps its page size";
  }
}

INSTANTIATE_TEST_SUITE_P(Ratios, CanvasAtRatio, testing::Values(1.0, 2.0));

TEST_F(UiTest, FormListsComponentsInCreationOrderWithParentsAndHints) {
  Form form("Form9", "TForm9");
  form.setShowHint(false);
  form.build({
      {.name = "Pages", .kind = Kind::PageControl, .width = 100, .height = 100},
      {.name = "Sheet1", .kind = Kind::TabSheet, .parent = "Pages"},
      {.name = "Sheet2", .kind = Kind::TabSheet, .parent = "Pages"},
      {.name = "Opts", .kind = Kind::Panel, .parent = "Sheet1", .showHint = true},
      {.name = "Box", .kind = Kind::CheckBox, .parent = "Opts", .caption = "Lyd", .hint = "lyd til"},
      {.name = "Lbl", .kind = Kind::Label, .parent = "Sheet2", .tag = 7},
      {.name = "Menu", .kind = Kind::PopupMenu},
      {.name = "Item", .kind = Kind::MenuItem, .parent = "Menu", .caption = "Vis"},
  });
  QStringList names;
  for (const auto& c : form.components()) names << c->name();
  EXPECT_EQ(names, (QStringList{"Pages", "Sheet1", "Sheet2", "Opts", "Box", "Lbl", "Menu", "Item"}));
  auto& box = form.get<CheckBox>("Box");
  EXPECT_TRUE(box.showHint()) << "a control takes its parent's hint switch";
  EXPECT_EQ(box.widget()->toolTip(), "lyd til");
  EXPECT_EQ(box.caption(), "Lyd");
  EXPECT_FALSE(form.get<Label>("Lbl").showHint());
  EXPECT_EQ(form.get<Label>("Lbl").caption(), "Lbl") << "a label's built-in caption is its name";
  EXPECT_EQ(form.get<Label>("Lbl").tag(), 7);
  EXPECT_THROW(form.get<Label>("Box"), std::logic_error);
}

// Controls a window does not need at once are made when a name not made yet is looked
// up (or the window lists or shows them): once, and the application hears of it. They
// take their place in the listing where they were deferred, before the controls declared
// after them, whenever they are made.
TEST_F(UiTest, DeferredControlsAreMadeOnceWhenFirstNeeded) {
  int made = 0;
  QStringList heard;
  Application::instance().contentMade = [&](Form& f, std::size_t first, std::size_t last) {
    heard << QStringLiteral("%1 %2-%3").arg(f.name()).arg(first).arg(last);
  };
  Form form("F", "TF");
  form.build({{.name = "Template", .kind = Kind::Label}});
  form.deferContent([&] {
    ++made;
    form.build({{.name = "Strip", .kind = Kind::Image, .width = 40, .height = 10},
                {.name = "Box", .kind = Kind::CheckBox, .parent = "Strip"}});
  });
  form.build({{.name = "After", .kind = Kind::Edit}});
  EXPECT_FALSE(form.contentMade());
  EXPECT_NE(form.find("Template"), nullptr);
  EXPECT_NE(form.find("After"), nullptr);
  EXPECT_EQ(made, 0) << "a control made at once is found without making the rest";
  EXPECT_EQ(form.madeComponents().size(), 2u);
  Component* after = form.find("After");
  EXPECT_NE(form.find("Box"), nullptr);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(heard, QStringList{"F 1-3"}) << "told where the new components stand";
  EXPECT_EQ(form.find("Nothing"), nullptr);
  form.makeContent();
  QStringList names;
  for (const auto& c : form.components()) names << c->name();
  EXPECT_EQ(names, (QStringList{"Template", "Strip", "Box", "After"}));
  EXPECT_EQ(form.find("After"), after) << "a control moved in the listing is the same control";
  EXPECT_EQ(made, 1);

  Form other("G", "TG");
  other.deferContent([&] { ++made; });
  other.show();
  EXPECT_EQ(made, 2) << "showing a window makes its controls first";
  Application::instance().contentMade = nullptr;
}

// Key preview: a key pressed in a window goes to that window's form before the focused
// control, and to no other form; a key the form takes goes no further.
TEST_F(UiTest, KeyPreviewGoesToTheFormOfTheWindowOnly) {
  Form a("A", "TA"), b("B", "TB");
  QStringList seen;
  for (Form* f : {&a, &b}) {
    f->keyPreview = true;
    f->onKeyDown = [f, &seen](int& key, Shift) {
      seen << f->name() + QString::number(key);
      key = 0;  // taken
    };
  }
  a.build({{.name = "Ed", .kind = Kind::Edit, .width = 60, .height = 22}});
  QWidget* edit = a.get<Edit>("Ed").widget();
  a.show();
  QApplication::setActiveWindow(a.widget());
  edit->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), edit);
  QKeyEvent onA(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
  QCoreApplication::sendEvent(edit, &onA);
  EXPECT_EQ(seen, QStringList{"A81"});
  EXPECT_EQ(a.get<Edit>("Ed").text(), QString()) << "the form took the key";

  b.show();
  QApplication::setActiveWindow(b.widget());
  b.widget()->setFocus();
  QKeyEvent onB(QEvent::KeyPress, Qt::Key_W, Qt::NoModifier, QStringLiteral("w"));
  QCoreApplication::sendEvent(b.widget(), &onB);
  EXPECT_EQ(seen, (QStringList{"A81", "B87"}));
}

TEST_F(UiTest, PageSwitchRunsHideOfTheOldPageThenShowOfTheNew) {
  Form form("F", "TF");
  form.build({{.name = "PC", .kind = Kind::PageControl},
              {.name = "T1", .kind = Kind::TabSheet, .parent = "PC"},
              {.name = "T2", .kind = Kind::TabSheet, .parent = "PC"}});
  auto& t1 = form.get<TabSheet>("T1");
  auto& t2 = form.get<TabSheet>("T2");
  QStringList log;
  t1.onShow = [&] { log << "show1"; };
  t1.onHide = [&] { log << "hide1"; };
  t2.onShow = [&] { log << "show2"; };
  t1.show();
  t2.show();
  t2.show();  // already shown: nothing runs
  EXPECT_EQ(log, (QStringList{"show1", "hide1", "show2"}));
  EXPECT_TRUE(t2.isActive());
}

// A combo box's drop-down list is built when it first opens, not when the form sets the
// box's font; it still opens in that font.
TEST_F(UiTest, AComboBoxListIsBuiltWhenItOpensInTheBoxFont) {
  Form form("F", "TF");
  form.build({{.name = "Box", .kind = Kind::ComboBox, .width = 120, .height = 24, .bold = true}});
  auto& box = form.get<ComboBox>("Box");
  box.addItem("one");
  box.addItem("two");
  auto* qbox = static_cast<QComboBox*>(box.widget());
  ASSERT_TRUE(qbox->font().bold());
  EXPECT_EQ(qbox->findChild<QAbstractItemView*>(), nullptr) << "no list before it opens";
  form.show();
  qbox->showPopup();
  auto* view = qbox->findChild<QAbstractItemView*>();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->font().bold());
  EXPECT_EQ(view->model()->rowCount(), 2);
  qbox->hidePopup();
}

// The bus is given up only where both D-Bus libraries would fail to find one: no address,
// no user bus in the runtime folder, no runnable dbus-launch in their folder or on PATH.
TEST(SessionBus, UnreachableOnlyWhereNoAddressNoUserBusAndNoDbusLaunch) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const QString empty = root.filePath("empty"), tools = root.filePath("tools"), other = root.filePath("other");
  const QString runtime = root.filePath("runtime"), userBus = root.filePath("userbus");
  for (const QString& d : {empty, tools, other, runtime, userBus}) ASSERT_TRUE(QDir().mkpath(d));
  auto makeFile = [](const QString& name) {
    QFile f(name);
    return f.open(QIODevice::WriteOnly);
  };
  ASSERT_TRUE(makeFile(tools + "/dbus-launch"));
  ASSERT_TRUE(QFile::setPermissions(tools + "/dbus-launch", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  ASSERT_TRUE(makeFile(other + "/dbus-launch"));  // there, but not executable
  ASSERT_TRUE(makeFile(userBus + "/bus"));

  struct Case {
    const char* what;
    SessionBusLookup lookup;
    bool unreachable;
  };
  const Case cases[] = {
      {"nothing anywhere", {"", runtime, empty + ":" + other, empty}, true},
      {"no runtime folder, empty PATH", {"", "", "", empty}, true},
      {"an address", {"unix:path=/run/user/1000/bus", runtime, empty, empty}, false},
      {"the user's bus", {"", userBus, empty, empty}, false},
      {"dbus-launch on PATH", {"", runtime, other + ":" + tools, empty}, false},
      {"dbus-launch where the libraries look first", {"", runtime, empty, tools}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(sessionBusUnreachable(c.lookup), c.unreachable) << c.what;
}

TEST(Random, SameSeedSameDrawsAndEveryOutcomeReached) {
  Pcg32Random a(42), b(42);
  std::vector<int> counts(7);
  for (int i = 0; i < 7000; ++i) {
    int x = a.below(7);
    ASSERT_EQ(x, b.below(7));
    ASSERT_GE(x, 0);
    ASSERT_LT(x, 7);
    ++counts[x];
  }
  for (int c : counts) EXPECT_GT(c, 800);
  EXPECT_EQ(a.below(0), 0);
}

}  // namespace

namespace {

// The game's sound port loads its player from a plugin beside the executable; a test
// binary has none there, which is the case of a machine without the plugin.
TEST(PluginSoundPlayer, WithoutThePluginEveryNotifiedPlayFailsFromTheEventLoop) {
  ui::PluginSoundPlayer player;
  int failures = 0;
  player.failed = [&] { ++failures; };
  EXPECT_FALSE(player.open(QStringLiteral("/nonexistent/tog.wav")));
  QTemporaryFile wav;
  ASSERT_TRUE(wav.open());
  EXPECT_TRUE(player.open(wav.fileName())) << "the file is remembered until the player loads";
  player.play(0, 100, true);
  EXPECT_EQ(failures, 0) << "never from inside play()";
  QCoreApplication::processEvents();
  EXPECT_EQ(failures, 1);
  player.play(0, 100, false);
  QCoreApplication::processEvents();
  EXPECT_EQ(failures, 1) << "a play without notify reports nothing";
}

}  // namespace

namespace {

TEST_F(UiTest, ALabelTakesALeftClickInsideIt) {
  Form form("F", "TF");
  form.build({{.name = "Count", .kind = Kind::Label, .caption = " x 3"}});
  auto& label = form.get<Label>("Count");
  int clicks = 0;
  label.onClick = [&] { ++clicks; };
  auto release = [&](Qt::MouseButton b, QPointF at) {
    QMouseEvent e(QEvent::MouseButtonRelease, at, label.widget()->mapToGlobal(at), b, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(label.widget(), &e);
  };
  release(Qt::LeftButton, {2, 2});
  release(Qt::RightButton, {2, 2});
  release(Qt::LeftButton, {-5, 2});
  EXPECT_EQ(clicks, 1);
}

}  // namespace

namespace {

// The widget's own geometry is what gets painted; the getters would measure on demand and
// hide the fault.
TEST_F(UiTest, ACaptionChangedOnScreenIsMeasuredBeforeTheNextPaint) {
  Form form("F", "TF");
  form.build({{.name = "Msg", .kind = Kind::Label, .caption = ""},
              {.name = "Count", .kind = Kind::Label, .left = 200, .top = 10, .caption = " x 9",
               .align = Align::Right},
              {.name = "Later", .kind = Kind::Label, .top = 40, .caption = "", .visible = false}});
  form.setClientSize(400, 200);
  form.show();
  auto& msg = form.get<Label>("Msg");
  auto& count = form.get<Label>("Count");
  auto& later = form.get<Label>("Later");
  const int countRight = count.widget()->geometry().right();

  msg.setCaption("Well done! The level is complete.");
  count.setCaption(" x 10");
  later.setCaption("Nuværende spiller");
  later.setVisible(true);

  for (auto* l : {&msg, &count, &later}) {
    const QSize need = l->widget()->sizeHint();
    EXPECT_GE(l->widget()->width(), need.width()) << l->name().toStdString();
    EXPECT_GE(l->widget()->height(), need.height()) << l->name().toStdString();
  }
  EXPECT_EQ(count.widget()->geometry().right(), countRight) << "a right-aligned label grows leftwards";
}

// A picture repaints a region of several rectangles (the scene behind the moving train and
// the clock) one rectangle at a time: each shows the picture, and nothing lands outside.
TEST_F(UiTest, APictureRepaintsEachRectangleOfARegion) {
  Form form("F", "TF");
  form.build({{.name = "Scene", .kind = Kind::Image, .width = 120, .height = 90}});
  auto& scene = form.get<Image>("Scene");
  QImage picture(120, 90, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < 90; ++y)
    for (int x = 0; x < 120; ++x) picture.setPixel(x, y, qRgb(x * 2, y * 2, 90));
  scene.setPicture(picture);
  const QRegion region = QRegion(10, 10, 30, 60) + QRegion(70, 40, 40, 20);
  ASSERT_GT(region.rectCount(), 1);
  QImage out(120, 90, QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::black);
  // render() draws the region's bounding box at the offset given.
  scene.widget()->render(&out, region.boundingRect().topLeft(), region, QWidget::RenderFlags());
  for (int y = 0; y < 90; ++y)
    for (int x = 0; x < 120; ++x) {
      const QRgb want = region.contains(QPoint(x, y)) ? qRgb(x * 2, y * 2, 90) : qRgb(0, 0, 0);
      ASSERT_EQ(out.pixel(x, y), want) << x << "," << y;
    }
}

// Qt's own dialog texts follow the game's language: Danish from Qt's translation (which the
// game's installation brings), English as Qt has them, switched back and forth.
TEST(QtLanguage, QtDialogTextsFollowTheGamesLanguage) {
  auto lookIn = [] { return QCoreApplication::translate("QFileDialog", "Look in:"); };
  auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
  ui::setQtLanguage(QStringLiteral("da"));
  ASSERT_TRUE(ui::applyQtLanguage()) << "Qt's Danish translation is not installed";
  EXPECT_EQ(lookIn(), QStringLiteral("Kig i:"));
  EXPECT_EQ(cancel(), QStringLiteral("Annuller"));
  ui::setQtLanguage(QStringLiteral("en"));
  EXPECT_TRUE(ui::applyQtLanguage());
  EXPECT_EQ(lookIn(), QStringLiteral("Look in:"));
  EXPECT_EQ(cancel(), QStringLiteral("Cancel"));
  ui::setQtLanguage(QStringLiteral("da"));
  ui::applyQtLanguage();
  EXPECT_EQ(cancel(), QStringLiteral("Annuller"));
  ui::setQtLanguage(QStringLiteral("en"));
  ui::applyQtLanguage();
}

}  // namespace
