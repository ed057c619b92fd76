// The settings file's lock file.
//
// The lock is the system's lock on the open file (flock), so it goes with the process that
// holds it however that process ends: a copy that died never leaves a lock standing. The
// file says whose it is in the lines Qt's QLockFile writes, and Qt's lock files take the
// same system lock, so a copy of the game that locks with QLockFile and this one keep out
// of each other's way. Nothing is synced to disk: a lock needs no record that outlives its
// process, and a sync before the first frame cost anything from half a millisecond to
// several on a busy disk.
#include "settings/SettingsLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <cerrno>

#include "settings/SettingsStore.h"

namespace settings {

namespace {

// The owner's lines as QLockFile writes them: process, program, host.
QByteArray ownerLines() {
  return QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
         QCoreApplication::applicationName().toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8() + '\n';
}

bool sameFile(int fd, const QByteArray& path) {
  struct stat open {}, named {};
  return ::fstat(fd, &open) == 0 && ::stat(path.constData(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

}  // namespace

SettingsLock::SettingsLock() = default;
SettingsLock::~SettingsLock() { release(); }

bool SettingsLock::claim(const QString& settingsFileName) {
  const QString path = QFileInfo(settingsFileName).absoluteFilePath() + QStringLiteral(".lock");
  if (fd_ >= 0 && fileName_ == path) return true;
  release();
  const QString dir = QFileInfo(path).absolutePath();
  if (!QFileInfo(dir).isDir()) CreateDirectoryPath(dir);
  const QByteArray native = QFile::encodeName(path);
  // A copy closing removes its lock file while it still holds it; one that opened the old
  // file just then locks a file no longer there and tries again with the new one.
  for (int attempt = 0; attempt < 8; ++attempt) {
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return true;  // no lock can be made here: nothing to keep out
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const bool otherCopy = errno == EWOULDBLOCK;
      ::close(fd);
      return !otherCopy;  // any other failure: a file system without locks
    }
    if (sameFile(fd, native)) {
      // The lines are for people reading the folder; the lock holds without them.
      const QByteArray owner = ownerLines();
      if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::write(fd, owner.constData(), size_t(owner.size()));
      }
      fd_ = fd;
      fileName_ = path;
      return true;
    }
    ::close(fd);
  }
  return false;  // the file keeps changing hands: another copy is busy with it
}

bool SettingsLock::held() const { return fd_ >= 0; }

void SettingsLock::release() {
  if (fd_ < 0) return;
  // Removed while still locked: a copy that locks the old file once this one lets go finds
  // it gone from the folder and tries again with a new one.
  ::unlink(QFile::encodeName(fileName_).constData());
  ::close(fd_);
  fd_ = -1;
}

}  // namespace settings
