// The settings store: the settings file held in memory as an ordered list of
// lines, with the typed user values and the text forms of numbers, booleans and fonts.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <functional>

namespace settings {

// The file is Windows-1252; a setting line is a key part followed by fields, each
// field introduced by this separator (the single byte 0xB6).
inline constexpr QChar kFieldSeparator = QChar(0x00B6);
// Slot 0 holds the key part, slots 1 to 10 the values.
inline constexpr int kSettingFieldCount = 11;
inline constexpr char kApplicationTitle[] = "Rolvex";
inline constexpr char kUserMarker[] = "[USER]";
inline constexpr char kFormMarker[] = "[FORM]";
// A settings file is a few kilobytes; anything far larger is not one.
inline constexpr qint64 kMaxSettingsBytes = 1 << 20;
// The user values the game keeps. A line break lost before one of them is found again
// when the file is read: "U:blokicons¶AAAU:VER¶5" is read as its two lines.
inline constexpr const char* kKnownUserValues[] = {"VER", "blokicons", "Default"};

// Linux executables carry no version record, so the program embeds one: this marker,
// then four decimal numbers joined by "." and a NUL ("ROLVEX-FILEVERSION:5.0.3.0").
// The record itself is defined by the application; FileVersionText finds it.
inline constexpr char kFileVersionMarker[] = "ROLVEX-FILEVERSION:";

enum class SettingKind { User, Window, Control };

// A font as the settings file knows it; colour is the platform colour value (red in
// the low byte, negative for system colours).
struct FontData {
  QString name;
  int size = 8;
  int colour = 0;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;

  bool operator==(const FontData&) const = default;
};

// The facts of the machine the store needs. An empty hook takes the real value:
// - arguments: the command line, the program path (parameter 0) included;
// - executablePath: the absolute path of the running program;
// - loginName: USER, then LOGNAME, then the password database;
// - isWritableDir: whether a settings file may be created in that folder;
// - configDir: QStandardPaths::AppConfigLocation.
struct MachineFacts {
  std::function<QStringList()> arguments;
  std::function<QString()> executablePath;
  std::function<QString()> loginName;
  std::function<bool(const QString& dir)> isWritableDir;
  std::function<QString()> configDir;
};

// Where the settings file lives on Linux:
// - "inifilename=" (searched case-insensitively in every parameter, parameter 0 too):
//   the first such parameter with its first twelve characters cut and its first
//   "[USER]" replaced by the login name. A name without a folder is taken relative to
//   the current folder and is written there as well.
// - otherwise the executable's own path, a trailing ".exe" (any case) removed and
//   ".ini" appended, when the executable's folder is writable. The letter case of the
//   path is kept: lower-casing a Linux path points at another folder.
// - otherwise configDir + "/" + the executable's name (".exe" removed) + ".ini", for
//   a game installed in a system folder.
QString chooseSettingsFileName(const MachineFacts& facts);

// Error reporting: SaveSettings and TrimToFormMarker throw std::runtime_error (message
// in UTF-8) when the form section cannot be rebuilt or the file cannot be written; all
// other operations report nothing and fall back to the stated defaults.
class SettingsStore {
 public:
  explicit SettingsStore(MachineFacts facts = {});

  // Fixes SettingsFileName and fills the list with "[Rolvex]", "[USER]", "[FORM]".
  // Does nothing once prepared.
  void PrepareSettings();
  // Prepares the store if needed, then replaces the list with the file's lines and runs
  // restoreFormState. False, with the list unchanged, when there is no file or it
  // cannot be read (loadError() then says why; empty when the file is simply absent).
  // Only a regular file of at most kMaxSettingsBytes is read: anything else (a folder,
  // a device, a FIFO, a file without read permission) is unreadable, and an unreadable
  // file is never overwritten while the store stays prepared.
  // A file whose marker lines are missing, merged into other lines or out of order, or
  // whose user lines were glued together by a lost line break (a cut or damaged file), is
  // read as the fresh list with the user lines it still holds after "[USER]" and its form
  // lines after "[FORM]"; a well-formed file is kept as it is. A file that is not blank
  // and holds not one line of the settings format (a text document, random bytes) is no
  // settings file: unreadable, like the files above.
  bool LoadSettings();
  // What LoadSettings does with the bytes of a file it could read: the list becomes the
  // (repaired) lines the bytes give, or the fresh list for blank bytes (nothing, or only
  // NULs and white space), and restoreFormState runs. False, with the list unchanged, for
  // bytes that hold not one line of the settings format.
  bool LoadFromBytes(const QByteArray& bytes);
  // The bytes SaveSettings writes for the list as it stands.
  QByteArray FileBytes() const;
  // Writes the file when the store is prepared and not read-only, SavedSinceLoad is clear,
  // the file was not found unreadable and the user value "Default" is not true. Runs
  // beforeFormSave, trims the list to "[FORM]", runs saveFormState (which appends the
  // form lines), creates the file's folder when missing, removes what saves killed
  // halfway left beside the file (RemoveSaveLeftovers: nothing else) and replaces the
  // file atomically (ReplaceFile: through a link, and a failed write leaves the previous
  // file whole), then runs fileReplaced. A folder that cannot be created skips the write
  // silently. Throws std::runtime_error on a list without "[FORM]" (file untouched) and on
  // any write error.
  void SaveSettings();
  // Back to not prepared: the list is dropped and saves do nothing until the next load.
  void release();
  bool isPrepared() const { return prepared; }
  // The file exists but could not be read: it is left alone.
  bool fileUnreadable() const { return unreadable; }

