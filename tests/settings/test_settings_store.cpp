// Tests of the settings store: the Windows-1252 table, the byte format of the file, key
// lookup and typed values, the choice of file name, and the atomic save.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <iconv.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "settings/AtomicSave.h"
#include "settings/SettingsStore.h"
#include "settings/Win1252.h"

using namespace settings;

namespace {

QByteArray readBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

// File contents as bytes, written with '^' where the file holds the separator 0xB6
// (a "\xB6" escape would swallow the hex digits after it).
QByteArray fileText(const char* text) {
  QByteArray bytes(text);
  bytes.replace('^', '\xB6');
  return bytes;
}

// A store whose file is named on the command line, as a tester or a shared install would.
SettingsStore storeFor(const QString& fileName) {
  MachineFacts facts;
  facts.arguments = [fileName] {
    return QStringList{QStringLiteral("/opt/rolvex/rolvex"), QStringLiteral("inifilename=") + fileName};
  };
  return SettingsStore(facts);
}

QStringList folderListing(const QString& dir) {
  return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

class SettingsFile : public ::testing::Test {
 protected:
  QString path(const QString& name) const { return dir.filePath(name); }
  QTemporaryDir dir;
};

}  // namespace

// ---- Windows-1252 ----

TEST(Win1252, EveryByteRoundTripsToADistinctCharacter) {
  QByteArray all;
  for (int b = 0; b < 256; ++b) all.append(char(b));
  const QString text = win1252::decode(all);
  ASSERT_EQ(text.size(), 256);
  EXPECT_EQ(win1252::encode(text), all);
  QSet<QChar> distinct(text.begin(), text.end());
  EXPECT_EQ(distinct.size(), 256);
}

TEST(Win1252, DecodeAgreesWithIcuAndIconv) {
  QStringDecoder icu("windows-1252");
  iconv_t glibc = iconv_open("UTF-16LE", "CP1252");
  ASSERT_NE(glibc, iconv_t(-1));
  int icuChecked = 0;
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    const QByteArray byte(1, char(b));
    const QChar ours = win1252::decode(byte)[0];

    if (icu.isValid()) {
      const QString theirs = icu(byte);
      ASSERT_FALSE(icu.hasError());
      ASSERT_EQ(theirs.size(), 1);
      EXPECT_EQ(ours, theirs[0]);
      ++icuChecked;
    }

    // glibc leaves the five undefined bytes undefined; ours keep their number.
    char in = char(b);
    char16_t out = 0;
    char* inPtr = &in;
    char* outPtr = reinterpret_cast<char*>(&out);
    size_t inLeft = 1, outLeft = sizeof out;
    if (iconv(glibc, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1)) {
      EXPECT_TRUE(b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D);
      EXPECT_EQ(ours.unicode(), b);
    } else {
      EXPECT_EQ(ours.unicode(), out);
    }
  }
  iconv_close(glibc);
  if (icu.isValid()) {
    EXPECT_EQ(icuChecked, 256);
  }
}

TEST(Win1252, EncodeGivesQuestionMarkExactlyWhereIcuHasNoByte) {
  QStringEncoder icu("windows-1252");
  if (!icu.isValid()) GTEST_SKIP() << "Qt built without ICU";
  for (char32_t c = 0; c < 0x10000; ++c) {
    if (c >= 0xD800 && c < 0xE000) continue;
    const QChar ch{char16_t(c)};
    QStringEncoder encoder("windows-1252");
    const QByteArray theirs = encoder(QStringView(&ch, 1));
    const QByteArray ours = win1252::encode(QStringView(&ch, 1));
    const QByteArray expected = encoder.hasError() ? QByteArray("?") : theirs;
    ASSERT_EQ(ours, expected) << std::hex << unsigned(c);
  }
}

TEST(Win1252, CharactersWithoutAByte) {
  // A surrogate pair is one character and gives one '?'; a lone surrogate gives one too.
  EXPECT_EQ(win1252::encode(QStringLiteral("æøå €")), QByteArray("\xE6\xF8\xE5 \x80"));
  EXPECT_EQ(win1252::encode(QString::fromUtf8("a\xF0\x9F\x9A\x82" "b")), QByteArray("a?b"));
  EXPECT_EQ(win1252::encode(QString(QChar(0xD800)) + u'x'), QByteArray("?x"));
  EXPECT_EQ(win1252::encode(QString(QChar(0x0080))), QByteArray("?"));
}

// ---- The file format ----

TEST_F(SettingsFile, FreshStoreWritesTheMarkersWithTheUserLineThird) {
  SettingsStore store = storeFor(path("s.ini"));
  EXPECT_FALSE(store.LoadSettings());
  EXPECT_EQ(store.lines(), (QStringList{"[Rolvex]", "[USER]", "[FORM]"}));
  store.WriteUserInt("VER", 5);
  store.SaveSettings();
  EXPECT_EQ(readBytes(path("s.ini")), fileText("[Rolvex]\r\n[USER]\r\nU:VER^5\r\n[FORM]\r\n"));
}

