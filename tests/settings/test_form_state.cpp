// The form section of the settings file: the exact lines written for windows and
// persistent controls, their restore with fallbacks, the maximise rule, and the
// checkpoint save with its error message.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include "settings/FormState.h"
#include "settings/Win1252.h"
#include "support/Fakes.h"
#include "ui/Form.h"

namespace {

using namespace ui;

// One byte, not UTF-8, because the file is compared and written byte for byte; every helper below
// puts it where a test writes "|".
constexpr char kSep[] = "\xB6";  // the field separator as the file holds it

// An unreadable or missing file gives an empty array, so a test that expected content fails on the
// comparison rather than here; tests that need the file use ASSERT_FALSE(isEmpty()) first.
QByteArray fileBytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

// Truncate so a shorter file fully replaces a longer one left by an earlier case; the fatal
// assertion is allowed because the helper returns void.
void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// Lines given with "|" for the separator, joined with CR LF as the file holds them.
QByteArray fileOf(std::initializer_list<const char*> lines) {
  // Each line, the last included, ends in CR LF, so the result matches a file the store wrote,
  // which also ends with a line break.
  QByteArray out;
  for (const char* l : lines) {
    QByteArray line(l);
    // Example: "C:Form1:DKRB|true|0" becomes the name, the separator byte, "true", the separator
    // byte and "0".
    line.replace('|', kSep);
    out += line + "\r\n";
  }
  return out;
}

// The result of find is dereferenced as it stands, so the name must be one the test has created,
// by buildForms or by create.
Form& form(const char* name) { return *Application::instance().find(QString::fromLatin1(name)); }
template <class T>
T& on(const char* f, const char* c) {
  // Finds control c on window f and views it as type T.
  return form(f).get<T>(QString::fromLatin1(c));
}

// Each test gets fresh fake ports, its own temporary folder and a settings path handed over as a
// command-line option. TearDown undoes all three, so every test starts with no windows and an
// unloaded store.
class FormStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // This must come before setSettingsFile, which writes into fake.system->args.
    fake = fakes::installFakePorts();
    ASSERT_TRUE(dir.isValid());
    setSettingsFile(dir.filePath(QStringLiteral("rolvex.ini")));
  }
  void TearDown() override {
    // The late-controls test installs a restore hook here; clearing it keeps that hook out of
    // later tests.
    Application::instance().contentMade = nullptr;
    Application::instance().destroyForms();
    settings::current().release();
  }

  void setSettingsFile(const QString& path) {
    file = path;
    // The store takes its file from the "inifilename=" argument, so calling this before
    // LoadSettings points it at another file, as the failed-save test does.
    fake.system->args = {QStringLiteral("/opt/rolvex/rolvex"), QStringLiteral("inifilename=") + path};
  }

  // A main window with one control of every saved kind (and a few that are not saved),
  // and a second window with the file dialogs and the error template; with
  // `dialogsLater` the second window makes its dialogs when they are first needed.
  void buildForms(bool dialogsLater = false) {
    // A single border makes Form1 fixed-size, which the fixed-border test relies on. Top 10 and
    // left 20 appear as "10|20" in the saved line, top first.
    auto& f1 = Application::instance().create<Form>(QStringLiteral("Form1"), QStringLiteral("TForm1"));
    f1.setBorder(Border::Single);
    f1.setShowHint(true);
    f1.setTag(4);
    f1.setClientSize(300, 200);
    f1.setLeft(20);
    f1.setTop(10);
    // The expected file has no line for Panel3, AllowEditBtn, Label1, Image1, PopupMenu1, VisHS1
    // or Timer1. The tag-zero test shows that speed buttons, labels and menu items get a line only
    // while their tag is non-zero, as trackbtn1, Label2 and Spil1 have here.
    f1.build({
        {.name = "Panel3", .kind = Kind::Panel, .width = 100, .height = 100},
        {.name = "CheckBox1", .kind = Kind::CheckBox, .parent = "Panel3", .width = 80, .height = 18},
        {.name = "DKRB", .kind = Kind::RadioButton, .width = 40, .height = 18},
        {.name = "UKRB", .kind = Kind::RadioButton, .width = 40, .height = 18},
        {.name = "GameNumberCB", .kind = Kind::ComboBox, .width = 100, .height = 22, .tag = 2},
        {.name = "auxED", .kind = Kind::Edit, .width = 60, .height = 22},
        {.name = "TrackBar1", .kind = Kind::TrackBar, .width = 100, .height = 22},
        {.name = "AllowEditBtn", .kind = Kind::SpeedButton, .width = 20, .height = 20},
        {.name = "trackbtn1", .kind = Kind::SpeedButton, .width = 20, .height = 20, .tag = 1},
        {.name = "Label1", .kind = Kind::Label, .caption = "not saved"},
        {.name = "Label2", .kind = Kind::Label, .caption = "Opsætning:", .tag = 7, .bold = true},
        {.name = "Image1", .kind = Kind::Image, .width = 10, .height = 10},
        {.name = "PopupMenu1", .kind = Kind::PopupMenu},
        {.name = "VisHS1", .kind = Kind::MenuItem, .parent = "PopupMenu1", .caption = "Vis_HS"},
        {.name = "Spil1", .kind = Kind::MenuItem, .parent = "PopupMenu1", .caption = "Spil", .tag = 3},
        {.name = "Timer1", .kind = Kind::Timer},
    });
    f1.get<CheckBox>("CheckBox1").setChecked(true);
    f1.get<CheckBox>("DKRB").setChecked(true);
    auto& cb = f1.get<ComboBox>("GameNumberCB");
    // Non-ASCII item names exercise the encoding; only the index (1) is saved, before the tag 2,
    // in the GameNumberCB line.
    for (const char* item : {"Søndermark", "Ølsted", "Nørreby"}) cb.addItem(QString::fromUtf8(item));
    cb.setItemIndex(1);
    f1.get<Edit>("auxED").setText(QStringLiteral("hello world"));
    auto& bar = f1.get<TrackBar>("TrackBar1");
    // Limits 0 to 24 give the midpoint fallback of 12 for an unreadable position; the defaults
    // test expects 24 and 18 back.
    bar.setMin(0);
    bar.setMax(24);
    bar.setPosition(18);

    auto& res = Application::instance().create<Form>(QStringLiteral("Res"), QStringLiteral("TRes"));
    res.setClientSize(100, 50);
    res.setLeft(0);
    res.setTop(0);
    res.build({{.name = "inierror", .kind = Kind::Label}});
    // The dialogs are built in a separate step so they can be deferred; with dialogsLater,
    // SaveDialog1 never gets its file name here, so any name it shows later came from the file.
    auto dialogs = [&res] {
      res.build({
          {.name = "SaveDialog1", .kind = Kind::SaveDialog},
          {.name = "OpenDialog1", .kind = Kind::OpenDialog},
      });
    };
    if (dialogsLater) {
      res.deferContent(dialogs);
      return;
    }
    dialogs();
    res.get<FileDialog>("SaveDialog1").fileName = QStringLiteral("/home/p/bane 1.txt");
  }

  // A save as the game does it, from a freshly loaded store.
  void loadAndSave() {
    // On a fresh file the load finds nothing and the save writes the windows as built. After an
    // earlier save, the load first puts the saved values into the windows, and the save then
    // writes them back.
    settings::SettingsStore& s = settings::current();
    s.LoadSettings();
    s.SaveSettings();
  }

  fakes::FakePorts fake{};
  QTemporaryDir dir;
  QString file;
};

