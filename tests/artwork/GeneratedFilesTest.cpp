// The pictures and sounds the build draws: there, and readable by a program that runs as
// another user than the build.
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "TestKit.h"

namespace {

TEST(GeneratedFiles, AreReadableByEveryone) {
  const QFileInfoList files = QDir(BuildBinDir() + "/skin").entryInfoList(QDir::Files) + QDir(BuildBinDir() + "/sound").entryInfoList(QDir::Files);
  ASSERT_FALSE(files.isEmpty());
  for (const QFileInfo& file : files) {
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(file.filePath()).constData(), &st), 0) << file.filePath().toStdString();
    EXPECT_EQ(st.st_mode & 07777, 0644u) << file.filePath().toStdString();
  }
}

}  // namespace
