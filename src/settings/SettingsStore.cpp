// The settings store: its file name, line format, typed values and atomic save.
#include "settings/SettingsStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QVarLengthArray>

#include <algorithm>
#include <pwd.h>
#include <unistd.h>

#include <stdexcept>
#include <string_view>

#include "settings/AtomicSave.h"
#include "settings/Win1252.h"

namespace settings {

namespace {

// Twelve characters are cut from the parameter whatever stands before the option:
// the parameter is expected to begin with it.
constexpr int kIniOptionLength = 12;
const QString kIniOption = QStringLiteral("inifilename=");

QStringList defaultArguments() {
  if (QCoreApplication::instance()) return QCoreApplication::arguments();
  QFile cmdline(QStringLiteral("/proc/self/cmdline"));
  QStringList args;
  if (!cmdline.open(QIODevice::ReadOnly)) return args;
  const QByteArray raw = cmdline.readAll();
  for (const QByteArray& arg : raw.split('\0')) args.append(QString::fromLocal8Bit(arg));
  if (!args.isEmpty() && raw.endsWith('\0')) args.removeLast();
  return args;
}

QString defaultExecutablePath() {
  if (QCoreApplication::instance()) return QCoreApplication::applicationFilePath();
  return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QString defaultLoginName() {
  for (const char* variable : {"USER", "LOGNAME"}) {
    const QString name = qEnvironmentVariable(variable);
    if (!name.isEmpty()) return name;
  }
  if (const passwd* entry = getpwuid(geteuid())) return QString::fromLocal8Bit(entry->pw_name);
  return QString();
}

// access() rather than the permission bits: it also knows read-only mounts and root.
bool defaultIsWritableDir(const QString& dir) {
  return ::access(QFile::encodeName(dir).constData(), W_OK) == 0;
}

QString defaultConfigDir() {
  return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

const QString& appMarker() {
  static const QString marker = u'[' + QString::fromLatin1(kApplicationTitle) + u']';
  return marker;
}
const QString& userMarker() {
  static const QString marker = QString::fromLatin1(kUserMarker);
  return marker;
}
const QString& formMarker() {
  static const QString marker = QString::fromLatin1(kFormMarker);
  return marker;
}

bool isMarker(QStringView line) { return line == appMarker() || line == userMarker() || line == formMarker(); }

// A line with a marker glued to its front or back (a lost line break) as separate lines.
// Each round tries the three markers in turn, at the front and else at the back, until a
// round cuts nothing or what is left is a marker itself. Cuts only move the ends of a view,
// so a line of many glued markers costs no more than its length.
void splitOffMarkers(const QString& whole, QStringList& out) {
  const QString* markers[] = {&appMarker(), &userMarker(), &formMarker()};
  QStringView line(whole);
  QVarLengthArray<const QString*, 8> tail;  // in the order cut, last cut first in the file
  bool cut = true;
  while (cut && !isMarker(line)) {
    cut = false;
    for (const QString* m : markers) {
      if (line.size() > m->size() && line.startsWith(*m)) {
        out.append(*m);
        line = line.sliced(m->size());
        cut = true;
      } else if (line.size() > m->size() && line.endsWith(*m)) {
        tail.append(m);
        line.chop(m->size());
        cut = true;
      }
    }
  }
  out.append(line.size() == whole.size() ? whole : line.toString());
  for (auto it = tail.crbegin(); it != tail.crend(); ++it) out.append(**it);
}

bool isFormLine(QStringView line) {
  return line.startsWith(QLatin1StringView("F:")) || line.startsWith(QLatin1StringView("C:"));
}

// The keys of the known user values that no line begins with: where one of them starts
// inside a line, a lost line break glued its line to the one before. A value holds no
// separator, so "U:VER¶" inside a user line can be nothing else; but a line that begins
// with the key is taken at its word, and one inside another line is then left alone.
QStringList missingUserKeys(const QStringList& pieces) {
  // Only the user section counts: a save keeps nothing after "[FORM]" but form lines, so a
  // user line there would be gone from the saved file, and reading that file again must
  // split what this reading splits.
  const qsizetype formAt = pieces.indexOf(formMarker());
  const auto userEnd = formAt < 0 ? pieces.cend() : pieces.cbegin() + formAt;
  QStringList missing;
  for (const char* name : kKnownUserValues) {
    const QString key = QStringLiteral("U:") + QLatin1StringView(name) + kFieldSeparator;
    if (std::none_of(pieces.cbegin(), userEnd, [&](const QString& p) { return p.startsWith(key); }))
      missing.append(key);
  }
  return missing;
}

// Where the first of the keys starts inside the line after its start, or -1.
qsizetype gluedKeyAt(QStringView line, const QStringList& keys) {
  qsizetype first = -1;
  for (const QString& key : keys) {
    const qsizetype at = line.indexOf(key, 1);
    if (at > 0 && (first < 0 || at < first)) first = at;
  }
  return first;
}

// The lines of the file as they were before line breaks were lost: markers glued to the
// ends of a line cut off, and every piece that is not a form line split where one of the
// missing user keys starts inside it (form lines are never split: the separator after
// one of their fields may follow text like "U:VER"). `cutAtKey` tells whether a user line
// was split.
QStringList splitGluedLines(const QStringList& raw, bool& cutAtKey) {
  QStringList pieces;
  for (const QString& line : raw) splitOffMarkers(line, pieces);
  cutAtKey = false;
  const QStringList keys = missingUserKeys(pieces);
  if (keys.isEmpty()) return pieces;
  QStringList lines;
  for (const QString& piece : std::as_const(pieces)) {
    QStringView rest(piece);
    if (!isMarker(piece) && !isFormLine(piece)) {
      // What stands before a key is cut free of markers; what follows it is one user
      // line, which may hold the next key in turn.
      for (qsizetype at = gluedKeyAt(rest, keys); at > 0; at = gluedKeyAt(rest, keys)) {
        splitOffMarkers(rest.left(at).toString(), lines);
        rest = rest.sliced(at);
        cutAtKey = true;
      }
    }
    if (rest.size() == piece.size())
      lines.append(piece);
    else
      splitOffMarkers(rest.toString(), lines);
  }
  return lines;
}

// Whether a line (cut free of glued markers) is one of the file's own: a marker, or a
// user, window or control line with a name before its first separator.
bool isSettingsLine(QStringView line) {
  if (isMarker(line)) return true;
  const qsizetype sep = line.indexOf(kFieldSeparator);
  return sep > 2 && (line.startsWith(QLatin1StringView("U:")) || isFormLine(line));
}

// Nothing a player could lose: no bytes, or only NULs (what a crash leaves of a file on
// some file systems) and white space.
bool blank(const QByteArray& bytes) {
  return std::all_of(bytes.cbegin(), bytes.cend(),
                     [](char c) { return c == '\0' || c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

// The lines of a file whose marker lines are damaged or whose user lines were glued
// together, rebuilt as the fresh file's markers with the user lines after "[USER]" (the
// first of each name) and the form lines after "[FORM]", in the order they had. Anything
// else is not ours to keep; a well-formed file is kept as it is. `holdsSettings` tells
// whether the lines held a single line of the settings format.
QStringList repaired(const QStringList& raw, bool& holdsSettings) {
  bool glued = false;
  const QStringList lines = splitGluedLines(raw, glued);
  holdsSettings = std::any_of(lines.cbegin(), lines.cend(), [](const QString& l) { return isSettingsLine(l); });
  const bool wellFormed = !glued && raw.size() >= 3 && raw[0] == appMarker() && raw[1] == userMarker() &&
                          raw.indexOf(formMarker(), 2) >= 2;
  if (wellFormed) return raw;
  QStringList user{appMarker(), userMarker()}, form;
  QSet<QStringView> keys;  // views into `lines`, which stays unchanged from here on
  for (const QString& line : std::as_const(lines)) {
    const qsizetype sep = line.indexOf(kFieldSeparator);
    if (sep < 0) continue;
    const QStringView key = QStringView(line).left(sep + 1);
    if (key.startsWith(QLatin1StringView("U:")) && key.size() > 3) {
      if (keys.contains(key)) continue;
      keys.insert(key);
      user.append(line);
    } else if (isFormLine(key) && key.size() > 3) {
      form.append(line);
    }
  }
  user.append(formMarker());
  return user + form;
}

std::runtime_error saveError(const QString& fileName, const QString& reason) {
  return std::runtime_error(
      QStringLiteral("Cannot write the settings file %1: %2").arg(fileName, reason).toStdString());
}

// The part of `rest` before `marker`, which is removed together with that part; without
// the marker the whole rest is the part.
QString takeFontPart(QString& rest, QLatin1StringView marker) {
  const qsizetype at = rest.indexOf(marker);
  QString part;
  if (at < 0) {
    part = rest;
    rest.clear();
  } else {
    part = rest.left(at);
    rest.remove(0, at + marker.size());
  }
  return part;
}

// Four numbers of 0 to 65535 joined by "." and ended by a NUL, starting at `at`.
QString parseVersionRecord(std::string_view data, std::size_t at) {
  QStringList numbers;
  while (numbers.size() < 4) {
    std::size_t digits = 0;
    long value = 0;
    while (at < data.size() && data[at] >= '0' && data[at] <= '9' && digits < 5) {
      value = value * 10 + (data[at] - '0');
      ++at;
      ++digits;
    }
    if (digits == 0 || value > 0xFFFF || at >= data.size()) return QString();
    numbers.append(QString::number(value));
    const char end = numbers.size() < 4 ? '.' : '\0';
    if (data[at] != end) return QString();
    ++at;
  }
  return numbers.join(u'.');
}

}  // namespace

QString chooseSettingsFileName(const MachineFacts& facts) {
  const QStringList args = facts.arguments ? facts.arguments() : defaultArguments();
  for (const QString& arg : args) {
    if (!arg.contains(kIniOption, Qt::CaseInsensitive)) continue;
    QString name = arg.mid(kIniOptionLength);
    const qsizetype user = name.indexOf(QLatin1StringView(kUserMarker));
    if (user >= 0) {
      const QString login = facts.loginName ? facts.loginName() : defaultLoginName();
      name.replace(user, qsizetype(sizeof(kUserMarker) - 1), login);
    }
    return name;
  }

  const QString exe = facts.executablePath ? facts.executablePath() : defaultExecutablePath();
  QString stem = exe.isEmpty() ? QString::fromLatin1(kApplicationTitle).toLower() : exe;
  if (stem.endsWith(QLatin1StringView(".exe"), Qt::CaseInsensitive)) stem.chop(4);
  const QString exeDir = QFileInfo(stem).absolutePath();
  const bool writable =
      facts.isWritableDir ? facts.isWritableDir(exeDir) : defaultIsWritableDir(exeDir);
  const QString configDir = facts.configDir ? facts.configDir() : defaultConfigDir();
  // Without a config folder the file stays beside the program, where a save reports
  // the error instead of writing somewhere unexpected.
  if (writable || configDir.isEmpty()) return stem + QStringLiteral(".ini");
  return configDir + u'/' + QFileInfo(stem).fileName() + QStringLiteral(".ini");
}

SettingsStore::SettingsStore(MachineFacts facts) : facts(std::move(facts)) {}

void SettingsStore::PrepareSettings() {
  if (prepared) return;
  ScratchFont = FontData();
  SettingsFileName = chooseSettingsFileName(facts);
  lineList = {appMarker(), userMarker(), formMarker()};
  keyIndexStale = true;
  unreadable = false;
  prepared = true;
}

bool SettingsStore::LoadSettings() {
  SavedSinceLoad = false;
  lastLoadError.clear();
  PrepareSettings();
  const QFileInfo info(SettingsFileName);
  if (!info.exists() && !info.isSymLink()) return false;
  auto fail = [this](const QString& why) {
    lastLoadError = why;
    unreadable = true;
    return false;
  };
  // Opening a FIFO would wait for a writer forever and a device never ends: only a
  // regular file is opened (a symlink counts as what it points at).
  if (!info.isFile()) return fail(QStringLiteral("not a regular file"));
  if (info.size() > kMaxSettingsBytes) return fail(QStringLiteral("file too large"));
  // Read whole at once; a save replaces the file by renaming, so a reader sees either
  // the old or the new file, never half of one.
  QFile file(SettingsFileName);
  if (!file.open(QIODevice::ReadOnly)) return fail(file.errorString());
  // Sized by the file, not the limit: a settings file is a few kilobytes.
  QByteArray bytes;
  while (bytes.size() <= kMaxSettingsBytes) {
    const QByteArray part = file.read(std::min<qint64>(kMaxSettingsBytes + 1 - bytes.size(), info.size() + 4096));
    if (part.isEmpty()) break;
    bytes += part;
  }
  if (file.error() != QFileDevice::NoError) return fail(file.errorString());
  if (bytes.size() > kMaxSettingsBytes) return fail(QStringLiteral("file too large"));
  file.close();
  // A document that is no settings file at all (inifilename= naming the wrong file) is
  // the player's own: it is reported and never written over, as an unreadable file is.
  if (!LoadFromBytes(bytes)) return fail(QStringLiteral("not a settings file"));
  return true;
}

bool SettingsStore::LoadFromBytes(const QByteArray& bytes) {
  if (blank(bytes)) {
    lineList = {appMarker(), userMarker(), formMarker()};
  } else {
    bool holdsSettings = false;
    QStringList lines = repaired(win1252::decodeLines(bytes), holdsSettings);
    if (!holdsSettings) return false;
    lineList = std::move(lines);
  }
  keyIndexStale = true;
  if (restoreFormState) restoreFormState();
  return true;
}

QByteArray SettingsStore::FileBytes() const {
  QByteArray bytes;
  for (const QString& line : lineList) {
    bytes += win1252::encode(line);
    bytes += "\r\n";
  }
  return bytes;
}

void SettingsStore::SaveSettings() {
  if (!prepared || readOnly || unreadable || SavedSinceLoad || ReadUserBool(QStringLiteral("Default"))) return;
  SavedSinceLoad = true;
  if (beforeFormSave) beforeFormSave();
  TrimToFormMarker();
  if (saveFormState) saveFormState();

  // A bare file name has the current folder as its folder and is written there. A link
  // is written through: the file it points at is replaced, in the folder it stands in.
  const QString dir = QFileInfo(ResolvedFileName(SettingsFileName)).absolutePath();
  if (!QFileInfo(dir).isDir()) CreateDirectoryPath(dir);
  if (!QFileInfo(dir).isDir()) return;

  RemoveSaveLeftovers(SettingsFileName);
  QString reason;
  if (!ReplaceFile(SettingsFileName, FileBytes(), &reason)) throw saveError(SettingsFileName, reason);
  if (fileReplaced) fileReplaced();
}

void SettingsStore::release() {
  lineList.clear();
  keyIndexStale = true;
  prepared = false;
  readOnly = false;
  unreadable = false;
  SettingLineIndex = -1;
}

QString SettingsStore::SettingKey(SettingKind kind, const QString& name,
                                  const QString& componentName) {
  switch (kind) {
    case SettingKind::User:
      return QStringLiteral("U:") + name + kFieldSeparator;
    case SettingKind::Window:
      return QStringLiteral("F:") + name + kFieldSeparator;
    case SettingKind::Control:
      return QStringLiteral("C:") + name + u':' + componentName + kFieldSeparator;
  }
  return QString();
}

bool SettingsStore::FindSettingLine(const QString& key) {
  if (!prepared || key.isEmpty()) return false;
  const qsizetype i = firstLineStartingWith(key);
  if (i < 0) return false;
  const QString& line = lineList.at(i);
  // The fields between separators; only the first eleven are taken out.
  qsizetype from = 0;
  for (int slot = 0; slot < kSettingFieldCount; ++slot) {
    if (from < 0) {
      SettingFields[slot] = QString();
      continue;
    }
    const qsizetype sep = line.indexOf(kFieldSeparator, from);
    SettingFields[slot] = line.mid(from, (sep < 0 ? line.size() : sep) - from);
    from = sep < 0 ? -1 : sep + 1;
  }
  SettingLineIndex = int(i);
  return true;
}

qsizetype SettingsStore::firstLineStartingWith(const QString& key) {
  // A key whose only separator is its last character begins exactly the lines whose key
  // part is the key; any other key is looked for line by line.
  if (key.indexOf(kFieldSeparator) == key.size() - 1) {
    if (keyIndexStale) {
      firstLineOfKey.clear();
      firstLineOfKey.reserve(lineList.size());
      // From the last line up, so the first line of a key is the one left in the index.
      for (qsizetype i = lineList.size() - 1; i >= 0; --i) {
        const QString& line = lineList.at(i);
        const qsizetype sep = line.indexOf(kFieldSeparator);
        if (sep >= 0) firstLineOfKey.insert(QStringView(line).left(sep + 1), i);
      }
      keyIndexStale = false;
    }
    return firstLineOfKey.value(key, -1);
  }
  for (qsizetype i = 0; i < lineList.size(); ++i)
    if (lineList.at(i).startsWith(key)) return i;
  return -1;
}

QString SettingsStore::ReadUserString(const QString& name) {
  if (!FindSettingLine(SettingKey(SettingKind::User, name))) return QString();
  return SettingFields[1];
}

int SettingsStore::ReadUserInt(const QString& name) {
  if (!FindSettingLine(SettingKey(SettingKind::User, name))) return 0;
  return TextToIntDef(SettingFields[1], 0);
}

bool SettingsStore::ReadUserBool(const QString& name) {
  if (!FindSettingLine(SettingKey(SettingKind::User, name))) return false;
  return TextToBool(SettingFields[1]);
}

void SettingsStore::WriteUserString(const QString& name, const QString& text) {
  if (!prepared) return;
  const QString key = SettingKey(SettingKind::User, name);
  if (FindSettingLine(key)) {
    lineList[SettingLineIndex] = key + text;
    keyIndexStale = true;
  } else {
    // Position 2 is directly after "[Rolvex]" and "[USER]".
    lineList.insert(qMin<qsizetype>(2, lineList.size()), key + text);
    keyIndexStale = true;
  }
}

void SettingsStore::WriteUserInt(const QString& name, int value) {
  WriteUserString(name, QString::number(value));
}

void SettingsStore::TrimToFormMarker() {
  const qsizetype marker = lineList.lastIndexOf(formMarker());
  if (marker < 0) {
    throw std::runtime_error("The settings have no [FORM] line to rebuild the form section after");
  }
  lineList.resize(marker + 1);
  keyIndexStale = true;
}

int TextToIntDef(const QString& text, int fallback) {
  qsizetype i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
    negative = text[i] == u'-';
    ++i;
  }
  if (i == text.size()) return fallback;
  qint64 value = 0;
  for (; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c < u'0' || c > u'9') return fallback;
    value = value * 10 + (c - u'0');
    if (value > qint64(1) << 31) return fallback;
  }
  if (negative) value = -value;
  if (value > INT32_MAX || value < INT32_MIN) return fallback;
  return int(value);
}

QString BoolToText(bool value) {
  return value ? QStringLiteral("true") : QStringLiteral("false");
}

bool TextToBool(const QString& text) {
  return text.contains(QLatin1StringView("true"));
}

QString FontToText(const FontData& font) {
  QString text = font.name + QStringLiteral("fa:") + QString::number(font.size) +
                 QStringLiteral("fb:") + QString::number(font.colour) + QStringLiteral("fc:");
  if (font.bold) text += QStringLiteral("fd:");
  if (font.italic) text += QStringLiteral("fe:");
  if (font.underline) text += QStringLiteral("ff:");
  if (font.strikeOut) text += QStringLiteral("fg:");
  return text;
}

FontData TextToFont(const QString& text) {
  FontData font;
  QString rest = text;
  font.name = takeFontPart(rest, QLatin1StringView("fa:"));
  font.size = TextToIntDef(takeFontPart(rest, QLatin1StringView("fb:")), 8);
  font.colour = TextToIntDef(takeFontPart(rest, QLatin1StringView("fc:")), 0);
  font.bold = rest.contains(QLatin1StringView("fd:"));
  font.italic = rest.contains(QLatin1StringView("fe:"));
  font.underline = rest.contains(QLatin1StringView("ff:"));
  font.strikeOut = rest.contains(QLatin1StringView("fg:"));
  return font;
}

bool CreateDirectoryPath(const QString& path) {
  const QString full = QDir::cleanPath(QDir::current().absoluteFilePath(path));
  // The root "/" is taken to exist; the components below it are made top-down.
  QString current = QStringLiteral("/");
  for (const QString& part : full.split(u'/', Qt::SkipEmptyParts)) {
    current += part;
    if (!QFileInfo(current).isDir() && !QDir().mkdir(current)) return false;
    current += u'/';
  }
  return true;
}

QString TakeListItem(QString& list) {
  if (list.isEmpty()) return QString();
  if (!list.endsWith(u'|')) list += u'|';
  const qsizetype bar = list.indexOf(u'|');
  const QString item = list.left(bar);
  list.remove(0, bar + 1);
  return item;
}

QString FileVersionText(const QString& exeFileName) {
  QFile file(exeFileName);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  QByteArray copy;
  std::string_view data;
  if (const qint64 size = file.size(); size > 0) {
    if (const uchar* mapped = file.map(0, size)) {
      data = std::string_view(reinterpret_cast<const char*>(mapped), std::size_t(size));
    }
  }
  if (data.empty()) {
    copy = file.readAll();
    data = std::string_view(copy.constData(), std::size_t(copy.size()));
  }
  // This very search text is in the binary as well, followed at once by its NUL, so an
  // occurrence counts only when a well-formed record follows it.
  const std::string_view marker(kFileVersionMarker);
  for (std::size_t at = data.find(marker); at != std::string_view::npos;
       at = data.find(marker, at + 1)) {
    const QString version = parseVersionRecord(data, at + marker.size());
    if (!version.isEmpty()) return version;
  }
  return QString();
}

}  // namespace settings