TEST_F(FormStateTest, FreshFileHoldsTheMarkersAndOneLinePerWindowAndSavedControl) {
  buildForms();
  loadAndSave();
  // A window line holds top, left, client width, client height, font, colour, tag and showHint. In
  // the font text, fa: is the size and fb: the colour, and flag keys follow fc:; fd: appears only
  // for the bold Label2.
  const QByteArray expected = fileOf({
      "[Rolvex]",
      "[USER]",
      "[FORM]",
      "F:Form1|10|20|300|200|DejaVu Sansfa:8fb:-16777208fc:|-16777201|4|true",
      "C:Form1:CheckBox1|true|0",
      "C:Form1:DKRB|true|0",
      "C:Form1:UKRB|false|0",
      "C:Form1:GameNumberCB|DejaVu Sansfa:8fb:-16777208fc:|-16777211|1|2",
      "C:Form1:auxED|DejaVu Sansfa:8fb:-16777208fc:|-16777211|0|hello world",
      "C:Form1:TrackBar1|18|0",
      "C:Form1:trackbtn1|false|1",
      "C:Form1:Label2|DejaVu Sansfa:8fb:-16777208fc:fd:|-16777201|7|false|Ops\xE6tning:",
      "C:Form1:Spil1|3|false|Spil",
      "F:Res|0|0|100|50|DejaVu Sansfa:8fb:-16777208fc:|-16777201|0|false",
      "C:Res:SaveDialog1|/home/p/bane 1.txt|0",
      "C:Res:OpenDialog1||0",
  });
  // A byte-exact comparison covers the order of lines, the separator bytes, CR LF, and the single
  // byte the label caption's non-ASCII letter becomes.
  EXPECT_EQ(fileBytes(file), expected);
}

