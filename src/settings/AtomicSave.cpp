// Replacing a file in one step, and removing what a killed save left beside it.
#include "settings/AtomicSave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>

namespace settings {

namespace {

const QLatin1StringView kSaveMark(".rolvex-save.");
constexpr int kRandomLength = 6;
// More links than this in a row is a loop; the name is then taken as it stands.
constexpr int kMaxLinkDepth = 40;

bool isAsciiLetterOrDigit(QChar c) {
  const char16_t u = c.unicode();
  return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
}

QString randomCharacters() {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  QString text;
  for (int i = 0; i < kRandomLength; ++i)
    text += QLatin1Char(kChars[QRandomGenerator::global()->bounded(int(sizeof kChars - 1))]);
  return text;
}

QString errorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

}  // namespace

QString ResolvedFileName(const QString& fileName) {
  QFileInfo info(QFileInfo(fileName).absoluteFilePath());
  for (int depth = 0; depth < kMaxLinkDepth && info.isSymLink(); ++depth) info.setFile(info.symLinkTarget());
  const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
  if (folder.isEmpty()) return QDir::cleanPath(info.absoluteFilePath());
  return folder.endsWith(u'/') ? folder + info.fileName() : folder + u'/' + info.fileName();
}

QString TemporarySaveName(const QString& fileName, const QString& sixCharacters) {
  const QFileInfo info(fileName);
  return info.path() + QStringLiteral("/.") + info.fileName() + kSaveMark + sixCharacters;
}

bool IsTemporarySaveOf(const QString& name, const QString& fileName) {
  const qsizetype head = 1 + fileName.size() + kSaveMark.size();
  if (name.size() != head + kRandomLength || !name.startsWith(u'.')) return false;
  if (QStringView(name).sliced(1, fileName.size()) != fileName) return false;
  if (QStringView(name).sliced(1 + fileName.size(), kSaveMark.size()) != kSaveMark) return false;
  for (qsizetype i = head; i < name.size(); ++i)
    if (!isAsciiLetterOrDigit(name[i])) return false;
  return true;
}

void RemoveSaveLeftovers(const QString& fileName) {
  const QFileInfo target(ResolvedFileName(fileName));
  const QDir dir = target.absoluteDir();
  const QDateTime cutoff = QDateTime::currentDateTimeUtc().addSecs(-kLeftoverAgeSeconds);
  // Every hidden file is looked at by name: the file's own name may hold characters that
  // a wildcard pattern would take for wildcards.
  for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
    if (!IsTemporarySaveOf(name, target.fileName())) continue;
    const QFileInfo leftover(dir.filePath(name));
    if (leftover.isFile() && !leftover.isSymLink() && leftover.lastModified().toUTC() < cutoff)
      QFile::remove(leftover.absoluteFilePath());
  }
}

bool ReplaceFile(const QString& fileName, QByteArrayView bytes, QString* error, int* errorNumber) {
  auto fail = [error, errorNumber](int number) {
    if (error) *error = number ? errorText(number) : QStringLiteral("not a regular file");
    if (errorNumber) *errorNumber = number;
    return false;
  };
  const QString target = ResolvedFileName(fileName);
  const QByteArray nativeTarget = QFile::encodeName(target);
  struct stat existing {};
  const bool exists = ::stat(nativeTarget.constData(), &existing) == 0;
  // Renaming over a device or a pipe would put a file where the system has one.
  if (exists && !S_ISREG(existing.st_mode)) return fail(0);
  if (exists && ::access(nativeTarget.constData(), W_OK) != 0) return fail(errno);

  QString temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = TemporarySaveName(target, randomCharacters());
    fd = ::open(QFile::encodeName(temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return fail(errno);
  const QByteArray nativeTemporary = QFile::encodeName(temporary);
  auto abandon = [&](int why) {
    if (fd >= 0) ::close(fd);
    ::unlink(nativeTemporary.constData());
    return fail(why);
  };
  if (exists) {
    // The file stays the player's as it was: its owner and group where the system lets
    // this process give them (a shared file keeps its group), its permission bits always.
    [[maybe_unused]] const int owned = ::fchown(fd, existing.st_uid, existing.st_gid);
    if (::fchmod(fd, existing.st_mode & 07777) != 0) return abandon(errno);
  }
  const char* data = bytes.data();
  qsizetype left = bytes.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, data, std::size_t(left));
    if (written < 0) {
      if (errno == EINTR) continue;
      return abandon(errno);
    }
    data += written;
    left -= written;
  }
  // On the disk before the rename, so that a power cut cannot leave the new name on an
  // empty file. A file system that cannot sync says EINVAL: nothing to wait for there.
  if (::fsync(fd) != 0 && errno != EINVAL) return abandon(errno);
  const int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return abandon(errno);
  if (::rename(nativeTemporary.constData(), nativeTarget.constData()) != 0) return abandon(errno);
  return true;
}

}  // namespace settings
