#include "login/LoginAttempt.h"

#include "startup/ProgramState.h"
#include "support/Log.h"
#include "support/ServiceRequest.h"
#include "support/TaggedAnswer.h"

namespace {

const QString kLoginScript = QStringLiteral("/program/logins.php");
const QString kTransportLog = QStringLiteral("_WinHttp");

LoginTransport& Transport() {
  static LoginTransport transport;
  return transport;
}

ServiceReply Post(const QString& address, const QString& body) {
  if (Transport()) return Transport()(address, body);
  return RealTransport(address, body);
}

// One request of the login: address, body, log lines, answer.
QString Request(const QString& scheme, const QString& host, const QString& id, const QString& password,
                bool& certificateRejected) {
  gBaseURL = scheme + host;
  const QString address = gBaseURL + kLoginScript;
  const QString body = LoginBody(id, password);
  WriteLog(QStringLiteral("logins() ... ") + address + QLatin1Char('?') + MaskPassWord(body), kTransportLog);
  const ServiceReply reply = Post(address, body);
  certificateRejected = reply.certificateRejected;
  const QString answer = CollapseLineBreaks(reply.text);
  WriteLog(QStringLiteral("logins() ... ResponseStr:\r\n") + answer, kTransportLog);
  return answer;
}

}  // namespace

void SetLoginTransport(LoginTransport transport) { Transport() = std::move(transport); }

bool IsBlankAnswer(const QString& answer) {
  for (const QChar c : answer)
    if (c != QLatin1Char(' ')) return false;
  return true;
}

bool IsLoginSuccess(const QString& answer) { return answer.contains(QStringLiteral("성공")); }

QString LoginBody(const QString& id, const QString& password) {
  return QStringLiteral("ID=") + FormEncode(id) + QStringLiteral("&PassWord=") + FormEncode(password);
}

LoginExchange ExchangeLogin(const QString& host, const QString& id, const QString& password) {
  LoginExchange result;
  result.answer = Request(QStringLiteral("https://"), host, id, password, result.certificateRejected);
  if (!IsBlankAnswer(result.answer)) return result;
  if (result.certificateRejected) {
    // Falling back to plain http here would hand the password to whoever answered instead.
    WriteLog(QStringLiteral("w)frmLogin->lblLogin_Click: https://") + host +
             QStringLiteral(" 의 인증서를 확인할 수 없어 로그인하지 않습니다 (http로 다시 보내지 않음)."));
    return result;
  }
  WriteLog(QStringLiteral("w)frmLogin->lblLogin_Click: https://") + host +
           QStringLiteral(" 의 응답이 비어 있어 http://") + host + QStringLiteral(" 로 다시 요청합니다."));
  bool ignored = false;
  result.answer = Request(QStringLiteral("http://"), host, id, password, ignored);
  return result;
}

void TakeAccountState(const QString& answer, const QString& id, const QString& password) {
  if (const auto name = FieldValue(answer, QStringLiteral("storename"))) gStoreName = *name;
  gLoginID = id;
  gLoginPW = password;
}