TEST_F(FormStateTest, RoundTripRestoresEveryFieldAndSavesTheSameBytes) {
  buildForms();
  Form& f1 = form("Form1");
  // These values are set before the first save so that the saved file differs from what buildForms
  // makes, and the restore below is visible.
  f1.setTag(6);
  f1.setShowHint(false);
  f1.setColour(rgb(1, 2, 3));
  Font big = f1.font();
  big.size = 12;
  big.italic = true;
  big.colour = 255;
  f1.setFont(big);
  on<CheckBox>("Form1", "UKRB").setChecked(true);
  on<Label>("Form1", "Label2").setWordWrap(true);
  on<MenuItem>("Form1", "Spil1").setChecked(true);
  on<FileDialog>("Res", "OpenDialog1").setTag(9);
  loadAndSave();
  const QByteArray saved = fileBytes(file);
  ASSERT_FALSE(saved.isEmpty());
  // The raw bytes show the position saved as top 10, left 20, before anything moves.
  ASSERT_TRUE(saved.contains("F:Form1\xB6" "10\xB6" "20\xB6"));

  // Everything changes in memory, then the file brings it back.
  f1.setTag(0);
  f1.setShowHint(true);
  f1.setColour(0);
  f1.setFont(Font());
  on<CheckBox>("Form1", "CheckBox1").setChecked(false);
  // DKRB and UKRB are both checked now; the restore must leave UKRB checked and DKRB unchecked, as
  // they were when saved.
  on<CheckBox>("Form1", "DKRB").setChecked(true);
  on<ComboBox>("Form1", "GameNumberCB").setItemIndex(2);
  on<ComboBox>("Form1", "GameNumberCB").setTag(0);
  on<Edit>("Form1", "auxED").setText(QString());
  on<TrackBar>("Form1", "TrackBar1").setPosition(3);
  on<SpeedButton>("Form1", "trackbtn1").setTag(13);
  on<Label>("Form1", "Label2").setCaption(QStringLiteral("x"));
  on<Label>("Form1", "Label2").setTag(1);
  on<Label>("Form1", "Label2").setWordWrap(false);
  on<MenuItem>("Form1", "Spil1").setCaption(QStringLiteral("y"));
  on<MenuItem>("Form1", "Spil1").setChecked(false);
  on<FileDialog>("Res", "SaveDialog1").fileName.clear();
  on<FileDialog>("Res", "OpenDialog1").setTag(0);
  // The window is moved away so that top 10 and left 20 can only come back from the file.
  f1.setLeft(300);
  f1.setTop(400);

  // The store is dropped so that loadAndSave reads the file into a fresh store, the way a new run
  // of the game would.
  settings::current().release();
  loadAndSave();
  EXPECT_EQ(f1.tag(), 6);
  EXPECT_FALSE(f1.showHint());
  EXPECT_EQ(f1.colour(), rgb(1, 2, 3));
  EXPECT_EQ(f1.font(), big);
  EXPECT_EQ(f1.left(), 20);
  EXPECT_EQ(f1.top(), 10);
  EXPECT_TRUE(on<CheckBox>("Form1", "CheckBox1").checked());
  EXPECT_TRUE(on<CheckBox>("Form1", "UKRB").checked());
  EXPECT_FALSE(on<CheckBox>("Form1", "DKRB").checked());
  EXPECT_EQ(on<ComboBox>("Form1", "GameNumberCB").itemIndex(), 1);
  EXPECT_EQ(on<ComboBox>("Form1", "GameNumberCB").tag(), 2);
  EXPECT_EQ(on<Edit>("Form1", "auxED").text(), QStringLiteral("hello world"));
  EXPECT_EQ(on<TrackBar>("Form1", "TrackBar1").position(), 18);
  EXPECT_EQ(on<SpeedButton>("Form1", "trackbtn1").tag(), 1);
  EXPECT_EQ(on<Label>("Form1", "Label2").caption(), QStringLiteral("Opsætning:"));
  EXPECT_EQ(on<Label>("Form1", "Label2").tag(), 7);
  EXPECT_TRUE(on<Label>("Form1", "Label2").wordWrap());
  EXPECT_EQ(on<MenuItem>("Form1", "Spil1").caption(), QStringLiteral("Spil"));
  EXPECT_TRUE(on<MenuItem>("Form1", "Spil1").checked());
  EXPECT_EQ(on<FileDialog>("Res", "SaveDialog1").fileName, QStringLiteral("/home/p/bane 1.txt"));
  EXPECT_EQ(on<FileDialog>("Res", "OpenDialog1").tag(), 9);
  // The second save writes exactly the bytes of the first, so no field drifts over a load and
  // save.
  EXPECT_EQ(fileBytes(file), saved);
}

