#include "login/LoginAttempt.h"

#include "log/Log.h"
#include "login/HttpsHosts.h"
#include "net/HttpTransport.h"
#include "net/ServiceRequest.h"
#include "state/ProgramState.h"
#include "text/TaggedAnswer.h"

namespace {

const QString kTransportLog = QStringLiteral("_WinHttp");

struct LoginReply {
  QString answer;
  bool certificateFailed = false;
  bool serverAnswered = false;  // a status line came back, whatever its status and whatever followed it
};

// One request of the login: base address, log lines, answer.
LoginReply Request(const QString& scheme, const QString& host, const QString& id, const QString& password) {
  gBaseURL = scheme + host;
  const ServiceRequest request = MakeServiceRequest(gBaseURL, QString::fromLatin1(kLoginsScript), id, password);
  WriteLog(QStringLiteral("logins() ... ") + request.logged(), kTransportLog);
  const HttpResult result = PostWinHttp(request.address, request.body);
  LoginReply reply{CollapseLineBreaks(result.text), result.certificateFailed, result.status != 0 || result.unusableAnswer};
  WriteLog(QStringLiteral("logins() ... ResponseStr:\r\n") + reply.answer, kTransportLog);
  return reply;
}

}  // namespace

bool IsBlankAnswer(const QString& answer) {
  for (const QChar c : answer)
    if (c != QLatin1Char(' ')) return false;
  return true;
}

bool IsLoginSuccess(const QString& answer) { return answer.contains(QStringLiteral("성공")); }

QString ExchangeLogin(const QString& host, const QString& id, const QString& password) {
  const LoginReply secure = Request(QStringLiteral("https://"), host, id, password);
  if (secure.serverAnswered) RememberHttpsHost(host);
  if (!IsBlankAnswer(secure.answer)) return secure.answer;
  if (secure.certificateFailed) {
    // Retrying over plain http would hand the password to whoever answered in the service's place.
    WriteLog(QStringLiteral("w)frmLogin->lblLogin_Click: https://") + host +
             QStringLiteral(" 의 인증서를 확인할 수 없어 로그인하지 않습니다 (http로 다시 보내지 않음)."));
    return secure.answer;
  }
  if (secure.serverAnswered || HasAnsweredOverHttps(host)) {
    // The host speaks https: a request over plain http would hand the password to whoever cut
    // the https one off.
    WriteLog(QStringLiteral("w)frmLogin->lblLogin_Click: https://") + host +
             QStringLiteral(" 은(는) https로 응답한 적이 있는 호스트여서 http로 다시 보내지 않습니다."));
    return secure.answer;
  }
  WriteLog(QStringLiteral("w)frmLogin->lblLogin_Click: https://") + host + QStringLiteral(" 의 응답이 비어 있어 http://") +
           host + QStringLiteral(" 로 다시 요청합니다."));
  return Request(QStringLiteral("http://"), host, id, password).answer;
}

void TakeAccountState(const QString& answer, const QString& id, const QString& password) {
  if (const auto name = FieldValue(answer, QStringLiteral("storename"))) gStoreName = *name;
  gLoginID = id;
  gLoginPW = password;
}
