#include "login/UserSettings.h"

#include <QFile>
#include <QFileInfo>

#include "platform/PrivateFolder.h"

UserSettings::UserSettings()
    : settings_(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Brenvik"), QStringLiteral("Brenvik")) {}

bool UserSettings::save() {
  // The folder is made ours and closed to others before the file is written: the file is
  // replaced under the umask's mode (or its own earlier mode) and narrowed only afterwards, and
  // meanwhile nobody else can reach it.
  const QFileInfo file(settings_.fileName());
  FileDescriptor folder(OpenPrivateFolder(file.absolutePath(), true));
  if (folder.fd < 0) return false;
  settings_.sync();
  if (settings_.status() != QSettings::NoError) return false;
  return !QFile::exists(file.absoluteFilePath()) || NarrowFileToOwner(folder.fd, QFile::encodeName(file.fileName()).constData());
}
