#pragma once
// Files that cannot be written, for tests that run as root: root may write a file or folder
// whatever its mode, so a mode alone stops nothing there.
#include <QByteArray>
#include <QFile>
#include <csignal>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// While it lives, the calling thread reaches files as the user "nobody" (65534), to whom the
// modes of files and folders apply, root or not. Other threads are not affected.
class AsPlainUser {
 public:
  AsPlainUser() : root_(::geteuid() == 0) {
    if (!root_) return;
    ::setfsgid(65534);
    ::setfsuid(65534);
  }
  ~AsPlainUser() {
    if (!root_) return;
    ::setfsuid(0);
    ::setfsgid(0);
  }
  AsPlainUser(const AsPlainUser&) = delete;
  AsPlainUser& operator=(const AsPlainUser&) = delete;

 private:
  bool root_;
};

// While it lives, no file of the process may grow beyond `bytes`: a write beyond fails with
// EFBIG ("File too large"), as it does with ENOSPC on a full disk, for root as well.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::signal(SIGXFSZ, SIG_IGN);  // the failing write reports the error instead of ending the process
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limited = old_;
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, SIG_DFL);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
};

inline bool SetMode(const QString& path, mode_t mode) { return ::chmod(QFile::encodeName(path).constData(), mode) == 0; }
