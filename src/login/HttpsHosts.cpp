/*
 * Reads and extends one string list in the per-user settings, matching hosts without regard to
 * case. RememberHttpsHost stores a new host lower-cased and saves only when it adds one.
 */
#include "login/HttpsHosts.h"

#include <QStringList>

#include "login/UserSettings.h"

namespace {
const QString kKey = QStringLiteral("Login/HttpsHosts");
}  // namespace

bool HasAnsweredOverHttps(const QString& host) {
  return UserSettings().settings().value(kKey).toStringList().contains(host, Qt::CaseInsensitive);
}

bool RememberHttpsHost(const QString& host) {
  UserSettings store;
  QStringList hosts = store.settings().value(kKey).toStringList();
  if (hosts.contains(host, Qt::CaseInsensitive)) return true;
  hosts << host.toLower();
  store.settings().setValue(kKey, hosts);
  return store.save();
}
