// The settings file's lock file, and the lock on the settings file itself.
//
// The lock is the system's lock on the open file (flock), so it goes with the process that
// holds it however that process ends: a copy that died never leaves a lock standing. The
// file says whose it is in the lines Qt's QLockFile writes, and Qt's lock files take the
// same system lock, so a copy of the game that locks with QLockFile and this one keep out
// of each other's way. Nothing is synced to disk: a lock needs no record that outlives its
// process, and a sync before the first frame cost anything from half a millisecond to
// several on a busy disk.
//
// The lock file is named after the file the settings name reaches, so a symbolic link to
// the file, or to its folder, finds the same lock file. A hard link is a name of its own
// with nothing to follow, so the settings file itself is locked as well (flock on a
// descriptor opened for reading: the lock keeps out copies of the game and nothing else).
// Every save puts a new file in place of the old one, and the lock moves with it.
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

#include "settings/AtomicSave.h"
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
  // Named after the file the name reaches, so a link and the file find the same lock.
  const QString resolved = ResolvedFileName(settingsFileName);
  const QString path = resolved + QStringLiteral(".lock");
  if (fd_ >= 0 && fileName_ == path) return true;
  release();
  settingsFile_ = resolved;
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
      if (lockSettingsFile()) return true;
      release();  // another copy reached the same file by another name
      return false;
    }
    ::close(fd);
  }
  return false;  // the file keeps changing hands: another copy is busy with it
}

bool SettingsLock::lockSettingsFile() {
  // Without blocking on a FIFO; only a regular file is locked (anything else is never
  // written, so there is nothing to keep out).
  const int fd = ::open(QFile::encodeName(settingsFile_).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return true;  // not there yet (the lock file guards its first save) or unreadable
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return true;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool otherCopy = errno == EWOULDBLOCK;
    ::close(fd);
    return !otherCopy;
  }
  if (fileFd_ >= 0) ::close(fileFd_);
  fileFd_ = fd;
  return true;
}

void SettingsLock::fileReplaced() {
  // The new file was made by this copy a moment ago: no other copy can hold it yet.
  if (fd_ >= 0) lockSettingsFile();
}

bool SettingsLock::held() const { return fd_ >= 0; }

void SettingsLock::release() {
  if (fileFd_ >= 0) {
    ::close(fileFd_);
    fileFd_ = -1;
  }
  if (fd_ < 0) return;
  // Removed while still locked: a copy that locks the old file once this one lets go finds
  // it gone from the folder and tries again with a new one.
  ::unlink(QFile::encodeName(fileName_).constData());
  ::close(fd_);
  fd_ = -1;
}

}  // namespace settings
