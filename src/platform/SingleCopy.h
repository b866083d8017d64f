#pragma once
// One running copy per executable name and user. The running copy holds an exclusive flock on a
// lock file in the user's runtime folder; the kernel drops the lock with the process, so a crash
// never leaves a stale lock behind.
#include <QString>
#include <functional>

// A lock file held while the object lives.
class SingleCopyLock {
 public:
  SingleCopyLock() = default;
  ~SingleCopyLock();
  SingleCopyLock(const SingleCopyLock&) = delete;
  SingleCopyLock& operator=(const SingleCopyLock&) = delete;

  enum class Result { Acquired, HeldByAnother, Failed };
  Result acquire(const QString& lockFile);

 private:
  int fd_ = -1;
};

// The folder for lock files: $XDG_RUNTIME_DIR when it is a folder of ours, else a private
// folder /tmp/tessaro-<uid> (created 0700, refused when it is not ours or is open to others).
// Empty when neither is usable.
QString LockFolder();

// True when another copy of this program (same executable name) runs for this user. The first
// call that finds none takes the lock and keeps it until the process ends. When no lock can be
// set up at all the answer is false: the shop's screen must come up even then.
bool AnotherCopyRunning();

// Tests install a fake answer; an empty function restores the lock.
void SetAnotherCopyCheck(std::function<bool()> check);