  // The key part with its separator behind it, so one name never matches the start of
  // a longer one. For SettingKind::User, name is the value name.
  static QString SettingKey(SettingKind kind, const QString& name,
                            const QString& componentName = QString());
  // The first line that begins with the key; the key standing inside another line (a
  // lost line break, a saved text) does not count. On success SettingFields hold its
  // fields (missing ones empty, fields past the eleventh dropped) and SettingLineIndex
  // its position; on failure both keep their previous contents.
  bool FindSettingLine(const QString& key);

  QString ReadUserString(const QString& name);
  int ReadUserInt(const QString& name);
  bool ReadUserBool(const QString& name);
  // Replaces the user line in place, or inserts it as the third line (directly after
  // "[USER]"; at the end of a list of fewer than two lines). Memory only; needs a
  // prepared store and does nothing otherwise. Values hold no separator or line break.
  void WriteUserString(const QString& name, const QString& text);
  void WriteUserInt(const QString& name, int value);

  // Removes lines from the end until the last is exactly "[FORM]". Throws
  // std::runtime_error, leaving the list as it was, when there is no "[FORM]" line.
  void TrimToFormMarker();
  void AppendLine(const QString& text) {
    lineList.append(text);
    keyIndexStale = true;
  }
  const QStringList& lines() const { return lineList; }
  QString loadError() const { return lastLoadError; }

  // The form section, provided by the window-state code: restoreFormState runs after
  // a file was read, saveFormState after the list was trimmed to "[FORM]".
  std::function<void()> restoreFormState;
  std::function<void()> saveFormState;
  // Runs before a save cuts the form section, while the lines read from the file are
  // still there (windows that make their controls late take their lines from them).
  std::function<void()> beforeFormSave;
  // Runs after a save has put a new file in place of the old one (the lock follows it).
  std::function<void()> fileReplaced;

  QString SettingsFileName;
  // Set while another running copy of the game owns the file (SettingsLock): saves
  // then write nothing. Cleared by release().
  bool readOnly = false;
  // Cleared by LoadSettings and by every caller just before it asks for a save; set by
  // SaveSettings as it starts writing.
  bool SavedSinceLoad = false;
  std::array<QString, kSettingFieldCount> SettingFields;
  int SettingLineIndex = -1;
  // Font texts of the form section pass through here: TextToFont, then copy.
  FontData ScratchFont;

 private:
  // The index of the first line that begins with the key, or -1.
  qsizetype firstLineStartingWith(const QString& key);

  MachineFacts facts;
  QStringList lineList;
  // The first line of each key part (a line's text up to and including its first
  // separator), viewing into lineList: rebuilt at the first lookup after any change to it.
  QHash<QStringView, qsizetype> firstLineOfKey;
  bool keyIndexStale = true;
  bool prepared = false;
  bool unreadable = false;
  QString lastLoadError;
};

// The decimal value (optional sign, digits only, 32-bit range), else the fallback.
int TextToIntDef(const QString& text, int fallback);
QString BoolToText(bool value);
// True when the text contains "true" anywhere, in exactly that case.
bool TextToBool(const QString& text);

// name + "fa:" + size + "fb:" + colour + "fc:" + "fd:" bold, "fe:" italic,
// "ff:" underline, "fg:" strike-out. 10-point bold italic black Arial:
// "Arialfa:10fb:0fc:fd:fe:".
QString FontToText(const FontData& font);
// Size falls back to 8 and colour to 0; a missing "fa:", "fb:" or "fc:" makes the rest
// of the text that part and leaves the later parts empty.
FontData TextToFont(const QString& text);

// Creates the missing folders of the path from the top down (a relative path counts
// from the current folder), stopping at the first that cannot be created. True when
// the whole path exists as a folder afterwards.
bool CreateDirectoryPath(const QString& path);

// Takes the first item off a "|"-separated list: "a|b" gives "a", "b", then empty
// items, and the list ends empty.
QString TakeListItem(QString& list);

// The four numbers of the version record embedded in the named file ("5.0.3.0"), or
// the empty text when the file has no record or cannot be read. Occurrences of the
// marker not followed by a well-formed record are passed over: the search text itself
// sits in every binary that calls this, ended at once by its NUL.
QString FileVersionText(const QString& exeFileName);

}  // namespace settings
