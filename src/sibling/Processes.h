#pragma once
// Files and processes as the sibling restart needs them: whether a file exists, the first
// running process of a given executable name, ending a process, and starting a file. Only
// processes of the current user are ever looked at or ended.
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

struct ProcessEntry {
  int32_t pid = 0;
  QString exeName;  // file name of the executable, no folder
};

// The operating system's process table; tests install a fake.
class ProcessTable {
 public:
  virtual ~ProcessTable() = default;
  // Running processes of the current user, in the system's order. Throws RuntimeError when the
  // table cannot be read.
  virtual std::vector<ProcessEntry> list() = 0;
  // Ends pid at once if it belongs to the current user; false when it could not.
  virtual bool kill(int32_t pid) = 0;
  // Whether pid still runs (a process that has ended but was not yet reaped counts as gone).
  virtual bool isRunning(int32_t pid) = 0;
};

ProcessTable& CurrentProcessTable();
void SetProcessTable(ProcessTable* table);  // nullptr: the system's table

// True when path names an existing file (a folder gives false); false after any error.
bool IsFileExist(const QString& path);

// The process ID of the first running process whose executable file name equals sExeName without
// regard to case; 0 when none does. When the table cannot be read, writes the lookup's own
// error line to the main log and returns -1 (in test mode: what it found so far).
int32_t IsProcessExist(const QString& sExeName);

// How long KillProcess waits for the process to be gone.
inline constexpr int kKillWaitMs = 5000;

// Ends the process and waits (up to kKillWaitMs) until it is gone, so a copy started right after
// does not find it still running. A pid of 0 or less is never signalled; a process that is gone
// or not ours is left alone. Nothing is reported.
void KillProcess(int32_t pid);

// Starts the file (an executable) the way the desktop's "open" does, without waiting for it;
// true when it started. Tests install a recorder.
using ShellOpener = std::function<bool(const QString& path)>;
bool ShellOpenFile(const QString& path);
void SetShellOpener(ShellOpener opener);  // empty: the real start
