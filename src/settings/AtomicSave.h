// Replacing a file the player owns in one step, and tidying up after a save that was
// killed halfway: shared by the settings file and the toy railway's layout files.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace settings {

// The file a name reaches: symbolic links followed to their end (a link to a file not
// there yet gives that file's name) and the folder's own links resolved. Two names of
// one file give the same text, unless they are hard links.
QString ResolvedFileName(const QString& fileName);

// The temporary file a save writes beside `fileName` before renaming it over the file:
// "." + the file's name + ".rolvex-save." + six letters or digits. Hidden, and a name
// no player chooses, so the tidying below can never take a player's own copy
// ("rolvex.ini.backup", "layout.txt.old") for a leftover.
QString TemporarySaveName(const QString& fileName, const QString& sixCharacters);
// Whether `name` (without folder) is a temporary file of a save of the file named
// `fileName` (without folder).
bool IsTemporarySaveOf(const QString& name, const QString& fileName);

// A leftover of a save is younger than this: it may be another copy's save under way.
inline constexpr int kLeftoverAgeSeconds = 60;

// Removes the temporary files that saves of `fileName` (resolved) killed between writing
// and renaming left beside it, when they are older than kLeftoverAgeSeconds. Only
// regular files of exactly that name pattern go; links, folders and every other name
// stay.
void RemoveSaveLeftovers(const QString& fileName);

// Replaces the file (resolved, so a link keeps pointing at it) by `bytes` in one step:
// a temporary file beside it is written, synced and renamed over it, so a crash or a
// full disk at any moment leaves the old file or the new one, whole. A file that exists
// keeps its permission bits. Refused without touching anything: an existing target that
// is not a regular file, or that may not be written. On failure returns false and puts
// the reason in `error` and the system's error number in `errorNumber` (0 for a target
// that is no regular file); no temporary file is left behind.
bool ReplaceFile(const QString& fileName, QByteArrayView bytes, QString* error, int* errorNumber = nullptr);

}  // namespace settings
