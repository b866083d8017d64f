/*
 * Reads the process table from /proc and keeps only processes of the effective user. It also ends,
 * polls and starts processes for the sibling restart. Every process call goes through gTable,
 * which tests replace through SetProcessTable, and file starts go through gOpener when one is set.
 * KillProcess sends the signal, then polls isRunning until the process is gone or the wait runs
 * out.
 */
#include "sibling/Processes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

#include "state/ProgramState.h"
#include "text/Conversions.h"
#include "log/ErrorHandler.h"
#include "log/Log.h"

namespace {
// The /proc entry of pid, or a file inside it: 42 with "stat" gives "/proc/42/stat".
QByteArray procPath(int32_t pid, const char* leaf = nullptr) {
  QByteArray path = "/proc/" + QByteArray::number(pid);
  if (leaf) path += QByteArray("/") + leaf;
  return path;
}

// The owner of the /proc/<pid> folder is the process's user; a process that has already gone fails
// stat and so counts as not ours.
bool ownedByUs(int32_t pid) {
  struct stat st {};
  return ::stat(procPath(pid).constData(), &st) == 0 && st.st_uid == ::geteuid();
}

class SystemProcessTable final : public ProcessTable {
 public:
  std::vector<ProcessEntry> list() override {
    QDir proc(QStringLiteral("/proc"));
    if (!proc.exists()) throw SystemError(ENOENT);
    std::vector<int32_t> pids;
    for (const QString& name : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
      bool ok = false;
      const int32_t pid = name.toInt(&ok);
      if (ok && pid > 0) pids.push_back(pid);
    }
    // Sorted ascending, so a name lookup finds the lowest matching pid first.
    std::sort(pids.begin(), pids.end());
    std::vector<ProcessEntry> entries;
    for (const int32_t pid : pids) {
      if (!ownedByUs(pid) || !isRunning(pid)) continue;
      // The executable's own name; kernel threads and processes that went away have none.
      QString exe = QFile::symLinkTarget(QString::fromLatin1(procPath(pid, "exe")));
      if (exe.isEmpty()) continue;
      if (exe.endsWith(QLatin1String(" (deleted)"))) exe.chop(10);  // replaced on disk while running
      entries.push_back({pid, QFileInfo(exe).fileName()});
    }
    return entries;
  }

  bool kill(int32_t pid) override { return pid > 0 && ownedByUs(pid) && ::kill(pid, SIGKILL) == 0; }

  bool isRunning(int32_t pid) override {
    if (pid <= 0) return false;
    QFile stat(QString::fromLatin1(procPath(pid, "stat")));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    // "pid (name) S ...": the state follows the last ")".
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    // A line cut off before the state letter counts as not running.
    if (close < 0 || close + 2 >= line.size()) return false;
    const char state = line.at(close + 2);
    return state != 'Z' && state != 'X';
  }
};

SystemProcessTable gSystemTable;
ProcessTable* gTable = &gSystemTable;
ShellOpener gOpener;
}  // namespace

ProcessTable& CurrentProcessTable() { return *gTable; }
void SetProcessTable(ProcessTable* table) { gTable = table ? table : &gSystemTable; }

bool IsFileExist(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

int32_t IsProcessExist(const QString& sExeName) {
  const QString wanted = sExeName.toLower();
  std::vector<ProcessEntry> entries;
  try {
    entries = CurrentProcessTable().list();
  } catch (const RuntimeError& e) {
    WriteLog(ProcessLookupErrorLine(sExeName, 10, e.number(), e.description()));
    // In test mode the lookup goes on with the still empty list and so returns 0.
    if (gProgTest == 0) return -1;
  }
  // Both sides are lowered, so "TESSARO" matches a listed "Tessaro"; TrimNull is applied only to
  // the listed name.
  for (const ProcessEntry& entry : entries)
    if (TrimNull(entry.exeName).toLower() == wanted) return entry.pid;
  return 0;
}

void KillProcess(int32_t pid) {
  if (pid <= 0) return;
  ProcessTable& table = CurrentProcessTable();
  // When the signal could not be sent there is nothing to wait for.
  if (!table.kill(pid)) return;
  // Polls every 10 ms, so the 5000 ms limit allows about 500 checks before it gives up without a
  // word.
  QElapsedTimer waited;
  waited.start();
  while (table.isRunning(pid) && waited.elapsed() < kKillWaitMs) QThread::msleep(10);
}

bool ShellOpenFile(const QString& path) {
  // An empty opener converts to false, so the real detached start is used.
  if (gOpener) return gOpener(path);
  return QProcess::startDetached(path, {});
}

void SetShellOpener(ShellOpener opener) { gOpener = std::move(opener); }