// Controls a window makes after the settings were read take their lines then; a save
// before they are made keeps those lines, in their place.
TEST_F(FormStateTest, ControlsMadeLateTakeTheirLinesAndASaveBeforeKeepsThem) {
  buildForms();
  // Tag 9 on OpenDialog1 is the value checked after the late restore below.
  on<FileDialog>("Res", "OpenDialog1").setTag(9);
  loadAndSave();
  const QByteArray saved = fileBytes(file);
  ASSERT_TRUE(saved.contains("C:Res:SaveDialog1\xB6/home/p/bane 1.txt"));
  // As the game does it: made late, a window's controls get their lines from the store.
  auto restart = [this] {
    Application::instance().destroyForms();
    settings::current().release();
    // The hook gets the window and the range of controls just made; passing them on makes
    // RestoreControls give only those controls their lines.
    Application::instance().contentMade = [](Form& f, std::size_t first, std::size_t last) {
      settings::RestoreControls(settings::current(), f, first, last);
    };
    buildForms(true);
  };

  restart();
  // The dialogs do not exist during this load and save, so equal bytes show the save kept their
  // lines unchanged and in place.
  loadAndSave();
  EXPECT_EQ(fileBytes(file), saved);

  restart();
  settings::current().LoadSettings();
  // The lookup on the next line is the dialogs' first need; the values it sees can only have come
  // through the hook.
  EXPECT_FALSE(form("Res").contentMade());
  EXPECT_EQ(on<FileDialog>("Res", "SaveDialog1").fileName, QStringLiteral("/home/p/bane 1.txt"));
  EXPECT_EQ(on<FileDialog>("Res", "OpenDialog1").tag(), 9);
  // A save after the late restore must still give the same bytes.
  settings::current().SaveSettings();
  EXPECT_EQ(fileBytes(file), saved);
}

TEST_F(FormStateTest, ControlsWhoseTagBecameZeroLoseTheirLineAtTheNextSave) {
  buildForms();
  loadAndSave();
  ASSERT_TRUE(fileBytes(file).contains("C:Form1:trackbtn1"));
  on<SpeedButton>("Form1", "trackbtn1").setTag(0);
  on<Label>("Form1", "Label2").setTag(0);
  on<MenuItem>("Form1", "Spil1").setTag(0);
  // Without clearing this flag SaveSettings would not write again, as the checkpoint test's
  // comment also says.
  settings::current().SavedSinceLoad = false;
  settings::current().SaveSettings();
  const QByteArray bytes = fileBytes(file);
  EXPECT_FALSE(bytes.contains("trackbtn1"));
  EXPECT_FALSE(bytes.contains("Label2"));
  EXPECT_FALSE(bytes.contains("Spil1"));
  // CheckBox1 keeps its line although its tag is 0, so the zero-tag rule covers only some kinds.
  EXPECT_TRUE(bytes.contains("C:Form1:CheckBox1"));
}

