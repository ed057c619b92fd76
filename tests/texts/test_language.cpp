// Language files: key lookup, escapes, what each component kind takes from a file,
// where the files are found, and message templates.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <vector>

#include "settings/SettingsStore.h"
#include "support/Fakes.h"
#include "texts/FileProblem.h"
#include "texts/Language.h"
#include "ui/Form.h"

namespace {

using namespace ui;
using language::LanguageTable;

// Each key is the form name, a dot, the component name and a bar, and it must begin the line. So
// the remark line never matches, and "Label20" and "Label2hint" are not taken for "Label2" even
// though they come first.
TEST(FindLanguageText, KeysMatchWholeNamesAndTheFirstLineWins) {
  const LanguageTable table = {
      QStringLiteral("// a remark: Form1.Label2|not at the start"),
      QStringLiteral("Form1.Label20|y"),
      QStringLiteral("Form1.Label2hint|x"),
      QStringLiteral("Form1.Label2|Opsætning:"),
      QStringLiteral("Form1.Label2|second"),
      QStringLiteral("Form1.Label3|a|b|c"),
      QStringLiteral("Form1.Label4|one/ntwo/tthree"),
      QStringLiteral("Form1.Label5|"),
  };
  // Going down the table, the first line that begins with "Form1.Label2|" is the fourth one. Its
  // text wins, and the later "second" is never reached.
  EXPECT_EQ(language::FindLanguageText(table, "Form1", "Label2"), QStringLiteral("Opsætning:"));
  // A hint is looked up under the component name with "hint" appended. Here that finds the line
  // "Form1.Label2hint|x", which plain text lookup skipped.
  EXPECT_EQ(language::FindLanguageHint(table, "Form1", "Label2"), QStringLiteral("x"));
  EXPECT_EQ(language::FindLanguageText(table, "Form1", "Label20"), QStringLiteral("y"));
  EXPECT_EQ(language::FindLanguageText(table, "Form1", "Label3"), QStringLiteral("a|b|c"))
      << "the text is everything after the first bar";
  // In a text, "/n" becomes CR LF and "/t" becomes a tab.
  EXPECT_EQ(language::FindLanguageText(table, "Form1", "Label4"), QStringLiteral("one\r\ntwo\tthree"));
  // A bar followed by nothing is a found, empty text. That is not the same as the empty optional
  // that a missing key gives.
  EXPECT_EQ(language::FindLanguageText(table, "Form1", "Label5"), QString()) << "found, empty";
  EXPECT_FALSE(language::FindLanguageText(table, "Form1", "Label6").has_value());
  // The form name is compared with case, so "form1" matches no line.
  EXPECT_FALSE(language::FindLanguageText(table, "form1", "Label2").has_value()) << "names are case-sensitive";
  EXPECT_FALSE(language::FindLanguageHint(table, "Form1", "Label20").has_value());
  // A name with a bar in it still finds the line that begins with its key.
  EXPECT_EQ(language::FindLanguageText(table, "Form1", "Label3|a"), QStringLiteral("b|c"));
  // "Form1.Label3|b|" begins no line, because that line reads "Form1.Label3|a|b|c". A bar inside a
  // name only works as part of the literal prefix.
  EXPECT_FALSE(language::FindLanguageText(table, "Form1", "Label3|b").has_value());
}

TEST(FindLanguageText, HighscoreTextsSplitIntoCaptionAndTwoHeadings) {
  const LanguageTable table = {QStringLiteral("TogDlg.Label3|X|Y1/nY2|Z1/nZ2")};
  // The key is in the table, so the optional holds a value. TakeListItem then removes one
  // bar-separated part at a time from the front of the list.
  QString list = *language::FindLanguageText(table, "TogDlg", "Label3");
  EXPECT_EQ(settings::TakeListItem(list), QStringLiteral("X"));
  EXPECT_EQ(settings::TakeListItem(list), QStringLiteral("Y1\r\nY2"));
  EXPECT_EQ(settings::TakeListItem(list), QStringLiteral("Z1\r\nZ2"));
}

// Bytes become lines. CR LF, a lone CR and a lone LF each end a line. The characters are decoded
// as Windows-1252.
TEST(ParseLanguageFile, AnyLineEndEndsALineAndTheBytesAreWindows1252) {
  struct Case {
    const char* name;
    QByteArray bytes;
    QStringList lines;
  };
  const std::vector<Case> cases = {
      {"empty", "", {}},
      {"CR LF, CR and LF mixed", "a\r\nb\rc\nd", {"a", "b", "c", "d"}},
      {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}},
      {"a line end at the end adds no line", "a\r\n", {"a"}},
      {"a CR at the end", "a\r", {"a"}},
      {"empty lines stay", "\r\n\r\n\nx", {"", "", "", "x"}},
      {"0x80 to 0x9F by the Windows table", "Form1.Label1|\x80\x9f\xe6", {QStringLiteral("Form1.Label1|€Ÿæ")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SCOPED_TRACE puts the case name on any failure inside the loop.
    EXPECT_EQ(language::ParseLanguageFile(c.bytes).lines(), c.lines);
  }
}

// The first bar-separated part is the text. The entries follow it, and the first empty entry ends
// the list.
TEST(SplitComboList, TextThenEntriesUpToTheFirstEmptyOne) {
  struct Case {
    QString list;
    QString text;
    QStringList items;
  };
  // Trace of "t|a||b": the text is t, then entry a, then an empty entry stops the list, so b is
  // dropped. For "|a", the text is empty but the entries are still read, because only an empty
  // entry ends the list.
  const std::vector<Case> cases = {
      {"", "", {}},
      {"just text", "just text", {}},
      {"Hard|Easy|Hard", "Hard", {"Easy", "Hard"}},
      {"t|a||b", "t", {"a"}},
      {"t||a", "t", {}},
      {"t|a|", "t", {"a"}},
      {"|a", "", {"a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list.toStdString());
    const language::ComboList parsed = language::SplitComboList(c.list);
    EXPECT_EQ(parsed.text, c.text);
    EXPECT_EQ(parsed.items, c.items);
  }

  // A long list costs time in proportion to its length.
  QString longList = QStringLiteral("t");
  // This builds 600,000 entries, about 1.8 million characters. A split that copied the remaining
  // string at every bar would grow with the square of that length and break the 5-second limit.
  for (int i = 0; i < 600000; ++i) longList += QStringLiteral("|ab");
  QElapsedTimer timer;
  timer.start();
  const language::ComboList parsed = language::SplitComboList(longList);
  EXPECT_LT(timer.elapsed(), 5000) << "milliseconds";
  EXPECT_EQ(parsed.items.size(), 600000);
}

// The system's reasons become the game's own words; those without a wording of their own
// fall back on the general one of reading or saving.
TEST(FileProblem, ErrorNumbersMapToTheGamesOwnWording) {
  using language::FileProblem;
  // Each case pairs a system error number with whether the failing operation was a save.
  struct Case {
    int number;
    bool saving;
    FileProblem problem;
  };
  // EIO maps to Unreadable when reading and Unsaved when saving. Zero while saving also gives
  // Unsaved, the general wording for saving. ENOTDIR counts as Missing and EPERM as NoAccess.
  const Case cases[] = {
      {ENOENT, false, FileProblem::Missing},   {ENOTDIR, true, FileProblem::Missing},
      {EACCES, false, FileProblem::NoAccess},  {EPERM, true, FileProblem::NoAccess},
      {EROFS, true, FileProblem::ReadOnly},    {ENOSPC, true, FileProblem::DiskFull},
      {EDQUOT, true, FileProblem::DiskFull},   {EIO, false, FileProblem::Unreadable},
      {EIO, true, FileProblem::Unsaved},       {0, true, FileProblem::Unsaved},
  };
  for (const Case& c : cases) EXPECT_EQ(language::FileProblemOf(c.number, c.saving), c.problem) << c.number;

  // ReadProblemOf looks at the path itself. A missing file gives Missing. An empty file that
  // exists and can be opened gives Unreadable, the general wording for reading.
  QTemporaryDir dir;
  EXPECT_EQ(language::ReadProblemOf(dir.filePath(QStringLiteral("none.txt"))), FileProblem::Missing);
  QFile file(dir.filePath(QStringLiteral("a.txt")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  EXPECT_EQ(language::ReadProblemOf(file.fileName()), FileProblem::Unreadable) << "readable, so something else";
}

// Without a language file the template is the label's own name: the file's name still shows.
TEST(FileProblem, TheFileNameShowsWithoutALanguageFile) {
  // With no language applied, the template is the label's own name "filediskfull". The message is
  // the path, a blank line, then that name.
  EXPECT_EQ(language::FileProblemText(language::FileProblem::DiskFull, QStringLiteral("/tmp/a.txt")),
            QStringLiteral("/tmp/a.txt\n\nfilediskfull"));
}

TEST(FillTemplate, ReplacesTheFirstOrEveryMark) {
  // Unless the fourth argument is true, only the first mark is replaced.
  EXPECT_EQ(language::FillTemplate("#1 of #1", "#1", 7), QStringLiteral("7 of #1"));
  EXPECT_EQ(language::FillTemplate("#1 of #1", "#1", 7, true), QStringLiteral("7 of 7"));
  EXPECT_EQ(language::FillTemplate("#2 and #1", "#1", -3), QStringLiteral("#2 and -3"));
  EXPECT_EQ(language::FillTemplate("no marks", "#1", 1), QStringLiteral("no marks"));
  EXPECT_EQ(language::FillTemplate("file #1", "#1", QStringLiteral("/a/b.ini"), true), QStringLiteral("file /a/b.ini"));
  // The mark is matched as plain text, not as a whole token. So "#1" inside "#10" is replaced, and
  // the 0 after it stays.
  EXPECT_EQ(language::FillTemplate("#10", "#1", 5), QStringLiteral("50"));
}

// The fixture makes two forms. Form1 has one component of each kind, some of them inside a page.
// Res has a menu and a label that serves as a message template.
class ApplyLanguageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fake ports are installed before any form is made.
    fake = fakes::installFakePorts();
    auto& f1 = Application::instance().create<Form>(QStringLiteral("Form1"), QStringLiteral("TForm1"));
    // Form1 shows hints, so a hint from the table reaches its components. The exception is one
    // whose own showHint is off, as CheckBox2 is built.
    f1.setShowHint(true);
    f1.build({
        {.name = "PageControl1", .kind = Kind::PageControl, .width = 100, .height = 100},
        {.name = "TabSheet1", .kind = Kind::TabSheet, .parent = "PageControl1"},
        {.name = "Label2", .kind = Kind::Label, .parent = "TabSheet1", .caption = "built in"},
        {.name = "CheckBox1", .kind = Kind::CheckBox, .parent = "TabSheet1", .hint = "old"},
        {.name = "CheckBox2", .kind = Kind::CheckBox, .hint = "old", .showHint = false},
        {.name = "DKRB", .kind = Kind::RadioButton},
        {.name = "JaBtn", .kind = Kind::Button},
        {.name = "StartupBtn", .kind = Kind::SpeedButton},
        {.name = "GameLevelCB", .kind = Kind::ComboBox},
        {.name = "auxED", .kind = Kind::Edit},
        {.name = "Introimg1", .kind = Kind::Image},
        {.name = "Panel1", .kind = Kind::Panel},
        {.name = "TrackBar1", .kind = Kind::TrackBar},
        {.name = "PopupMenu1", .kind = Kind::PopupMenu},
        {.name = "VisHS1", .kind = Kind::MenuItem, .parent = "PopupMenu1"},
        {.name = "OpenDialog1", .kind = Kind::OpenDialog},
        {.name = "SaveDialog1", .kind = Kind::SaveDialog},
    });
    // Form1's font gets a definite name and size, so a test can check that other windows copy it.
    Font font = f1.font();
    font.name = QStringLiteral("DejaVu Serif");
    font.size = 9;
    f1.setFont(font);
    // Res never turns show-hints on, even though Item1 sets its own showHint. This lets a test
    // show that a menu item follows its window instead.
    auto& other = Application::instance().create<Form>(QStringLiteral("Res"), QStringLiteral("TRes"));
    other.build({
        {.name = "PopupMenu1", .kind = Kind::PopupMenu},
        {.name = "Item1", .kind = Kind::MenuItem, .parent = "PopupMenu1", .showHint = true},
        {.name = "inierror", .kind = Kind::Label},
    });
  }
  // Every form is destroyed, so each test starts from the same set of windows.
  void TearDown() override { Application::instance().destroyForms(); }
  Form& form(const char* name) { return *Application::instance().find(QString::fromLatin1(name)); }

  // The search-path test sets the executable's path through this.
  fakes::FakePorts fake{};
};

TEST_F(ApplyLanguageTest, EachKindTakesWhatTheTableGivesIt) {
  const LanguageTable table = {
      "Form1.Form1|Rolvex game",
      "Res.Res|Resources",
      "Form1.TabSheet1|Page",
      "Form1.TabSheet1hint|no hints for pages",
      "Form1.Label2|Settings:",
      "Form1.Label2hint|no hints for labels",
      "Form1.CheckBox1|Sounds",
      "Form1.CheckBox1hint|Sounds on or off",
      "Form1.CheckBox2|Bell",
      "Form1.CheckBox2hint|hidden hint",
      "Form1.DKRB|Danish",
      "Form1.DKRBhint|Dansk",
      "Form1.JaBtn|Yes",
      "Form1.StartupBtn|Go",
      "Form1.StartupBtnhint|Start the game",
      "Form1.GameLevelCB|a|b||c",
      "Form1.auxED|no text for an edit",
      "Form1.auxEDhint|Sound number",
      "Form1.Introimg1|no caption for an image",
      "Form1.Introimg1hint|Rolvex station",
      "Form1.Panel1|no caption for a panel",
      "Form1.TrackBar1hint|no hint for a track bar",
      "Form1.VisHS1|Show records",
      "Form1.VisHS1hint|Best results",
      "Form1.OpenDialog1|Load layout",
      "Form1.SaveDialog1|Save layout",
      "Res.Item1|Item",
      "Res.Item1hint|menu hint of a window without hints",
      "Res.inierror|Could not save #1",
      "Nowhere.Label2|ignored",
  };
  // ApplyLanguage walks the forms that exist. "Nowhere.Label2" names no form and is ignored.
  language::ApplyLanguage(table);
  Form& f1 = form("Form1");
  Form& res = form("Res");
  EXPECT_EQ(f1.caption(), QStringLiteral("Rolvex game"));
  EXPECT_EQ(res.caption(), QStringLiteral("Resources"));
  EXPECT_EQ(res.font(), f1.font()) << "every window takes Form1's font";
  EXPECT_EQ(f1.get<TabSheet>("TabSheet1").caption(), QStringLiteral("Page"));
  // Pages and labels take a caption from the table but never a hint, even when the table has one
  // for them.
  EXPECT_EQ(f1.get<TabSheet>("TabSheet1").hint(), QString());
  EXPECT_EQ(f1.get<Label>("Label2").caption(), QStringLiteral("Settings:"));
  EXPECT_EQ(f1.get<Label>("Label2").hint(), QString());
  EXPECT_EQ(f1.get<CheckBox>("CheckBox1").caption(), QStringLiteral("Sounds"));
  EXPECT_EQ(f1.get<CheckBox>("CheckBox1").hint(), QStringLiteral("Sounds on or off"));
  EXPECT_EQ(f1.get<CheckBox>("CheckBox2").caption(), QStringLiteral("Bell"));
  // CheckBox2 was built with showHint off, so its built-in hint stays.
  EXPECT_EQ(f1.get<CheckBox>("CheckBox2").hint(), QStringLiteral("old")) << "show-hints is off";
  EXPECT_EQ(f1.get<RadioButton>("DKRB").hint(), QStringLiteral("Dansk"));
  EXPECT_EQ(f1.get<Button>("JaBtn").caption(), QStringLiteral("Yes"));
  EXPECT_EQ(f1.get<SpeedButton>("StartupBtn").caption(), QStringLiteral("Go"));
  EXPECT_EQ(f1.get<SpeedButton>("StartupBtn").hint(), QStringLiteral("Start the game"));
  // "a|b||c" splits into the text a, the entry b, and then stops at the empty entry. Because a is
  // not an entry, nothing is selected.
  EXPECT_EQ(f1.get<ComboBox>("GameLevelCB").items(), QStringList{QStringLiteral("b")});
  EXPECT_EQ(f1.get<ComboBox>("GameLevelCB").itemIndex(), -1) << "the text a is no entry";
  // Edits and panels take no text from the table, and track bars take no hint.
  EXPECT_EQ(f1.get<Edit>("auxED").text(), QString());
  EXPECT_EQ(f1.get<Edit>("auxED").hint(), QStringLiteral("Sound number"));
  EXPECT_EQ(f1.get<Image>("Introimg1").hint(), QStringLiteral("Rolvex station"));
  EXPECT_EQ(f1.get<Panel>("Panel1").caption(), QString());
  EXPECT_EQ(f1.get<TrackBar>("TrackBar1").hint(), QString());
  EXPECT_EQ(f1.get<MenuItem>("VisHS1").caption(), QStringLiteral("Show records"));
  EXPECT_EQ(f1.get<MenuItem>("VisHS1").hint(), QStringLiteral("Best results"));
  EXPECT_EQ(f1.get<FileDialog>("OpenDialog1").caption(), QStringLiteral("Load layout"));
  EXPECT_EQ(f1.get<FileDialog>("SaveDialog1").caption(), QStringLiteral("Save layout"));
  EXPECT_EQ(res.get<MenuItem>("Item1").caption(), QStringLiteral("Item"));
  EXPECT_EQ(res.get<MenuItem>("Item1").hint(), QString()) << "a menu item follows its window's show-hints";
  // The caption keeps its "#1" mark, which is filled in only when a message is built from it.
  EXPECT_EQ(res.get<Label>("inierror").caption(), QStringLiteral("Could not save #1"));
}

TEST_F(ApplyLanguageTest, ComboListWhoseTextIsAnEntrySelectsIt) {
  // The text b is one of the entries a, b and c, so the combo box shows it.
  language::ApplyLanguage({"Form1.GameLevelCB|b|a|b|c"});
  auto& cb = form("Form1").get<ComboBox>("GameLevelCB");
  EXPECT_EQ(cb.items(), (QStringList{"a", "b", "c"}));
  EXPECT_EQ(cb.text(), QStringLiteral("b"));
}

TEST_F(ApplyLanguageTest, KeysMatchWholeNamesAndTheFirstLineWins) {
  // "Form1.Label2 |spaced" has a space before the bar, so it does not match Label2.
  // "Form1.CheckBox1hint" has no bar, so it gives no hint at all.
  language::ApplyLanguage({"Form1.Label20|y", "Form1.Label2 |spaced", "Form1.Label2|first", "Form1.Label2|second",
                         "Form1.CheckBox1|Sounds", "Form1.CheckBox1hint"});
  EXPECT_EQ(form("Form1").get<Label>("Label2").caption(), QStringLiteral("first"));
  EXPECT_EQ(form("Form1").get<CheckBox>("CheckBox1").caption(), QStringLiteral("Sounds"));
  EXPECT_EQ(form("Form1").get<CheckBox>("CheckBox1").hint(), QStringLiteral("old")) << "a line without a bar";
}

TEST_F(ApplyLanguageTest, ComponentsWithoutALineKeepTheirText) {
  language::ApplyLanguage({"Form1.CheckBox1|Sounds"});
  EXPECT_EQ(form("Form1").get<Label>("Label2").caption(), QStringLiteral("built in"));
  // inierror was built without a caption, and its caption stays its own name.
  EXPECT_EQ(form("Res").get<Label>("inierror").caption(), QStringLiteral("inierror"));
}

// A window that makes its controls after a language was applied gives them that
// language's texts (the game does it as they are made), and the next language reaches
// them like any other.
TEST_F(ApplyLanguageTest, ControlsMadeLaterTakeTheLanguageInUse) {
  auto& late = Application::instance().create<Form>(QStringLiteral("BagF"), QStringLiteral("TBagF"));
  // The label is made only when the form's content is made, and the language is applied before
  // then.
  late.deferContent([&late] { late.build({{.name = "Label4", .kind = Kind::Label}}); });
  // The hook receives the range of controls just made and gives each of them the texts of the
  // language in use.
  Application::instance().contentMade = [](Form& f, std::size_t first, std::size_t last) {
    language::ApplyLanguageToControls(f, first, last);
  };
  language::ApplyLanguage({"BagF.Label4|Kufferter", "Res.inierror|fejl"});
  // ApplyLanguage leaves deferred content unmade. The lookup that follows finds the label with the
  // text the hook gave it.
  EXPECT_FALSE(late.contentMade());
  EXPECT_EQ(late.get<Label>("Label4").caption(), QStringLiteral("Kufferter"));
  language::ApplyLanguage({"BagF.Label4|Suitcases"});
  EXPECT_EQ(late.get<Label>("Label4").caption(), QStringLiteral("Suitcases"));
  // The hook is cleared so that later tests do not apply language texts through it.
  Application::instance().contentMade = nullptr;
}

// Language files beside the executable win over the installed data folder, which wins
// over the current folder; a file that is nowhere changes nothing.
TEST_F(ApplyLanguageTest, FilesAreLookedForBesideTheExecutableThenSharedThenHere) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const QString bin = root.filePath(QStringLiteral("bin"));
  const QString share = root.filePath(QStringLiteral("share/rolvex"));
  const QString here = root.filePath(QStringLiteral("cwd"));
  for (const QString& d : {bin, share, here}) ASSERT_TRUE(QDir().mkpath(d));
  // The fake executable's path puts the "beside the executable" folder at bin.
  fake.system->exe = bin + QStringLiteral("/rolvex");
  auto put = [](const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  };
  // Windows-1252 text with CR-only line ends.
  put(bin + "/RolvexLan.DK", "Form1.Label2|Ops\xE6tning bin\rForm1.CheckBox1|\xD8l\x80\r");
  put(share + "/RolvexLan.DK", "Form1.Label2|share\r\n");
  put(share + "/RolvexLan.UK", "Form1.Label2|Settings share\n");
  put(here + "/RolvexLan.XX", "Form1.Label2|current folder\r\n");
  const QString oldCwd = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(here));

  auto& label = form("Form1").get<Label>("Label2");
  // RolvexLan.DK is both beside the executable and in the shared folder. The copy beside the
  // executable wins.
  EXPECT_TRUE(language::LoadLanguageFile(QStringLiteral("RolvexLan.DK")));
  EXPECT_EQ(label.caption(), QStringLiteral("Opsætning bin"));
  EXPECT_EQ(form("Form1").get<CheckBox>("CheckBox1").caption(), QStringLiteral("Øl€"));
  // RolvexLan.UK exists only in the shared folder, so it is found there.
  EXPECT_TRUE(language::LoadLanguageFile(QStringLiteral("RolvexLan.UK")));
  EXPECT_EQ(label.caption(), QStringLiteral("Settings share"));
  // RolvexLan.XX exists only in the current folder, the last place searched.
  EXPECT_TRUE(language::LoadLanguageFile(QStringLiteral("RolvexLan.XX")));
  EXPECT_EQ(label.caption(), QStringLiteral("current folder"));
  // A file found nowhere returns false and leaves the texts applied earlier in place.
  EXPECT_FALSE(language::LoadLanguageFile(QStringLiteral("RolvexLan.NO")));
  EXPECT_EQ(label.caption(), QStringLiteral("current folder"));
  // The current folder is restored for the tests that follow.
  QDir::setCurrent(oldCwd);
}

}  // namespace
