/*
 * Restarts the call display beside this program: it checks the name, mode and file, ends a running
 * copy, then starts the file.
 */
#include "sibling/SiblingRestart.h"

#include "state/ProgramState.h"
#include "log/Log.h"
#include "platform/ProgramFolder.h"
#include "sibling/Processes.h"

void RestartSibling(const QString& hostExeName, const QString& file) {
  if (ExecutableBaseName() != hostExeName || gUseDualMonitor == 0) return;
  const QString path = PathIn(ProgramFolder(), file);
  if (!IsFileExist(path)) return;
  const int32_t pid = IsProcessExist(file);
  // A failed lookup gives -1, so nothing is ended, but the file is still started.
  if (pid > 0) {
    KillProcess(pid);
    WriteLog(QStringLiteral("Prepare ... kill ") + file + QStringLiteral(" (PID ") + QString::number(pid) + QLatin1Char(')'));
  }
  ShellOpenFile(path);
}
