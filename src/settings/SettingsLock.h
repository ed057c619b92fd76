// One settings file, one writer: a lock file beside the settings file, and a lock on the
// file itself, tell a second copy of the game that another one owns the file.
#pragma once

#include <QString>

namespace settings {

// Two copies on one settings file used to lose whatever the first saved when the second
// closed. Now the first copy holds "<settings file>.lock" beside the file its name
// reaches (links followed) and a lock on that file itself, so any name of the file (a
// symbolic link, a hard link, a path through a linked folder) finds it taken. A second
// copy runs read-only and says so at start (its own play is then not saved, but nothing
// of the first is lost). A lock left behind by a copy that died is taken over.
class SettingsLock {
 public:
  SettingsLock();
  ~SettingsLock();
  SettingsLock(const SettingsLock&) = delete;
  SettingsLock& operator=(const SettingsLock&) = delete;

  // True when this copy may write the settings file: it holds the lock now, or no lock
  // can be made there at all (a read-only folder: the save reports that itself). False
  // only while another running copy holds it. The file's folder is created if missing,
  // so that the first start of all is protected too.
  bool claim(const QString& settingsFileName);
  // A save has put a new file in place of the old one: the lock moves to the new file,
  // so that names made for it from now on find it taken too.
  void fileReplaced();
  bool held() const;
  void release();

 private:
  // Locks the file the settings name reaches, when it is a regular file: false only when
  // another copy holds it.
  bool lockSettingsFile();

  int fd_ = -1;  // the open lock file while this copy holds it
  int fileFd_ = -1;  // the settings file itself, locked, while it exists
  QString fileName_;  // the lock file
  QString settingsFile_;  // the file the settings name reached
};

}  // namespace settings