// Each malformed line is read into freshly built forms; the check names the fallback.
TEST_F(FormStateTest, MalformedLinesTakeTheirFallbacks) {
  struct Case {
    const char* line;
    std::function<void(FormStateTest&)> check;
  };
  // Each case's second line, CheckBox1 false, is written after it by the loop below.
  const std::vector<Case> cases = {
      {"F:Res|x|y|w|h|Arialfa:zzfb:qqfc:|red|many|yes",
       [](FormStateTest&) {
         Form& r = form("Res");
         // With every number unreadable, top and left fall back to 10, and "yes" lacks "true", so
         // showHint is false.
         EXPECT_EQ(r.top(), 10);
         EXPECT_EQ(r.left(), 10);
         EXPECT_EQ(r.width(), 100);  // a sizeable window takes the fallback size
         EXPECT_EQ(r.height(), 100);
         EXPECT_EQ(r.font().name, QStringLiteral("Arial"));
         EXPECT_EQ(r.font().size, 8);
         EXPECT_EQ(r.font().colour, 0);
         EXPECT_EQ(r.colour(), kColourBtnFace);
         EXPECT_EQ(r.tag(), 0);
         EXPECT_FALSE(r.showHint());
       }},
      {"F:Res|", [](FormStateTest&) { EXPECT_EQ(form("Res").top(), 10); }},
      // Without its separator the key is not there at all: the window stays as it is.
      {"F:Res", [](FormStateTest&) { EXPECT_EQ(form("Res").top(), 0); }},
      {"F:Form1|5|6|200|100|fa:12fb:255fc:fe:ff:fg:|-5|12|untrue",
       [](FormStateTest&) {
         Form& f = form("Form1");
         EXPECT_EQ(f.top(), 5);
         EXPECT_EQ(f.left(), 6);
         Font font = f.font();
         EXPECT_EQ(font.name, QStringLiteral("DejaVu Sans")) << "an empty name keeps the family";
         EXPECT_EQ(font.size, 12);
         EXPECT_EQ(font.colour, 255);
         EXPECT_TRUE(font.italic && font.underline && font.strikeOut && !font.bold);
         // A negative colour is taken as written, with no range check.
         EXPECT_EQ(f.colour(), -5);
         EXPECT_EQ(f.tag(), 12);
         EXPECT_TRUE(f.showHint()) << "a field counts as true when it contains \"true\"";
       }},
      {"C:Form1:GameNumberCB|x|blue|two|three",
       [](FormStateTest&) {
         auto& cb = on<ComboBox>("Form1", "GameNumberCB");
         // A control's colour falls back to kColourWindow, while a window's falls back to
         // kColourBtnFace, as in the first case. "x" has no keyed parts, so all of it becomes the
         // font name.
         EXPECT_EQ(cb.colour(), kColourWindow);
         EXPECT_EQ(cb.itemIndex(), 0);
         EXPECT_EQ(cb.tag(), 0);
         EXPECT_EQ(cb.font().name, QStringLiteral("x"));
       }},
      {"C:Form1:auxED|Arialfa:10fb:0fc:|+|--1",
       [](FormStateTest&) {
         // Neither "+" nor "--1" reads as a number, so colour and tag take their fallbacks.
         auto& e = on<Edit>("Form1", "auxED");
         EXPECT_EQ(e.colour(), kColourWindow);
         EXPECT_EQ(e.tag(), 0);
         EXPECT_EQ(e.text(), QString()) << "a missing text field is empty";
       }},
      {"C:Form1:TrackBar1||4",
       [](FormStateTest&) {
         auto& bar = on<TrackBar>("Form1", "TrackBar1");
         EXPECT_EQ(bar.position(), 12) << "(24 - 0) / 2 of the bar's current limits";
         EXPECT_EQ(bar.tag(), 4);
       }},
      {"C:Form1:CheckBox1|TRUE|2147483648",
       [](FormStateTest&) {
         auto& cb = on<CheckBox>("Form1", "CheckBox1");
         EXPECT_FALSE(cb.checked()) << "only \"true\" in that case";
         // 2147483648 is one past the largest 32-bit int.
         EXPECT_EQ(cb.tag(), 0) << "out of the 32-bit range";
       }},
      {"C:Form1:trackbtn1|true|-7",
       [](FormStateTest&) {
         auto& b = on<SpeedButton>("Form1", "trackbtn1");
         // A negative tag is accepted as written.
         EXPECT_EQ(b.tag(), -7);
         EXPECT_FALSE(b.down()) << "down has no effect on a button of no group";
       }},
      {"C:Form1:Label1|||x",
       [](FormStateTest&) {
         // Label1 had no line in a saved file, yet a line read from the file still applies to it.
         // An empty colour field gives the fallback, "x" reads as not true, and a missing caption
         // is empty.
         auto& l = on<Label>("Form1", "Label1");
         EXPECT_EQ(l.colour(), kColourWindow);
         EXPECT_EQ(l.tag(), 0);
         EXPECT_FALSE(l.wordWrap());
         EXPECT_EQ(l.caption(), QString());
       }},
      {"C:Form1:Spil1|x|true",
       [](FormStateTest&) {
         auto& m = on<MenuItem>("Form1", "Spil1");
         EXPECT_EQ(m.tag(), 0);
         EXPECT_TRUE(m.checked());
         // A missing caption clears "Spil" rather than keeping it.
         EXPECT_EQ(m.caption(), QString());
       }},
      {"C:Res:SaveDialog1|/a|1|2|3|4|5|6|7|8|9|10|11|12",
       [](FormStateTest&) {
         // Only the first two fields are used; the rest of the line is ignored.
         EXPECT_EQ(on<FileDialog>("Res", "SaveDialog1").fileName, QStringLiteral("/a"));
         EXPECT_EQ(on<FileDialog>("Res", "SaveDialog1").tag(), 1);
       }},
      // The key inside an earlier line (a saved caption) does not hide the control's own.
      {"C:Form1:Label2|x|1|2|false|C:Form1:CheckBox1|false|5",
       [](FormStateTest&) {
         EXPECT_FALSE(on<CheckBox>("Form1", "CheckBox1").checked());
         // The caption is the fifth field alone; the trailing "false|5" sets nothing on Label2.
         EXPECT_EQ(on<Label>("Form1", "Label2").caption(), QStringLiteral("C:Form1:CheckBox1"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Fresh windows for each case, so no value carries over from the case before.
    buildForms();
    // Checked beforehand, so the trailing line's false shows whether it was read.
    on<CheckBox>("Form1", "CheckBox1").setChecked(true);
    QByteArray line(c.line);
    line.replace('|', kSep);
    // A later line for CheckBox1 shows whether a key inside an earlier line hides it.
    writeFile(file, "[Rolvex]\r\n[USER]\r\n[FORM]\r\n" + line + "\r\nC:Form1:CheckBox1\xB6" "false\xB6" "0\r\n");
    // LoadSettings reports true for a readable file, however malformed its lines.
    ASSERT_TRUE(settings::current().LoadSettings());
    c.check(*this);
    // Windows and store go before the next case, which builds windows of the same names again.
    Application::instance().destroyForms();
    settings::current().release();
  }
}

TEST_F(FormStateTest, MaximiseRuleComparesTheSavedSizeWithTheScreen) {
  // Width 1020 and height 764 both lie close to a 1024x768 screen; the empty font field is the
  // same in all three loads.
  const QByteArray bigWindow = fileOf({"[Rolvex]", "[USER]", "[FORM]", "F:Res|33|44|1020|764||0|0|false"});
  buildForms();
  Form& res = form("Res");
  writeFile(file, bigWindow);
  settings::current().LoadSettings();
  EXPECT_TRUE(res.maximized());
  // The window is maximised, so neither saved top nor left is applied.
  EXPECT_NE(res.top(), 33) << "top and left are not applied to a maximised window";
  EXPECT_NE(res.left(), 44);

  // The same file on a larger screen: a normal window at the saved place and size.
  settings::current().release();
  // The same file now fits comfortably, so the saved place and size apply as written.
  fake.system->screen = QSize(1920, 1080);
  settings::current().LoadSettings();
  EXPECT_FALSE(res.maximized());
  EXPECT_EQ(res.top(), 33);
  EXPECT_EQ(res.left(), 44);
  EXPECT_EQ(res.width(), 1020);
  EXPECT_EQ(res.height(), 764);

  // Only one dimension over the limit is not maximised.
  settings::current().release();
  fake.system->screen = QSize(1024, 768);
  // Only the width is near the limit here; the height of 700 is applied as is.
  writeFile(file, fileOf({"[Rolvex]", "[USER]", "[FORM]", "F:Res|1|2|1020|700||0|0|false"}));
  settings::current().LoadSettings();
  EXPECT_FALSE(res.maximized());
  EXPECT_EQ(res.height(), 700);
}

TEST_F(FormStateTest, FixedBorderWindowGetsPositionButKeepsItsSize) {
  buildForms();
  // Form1 has a single border, so top and left apply while the 800x600 size is ignored in favour
  // of client size 300x200.
  writeFile(file, fileOf({"[Rolvex]", "[USER]", "[FORM]", "F:Form1|50|60|800|600||0|0|true"}));
  settings::current().LoadSettings();
  Form& f1 = form("Form1");
  EXPECT_EQ(f1.top(), 50);
  EXPECT_EQ(f1.left(), 60);
  EXPECT_EQ(f1.clientWidth(), 300);
  EXPECT_EQ(f1.clientHeight(), 200);
}

TEST_F(FormStateTest, SaveGameStateCopiesTheNumbersIntoTheirTags) {
  buildForms();
  // These windows must exist to receive the score and the track-bar position; SaveGameState writes
  // into their tags.
  Application::instance().create<Form>(QStringLiteral("TogDlg"), QStringLiteral("TTogDlg"));
  Application::instance().create<Form>(QStringLiteral("TintoyF"), QStringLiteral("TTintoyF"));
  settings::current().LoadSettings();
  on<TrackBar>("Form1", "TrackBar1").setPosition(21);
  // Game, level and score go to the tags of Form1, Res and TogDlg, and TrackBar1's position to
  // TintoyF; the file is then written.
  settings::SaveGameState({.currentGame = 5, .currentLevel = 11, .totalScore = 4321});
  EXPECT_EQ(form("Form1").tag(), 5);
  EXPECT_EQ(form("Res").tag(), 11);
  EXPECT_EQ(form("TogDlg").tag(), 4321);
  EXPECT_EQ(form("TintoyF").tag(), 21);
  const QByteArray bytes = fileBytes(file);
  EXPECT_TRUE(bytes.contains("F:TogDlg\xB6")) << bytes.constData();
  EXPECT_TRUE(bytes.contains("\xB6" "4321\xB6"));
  EXPECT_TRUE(fake.dialogs->messages.isEmpty());

  // A second checkpoint writes again: the caller clears SavedSinceLoad each time.
  QFile::remove(file);
  // The positional form gives the fields in the same order as the named form above.
  settings::SaveGameState({5, 12, 4400});
  EXPECT_TRUE(QFile::exists(file));
}

TEST_F(FormStateTest, FailedSaveShowsTheErrorTemplateWithTheFileName) {
  buildForms();
  // Both "#1" marks must be replaced with the file path, as the expected message shows.
  on<Label>("Res", "inierror").setCaption(QStringLiteral("Kan ikke gemme #1 (#1)"));
  // A folder nobody may create files in, not even root.
  const QString blocked = QStringLiteral("/proc/rolvex-settings-test.ini");
  setSettingsFile(blocked);
  settings::current().LoadSettings();
  // An empty state is enough; only the failed write matters here.
  settings::SaveGameState({});
  ASSERT_EQ(fake.dialogs->messages.size(), 1);
  EXPECT_EQ(fake.dialogs->messages[0], QStringLiteral("Kan ikke gemme %1 (%1)").arg(blocked));
}

TEST_F(FormStateTest, SettingsWithoutFormMarkerGetItBackAndKeepTheirValues) {
  buildForms();
  // The form line follows the user values with no "[FORM]" marker, yet the load still reads its
  // tag of 9.
  writeFile(file, fileOf({"[Rolvex]", "[USER]", "U:VER|5", "F:Form1|1|2|3|4||0|9|false"}));
  settings::current().LoadSettings();
  EXPECT_EQ(form("Form1").tag(), 9);
  settings::SaveGameState({.currentGame = 3});
  EXPECT_TRUE(fake.dialogs->messages.isEmpty());
  const QByteArray bytes = fileBytes(file);
  // The save puts the marker back in front of the form lines and keeps "U:VER" where it was.
  EXPECT_TRUE(bytes.startsWith(fileOf({"[Rolvex]", "[USER]", "U:VER|5", "[FORM]"}) + "F:Form1\xB6")) << bytes.constData();
}

// Numbers of a damaged or hand-edited file are read into sane ranges where they are used:
// no window off the screen, no font that overflows or garbles every caption, and what is
// saved back is sane again.
TEST_F(FormStateTest, StoredPositionsAndFontSizesAreKeptInSaneRanges) {
  struct Case {
    const char* line;
    std::function<void()> check;
  };
  const QRect screen(0, 0, 1024, 768);
  // The rectangle is the screen of the fake ports; a window must lie wholly inside it.
  auto onScreen = [screen](const Form& f) {
    EXPECT_TRUE(screen.contains(QRect(f.left(), f.top(), f.width(), f.height())))
        << f.left() << "," << f.top() << " " << f.width() << "x" << f.height();
  };
  const std::vector<Case> cases = {
      {"F:Form1|10|2100|||", [&] { onScreen(form("Form1")); }},
      {"F:Form1|2147483647|2147483647|||", [&] { onScreen(form("Form1")); }},
      {"F:Form1|-2147483648|-2147483648|||", [&] { onScreen(form("Form1")); }},
      {"F:Res|700|1000|5000|50||0|0|false",
       [&] {
         onScreen(form("Res"));
         EXPECT_EQ(form("Res").height(), 50);
       }},
      {"F:Form1|5|6|||Arialfa:999899988fb:0fc:|0|0|false",
       [&] { EXPECT_EQ(form("Form1").font().size, 8) << "the window keeps its own size"; }},
      {"C:Form1:Label2|Arialfa:100000fb:0fc:fd:|0|7|false|Setup:",
       [&] {
         auto& l = on<Label>("Form1", "Label2");
         EXPECT_EQ(l.font().size, 8);
         EXPECT_LT(l.height(), 40) << "a caption of ordinary height";
       }},
      {"C:Form1:auxED|Arialfa:-3fb:0fc:|0|0|x", [&] { EXPECT_EQ(on<Edit>("Form1", "auxED").font().size, 8); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    buildForms();
    QByteArray line(c.line);
    line.replace('|', kSep);
    writeFile(file, "[Rolvex]\r\n[USER]\r\n[FORM]\r\n" + line + "\r\n");
    ASSERT_TRUE(settings::current().LoadSettings());
    c.check();
    // Saving back checks that the clamped values, not the damaged ones, reach the file.
    settings::SaveGameState({});
    const QString saved = win1252::decode(fileBytes(file));
    // Neither the largest int nor either huge font size may be written back.
    EXPECT_FALSE(saved.contains(QStringLiteral("2147483647"))) << saved.toStdString();
    EXPECT_FALSE(saved.contains(QStringLiteral("fa:999899988"))) << saved.toStdString();
    EXPECT_FALSE(saved.contains(QStringLiteral("fa:100000"))) << saved.toStdString();
    Application::instance().destroyForms();
    settings::current().release();
  }
}

TEST_F(FormStateTest, DefaultTrueKeepsTheFileByteForByte) {
  buildForms();
  // With "U:Default|true" the checkpoint writes nothing, so tag 77 never reaches the file.
  const QByteArray old = fileOf({"[Rolvex]", "[USER]", "U:Default|true", "[FORM]", "F:Form1|1|2|3|4||0|0|false"});
  writeFile(file, old);
  settings::current().LoadSettings();
  form("Form1").setTag(77);
  settings::SaveGameState({1, 2, 3});
  EXPECT_EQ(fileBytes(file), old);
  EXPECT_TRUE(fake.dialogs->messages.isEmpty());
}

TEST_F(FormStateTest, DefaultsPassOverControlsThatDoNotExist) {
  buildForms();
  Application::instance().create<Form>(QStringLiteral("BlokF"), QStringLiteral("TBlokF"));
  on<CheckBox>("Form1", "CheckBox1").setChecked(false);
  on<TrackBar>("Form1", "TrackBar1").setMax(5);
  form("Res").setTag(9);
  // Called with windows such as TogDlg never created. The defaults still apply to what exists:
  // CheckBox1 is checked again, TrackBar1 returns to max 24 and position 18, and Res's tag goes to
  // 0.
  settings::ApplyDefaultSettings();
  EXPECT_TRUE(on<CheckBox>("Form1", "CheckBox1").checked());
  EXPECT_EQ(on<TrackBar>("Form1", "TrackBar1").max(), 24);
  EXPECT_EQ(on<TrackBar>("Form1", "TrackBar1").position(), 18);
  EXPECT_EQ(on<Panel>("Form1", "Panel3").colour(), 13023671);
  EXPECT_EQ(form("Res").tag(), 0);
  // BlokF's tag gets the packed value for none, not 0.
  EXPECT_EQ(form("BlokF").tag(), settings::kPackedNone);
}

}  // namespace
