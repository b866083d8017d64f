#include "net/HttpTransport.h"

#include <QStringDecoder>
#include <curl/curl.h>
#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>

#include "log/Log.h"
#include "net/ServiceRequest.h"
#include "platform/Clock.h"
#include "text/AnsiText.h"
#include "text/WholeTextDecoding.h"

namespace {
const QString kLog = QStringLiteral("_WinHttp");

// Error-log line numbers: the step of an attempt that failed.
constexpr int32_t kLineCreate = 3;
constexpr int32_t kLineOpen = 5;
constexpr int32_t kLineSend = 9;

// The error numbers the platform's request object reported (HRESULTs of WinHTTP errors), so
// that a log reads the same whichever transport wrote it.
constexpr int32_t HResultOf(uint32_t winHttpError) { return int32_t(0x80070000u | winHttpError); }
constexpr uint32_t kRedirectFailed = 12156;
constexpr uint32_t kAnswerTooLarge = 12184;  // the platform's "response exceeds an internal size limit"

// The server's certificate was not verified: it failed the check, or there was nothing to check
// it against (no authorities installed). Either way the server is unknown, and the login must
// not fall back to sending the account in the clear.
bool IsCertificateFailure(CURLcode code) {
  switch (code) {
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH: return true;
    default: return false;
  }
}

int32_t ErrorNumberOf(CURLcode code) {
  if (IsCertificateFailure(code)) return HResultOf(12175);
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT: return HResultOf(12002);
    case CURLE_URL_MALFORMAT: return HResultOf(12005);
    case CURLE_UNSUPPORTED_PROTOCOL: return HResultOf(12006);
    case CURLE_COULDNT_RESOLVE_HOST: return HResultOf(12007);
    case CURLE_COULDNT_CONNECT: return HResultOf(12029);
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE: return HResultOf(12030);
    case CURLE_SSL_CONNECT_ERROR: return HResultOf(12175);
    case CURLE_TOO_MANY_REDIRECTS: return HResultOf(kRedirectFailed);
    default: return HResultOf(12004);
  }
}

int32_t LineOf(CURLcode code) {
  return (code == CURLE_URL_MALFORMAT || code == CURLE_UNSUPPORTED_PROTOCOL) ? kLineOpen : kLineSend;
}

