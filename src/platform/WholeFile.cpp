#include "platform/WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileDescriptorIo.h"

namespace {
bool Fail(int err, QString* why) {
  if (why) *why = QString::fromLocal8Bit(std::strerror(err));
  return false;
}

// A name beside target that nothing holds yet; the new content is written there first.
int CreateBeside(const QByteArray& target, QByteArray* name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    *name = target + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 16) + ".new";
    const int fd = ::open(name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}
}  // namespace

std::optional<QByteArray> ReadFileContent(const QString& path, QString* why) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    Fail(errno, why);
    return std::nullopt;
  }
  QByteArray content;
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      Fail(errno, why);
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    content.append(buffer, n);
  }
  ::close(fd);
  return content;
}

bool ReplaceFileContent(const QString& path, const QByteArray& content, QString* why) {
  QString finalPath = path;
  const QFileInfo info(path);
  if (info.isSymLink()) {
    const QString target = info.canonicalFilePath();
    if (!target.isEmpty()) finalPath = target;
  }
  const QByteArray target = QFile::encodeName(finalPath);

  struct stat existing {};
  const bool exists = ::stat(target.constData(), &existing) == 0;
  if (exists && S_ISDIR(existing.st_mode)) return Fail(EISDIR, why);
  // A file the shop made read-only stays as it is, although its folder would let a new file
  // take its name.
  if (exists && ::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0) return Fail(errno, why);

  QByteArray temporary;
  const int fd = CreateBeside(target, &temporary);
  if (fd < 0) return Fail(errno, why);
  int err = 0;
  if (exists && ::fchmod(fd, existing.st_mode & 0777) != 0) err = errno;
  errno = 0;
  if (!err && !WriteAll(fd, content.constData(), size_t(content.size()))) err = errno ? errno : EIO;
  // A file system that cannot sync (EINVAL, ENOTSUP) still holds what was written.
  if (!err && ::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP) err = errno;
  if (::close(fd) != 0 && !err) err = errno;
  if (!err && ::rename(temporary.constData(), target.constData()) != 0) err = errno;
  if (!err) return true;
  ::unlink(temporary.constData());
  return Fail(err, why);
}
