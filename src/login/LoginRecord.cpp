#include "login/LoginRecord.h"

#include <QSettings>

#include "state/ProgramState.h"
#include "log/Log.h"
#include "platform/SecretProtection.h"

namespace {

const QString kRecordKey = QStringLiteral("Login/A");

// The per-user store: Brenvik/Brenvik.ini under the user's configuration folder.
struct LoginStore {
  QSettings settings{QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Brenvik"), QStringLiteral("Brenvik")};
};

QString Flag(bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); }

}  // namespace

QStringList SplitLoginRecord(const QString& value) {
  const QStringList fields = value.split(gSep);
  if (fields.size() == 4) return fields;
  return QStringList{Flag(false), Flag(false), QString(), QString()};
}

QString ReadLoginRecordText() {
  LoginStore store;
  return store.settings.value(kRecordKey).toString();
}

QStringList ReadLoginRecord() { return SplitLoginRecord(ReadLoginRecordText()); }

QString StoredPassword(const QString& field) { return UnprotectSecret(field).value_or(field); }

QString LoginRecordText(bool remember, bool autoLogin, const QString& id, const QString& storedPassword) {
  if (!remember) return QStringList{Flag(false), Flag(autoLogin), QString(), QString(), QString()}.join(gSep);
  return QStringList{Flag(true), Flag(autoLogin), id, storedPassword}.join(gSep);
}

bool WriteLoginRecord(bool remember, bool autoLogin, const QString& id, const QString& password) {
  QString storedPassword;
  if (remember && !password.isEmpty()) {
    const auto sealed = ProtectSecret(password);
    if (sealed) {
      storedPassword = *sealed;
    } else {
      WriteLog(QStringLiteral("w)LoginRecord->WriteLoginRecord: 비밀번호를 보호할 수 없어 비밀번호 없이 로그인 기록을 저장합니다. (")
               + SecretKeyFilePath() + QStringLiteral(")"));
    }
  }
  LoginStore store;
  store.settings.setValue(kRecordKey, LoginRecordText(remember, autoLogin, id, storedPassword));
  store.settings.sync();
  return store.settings.status() == QSettings::NoError;
}