TEST_F(SettingsFile, AnyLineEndIsReadAndCrLfIsWritten) {
  // CR, LF and CR LF mixed; an empty line in the middle stays; the final line end adds
  // no empty line, and a last line without one is still read.
  writeBytes(path("s.ini"),
             fileText("[Rolvex]\r[USER]\nU:a^x\r\n\r\n[FORM]\nF:Form1^1\r\rC:Form1:L^2"));
  SettingsStore store = storeFor(path("s.ini"));
  ASSERT_TRUE(store.LoadSettings());
  const QStringList expected{"[Rolvex]", "[USER]", "U:a¶x", "", "[FORM]", "F:Form1¶1", "",
                             "C:Form1:L¶2"};
  EXPECT_EQ(store.lines(), expected);

  const QStringList formSection = expected.mid(5);
  store.saveFormState = [&] {
    for (const QString& line : formSection) store.AppendLine(line);
  };
  store.SaveSettings();
  EXPECT_EQ(readBytes(path("s.ini")),
            fileText("[Rolvex]\r\n[USER]\r\nU:a^x\r\n\r\n[FORM]\r\nF:Form1^1\r\n\r\nC:Form1:L^2\r\n"));

  writeBytes(path("t.ini"), fileText("[Rolvex]\n[USER]\n[FORM]\n\n"));
  SettingsStore endsInEmptyLine = storeFor(path("t.ini"));
  ASSERT_TRUE(endsInEmptyLine.LoadSettings());
  EXPECT_EQ(endsInEmptyLine.lines(), (QStringList{"[Rolvex]", "[USER]", "[FORM]", ""}));
}

TEST_F(SettingsFile, EveryByteOfAValueSurvivesSaveAndLoad) {
  QByteArray value;
  for (int b = 0; b < 256; ++b) {
    if (b != '\r' && b != '\n' && b != 0xB6) value.append(char(b));
  }
  SettingsStore first = storeFor(path("s.ini"));
  first.LoadSettings();
  first.WriteUserString("all", win1252::decode(value));
  first.SaveSettings();
  const QByteArray saved = readBytes(path("s.ini"));
  EXPECT_EQ(saved, fileText("[Rolvex]\r\n[USER]\r\nU:all^") + value + "\r\n[FORM]\r\n");

  SettingsStore second = storeFor(path("s.ini"));
  ASSERT_TRUE(second.LoadSettings());
  EXPECT_EQ(win1252::encode(second.ReadUserString("all")), value);
  second.SaveSettings();
  EXPECT_EQ(readBytes(path("s.ini")), saved);
}

// ---- Lookup and typed values ----

TEST_F(SettingsFile, FirstLineBeginningWithTheKeyDecides) {
  writeBytes(path("s.ini"), fileText("[Rolvex]\r\n[USER]\r\n"
                                     "U:note^see U:VER^4 there\r\n"
                                     "U:VER^5\r\n"
                                     "U:blokicons^ABC\r\n"
                                     "[FORM]\r\n"
                                     "F:Form1^10^20^^\r\n"
                                     "C:Form1:Edit1^a^b^c^d^e^f^g^h^i^j^k^l\r\n"
                                     "C:Form1:CheckBox1^true\r\n"));
  SettingsStore store = storeFor(path("s.ini"));
  ASSERT_TRUE(store.LoadSettings());

  struct Case {
    QString key;
    bool found;
    int line;
    std::vector<QString> fields;  // all eleven slots
  };
  const std::vector<Case> cases = {
      // "U:VER¶" inside an earlier line (a saved text) does not hide the line that
      // begins with it.
      {"U:VER¶", true, 3, {"U:VER", "5", "", "", "", "", "", "", "", "", ""}},
      {"U:blokicons¶", true, 4, {"U:blokicons", "ABC", "", "", "", "", "", "", "", "", ""}},
      {"F:Form1¶", true, 6, {"F:Form1", "10", "20", "", "", "", "", "", "", "", ""}},
      // Past the eleventh field nothing is kept.
      {"C:Form1:Edit1¶", true, 7, {"C:Form1:Edit1", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}},
      // After a long line, the slots of a short one are empty again.
      {"C:Form1:CheckBox1¶", true, 8, {"C:Form1:CheckBox1", "true", "", "", "", "", "", "", "", "", ""}},
      // A name never matches the start of a longer one.
      {"C:Form1:Check¶", false, -1, {}},
      {"U:blok¶", false, -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key.toStdString());
    ASSERT_EQ(store.FindSettingLine(c.key), c.found);
    if (!c.found) continue;
    EXPECT_EQ(store.SettingLineIndex, c.line);
    EXPECT_EQ(std::vector<QString>(store.SettingFields.begin(), store.SettingFields.end()), c.fields);
  }
  EXPECT_EQ(store.ReadUserInt("VER"), 5);

  // Writing VER replaces its own line and leaves the other alone.
  store.WriteUserInt("VER", 6);
  EXPECT_EQ(store.lines()[2], "U:note¶see U:VER¶4 there");
  EXPECT_EQ(store.lines()[3], "U:VER¶6");
  EXPECT_EQ(store.lines().size(), 9);

  // A key with a separator inside it is matched against the start of each line as well.
  ASSERT_TRUE(store.FindSettingLine("C:Form1:Edit1¶a¶b"));
  EXPECT_EQ(store.SettingLineIndex, 7);

  // Every change to the list shows in the lookups that follow it.
  store.WriteUserString("new", "n");  // inserted third: the lines after it move down
  EXPECT_EQ(store.ReadUserString("new"), "n");
  ASSERT_TRUE(store.FindSettingLine("U:VER¶"));
  EXPECT_EQ(store.SettingLineIndex, 4);
  store.AppendLine("U:late¶1");
  EXPECT_EQ(store.ReadUserInt("late"), 1);
  store.TrimToFormMarker();
  EXPECT_EQ(store.ReadUserInt("late"), 0);
  EXPECT_FALSE(store.FindSettingLine("F:Form1¶"));
  store.LoadFromBytes(fileText("[Rolvex]\r\n[USER]\r\nU:VER^7\r\n[FORM]\r\n"));
  EXPECT_EQ(store.ReadUserInt("VER"), 7);
  EXPECT_EQ(store.ReadUserString("new"), QString());
}

