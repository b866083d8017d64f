#pragma once
// Points the per-user settings store and the per-user data folder (where the secret key lives)
// at a temporary home for as long as it exists, so no test touches the real user's files.
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtGlobal>

class PerUserStore {
 public:
  PerUserStore() {
    oldData_ = qgetenv("XDG_DATA_HOME");
    hadData_ = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome()));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, configHome());
  }
  ~PerUserStore() {
    if (hadData_)
      qputenv("XDG_DATA_HOME", oldData_);
    else
      qunsetenv("XDG_DATA_HOME");
  }
  PerUserStore(const PerUserStore&) = delete;
  PerUserStore& operator=(const PerUserStore&) = delete;

  QString dataHome() const { return dir_.path() + "/data"; }
  QString configHome() const { return dir_.path() + "/config"; }
  // The file the login record is written to.
  QString settingsFile() const { return configHome() + "/Brenvik/Brenvik.ini"; }
  QString keyFile() const { return dataHome() + "/Brenvik/user.key"; }

 private:
  QTemporaryDir dir_;
  QByteArray oldData_;
  bool hadData_ = false;
};