struct CurlEasyDeleter {
  void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
struct CurlListDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
struct CurlMultiDeleter {
  void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};

using SteadyClock = std::chrono::steady_clock;

struct Received {
  QByteArray body;
  QByteArray statusText;  // reason phrase of the last status line
  int64_t bytes = 0;      // everything read off the wire so far, headers included
  bool tooLarge = false;  // the body went past kMaxAnswerBytes; reading stopped there
};

// What the wait of one request watches: when it last got anywhere.
struct Progress {
  bool connected = false;  // a connection is up and the request is about to go out on it
  SteadyClock::time_point last;
};

// Where a request goes: scheme, host and port (the scheme's own port when the address names none).
struct Origin {
  QByteArray scheme, host;
  long port = 0;
  bool secure() const { return scheme.compare("https", Qt::CaseInsensitive) == 0; }
  QString text() const { return QString::fromUtf8(scheme + "://" + host + ':' + QByteArray::number(qlonglong(port))); }
};

struct CurlUrlDeleter {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

std::optional<Origin> OriginOf(const QByteArray& address) {
  std::unique_ptr<CURLU, CurlUrlDeleter> u(curl_url());
  if (!u || curl_url_set(u.get(), CURLUPART_URL, address.constData(), 0) != CURLUE_OK) return std::nullopt;
  auto part = [&](CURLUPart which, unsigned int flags) -> std::optional<QByteArray> {
    char* value = nullptr;
    if (curl_url_get(u.get(), which, &value, flags) != CURLUE_OK || !value) return std::nullopt;
    const QByteArray text(value);
    curl_free(value);
    return text;
  };
  const auto scheme = part(CURLUPART_SCHEME, 0);
  const auto host = part(CURLUPART_HOST, 0);
  const auto port = part(CURLUPART_PORT, CURLU_DEFAULT_PORT);
  if (!scheme || !host || !port) return std::nullopt;
  return Origin{*scheme, *host, port->toLong()};
}

bool SameHostAndPort(const Origin& a, const Origin& b) {
  return a.port == b.port && a.host.compare(b.host, Qt::CaseInsensitive) == 0;
}

bool IsRedirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* received = static_cast<Received*>(user);
  const size_t n = size * count;
  received->bytes += int64_t(n);
  if (int64_t(n) > kMaxAnswerBytes - received->body.size()) {
    // Returning less than was handed over ends the transfer.
    received->tooLarge = true;
    received->body.clear();
    received->body.squeeze();
    return 0;
  }
  received->body.append(data, qsizetype(n));
  return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  static_cast<Received*>(user)->bytes += int64_t(size * count);
  const QByteArray line = QByteArray(data, qsizetype(size * count)).trimmed();
  // "HTTP/1.1 404 Not Found": a new status line (after "100 Continue" too) replaces the text.
  if (line.startsWith("HTTP/")) {
    const qsizetype codeAt = line.indexOf(' ');
    const qsizetype reasonAt = codeAt < 0 ? -1 : line.indexOf(' ', codeAt + 1);
    static_cast<Received*>(user)->statusText = reasonAt < 0 ? QByteArray() : line.mid(reasonAt + 1);
  }
  return size * count;
}

// Runs when a connection is up, right before the request goes out on it.
int OnRequestGoingOut(void* user, char*, char*, int, int) {
  auto* progress = static_cast<Progress*>(user);
  progress->connected = true;
  progress->last = SteadyClock::now();
  return CURL_PREREQFUNC_OK;
}

// Waits for one request the way the platform's request object bounded it: the connection (name
// resolution included) within the resolve and connect time-outs, and after that no pause longer
// than the send time-out while the request goes out, nor longer than the receive time-out between
// two pieces of the answer. A server that accepts and never answers fails after the receive
// time-out; one that answers slowly but steadily is read to the end.
CURLcode PerformWatched(CURLM* multi, CURL* h, const HttpTimeouts& t, const Received& received, int64_t bodySize,
                        Progress& progress) {
  if (!multi) return CURLE_OUT_OF_MEMORY;
  if (curl_multi_add_handle(multi, h) != CURLM_OK) return CURLE_FAILED_INIT;
  CURLcode result = CURLE_OK;
  int64_t seenBytes = 0;
  curl_off_t seenUpload = 0;
  for (;;) {
    int running = 0;
    if (curl_multi_perform(multi, &running) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
    if (running == 0) {
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &left))
        if (msg->msg == CURLMSG_DONE) result = msg->data.result;
      break;
    }
    const SteadyClock::time_point now = SteadyClock::now();
    curl_off_t uploaded = 0;
    curl_easy_getinfo(h, CURLINFO_SIZE_UPLOAD_T, &uploaded);
    if (received.bytes != seenBytes || uploaded != seenUpload) {
      seenBytes = received.bytes;
      seenUpload = uploaded;
      progress.last = now;
    }
    long waitMs = 1000;
    if (progress.connected) {
      const int64_t limit = uploaded < bodySize ? t.sendMs : t.receiveMs;
      const int64_t idle = std::chrono::duration_cast<std::chrono::milliseconds>(now - progress.last).count();
      if (idle >= limit) {
        result = CURLE_OPERATION_TIMEDOUT;
        break;
      }
      waitMs = long(limit - idle);
    }
    long curlWaitMs = -1;
    curl_multi_timeout(multi, &curlWaitMs);
    if (curlWaitMs >= 0) waitMs = std::min(waitMs, curlWaitMs);
    if (waitMs > 0) curl_multi_poll(multi, nullptr, 0, int(waitMs), nullptr);
  }
  curl_multi_remove_handle(multi, h);
  return result;
}

HttpTransport* gTransport = nullptr;

struct Failure {
  int32_t line;
  int32_t number;
  QString description;
  bool certificate = false;
};

struct AttemptOutcome {
  bool answered = false;
  bool redirectRefused = false;
  int32_t status = 0;
  QString text;
  QString statusText;
  Failure failure{};
};
}  // namespace

