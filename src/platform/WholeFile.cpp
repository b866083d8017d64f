#include "platform/WholeFile.h"

#include <QFile>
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

// Flushes what was written to fd to the disk. A file system that cannot sync (EINVAL, ENOTSUP)
// holds it as well as it can.
bool Synced(int fd) { return ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP; }

// The folder that holds path's last part.
QByteArray FolderOf(const QByteArray& path) {
  const qsizetype slash = path.lastIndexOf('/');
  if (slash < 0) return ".";
  return slash == 0 ? QByteArray("/") : path.left(slash);
}

// Where the content of path lives: path itself, or where its link leads, link after link, to a
// name that is no link, whether or not something stands there. A link is how a shop keeps the
// file elsewhere; its target is written even when missing (then created), never the link
// replaced by a file. 0, or the errno of the failure.
int FollowLinks(QByteArray path, QByteArray* target) {
  for (int hops = 0; hops <= 40; ++hops) {
    struct stat link {};
    if (::lstat(path.constData(), &link) != 0 || !S_ISLNK(link.st_mode)) {
      *target = path;
      return 0;
    }
    QByteArray to(qsizetype(link.st_size > 0 ? link.st_size : 4095) + 1, Qt::Uninitialized);
    const ssize_t n = ::readlink(path.constData(), to.data(), size_t(to.size()));
    if (n < 0) return errno;
    if (n >= to.size()) return ENAMETOOLONG;  // changed since lstat, or a file system without sizes
    to.truncate(n);
    path = to.startsWith('/') ? to : FolderOf(path) + '/' + to;
  }
  return ELOOP;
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
  QByteArray target;
  if (const int err = FollowLinks(QFile::encodeName(path), &target)) return Fail(err, why);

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
  const mode_t mode = existing.st_mode & 07777;
  if (exists) {
    // The new file stands in for the old one: same owner and group, where this user may give
    // them, and every mode bit. Root may give both; a plain user can give a file to nobody else
    // and then owns the new file, but may give it the old group where he belongs to it, so that
    // the group's other accounts can still save. The content is written under the old mode, never
    // under a wider one.
    bool given = ::fchown(fd, existing.st_uid, existing.st_gid) == 0;
    if (!given && errno == EPERM) given = ::fchown(fd, uid_t(-1), existing.st_gid) == 0;
    if (!given && errno != EPERM && errno != EINVAL) err = errno;
    if (!err && ::fchmod(fd, mode) != 0) err = errno;
  }
  errno = 0;
  if (!err && !WriteAll(fd, content.constData(), size_t(content.size()))) err = errno ? errno : EIO;
  // A plain user's write clears set-user-ID and set-group-ID, so they are given again once the
  // content is in, where this user may set them.
  if (!err && exists && (mode & (S_ISUID | S_ISGID)) && ::fchmod(fd, mode) != 0) err = errno;
  if (!err && !Synced(fd)) err = errno;
  if (::close(fd) != 0 && !err) err = errno;
  if (!err && ::rename(temporary.constData(), target.constData()) != 0) err = errno;
  if (err) {
    ::unlink(temporary.constData());
    return Fail(err, why);
  }
  // The new name is on disk only once its folder is: until then a power cut could bring the old
  // file back. A folder this user may write but not read cannot be opened to be synced; the
  // content itself is on disk, and refusing the save there would lose more than it keeps.
  const int folder = ::open(FolderOf(target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return true;
  const bool synced = Synced(folder);
  err = errno;
  ::close(folder);
  return synced || Fail(err, why);
}
