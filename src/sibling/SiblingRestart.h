#pragma once
// The sibling restart: when this program runs under a reception program's executable name in
// dual-monitor mode, the call display program beside it is ended (if it runs) and started anew.
#include <QString>

// Only when ExecutableBaseName() is exactly hostExeName and gUseDualMonitor is on, and the
// sibling's file exists in the program folder: ends the first running process of that file name
// (writing "Prepare ... kill <file> (PID <n>)" to the main log) and starts the file again.
void RestartSibling(const QString& hostExeName, const QString& file);
