// One settings file, one writer: a lock file beside the settings file tells a second copy
// of the game that another one owns the file.
#pragma once

#include <QString>

namespace settings {

// Two copies on one settings file used to lose whatever the first saved when the second
// closed. Now the first copy holds "<settings file>.lock"; a second copy runs read-only
// and says so at start (its own play is then not saved, but nothing of the first is
// lost). A lock left behind by a copy that died is taken over.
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
  bool held() const;
  void release();

 private:
  int fd_ = -1;  // the open lock file while this copy holds it
  QString fileName_;
};

}  // namespace settings
