/*
 * Runs the libcurl transport behind the program's posts and the seam that lets another transport
 * stand in for it. post() converts the address and form text to UTF-8 once, then makes up to three
 * attempts through RunAttempt on the one CurlConnections the transport keeps. The first attempt
 * that gets a whole answer ends the call; each unanswered one is logged, and its certificate and
 * status-line flags are added to the result. CurrentHttpTransport picks the transport set by
 * SetHttpTransport, else a static CurlTransport, and GetWinHttp and PostWinHttp both go through
 * it.
 */
#include "net/HttpTransport.h"

#include <QStringDecoder>
#include <curl/curl.h>
#include <mutex>
#include <optional>

#include "log/Log.h"
#include "net/CurlAttempt.h"
#include "net/ServiceRequest.h"
#include "platform/Clock.h"
#include "text/AnsiText.h"
#include "text/WholeTextDecoding.h"

namespace {
const QString kLog = QStringLiteral("_WinHttp");

// Not owned; null means the static CurlTransport in CurrentHttpTransport.
HttpTransport* gTransport = nullptr;

// The line of an answer whose status is not 200; its body is the answer all the same.
void LogStatus(const AttemptOutcome& out, const QString& took, const QString& logged) {
  WriteLog(QStringLiteral("GetWinHttp ... <실패> (") + QString::number(out.status) + QStringLiteral("): ") + took +
               QLatin1Char('(') + out.statusText + QStringLiteral(")\r\n") + logged,
           kLog);
}

// The two lines of an attempt that got no answer.
void LogFailure(const AttemptFailure& failure, const QString& took, const QString& logged) {
  WriteLog(ErrorLogLine(QStringLiteral("lib_misc"), QStringLiteral("GetWinHttp"), failure.line, failure.number,
                        failure.description),
           kLog);
  WriteLog(QStringLiteral("GetWinHttp ... <실패2>: ") + took + logged, kLog);
}
}  // namespace

QString DecodeAnswer(const QByteArray& body, const QByteArray& contentType) {
  const QByteArray lower = contentType.toLower();
  const qsizetype at = lower.indexOf("charset=");
  if (at >= 0) {
    // The offset found in the lowered copy also fits the original, since lowering keeps every byte
    // in place: "text/html; Charset=\"utf-8\"; x=1" gives "\"utf-8\"" here, then "utf-8" once the
    // quotes are stripped.
    QByteArray name = contentType.mid(at + 8);
    const qsizetype end = name.indexOf(';');
    if (end >= 0) name.truncate(end);
    name = name.trimmed();
    if (name.size() >= 2 && name.startsWith('"') && name.endsWith('"')) name = name.mid(1, name.size() - 2);
    if (IsAnsiCodePageName(name)) return FromAnsi(body);
    // A name DecodeWholeText does not know falls through to the UTF-8 test below.
    if (!name.isEmpty())
      if (const std::optional<QString> text = DecodeWholeText(body, name.constData())) return *text;
  }
  QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
  const QString text = utf8.decode(body);
  // A single invalid byte sends the whole body to the code page 949.
  if (!utf8.hasError()) return text;
  return FromAnsi(body);
}

CurlTransport::CurlTransport() : CurlTransport(Options{}) {}
CurlTransport::CurlTransport(Options options) : options_(std::move(options)) {
  static std::once_flag once;
  // curl_global_init runs once per process, however many transports are made.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  connections_ = std::make_unique<CurlConnections>();
}
CurlTransport::~CurlTransport() = default;

HttpResult CurlTransport::post(const QString& address, const QString& formData) {
  // Worked out once and reused in every log line of this call.
  const QString logged = LoggedRequest(address, formData);
  const QByteArray url = address.toUtf8();
  const QByteArray body = formData.toUtf8();
  HttpResult result;
  for (int failures = 0;;) {
    const uint32_t start = GetTick();
    const AttemptOutcome out = RunAttempt(*connections_, options_, url, body);
    const QString took = QString::number(TickDiff(start, GetTick())) + QStringLiteral("ms 걸림. ");
    if (out.answered) {
      result.text = out.text;
      result.status = out.status;
      // Reset because an answer after failed attempts clears the flags those attempts set.
      result.certificateFailed = false;
      result.unusableAnswer = false;
      if (out.status != 200) LogStatus(out, took, logged);
      return result;
    }
    // One certificate that did not verify marks the whole call, whatever the later attempts
    // ran into: a server that shows a bad certificate and then stalls is still not to be trusted.
    result.certificateFailed = result.certificateFailed || out.failure.certificate;
    result.unusableAnswer = result.unusableAnswer || out.statusLineSeen;
    LogFailure(out.failure, took, logged);
    // After the third failure the text stays empty and the status 0.
    if (++failures >= 3) return result;
    WriteLog(QStringLiteral("GetWinHttp ... 재시도"), kLog);
  }
}

HttpTransport& CurrentHttpTransport() {
  static CurlTransport real;
  return gTransport ? *gTransport : real;
}

// The pointer must outlive its use; nullptr goes back to the real transport.
void SetHttpTransport(HttpTransport* transport) { gTransport = transport; }

QString GetWinHttp(const QString& address, const QString& formData) {
  // The status and both flags are dropped here.
  return CurrentHttpTransport().post(address, formData).text;
}

HttpResult PostWinHttp(const QString& address, const QString& formData) {
  return CurrentHttpTransport().post(address, formData);
}
