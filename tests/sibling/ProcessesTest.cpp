/*
 * Tests process lookup, process kill, file existence and shell open. Each ProcessesTest case
 * installs its own table through SetProcessTable in SetUp, so the functions under test read
 * `entries` and report to `killed` and `polls`; TearDown clears it before the base fixture ends.
 * The SystemProcesses cases install no table and work on real processes and files.
 */
#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

#include "TestKit.h"
#include "state/ProgramState.h"
#include "log/ErrorHandler.h"
#include "sibling/Processes.h"

namespace {
// `list` returns `entries`, or throws error 5 when `failList` is set. `kill` records each pid and
// reports success. `isRunning` counts every call and reports running for the first
// `pollsUntilGone` calls only.
class FakeProcessTable final : public ProcessTable {
 public:
  std::vector<ProcessEntry> entries;
  bool failList = false;
  std::vector<int32_t> killed;
  int pollsUntilGone = 0;
  int polls = 0;
  std::vector<ProcessEntry> list() override {
    if (failList) throw RuntimeError(5, "Invalid procedure call or argument");
    return entries;
  }
  bool kill(int32_t pid) override {
    killed.push_back(pid);
    return true;
  }
  // Example: with pollsUntilGone = 3, calls 1 to 3 return true and call 4 returns false, so a
  // caller that waits until gone leaves `polls` at 4.
  bool isRunning(int32_t) override { return ++polls <= pollsUntilGone; }
};

class ProcessesTest : public ProgramFixture {
 protected:
  FakeProcessTable table;
  void SetUp() override {
    ProgramFixture::SetUp();
    SetProcessTable(&table);
  }
  void TearDown() override {
    SetProcessTable(nullptr);
    ProgramFixture::TearDown();
  }
};

TEST_F(ProcessesTest, LookupByExecutableNameWithoutRegardToCase) {
  // Entry 50's name is built from 7 bytes with an embedded NUL; the lookup must still match it as
  // "other".
  table.entries = {{10, "bash"}, {42, "tessaro"}, {43, "Tessaro"}, {50, QString::fromUtf8("other\0x", 7)}};
  EXPECT_EQ(IsProcessExist("TESSARO"), 42);  // the first of two copies
  EXPECT_EQ(IsProcessExist("other"), 50);    // the entry's name ends at its NUL
  EXPECT_EQ(IsProcessExist("/usr/bin/bash"), 0);  // entries hold names, not paths
  EXPECT_EQ(IsProcessExist("Dorvask"), 0);
  EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(ProcessesTest, UnreadableTableGivesMinusOneAndTheLookupsOwnLine) {
  table.failList = true;
  EXPECT_EQ(IsProcessExist("Tessaro"), -1);
  // With gProgTest at -1, the same failure yields 0 instead of -1; both calls still log, giving
  // two lines.
  gProgTest = -1;
  EXPECT_EQ(IsProcessExist("Tessaro"), 0);  // test mode: what it found so far
  const QStringList lines = logLines();
  ASSERT_EQ(lines.size(), 2);
  // Erl 10 and Eno 5 come from the lookup itself and from the RuntimeError thrown by `list`.
  EXPECT_TRUE(lines[0].endsWith("]E)lib_misc->IsProcessExist(sExeName:=Tessaro)[Erl:=10](Eno:=5)Invalid procedure call or argument"))
      << lines[0].toStdString();
}

TEST_F(ProcessesTest, KillNeverSignalsPidZeroOrLessAndWaitsUntilGone) {
  KillProcess(0);
  KillProcess(-1);
  KillProcess(-4242);
  EXPECT_TRUE(table.killed.empty());
  table.pollsUntilGone = 3;
  KillProcess(77);
  EXPECT_EQ(table.killed, std::vector<int32_t>{77});
  EXPECT_EQ(table.polls, 4);  // returned only once the process was seen gone
}

TEST_F(ProcessesTest, FileExistence) {
  writeFile("Tessaro", "x");
  ASSERT_TRUE(QDir(folder()).mkdir("skin"));
  EXPECT_TRUE(IsFileExist(pathOf("Tessaro")));
  EXPECT_FALSE(IsFileExist(pathOf("skin")));
  EXPECT_FALSE(IsFileExist(pathOf("missing")));
  EXPECT_FALSE(IsFileExist(QString()));
}

// The real process table, once, on a short-lived program of our own: a copy of sleep under a
// name no other process has.
TEST(SystemProcesses, FindAndKillOurOwnChild) {
  QTemporaryDir dir;
  // Appending this test's own pid keeps the name unique among running processes.
  const QString name = QStringLiteral("TessaroProbe%1").arg(QCoreApplication::applicationPid());
  const QString exe = dir.filePath(name);
  ASSERT_TRUE(QFile::copy("/bin/sleep", exe));
  ASSERT_TRUE(QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

  EXPECT_EQ(IsProcessExist(name), 0);
  QProcess child;
  child.start(exe, {"30"});
  ASSERT_TRUE(child.waitForStarted());
  const int32_t pid = int32_t(child.processId());
  EXPECT_EQ(IsProcessExist(name.toUpper()), pid);
  EXPECT_TRUE(CurrentProcessTable().isRunning(pid));
  KillProcess(pid);
  EXPECT_FALSE(CurrentProcessTable().isRunning(pid));  // gone when KillProcess returns
  EXPECT_EQ(IsProcessExist(name), 0);
  EXPECT_TRUE(child.waitForFinished(2000));

}

TEST(SystemProcesses, ShellOpenStartsAnExecutableFileWithoutWaiting) {
  QTemporaryDir dir;
  const QString script = dir.filePath("Tessaro");
  {
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The script waits 0.2 s before writing `marker` beside itself, so no marker right after the
    // call shows that ShellOpenFile did not wait.
    f.write("#!/bin/sh\nsleep 0.2\necho started > \"$(dirname \"$0\")/marker\"\n");
  }
  ASSERT_TRUE(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  ASSERT_TRUE(ShellOpenFile(script));
  EXPECT_FALSE(QFile::exists(dir.filePath("marker")));  // it did not wait for the program
  EXPECT_TRUE(PollFor(3000, [&] { return QFile::exists(dir.filePath("marker")); }));
  EXPECT_FALSE(ShellOpenFile(dir.filePath("missing")));
}
}  // namespace
