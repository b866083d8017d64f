/*
 * Loops read() and write() until the whole buffer has moved, restarting a call that a signal
 * interrupted.
 */
#include "platform/FileDescriptorIo.h"

#include <cerrno>
#include <unistd.h>

bool ReadAll(int fd, unsigned char* out, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd, out + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    // A read of 0 means the file ended before size bytes arrived, which counts as failure. A write
    // of 0 also stops rather than looping.
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

bool WriteAll(int fd, const void* data, size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}
