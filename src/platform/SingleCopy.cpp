/*
 * Keeps one running copy per executable name and user by holding a non-blocking exclusive flock on
 * a lock file in a private folder. AnotherCopyRunning picks the folder and keeps the lock in a
 * function-static object until exit; a test can replace it with a function.
 */
#include "platform/SingleCopy.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ProgramFolder.h"

namespace {
std::function<bool()> gCheck;

bool privateFolderOfOurs(const QByteArray& path) {
  struct stat st {};
  // lstat keeps a link from passing; the folder must be a directory of the effective user with no
  // group or other bits.
  return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
         (st.st_mode & 077) == 0;
}
}  // namespace

SingleCopyLock::~SingleCopyLock() {
  if (fd_ >= 0) ::close(fd_);
}

SingleCopyLock::Result SingleCopyLock::acquire(const QString& lockFile) {
  // Once the lock is held, a repeated call reports Acquired without opening the file again.
  if (fd_ >= 0) return Result::Acquired;
  // Close-on-exec: a program we start must not inherit, and so keep alive, our lock.
  const int fd = ::open(QFile::encodeName(lockFile).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return Result::Failed;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    // Only EWOULDBLOCK means another process holds the lock; the caller treats Failed as no copy
    // running.
    return err == EWOULDBLOCK ? Result::HeldByAnother : Result::Failed;
  }
  fd_ = fd;
  return Result::Acquired;
}

QString LockFolder() {
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  if (runtime.startsWith('/') && privateFolderOfOurs(runtime)) return QFile::decodeName(runtime);
  const QByteArray fallback = "/tmp/tessaro-" + QByteArray::number(::geteuid());
  if (::mkdir(fallback.constData(), 0700) != 0 && errno != EEXIST) return QString();
  return privateFolderOfOurs(fallback) ? QFile::decodeName(fallback) : QString();
}

bool AnotherCopyRunning() {
  if (gCheck) return gCheck();
  static SingleCopyLock lock;
  const QString folder = LockFolder();
  if (folder.isEmpty()) return false;
  return lock.acquire(PathIn(folder, ExecutableBaseName() + QStringLiteral(".lock"))) ==
         SingleCopyLock::Result::HeldByAnother;
}

void SetAnotherCopyCheck(std::function<bool()> check) { gCheck = std::move(check); }
