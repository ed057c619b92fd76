// Why a file could not be read or saved, in the player's language. The system's own reason
// texts ("No such file or directory") are English whatever language the game speaks.
#pragma once

#include <QString>

namespace language {

enum class FileProblem {
  Missing,     // the file, or the folder it should go in, is not there
  NoAccess,    // the player may not read or write it
  ReadOnly,    // the disk or file system takes no writing
  DiskFull,    // no room left (or over the player's quota)
  Unreadable,  // any other reason a file could not be read
  Unsaved,     // any other reason a file could not be saved
};

// The problem a system error number (errno) stands for; `saving` picks the general one
// for numbers without a wording of their own.
FileProblem FileProblemOf(int errorNumber, bool saving);
// Why a file that would not open for reading could not: told by what is there now.
FileProblem ReadProblemOf(const QString& fileName);

// The message template of the problem (a hidden label of the Res window, worded by the
// language file) with the file's name for "#1"; a template without "#1" gets the name in
// front, so the player always sees which file it was.
QString FileProblemText(FileProblem problem, const QString& fileName);

}  // namespace language