TEST(SettingKey, ThreeKinds) {
  EXPECT_EQ(SettingsStore::SettingKey(SettingKind::User, "VER"), "U:VER¶");
  EXPECT_EQ(SettingsStore::SettingKey(SettingKind::Window, "Form1"), "F:Form1¶");
  EXPECT_EQ(SettingsStore::SettingKey(SettingKind::Control, "TogDlg", "DemoBtn1"), "C:TogDlg:DemoBtn1¶");
}

TEST(TextToIntDef, MalformedNumbersGiveTheFallback) {
  const struct {
    const char* text;
    int expected;
  } cases[] = {
      {"5", 5},
      {"-16777201", -16777201},
      {"+7", 7},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", -1},
      {"-2147483649", -1},
      {"99999999999999999999", -1},
      {"", -1},
      {"-", -1},
      {" 5", -1},
      {"5 ", -1},
      {"5x", -1},
      {"1.5", -1},
      {"0x10", -1},
      {"$10", -1},
      {"\xD9\xA1\xD9\xA2", -1},  // Arabic-Indic digits are not decimal text here
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextToIntDef(QString::fromUtf8(c.text), -1), c.expected) << c.text;
  }
}

TEST_F(SettingsFile, MalformedUserValuesReadAsTheirFallbacks) {
  writeBytes(path("s.ini"), fileText("[Rolvex]\r\n[USER]\r\n"
                                     "U:letters^abc\r\nU:empty^\r\nU:twoFields^12^34\r\n"
                                     "U:noSeparator\r\nU:capital^True\r\nU:inside^untrue\r\n"
                                     "[FORM]\r\n"));
  SettingsStore store = storeFor(path("s.ini"));
  ASSERT_TRUE(store.LoadSettings());
  const struct {
    const char* name;
    const char* text;
    int number;
    bool flag;
  } cases[] = {
      {"letters", "abc", 0, false},  {"empty", "", 0, false},
      {"twoFields", "12", 12, false}, {"noSeparator", "", 0, false},
      {"capital", "True", 0, false}, {"inside", "untrue", 0, true},
      {"missing", "", 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(store.ReadUserString(c.name), c.text);
    EXPECT_EQ(store.ReadUserInt(c.name), c.number);
    EXPECT_EQ(store.ReadUserBool(c.name), c.flag);
  }
  EXPECT_EQ(BoolToText(true), "true");
  EXPECT_EQ(BoolToText(false), "false");
}

TEST(FontText, ReadAndWrite) {
  auto font = [](QString name, int size, int colour, bool b, bool i, bool u, bool s) {
    return FontData{name, size, colour, b, i, u, s};
  };
  const struct {
    const char* text;
    FontData font;
  } cases[] = {
      {"Arialfa:10fb:0fc:fd:fe:", font("Arial", 10, 0, true, true, false, false)},
      {"DejaVu Sansfa:8fb:-16777208fc:", font("DejaVu Sans", 8, -16777208, false, false, false, false)},
      {"Tahomafa:12fb:255fc:fd:fe:ff:fg:", font("Tahoma", 12, 255, true, true, true, true)},
      {"Tahomafa:12fb:255fc:fg:ff:", font("Tahoma", 12, 255, false, false, true, true)},
      {"Arialfa:xfb:zfc:", font("Arial", 8, 0, false, false, false, false)},
      {"Arialfa:fb:fc:", font("Arial", 8, 0, false, false, false, false)},
      {"Arial", font("Arial", 8, 0, false, false, false, false)},
      {"Arialfa:11", font("Arial", 11, 0, false, false, false, false)},
      {"", font("", 8, 0, false, false, false, false)},
      // A style marker in front of "fc:" belongs to the colour, not the style.
      {"Afa:9fb:fd:fc:", font("A", 9, 0, false, false, false, false)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextToFont(QString::fromUtf8(c.text)), c.font);
  }
  for (const auto& c : {cases[0], cases[1], cases[2]}) {
    EXPECT_EQ(FontToText(c.font), QString::fromUtf8(c.text));
  }
}

TEST(TakeListItem, TakesItemsUntilTheListIsEmpty) {
  const struct {
    const char* list;
    std::vector<const char*> items;  // taken one after another
    const char* rest;
  } cases[] = {
      {"a|b", {"a", "b", "", ""}, ""},
      {"a|b|", {"a", "b", ""}, ""},
      {"", {"", ""}, ""},
      {"|x", {"", "x"}, ""},
      {"a||b", {"a", "", "b"}, ""},
      {"one|two|three", {"one"}, "two|three|"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    QString list = c.list;
    for (const char* item : c.items) EXPECT_EQ(TakeListItem(list), item);
    EXPECT_EQ(list, c.rest);
  }
}

// ---- Writing user values ----

TEST_F(SettingsFile, VersionIsInsertedThirdAndThenReplacedInPlace) {
  writeBytes(path("s.ini"), fileText("[Rolvex]\r\n[USER]\r\nU:blokicons^ABC\r\n[FORM]\r\n"));
  SettingsStore store = storeFor(path("s.ini"));
  ASSERT_TRUE(store.LoadSettings());
  store.WriteUserInt("VER", 5);
  store.WriteUserString("blokicons", "CBA");
  store.WriteUserInt("VER", -3);
  EXPECT_EQ(store.lines(), (QStringList{"[Rolvex]", "[USER]", "U:VER¶-3", "U:blokicons¶CBA", "[FORM]"}));
  store.SaveSettings();
  EXPECT_EQ(readBytes(path("s.ini")),
            fileText("[Rolvex]\r\n[USER]\r\nU:VER^-3\r\nU:blokicons^CBA\r\n[FORM]\r\n"));

  // A file without "[USER]" gets its markers back first, so the line lands in the user
  // section and not among the form lines, where every save would drop it.
  writeBytes(path("short.ini"), fileText("[FORM]\r\nF:Form1^1\r\n"));
  SettingsStore shortFile = storeFor(path("short.ini"));
  ASSERT_TRUE(shortFile.LoadSettings());
  shortFile.WriteUserInt("VER", 5);
  EXPECT_EQ(shortFile.lines(), (QStringList{"[Rolvex]", "[USER]", "U:VER¶5", "[FORM]", "F:Form1¶1"}));

  // Before any load there is nothing to write into.
  SettingsStore unprepared = storeFor(path("never.ini"));
  unprepared.WriteUserInt("VER", 5);
  EXPECT_TRUE(unprepared.lines().isEmpty());
}

// ---- Choosing the file ----

TEST(SettingsFileName, ChosenFromOptionOrExecutable) {
  const struct {
    const char* why;
    QStringList arguments;
    QString executable;
    bool writable;
    QString expected;
  } cases[] = {
      {"beside the program, letter case kept, .EXE dropped",
       {"/opt/Games/Puzzle.EXE"}, "/opt/Games/Puzzle.EXE", true, "/opt/Games/Puzzle.ini"},
      {"beside the program", {"rolvex"}, "/home/p/Rolvex Game/rolvex", true,
       "/home/p/Rolvex Game/rolvex.ini"},
      {"a system folder sends it to the config folder", {"rolvex"}, "/usr/games/rolvex", false,
       "/home/p/.config/Rolvex/rolvex.ini"},
      {"only a trailing .exe goes", {"x"}, "/srv/a.exe.d/game.exe", false,
       "/home/p/.config/Rolvex/game.ini"},
      {"option in any case, only the first [USER] replaced",
       {"/g/rolvex", "-x", "IniFileName=/profiles/[USER]/[USER].ini"}, "/g/rolvex", true,
       "/profiles/player1/[USER].ini"},
      {"twelve characters cut whatever precedes the option",
       {"/g/rolvex", "--inifilename=/a.ini"}, "/g/rolvex", true, "e=/a.ini"},
      {"the first parameter holding the option wins",
       {"/g/rolvex", "inifilename=/one.ini", "INIFILENAME=/two.ini"}, "/g/rolvex", true, "/one.ini"},
      {"the program path is a parameter too", {"/t/inifilename=x/rolvex"}, "/g/rolvex", true,
       "me=x/rolvex"},
      {"a bare name stays relative", {"/g/rolvex", "inifilename=my.ini"}, "/g/rolvex", true, "my.ini"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    QString askedDir;
    MachineFacts facts;
    facts.arguments = [&] { return c.arguments; };
    facts.executablePath = [&] { return c.executable; };
    facts.loginName = [] { return QStringLiteral("player1"); };
    facts.isWritableDir = [&](const QString& dir) {
      askedDir = dir;
      return c.writable;
    };
    facts.configDir = [] { return QStringLiteral("/home/p/.config/Rolvex"); };
    EXPECT_EQ(chooseSettingsFileName(facts), c.expected);
    if (!askedDir.isEmpty()) {
      EXPECT_EQ(askedDir, QFileInfo(c.executable).absolutePath());
    }
  }
}

TEST(SettingsFileName, RealMachineFactsPointAtThisProgram) {
  MachineFacts facts;
  facts.arguments = [] { return QStringList{"test"}; };
  const QFileInfo exe(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
  const QString expected =
      access(QFile::encodeName(exe.absolutePath()).constData(), W_OK) == 0
          ? exe.filePath() + ".ini"
          : QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + "/" +
                exe.fileName() + ".ini";
  EXPECT_EQ(chooseSettingsFileName(facts), expected);

  facts.arguments = [] { return QStringList{"test", "inifilename=/p/[USER].ini"}; };
  EXPECT_NE(chooseSettingsFileName(facts), "/p/.ini");
  EXPECT_FALSE(chooseSettingsFileName(facts).contains("[USER]"));
}

// ---- Saving ----

TEST_F(SettingsFile, DefaultTrueLeavesTheFileByteForByte) {
  const QByteArray original = fileText("[Rolvex]\n[USER]\nU:Default^true\nU:VER^4\n[FORM]\nF:Form1^1");
  writeBytes(path("s.ini"), original);
  SettingsStore store = storeFor(path("s.ini"));
  ASSERT_TRUE(store.LoadSettings());
  bool formSaved = false;
  store.saveFormState = [&] { formSaved = true; };
  store.WriteUserInt("VER", 5);
  store.SavedSinceLoad = false;
  store.SaveSettings();
  EXPECT_EQ(readBytes(path("s.ini")), original);
  EXPECT_FALSE(formSaved);
}

TEST_F(SettingsFile, ASaveWritesOnlyWhenTheCallerClearedTheFlag) {
  SettingsStore store = storeFor(path("s.ini"));
  store.SaveSettings();  // not prepared yet
  EXPECT_FALSE(QFileInfo::exists(path("s.ini")));

  store.LoadSettings();
  store.SaveSettings();
  EXPECT_TRUE(store.SavedSinceLoad);
  store.WriteUserInt("VER", 5);
  store.SaveSettings();
  EXPECT_EQ(readBytes(path("s.ini")), "[Rolvex]\r\n[USER]\r\n[FORM]\r\n");
  store.SavedSinceLoad = false;
  store.SaveSettings();
  EXPECT_EQ(readBytes(path("s.ini")), fileText("[Rolvex]\r\n[USER]\r\nU:VER^5\r\n[FORM]\r\n"));

  store.release();
  store.SavedSinceLoad = false;
  store.SaveSettings();
  EXPECT_EQ(readBytes(path("s.ini")), fileText("[Rolvex]\r\n[USER]\r\nU:VER^5\r\n[FORM]\r\n"));
}

TEST_F(SettingsFile, FormSectionIsRebuiltThroughTheHooks) {
  writeBytes(path("s.ini"), fileText("[Rolvex]\r\n[USER]\r\n[FORM]\r\nF:Old^1\r\nC:Old:Gone^2\r\n"));
  SettingsStore store = storeFor(path("s.ini"));
  int restored = 0;
  store.restoreFormState = [&] { ++restored; };
  store.saveFormState = [&] {
    EXPECT_EQ(store.lines().last(), "[FORM]");
    store.TrimToFormMarker();  // a hook that trims again does no harm
    store.AppendLine("F:Form1¶1");
  };
  ASSERT_TRUE(store.LoadSettings());
  EXPECT_EQ(restored, 1);
  store.SaveSettings();
  EXPECT_EQ(readBytes(path("s.ini")), fileText("[Rolvex]\r\n[USER]\r\n[FORM]\r\nF:Form1^1\r\n"));

  SettingsStore noFile = storeFor(path("none.ini"));
  noFile.restoreFormState = [&] { ++restored; };
  EXPECT_FALSE(noFile.LoadSettings());
  EXPECT_EQ(restored, 1);
}

// Files whose marker lines are lost, cut into other lines or shuffled, or whose user lines
// lost the line break between them, are read as the fresh file with the user and form
// lines they still hold; a well-formed file is read as it is.
TEST_F(SettingsFile, DamagedMarkersAreRebuiltAroundTheLinesThatRemain) {
  const QStringList fresh{"[Rolvex]", "[USER]", "[FORM]"};
  struct Case {
    const char* name;
    QByteArray bytes;
    QStringList lines;
  };
  const std::vector<Case> cases = {
      {"empty", "", fresh},
      {"NUL bytes", QByteArray(64, '\0'), fresh},
      {"garbage around one user line", fileText("\x01\x02\xff\r\nU:a^1\r\n#!junk^\r\n"),
       {"[Rolvex]", "[USER]", "U:a¶1", "[FORM]"}},
      {"no [FORM]", fileText("[Rolvex]\r\n[USER]\r\nU:VER^5\r\nF:Form1^1\r\n"),
       {"[Rolvex]", "[USER]", "U:VER¶5", "[FORM]", "F:Form1¶1"}},
      {"merged [USER] line", fileText("[Rolvex]\r\n[USER]U:VER^5\r\nU:a^1[FORM]\r\nC:Form1:X^2\r\n"),
       {"[Rolvex]", "[USER]", "U:VER¶5", "U:a¶1", "[FORM]", "C:Form1:X¶2"}},
      {"shuffled, duplicate user line",
       fileText("C:Form1:X^2\r\n[FORM]\r\nU:VER^5\r\n[USER]\r\nU:VER^4\r\n[Rolvex]\r\nF:Form1^1\r\n"),
       {"[Rolvex]", "[USER]", "U:VER¶5", "[FORM]", "C:Form1:X¶2", "F:Form1¶1"}},
      {"well-formed with odd lines", fileText("[Rolvex]\r\n[USER]\r\nnote\r\n\r\n[FORM]\r\nF:Form1^1\r\n"),
       {"[Rolvex]", "[USER]", "note", "", "[FORM]", "F:Form1¶1"}},
      {"several markers glued at both ends, one inside",
       fileText("[FORM][USER]U:a^1[Rolvex][FORM]\r\n[USER][USER]F:Form1^1[FORM][Rolvex]\r\nU:b^x[USER]y\r\n"),
       {"[Rolvex]", "[USER]", "U:a¶1", "U:b¶x[USER]y", "[FORM]", "F:Form1¶1"}},
      // A lost line break between user lines: split where a known user value's key starts.
      {"two user lines glued", fileText("[Rolvex]\r\n[USER]\r\nU:blokicons^AAAU:VER^5\r\n[FORM]\r\nF:Form1^1\r\n"),
       {"[Rolvex]", "[USER]", "U:blokicons¶AAA", "U:VER¶5", "[FORM]", "F:Form1¶1"}},
      {"three glued to [USER] and [FORM]", fileText("[Rolvex]\r\n[USER]U:a^1U:Default^falseU:VER^5[FORM]\r\n"),
       {"[Rolvex]", "[USER]", "U:a¶1", "U:Default¶false", "U:VER¶5", "[FORM]"}},
      // A line that begins with the name is taken at its word: the text inside another
      // line is then no lost line break.
      {"the name begins a line too", fileText("[Rolvex]\r\n[USER]\r\nU:x^yU:VER^5\r\nU:VER^4\r\n[FORM]\r\n"),
       {"[Rolvex]", "[USER]", "U:x¶yU:VER¶5", "U:VER¶4", "[FORM]"}},
      // Names the game does not keep, and form lines, whose fields may hold such text.
      {"not split", fileText("[Rolvex]\r\n[USER]\r\nU:a^xU:b^1\r\nU:c^VER^5\r\n[FORM]\r\nC:F:D^/tmp/U:VER^2\r\n"),
       {"[Rolvex]", "[USER]", "U:a¶xU:b¶1", "U:c¶VER¶5", "[FORM]", "C:F:D¶/tmp/U:VER¶2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeBytes(path("s.ini"), c.bytes);
    SettingsStore store = storeFor(path("s.ini"));
    ASSERT_TRUE(store.LoadSettings());
    EXPECT_EQ(store.lines(), c.lines);
    EXPECT_NO_THROW(store.SaveSettings());
  }
}

// A damaged file as large as the store reads, a megabyte of distinct user lines, is
// repaired in time in proportion to its size: the first line of each name is kept.
TEST_F(SettingsFile, ALargeDamagedFileIsRepairedInTimeProportionalToItsSize) {
  QByteArray bytes = fileText("U:0^first\n");
  int names = 0;
  while (bytes.size() < kMaxSettingsBytes - 32) {
    bytes += fileText("U:") + QByteArray::number(names++, 36) + fileText("^v\n");
  }
  writeBytes(path("s.ini"), bytes);
  SettingsStore store = storeFor(path("s.ini"));
  QElapsedTimer timer;
  timer.start();
  ASSERT_TRUE(store.LoadSettings());
  EXPECT_LT(timer.elapsed(), 5000) << "milliseconds";
  ASSERT_EQ(store.lines().size(), names + 3);
  EXPECT_EQ(store.lines()[2], "U:0¶first");
  EXPECT_EQ(store.lines()[3], "U:1¶v");
  EXPECT_EQ(store.lines().last(), "[FORM]");
}

TEST_F(SettingsFile, MissingFoldersAreCreatedAndABareNameGoesToTheCurrentFolder) {
  SettingsStore nested = storeFor(path("a/b/c/s.ini"));
  nested.LoadSettings();
  nested.SaveSettings();
  EXPECT_EQ(readBytes(path("a/b/c/s.ini")), "[Rolvex]\r\n[USER]\r\n[FORM]\r\n");

  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  SettingsStore bare = storeFor("bare.ini");
  bare.LoadSettings();
  bare.SaveSettings();
  QDir::setCurrent(previous);
  EXPECT_EQ(readBytes(path("bare.ini")), "[Rolvex]\r\n[USER]\r\n[FORM]\r\n");
}

TEST_F(SettingsFile, AFolderThatCannotBeCreatedSkipsTheSaveSilently) {
  writeBytes(path("blocker"), "a file where a folder should be");
  SettingsStore store = storeFor(path("blocker/sub/s.ini"));
  store.LoadSettings();
  EXPECT_NO_THROW(store.SaveSettings());
  EXPECT_TRUE(store.SavedSinceLoad);
  EXPECT_EQ(readBytes(path("blocker")), "a file where a folder should be");
}

TEST_F(SettingsFile, CreateDirectoryPathMakesFoldersTopDownAndStopsAtAFailure) {
  ASSERT_TRUE(QDir().mkpath(path("x")));
  writeBytes(path("x/blocker"), QByteArray());
  EXPECT_FALSE(CreateDirectoryPath(path("x/blocker/deeper/deepest")));
  EXPECT_FALSE(QFileInfo::exists(path("x/blocker/deeper")));

  EXPECT_TRUE(CreateDirectoryPath(path("p/q/r/")));
  EXPECT_TRUE(QFileInfo(path("p/q/r")).isDir());
  EXPECT_TRUE(CreateDirectoryPath(path("p/q/r")));  // all present already

  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  const bool made = CreateDirectoryPath("rel/one");
  QDir::setCurrent(previous);
  EXPECT_TRUE(made);
  EXPECT_TRUE(QFileInfo(path("rel/one")).isDir());
}

TEST_F(SettingsFile, AnUnreadableFileLoadsNothingSaysWhyAndIsNeverOverwritten) {
  ASSERT_TRUE(QDir().mkpath(path("folder.ini")));
  SettingsStore store = storeFor(path("folder.ini"));
  EXPECT_FALSE(store.LoadSettings());
  EXPECT_FALSE(store.loadError().isEmpty());
  EXPECT_TRUE(store.fileUnreadable());
  EXPECT_EQ(store.lines(), (QStringList{"[Rolvex]", "[USER]", "[FORM]"}));
  EXPECT_NO_THROW(store.SaveSettings());
  EXPECT_TRUE(QFileInfo(path("folder.ini")).isDir());

  // No read permission (root reads anyway, so only another user sees this one).
  writeBytes(path("locked.ini"), fileText("[Rolvex]\r\n[USER]\r\nU:VER^5\r\n[FORM]\r\n"));
  QFile::setPermissions(path("locked.ini"), QFileDevice::WriteOwner);
  SettingsStore locked = storeFor(path("locked.ini"));
  if (!locked.LoadSettings()) {
    EXPECT_TRUE(locked.fileUnreadable());
    locked.WriteUserInt("VER", 1);
    locked.SaveSettings();
    QFile::setPermissions(path("locked.ini"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(readBytes(path("locked.ini")), fileText("[Rolvex]\r\n[USER]\r\nU:VER^5\r\n[FORM]\r\n"));
  }

  SettingsStore absent = storeFor(path("absent.ini"));
  EXPECT_FALSE(absent.LoadSettings());
  EXPECT_TRUE(absent.loadError().isEmpty());
}

namespace {

// One way of making a write fail; undo() puts the machine back.
struct WriteFailure {
  const char* name;
  bool rootCanWrite;  // root ignores permission bits: such a way needs another user
  std::function<void(const QString& dir, const QString& file)> arrange;
  std::function<void(const QString& dir, const QString& file)> undo;
};

// A file-size limit makes every write past it fail (EFBIG), for root as well: the
// same thing the save meets on a full disk.
struct FileSizeLimit {
  static void set(rlim_t bytes) {
    signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &saved());
    rlimit lower = saved();
    lower.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lower);
  }
  static void reset() {
    setrlimit(RLIMIT_FSIZE, &saved());
    signal(SIGXFSZ, SIG_DFL);
  }
  static rlimit& saved() {
    static rlimit limit{};
    return limit;
  }
};

}  // namespace

TEST_F(SettingsFile, AFailedWriteKeepsTheOldFileWholeAndReportsIt) {
  const std::vector<WriteFailure> failures = {
      {"full disk", true, [](const QString&, const QString&) { FileSizeLimit::set(64); },
       [](const QString&, const QString&) { FileSizeLimit::reset(); }},
      {"read-only folder", false,
       [](const QString& dir, const QString&) { QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner); },
       [](const QString& dir, const QString&) {
         QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
       }},
      {"read-only file", false,
       [](const QString&, const QString& file) { QFile::setPermissions(file, QFile::ReadOwner); },
       [](const QString&, const QString& file) {
         QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
       }},
  };
  const bool root = geteuid() == 0;
  const QByteArray original = fileText("[Rolvex]\r\n[USER]\r\nU:VER^5\r\n[FORM]\r\n");
  int tried = 0;
  for (const WriteFailure& failure : failures) {
    if (root && !failure.rootCanWrite) continue;
    SCOPED_TRACE(failure.name);
    ++tried;
    const QString folder = path(QString::fromLatin1(failure.name).replace(' ', '_'));
    const QString file = folder + "/s.ini";
    ASSERT_TRUE(QDir().mkpath(folder));
    writeBytes(file, original);
    SettingsStore store = storeFor(file);
    ASSERT_TRUE(store.LoadSettings());
    store.WriteUserString("long", QString(500, u'x'));
    const QStringList before = folderListing(folder);

    failure.arrange(folder, file);
    std::string message;
    try {
      store.SaveSettings();
    } catch (const std::runtime_error& error) {
      message = error.what();
    }
    failure.undo(folder, file);

    EXPECT_NE(message.find(file.toStdString()), std::string::npos) << message;
    EXPECT_EQ(readBytes(file), original);
    EXPECT_EQ(folderListing(folder), before);  // no half-written file left behind
  }

  // The settings name is a folder: it could not be read, so it is not written over.
  const QString folderNamed = path("taken.ini");
  ASSERT_TRUE(QDir().mkpath(folderNamed));
  writeBytes(folderNamed + "/inside", "kept");
  SettingsStore store = storeFor(folderNamed);
  store.LoadSettings();
  EXPECT_NO_THROW(store.SaveSettings());
  EXPECT_EQ(readBytes(folderNamed + "/inside"), "kept");
  EXPECT_EQ(folderListing(dir.path()).filter("taken.ini").size(), 1);
  EXPECT_GT(tried, 0);
}

// ---- Version record ----

TEST_F(SettingsFile, FileVersionTextFindsTheEmbeddedRecord) {
  const QByteArray marker(kFileVersionMarker);
  const struct {
    const char* why;
    QByteArray contents;
    const char* expected;
  } cases[] = {
      {"record among binary bytes", QByteArray("\x7f" "ELF\0\0junk", 10) + marker + QByteArray("5.0.3.0\0tail", 12),
       "5.0.3.0"},
      {"the bare search text comes first", marker + QByteArray("\0\x01", 2) + marker + QByteArray("12.34.0.65535\0", 14),
       "12.34.0.65535"},
      {"three numbers", marker + QByteArray("5.0.3\0", 6), ""},
      {"no NUL at the end of the file", marker + "5.0.3.0", ""},
      {"a number above 65535", marker + QByteArray("70000.0.0.0\0", 12), ""},
      {"letters", marker + QByteArray("5.a.3.0\0", 8), ""},
      {"no marker", QByteArray("5.0.3.0\0", 8), ""},
      {"empty file", QByteArray(), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    writeBytes(path("exe"), c.contents);
    EXPECT_EQ(FileVersionText(path("exe")), c.expected);
  }
  EXPECT_EQ(FileVersionText(path("missing")), "");
  // This test program holds the search text but no record of its own.
  EXPECT_EQ(FileVersionText("/proc/self/exe"), "");
}

// A save killed between writing its temporary file and renaming it leaves that file
// beside the settings. The next save removes exactly those, once they are old enough that
// no other copy of the game can be writing them: a player's own copies beside the file
// stay, whatever they are called.
TEST_F(SettingsFile, ASaveRemovesOnlyTheOldLeftoversOfItsOwnSaves) {
  const QString leftover = QFileInfo(TemporarySaveName(path("rolvex.ini"), "Ab12Cd")).fileName();
  ASSERT_EQ(leftover, ".rolvex.ini.rolvex-save.Ab12Cd");
  struct Case {
    QString name;
    int ageSeconds;
    bool removed;
  };
  const std::vector<Case> cases = {
      {leftover, 120, true},
      {"rolvex.ini.backup", 120, false},
      {"rolvex.ini.2026-1", 120, false},
      {"rolvex.ini.old", 120, false},
      {"rolvex.ini.QuFxUy", 120, false},  // a name a player may choose as well
      {".rolvex.ini.rolvex-save.Xy34Zw", 10, false},  // another copy's save under way
      {".other.ini.rolvex-save.Ab12Cd", 120, false},
      {".rolvex.ini.rolvex-save.Ab-2Cd", 120, false},
      {".rolvex.ini.rolvex-save.Ab12Cde", 120, false},
  };
  for (const Case& c : cases) {
    writeBytes(path(c.name), "kept");
    QFile f(path(c.name));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-c.ageSeconds), QFileDevice::FileModificationTime));
  }
  // Not files: a link and a folder of a leftover's name.
  ASSERT_TRUE(QFile::link(path("rolvex.ini.old"), path(".rolvex.ini.rolvex-save.Link00")));
  ASSERT_TRUE(QDir().mkpath(path(".rolvex.ini.rolvex-save.Dir000")));

  SettingsStore store = storeFor(path("rolvex.ini"));
  store.LoadSettings();
  store.SaveSettings();
  QStringList expected{"rolvex.ini", ".rolvex.ini.rolvex-save.Link00", ".rolvex.ini.rolvex-save.Dir000"};
  for (const Case& c : cases)
    if (!c.removed) expected.append(c.name);
  expected.sort();
  QStringList left = folderListing(dir.path());
  left.sort();
  EXPECT_EQ(left, expected);
  EXPECT_EQ(readBytes(path("rolvex.ini.backup")), "kept");
}

// A settings name that is a link is written through: the file it points at is replaced
// with its permissions, the link stays a link, and the leftovers go from beside the file.
TEST_F(SettingsFile, ASaveThroughALinkReplacesTheFileItPointsAt) {
  ASSERT_TRUE(QDir().mkpath(path("real")));
  writeBytes(path("real/rolvex.ini"), fileText("[Rolvex]\r\n[USER]\r\nU:VER^5\r\n[FORM]\r\n"));
  ASSERT_TRUE(QFile::setPermissions(path("real/rolvex.ini"),
                                    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
  const QFileDevice::Permissions permissions = QFileInfo(path("real/rolvex.ini")).permissions();
  ASSERT_TRUE(QFile::link(path("real/rolvex.ini"), path("alias.ini")));
  const QString leftover = TemporarySaveName(path("real/rolvex.ini"), "Ab12Cd");
  writeBytes(leftover, "half a save");
  {
    QFile f(leftover);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-120), QFileDevice::FileModificationTime));
  }
  EXPECT_EQ(ResolvedFileName(path("alias.ini")), QFileInfo(path("real/rolvex.ini")).canonicalFilePath());

  SettingsStore store = storeFor(path("alias.ini"));
  ASSERT_TRUE(store.LoadSettings());
  store.WriteUserInt("VER", 6);
  store.SaveSettings();
  EXPECT_TRUE(QFileInfo(path("alias.ini")).isSymLink());
  EXPECT_EQ(readBytes(path("real/rolvex.ini")), fileText("[Rolvex]\r\n[USER]\r\nU:VER^6\r\n[FORM]\r\n"));
  EXPECT_EQ(QFileInfo(path("real/rolvex.ini")).permissions(), permissions);
  EXPECT_FALSE(QFileInfo::exists(leftover));
}

// A file named as the settings file that is not blank and holds not one line of the
// settings format is somebody's document: it is not read and never written. A blank file
// (what a crash may leave) holds nothing to lose and is read as a fresh one.
TEST_F(SettingsFile, AFileWithoutOneSettingsLineIsRefusedAndBlankOnesAreFresh) {
  QByteArray noise(4096, '\0');
  quint32 x = 2463534242u;
  for (char& c : noise) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    c = char(x);
  }
  struct Case {
    const char* name;
    QByteArray bytes;
    bool refused;
  };
  const std::vector<Case> cases = {
      {"a text document", "Shopping list\r\n- bread\r\n- milk\r\n\r\nCall the plumber on Monday about the tap.\r\n",
       true},
      {"random bytes", noise, true},
      {"a lone separator", fileText("^\r\nU:^x\r\n"), true},
      {"NUL bytes", QByteArray(64, '\0'), false},
      {"white space", " \t\r\n\r\n", false},
      {"a document with one settings line", fileText("notes\r\nU:VER^5\r\nmore notes\r\n"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeBytes(path("s.ini"), c.bytes);
    SettingsStore store = storeFor(path("s.ini"));
    EXPECT_EQ(store.LoadSettings(), !c.refused);
    EXPECT_EQ(store.fileUnreadable(), c.refused);
    EXPECT_EQ(store.loadError(), c.refused ? QStringLiteral("not a settings file") : QString());
    EXPECT_EQ(store.lines().mid(0, 2), (QStringList{"[Rolvex]", "[USER]"}));
    store.SaveSettings();
    if (c.refused)
      EXPECT_EQ(readBytes(path("s.ini")), c.bytes);
    else
      EXPECT_TRUE(readBytes(path("s.ini")).startsWith("[Rolvex]\r\n[USER]\r\n"));
  }
}
