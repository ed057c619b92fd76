// The settings file's lock file.
#include "settings/SettingsLock.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

#include "settings/Init.h"

namespace Init {

SettingsLock::SettingsLock() = default;
SettingsLock::~SettingsLock() = default;

bool SettingsLock::claim(const QString& settingsFileName) {
  const QString path = QFileInfo(settingsFileName).absoluteFilePath() + QStringLiteral(".lock");
  if (lock_ && fileName_ == path && lock_->isLocked()) return true;
  release();
  const QString dir = QFileInfo(path).absolutePath();
  if (!QFileInfo(dir).isDir()) CreateDirectoryPath(dir);
  fileName_ = path;
  lock_ = std::make_unique<QLockFile>(path);
  // A game runs for hours: only an owner that is no longer running makes a lock stale,
  // never its age.
  lock_->setStaleLockTime(0);
  if (lock_->tryLock(0)) return true;
  const bool otherCopy = lock_->error() == QLockFile::LockFailedError;
  lock_.reset();
  return !otherCopy;
}

bool SettingsLock::held() const { return lock_ && lock_->isLocked(); }

void SettingsLock::release() {
  if (lock_) lock_->unlock();
  lock_.reset();
}

}  // namespace Init