QString DecodeAnswer(const QByteArray& body, const QByteArray& contentType) {
  const QByteArray lower = contentType.toLower();
  const qsizetype at = lower.indexOf("charset=");
  if (at >= 0) {
    QByteArray name = contentType.mid(at + 8);
    const qsizetype end = name.indexOf(';');
    if (end >= 0) name.truncate(end);
    name = name.trimmed();
    if (name.size() >= 2 && name.startsWith('"') && name.endsWith('"')) name = name.mid(1, name.size() - 2);
    if (IsAnsiCodePageName(name)) return FromAnsi(body);
    if (!name.isEmpty())
      if (const std::optional<QString> text = DecodeWholeText(body, name.constData())) return *text;
  }
  QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
  const QString text = utf8.decode(body);
  if (!utf8.hasError()) return text;
  return FromAnsi(body);
}

struct CurlShareDeleter {
  void operator()(CURLSH* s) const { curl_share_cleanup(s); }
};

// The multi handle keeps the open connections, the name lookups and the loaded authorities; the
// share handle the TLS sessions, so that a connection the server closed between two polls is
// resumed rather than negotiated afresh. Both stay with one transport and one thread.
struct CurlTransport::Connections {
  std::unique_ptr<CURLM, CurlMultiDeleter> multi{curl_multi_init()};
  std::unique_ptr<CURLSH, CurlShareDeleter> share{curl_share_init()};
  Connections() {
    if (share) curl_share_setopt(share.get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
  }
};

CurlTransport::CurlTransport() : CurlTransport(Options{}) {}
CurlTransport::CurlTransport(Options options) : options_(std::move(options)) {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  connections_ = std::make_unique<Connections>();
}
CurlTransport::~CurlTransport() = default;

HttpResult CurlTransport::post(const QString& address, const QString& formData) {
  const QString logged = LoggedRequest(address, formData);
  const QByteArray url = address.toUtf8();
  const QByteArray body = formData.toUtf8();
  const HttpTimeouts& t = options_.timeouts;
  const int64_t connectMs = std::max<int64_t>(1, int64_t(t.resolveMs) + t.connectMs);
  // A backstop only, against a server that keeps trickling: the phases are bounded on their own.
  const int64_t totalMs = std::max<int64_t>(1, connectMs + t.sendMs + t.receiveMs);
  const QByteArray caFile = options_.caFile.toLocal8Bit();

  // One attempt: a request handle of its own, with its own time-outs; the connection under it may
  // be one an earlier request left open.
  auto attempt = [&]() -> AttemptOutcome {
    AttemptOutcome out;
    std::unique_ptr<CURL, CurlEasyDeleter> handle(curl_easy_init());
    if (!handle) {
      out.failure = {kLineCreate, ErrorNumberOf(CURLE_FAILED_INIT), QStringLiteral("The request object could not be created")};
      return out;
    }
    CURL* h = handle.get();
    Received received;
    Progress progress;
    char errorText[CURL_ERROR_SIZE] = {};
    std::unique_ptr<curl_slist, CurlListDeleter> headers;
    for (const char* header : {"Content-Type: application/x-www-form-urlencoded", "User-Agent: Firefox 3.6.4",
                               // curl's own additions, which the service never got from us
                               "Accept:", "Expect:"}) {
      headers.reset(curl_slist_append(headers.release(), header));
    }

    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(connectMs));
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_PROXY, "");
    curl_easy_setopt(h, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    if (connections_->share) curl_easy_setopt(h, CURLOPT_SHARE, connections_->share.get());
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty()) curl_easy_setopt(h, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.constData());
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    // An answer that announces its length is refused before its body is read.
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(kMaxAnswerBytes));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &received);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &received);
    curl_easy_setopt(h, CURLOPT_PREREQFUNCTION, OnRequestGoingOut);
    curl_easy_setopt(h, CURLOPT_PREREQDATA, &progress);
    // Redirects are followed here, not by curl, so that each is looked at before anything goes
    // to where it points: the request carries the password. One is followed only to the same
    // host and port as the first address, never from https back to http, ten at the most, still
    // as a POST of the same body (the service reads its fields from it).
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);

    const SteadyClock::time_point attemptStart = SteadyClock::now();
    const std::optional<Origin> origin = OriginOf(url);
    QByteArray current = url;
    bool secureSeen = false;
    for (int redirects = 0;; ++redirects) {
      const int64_t spentMs =
          std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - attemptStart).count();
      if (spentMs >= totalMs) {
        out.failure = {kLineSend, ErrorNumberOf(CURLE_OPERATION_TIMEDOUT), QStringLiteral("Operation timed out")};
        return out;
      }
      curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, long(totalMs - spentMs));
      curl_easy_setopt(h, CURLOPT_URL, current.constData());
      received = Received{};
      progress = Progress{};
      errorText[0] = 0;
      const CURLcode code = PerformWatched(connections_->multi.get(), h, options_.timeouts, received, body.size(), progress);
      if (received.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        out.failure = {kLineSend, HResultOf(kAnswerTooLarge),
                       QStringLiteral("The answer was larger than %1 bytes and was not read").arg(kMaxAnswerBytes)};
        return out;
      }
      if (code != CURLE_OK) {
        const QString description = errorText[0] ? QString::fromLocal8Bit(errorText) : QString::fromUtf8(curl_easy_strerror(code));
        out.failure = {LineOf(code), ErrorNumberOf(code), description, IsCertificateFailure(code)};
        return out;
      }
      long status = 0;
      curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
      char* location = nullptr;
      curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &location);
      if (IsRedirect(status) && location) {
        if (redirects >= 10) {
          out.failure = {kLineSend, HResultOf(kRedirectFailed), QStringLiteral("Maximum (10) redirects followed")};
          return out;
        }
        const QByteArray next(location);
        const std::optional<Origin> here = OriginOf(current);
        const std::optional<Origin> there = OriginOf(next);
        secureSeen = secureSeen || (here && here->secure());
        if (!origin || !there || !SameHostAndPort(*origin, *there) || (secureSeen && !there->secure())) {
          // The server did answer; only its answer was not one to follow.
          out.redirectRefused = true;
          out.failure = {kLineSend, HResultOf(kRedirectFailed),
                         QStringLiteral("A redirect to %1 was refused")
                             .arg(there ? there->text() : QStringLiteral("an address that cannot be read"))};
          return out;
        }
        current = next;
        continue;
      }
      char* contentType = nullptr;
      curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &contentType);
      out.answered = true;
      out.status = int32_t(status);
      out.text = DecodeAnswer(received.body, contentType ? QByteArray(contentType) : QByteArray());
      out.statusText = QString::fromLatin1(received.statusText);
      return out;
    }
  };

  HttpResult result;
  for (int failures = 0;;) {
    const uint32_t start = GetTick();
    const AttemptOutcome out = attempt();
    const QString took = QString::number(TickDiff(start, GetTick())) + QStringLiteral("ms 걸림. ");
    if (out.answered) {
      result.text = out.text;
      result.status = out.status;
      result.certificateFailed = false;
      result.redirectRefused = false;
      if (out.status != 200) {
        WriteLog(QStringLiteral("GetWinHttp ... <실패> (") + QString::number(out.status) + QStringLiteral("): ") + took +
                     QLatin1Char('(') + out.statusText + QStringLiteral(")\r\n") + logged,
                 kLog);
      }
      return result;
    }
    // One certificate that did not verify marks the whole call, whatever the later attempts
    // ran into: a server that shows a bad certificate and then stalls is still not to be trusted.
    result.certificateFailed = result.certificateFailed || out.failure.certificate;
    result.redirectRefused = result.redirectRefused || out.redirectRefused;
    WriteLog(ErrorLogLine(QStringLiteral("lib_misc"), QStringLiteral("GetWinHttp"), out.failure.line, out.failure.number,
                          out.failure.description),
             kLog);
    WriteLog(QStringLiteral("GetWinHttp ... <실패2>: ") + took + logged, kLog);
    if (++failures >= 3) return result;
    WriteLog(QStringLiteral("GetWinHttp ... 재시도"), kLog);
  }
}

HttpTransport& CurrentHttpTransport() {
  static CurlTransport real;
  return gTransport ? *gTransport : real;
}

void SetHttpTransport(HttpTransport* transport) { gTransport = transport; }

QString GetWinHttp(const QString& address, const QString& formData) {
  return CurrentHttpTransport().post(address, formData).text;
}

HttpResult PostWinHttp(const QString& address, const QString& formData) {
  return CurrentHttpTransport().post(address, formData);
}
