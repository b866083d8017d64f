#include "login/LoginRecord.h"

#include <QSettings>
#include "log/Log.h"
#include "login/UserSettings.h"
#include "platform/SecretProtection.h"
#include "state/ProgramState.h"

namespace {

const QString kRecordKey = QStringLiteral("Login/A");

QString Flag(bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); }

}  // namespace

QStringList SplitLoginRecord(const QString& value) {
  const QStringList fields = value.split(gSep);
  if (fields.size() == 4) return fields;
  return QStringList{Flag(false), Flag(false), QString(), QString()};
}

QString ReadLoginRecordText() { return UserSettings().settings().value(kRecordKey).toString(); }

QStringList ReadLoginRecord() { return SplitLoginRecord(ReadLoginRecordText()); }

std::optional<QString> StoredPassword(const QString& field) {
  const OpenedSecret opened = OpenSecret(field);
  switch (opened.state) {
    case SecretState::Opened: return opened.text;
    case SecretState::NotSealed: return field;
    case SecretState::NotOpened: break;
  }
  // Sent as it is, the sealed text would go to the service as the password; the user types the
  // password once more instead. The record keeps the sealed field until then.
  WriteLog(QStringLiteral("w)LoginRecord->StoredPassword: 기억된 비밀번호를 열 수 없어 비밀번호 없이 시작합니다 (자동 로그인 안 함): ") +
           opened.reason);
  return std::nullopt;
}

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
      // Logging in by itself without the password would only fail at every start.
      autoLogin = false;
      WriteLog(QStringLiteral("w)LoginRecord->WriteLoginRecord: 비밀번호를 보호할 수 없어 비밀번호 없이, 자동 로그인을 끄고 로그인 기록을 저장합니다. (")
               + SecretKeyFilePath() + QStringLiteral(")"));
    }
  }
  UserSettings store;
  store.settings().setValue(kRecordKey, LoginRecordText(remember, autoLogin, id, storedPassword));
  return store.save();
}
