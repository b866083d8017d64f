/*
 * Finds the executable's folder and base name by following the /proc/self/exe link, unless a
 * non-empty override is set. Setting an empty string clears the override. ConfigFilePath builds on
 * ProgramFolder, so an override moves the configuration file too.
 */
#include "platform/ProgramFolder.h"

#include <QFileInfo>

namespace {
QString& folderOverride() {
  static QString f;
  return f;
}
QString& nameOverride() {
  static QString n;
  return n;
}
// The link is read again on every call that has no override.
QFileInfo selfExe() { return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()); }
}  // namespace

QString ProgramFolder() {
  if (!folderOverride().isEmpty()) return folderOverride();
  return selfExe().absolutePath();
}

void SetProgramFolder(const QString& folder) { folderOverride() = folder; }

QString ExecutableBaseName() {
  if (!nameOverride().isEmpty()) return nameOverride();
  return selfExe().completeBaseName();
}

void SetExecutableBaseName(const QString& name) { nameOverride() = name; }

QString PathIn(const QString& folder, const QString& name) { return folder + QLatin1Char('/') + name; }

QString ConfigFilePath() { return PathIn(ProgramFolder(), QStringLiteral("Mirodel.cfg")); }
