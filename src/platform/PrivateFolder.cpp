/*
 * Opens and checks private per-user folders, and narrows files inside them to their owner. The
 * checks and the chmod act on the opened descriptor, not on the path, so they apply to the object
 * actually opened. OpenPrivateFolder returns a descriptor that the caller owns and must close.
 * NarrowFileToOwner takes such a descriptor.
 */
#include "platform/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString SystemText(int err) { return QString::fromLocal8Bit(std::strerror(err)); }
}  // namespace

// The mode is masked to its permission bits: 040755 gives "0755", and 5 gives "0005".
QString OctalMode(unsigned mode) { return QStringLiteral("0%1").arg(mode & 07777, 3, 8, QLatin1Char('0')); }

FileDescriptor::~FileDescriptor() {
  if (fd >= 0) ::close(fd);
}

int OpenPrivateFolder(const QString& folder, bool create, QString* why) {
  auto refuse = [why](const QString& reason) {
    if (why) *why = reason;
    return -1;
  };
  if (folder.isEmpty()) return refuse(QStringLiteral("폴더를 정할 수 없습니다 (HOME이 없음)"));
  const QByteArray path = QFile::encodeName(folder);
  if (create) {
    // Parents get the default mode. Only the last folder is made 0700, and an existing one
    // (EEXIST) is accepted here and checked by the open and fstat below.
    QDir().mkpath(QFileInfo(folder).absolutePath());
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
      return refuse(QStringLiteral("폴더 %1 을(를) 만들 수 없습니다 (%2)").arg(folder, SystemText(errno)));
  }
  // O_NOFOLLOW makes a link in the last component fail with ELOOP. O_DIRECTORY makes a non-folder
  // fail with ENOTDIR.
  const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    if (err == ELOOP || err == ENOTDIR)
      return refuse(QStringLiteral("폴더 %1 이(가) 폴더가 아니거나 심볼릭 링크입니다").arg(folder));
    return refuse(QStringLiteral("폴더 %1 을(를) 열 수 없습니다 (%2)").arg(folder, SystemText(err)));
  }
  struct stat st {};
  QString reason;
  if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode))
    reason = QStringLiteral("폴더 %1 을(를) 확인할 수 없습니다").arg(folder);
  else if (st.st_uid != ::geteuid())
    reason = QStringLiteral("폴더 %1 의 주인이 이 사용자가 아닙니다 (uid %2)").arg(folder).arg(st.st_uid);
  else if ((st.st_mode & 07777) != 0700 && ::fchmod(fd, 0700) != 0)
    reason = QStringLiteral("폴더 %1 의 권한 %2 을(를) 0700으로 줄일 수 없습니다").arg(folder, OctalMode(st.st_mode));
  if (!reason.isEmpty()) {
    ::close(fd);
    return refuse(reason);
  }
  return fd;
}

bool NarrowFileToOwner(int dirFd, const char* name) {
  // O_NONBLOCK keeps the open from hanging on a FIFO, which S_ISREG then rejects.
  FileDescriptor file(::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  if (file.fd < 0) return false;
  struct stat st {};
  if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) return false;
  // A file already at 0600 succeeds without a chmod.
  return (st.st_mode & 07777) == 0600 || ::fchmod(file.fd, 0600) == 0;
}
