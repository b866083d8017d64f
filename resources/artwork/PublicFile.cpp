/*
 * Opens the file write-only and emptied, returning its descriptor or -1.
 */
#include "PublicFile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int CreatePublicFile(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  // The mode given to open is narrowed by the umask and ignored for an existing file.
  if (::fchmod(fd, 0644) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}
