#pragma once
// Folders and files that only the current user may read: the per-user key and the per-user
// settings store. A folder or file is used only when it is really this user's own, never through
// a symbolic link, and one of ours with a wider mode is narrowed.
#include <QString>

// Opens folder as a descriptor (O_DIRECTORY), making it 0700 first (its parents as usual) when
// create is set. The folder must be a directory of this user reached without a link; a wider mode
// than 0700 is narrowed. -1 when it is not usable, with the reason in *why when given.
int OpenPrivateFolder(const QString& folder, bool create, QString* why = nullptr);

// Narrows the regular file name inside the folder dirFd (a file of this user, reached without a
// link) to 0600. False when the file is missing, not such a file or cannot be narrowed.
bool NarrowFileToOwner(int dirFd, const char* name);

// A file mode as it is written by hand: "0644".
QString OctalMode(unsigned mode);

// A descriptor closed when it goes out of scope.
struct FileDescriptor {
  int fd = -1;
  explicit FileDescriptor(int f) : fd(f) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor();
};
