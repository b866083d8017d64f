/*
 * Tests SingleCopyLock, which takes a lock on a named file so that a second holder of the same
 * file is refused until the first is destroyed, and LockFolder, which chooses the folder for such
 * files.
 */
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/SingleCopy.h"

namespace {
TEST(SingleCopy, TheLockIsHeldByOneHolderAndFreedWithIt) {
  QTemporaryDir dir;
  const QString file = dir.filePath("Tessaro.lock");
  auto first = std::make_unique<SingleCopyLock>();
  EXPECT_EQ(first->acquire(file), SingleCopyLock::Result::Acquired);
  SingleCopyLock second;
  EXPECT_EQ(second.acquire(file), SingleCopyLock::Result::HeldByAnother);
  // Destroying the first lock frees the file at once, so the second holder succeeds on retry,
  // while a different file name is independent and a file in a missing folder gives Failed.
  first.reset();  // the holder ends, as a crashed copy would
  EXPECT_EQ(second.acquire(file), SingleCopyLock::Result::Acquired);
  SingleCopyLock otherName;
  EXPECT_EQ(otherName.acquire(dir.filePath("Dorvask.lock")), SingleCopyLock::Result::Acquired);
  SingleCopyLock nowhere;
  EXPECT_EQ(nowhere.acquire(dir.filePath("missing/Tessaro.lock")), SingleCopyLock::Result::Failed);
}

TEST(SingleCopy, LockFolderIsTheRuntimeFolderOrAPrivateFallback) {
  const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
  QTemporaryDir runtime;
  ASSERT_EQ(::chmod(QFile::encodeName(runtime.path()).constData(), 0700), 0);
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
  // LockFolder uses XDG_RUNTIME_DIR while it is private to the user; opened to others, it falls
  // back to a 0700 folder under /tmp, the same one whether the variable is bad or unset.
  EXPECT_EQ(LockFolder(), runtime.path());

  ASSERT_EQ(::chmod(QFile::encodeName(runtime.path()).constData(), 0777), 0);  // open to others: not used
  const QString fallback = LockFolder();
  qunsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(LockFolder(), fallback);
  EXPECT_TRUE(fallback.startsWith("/tmp/tessaro-"));
  struct stat st {};
  ASSERT_EQ(::lstat(QFile::encodeName(fallback).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // The variable is put back only if it was set before, so an unset one stays unset.
  if (!saved.isNull()) qputenv("XDG_RUNTIME_DIR", saved);
}
}  // namespace
