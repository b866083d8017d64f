#include "net/CurlAttempt.h"

#include <algorithm>
#include <chrono>
#include <optional>

namespace {

// Error-log line numbers: the step of an attempt that failed.
constexpr int32_t kLineCreate = 3;
constexpr int32_t kLineOpen = 5;
constexpr int32_t kLineSend = 9;

// The error numbers of the error-log line, one per kind of failure.
constexpr int32_t ErrorNumber(uint32_t kind) { return int32_t(0x80070000u | kind); }
constexpr uint32_t kTimedOut = 12002;
constexpr uint32_t kInternalError = 12004;
constexpr uint32_t kBadAddress = 12005;
constexpr uint32_t kUnsupportedScheme = 12006;
constexpr uint32_t kNameNotResolved = 12007;
constexpr uint32_t kCannotConnect = 12029;
constexpr uint32_t kConnectionLost = 12030;
constexpr uint32_t kRedirectFailed = 12156;
constexpr uint32_t kSecureFailure = 12175;
constexpr uint32_t kAnswerTooLarge = 12184;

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
  if (IsCertificateFailure(code)) return ErrorNumber(kSecureFailure);
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT: return ErrorNumber(kTimedOut);
    case CURLE_URL_MALFORMAT: return ErrorNumber(kBadAddress);
    case CURLE_UNSUPPORTED_PROTOCOL: return ErrorNumber(kUnsupportedScheme);
    case CURLE_COULDNT_RESOLVE_HOST: return ErrorNumber(kNameNotResolved);
    case CURLE_COULDNT_CONNECT: return ErrorNumber(kCannotConnect);
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE: return ErrorNumber(kConnectionLost);
    case CURLE_SSL_CONNECT_ERROR: return ErrorNumber(kSecureFailure);
    case CURLE_TOO_MANY_REDIRECTS: return ErrorNumber(kRedirectFailed);
    default: return ErrorNumber(kInternalError);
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
struct CurlUrlDeleter {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

using SteadyClock = std::chrono::steady_clock;

int64_t MsSince(SteadyClock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start).count();
}

// What one transfer has read so far.
struct Received {
  QByteArray body;
  QByteArray statusText;    // reason phrase of the last status line
  bool statusLine = false;  // a status line came
  bool headersEnded = false;  // the blank line after the last status line's headers came
  int64_t bytes = 0;        // everything read off the wire so far, headers included
  bool tooLarge = false;    // the body went past kMaxAnswerBytes; reading stopped there
};

// What the wait of one transfer watches: when it last got anywhere, and what went out.
struct Progress {
  bool connected = false;  // a connection is up and the request is about to go out on it
  SteadyClock::time_point last;
  int requestsOut = 0;         // times the request was about to go out
  bool resendStopped = false;  // libcurl was about to send it a second time, and was stopped
};

// Where a request goes: scheme, host and port (the scheme's own port when the address names none).
struct Origin {
  QByteArray scheme, host;
  long port = 0;
  bool secure() const { return scheme.compare("https", Qt::CaseInsensitive) == 0; }
  QString text() const { return QString::fromUtf8(scheme + "://" + host + ':' + QByteArray::number(qlonglong(port))); }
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
  auto* received = static_cast<Received*>(user);
  received->bytes += int64_t(size * count);
  const QByteArray whole(data, qsizetype(size * count));
  const QByteArray line = whole.trimmed();
  // "HTTP/1.1 404 Not Found": a new status line (after "100 Continue" too) replaces the text.
  if (line.startsWith("HTTP/")) {
    received->statusLine = true;
    received->headersEnded = false;
    const qsizetype codeAt = line.indexOf(' ');
    const qsizetype reasonAt = codeAt < 0 ? -1 : line.indexOf(' ', codeAt + 1);
    received->statusText = reasonAt < 0 ? QByteArray() : line.mid(reasonAt + 1);
  } else if ((whole == "\r\n" || whole == "\n") && received->statusLine) {
    // Only a line empty as it came ends the headers; one of blanks is a header line libcurl
    // passes on, and an answer cut after it has no end of its headers.
    received->headersEnded = true;
  }
  return size * count;
}

// Runs when a connection is up, right before the request goes out on it. A second run within
// one transfer is libcurl about to send the request again on another connection by itself,
// because a kept connection closed after the request went out and before any answer came. The
// service may have acted on the first one, so it is not sent again here: the attempt fails, and
// the transport's next attempt, logged and counted, sends it.
int OnRequestGoingOut(void* user, char*, char*, int, int) {
  auto* progress = static_cast<Progress*>(user);
  if (progress->requestsOut++ > 0) {
    progress->resendStopped = true;
    return CURL_PREREQFUNC_ABORT;
  }
  progress->connected = true;
  progress->last = SteadyClock::now();
  return CURL_PREREQFUNC_OK;
}

// Waits for one transfer with each phase bounded on its own: the connection (name resolution
// included) within the resolve and connect time-outs, and after that no pause longer than the
// send time-out while the request goes out, nor longer than the receive time-out between two
// pieces of the answer. A server that accepts and never answers fails after the receive time-out;
// one that answers slowly but steadily is read to the end.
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

// A redirect is followed only to the host and port of the first address, and never to plain
// http once a request of the attempt went over https: the request carries the password.
bool MayFollow(const std::optional<Origin>& first, bool secureSeen, const std::optional<Origin>& there) {
  return first && there && SameHostAndPort(*first, *there) && (there->secure() || !secureSeen);
}

// One attempt: a request handle of its own, with its own time-outs, and the transfers of the
// redirects it follows.
class Attempt {
 public:
  Attempt(CurlConnections& connections, const CurlTransport::Options& options, const QByteArray& body)
      : connections_(connections), options_(options), body_(body) {}
  AttemptOutcome run(const QByteArray& url);

 private:
  // Makes the request handle and sets what all its transfers share; false when it cannot.
  bool prepare();
  // One transfer to address, within what is left of the attempt's time.
  CURLcode transfer(const QByteArray& address, int64_t remainingMs);
  // Why the transfer that ended with code gave no answer; nothing when an answer came whole.
  std::optional<AttemptFailure> failureOf(CURLcode code) const;

  CurlConnections& connections_;
  const CurlTransport::Options& options_;
  const QByteArray& body_;
  std::unique_ptr<CURL, CurlEasyDeleter> handle_;
  std::unique_ptr<curl_slist, CurlListDeleter> headers_;
  Received received_;
  Progress progress_;
  char errorText_[CURL_ERROR_SIZE] = {};
};

bool Attempt::prepare() {
  handle_.reset(curl_easy_init());
  if (!handle_) return false;
  CURL* h = handle_.get();
  for (const char* header : {"Content-Type: application/x-www-form-urlencoded", "User-Agent: Firefox 3.6.4",
                             // curl's own additions, which the service never got from us
                             "Accept:", "Expect:"}) {
    headers_.reset(curl_slist_append(headers_.release(), header));
  }
  const HttpTimeouts& t = options_.timeouts;
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText_);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(std::max<int64_t>(1, int64_t(t.resolveMs) + t.connectMs)));
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_PROXY, "");
  curl_easy_setopt(h, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
  if (connections_.share()) curl_easy_setopt(h, CURLOPT_SHARE, connections_.share());
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options_.caFile.isEmpty()) curl_easy_setopt(h, CURLOPT_CAINFO, options_.caFile.toLocal8Bit().constData());
  curl_easy_setopt(h, CURLOPT_POST, 1L);
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers_.get());
  curl_easy_setopt(h, CURLOPT_POSTFIELDS, body_.constData());
  curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body_.size()));
  // An answer that announces its length is refused before its body is read.
  curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(kMaxAnswerBytes));
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &received_);
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &received_);
  curl_easy_setopt(h, CURLOPT_PREREQFUNCTION, OnRequestGoingOut);
  curl_easy_setopt(h, CURLOPT_PREREQDATA, &progress_);
  // Redirects are followed by run(), not by curl, so that each is looked at before anything
  // goes to where it points.
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
  return true;
}

CURLcode Attempt::transfer(const QByteArray& address, int64_t remainingMs) {
  CURL* h = handle_.get();
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, long(remainingMs));
  curl_easy_setopt(h, CURLOPT_URL, address.constData());
  received_ = Received{};
  progress_ = Progress{};
  errorText_[0] = 0;
  return PerformWatched(connections_.multi(), h, options_.timeouts, received_, body_.size(), progress_);
}

std::optional<AttemptFailure> Attempt::failureOf(CURLcode code) const {
  if (received_.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
    return AttemptFailure{kLineSend, ErrorNumber(kAnswerTooLarge),
                          QStringLiteral("The answer was larger than %1 bytes and was not read").arg(kMaxAnswerBytes)};
  if (progress_.resendStopped)
    return AttemptFailure{kLineSend, ErrorNumber(kConnectionLost),
                          QStringLiteral("The connection closed after the request went out, before any answer")};
  // libcurl ends a transfer whose connection closed inside the headers without an error, as an
  // answer with an empty body; it is an answer cut short like any other.
  if (code == CURLE_OK && !received_.headersEnded)
    return AttemptFailure{kLineSend, ErrorNumber(kConnectionLost),
                          QStringLiteral("The connection closed before the answer's headers were complete")};
  if (code == CURLE_OK) return std::nullopt;
  const QString description = errorText_[0] ? QString::fromLocal8Bit(errorText_) : QString::fromUtf8(curl_easy_strerror(code));
  return AttemptFailure{LineOf(code), ErrorNumberOf(code), description, IsCertificateFailure(code)};
}

AttemptOutcome Attempt::run(const QByteArray& url) {
  AttemptOutcome out;
  if (!prepare()) {
    out.failure = {kLineCreate, ErrorNumber(kInternalError), QStringLiteral("The request object could not be created")};
    return out;
  }
  // A backstop only, against a server that keeps trickling: the phases are bounded on their own.
  const HttpTimeouts& t = options_.timeouts;
  const int64_t totalMs = std::max<int64_t>(1, int64_t(t.resolveMs) + t.connectMs + t.sendMs + t.receiveMs);
  const SteadyClock::time_point start = SteadyClock::now();
  const std::optional<Origin> first = OriginOf(url);
  QByteArray current = url;
  bool secureSeen = false;
  for (int redirects = 0;; ++redirects) {
    const int64_t remainingMs = totalMs - MsSince(start);
    if (remainingMs <= 0) {
      out.failure = {kLineSend, ErrorNumber(kTimedOut), QStringLiteral("Operation timed out")};
      return out;
    }
    const CURLcode code = transfer(current, remainingMs);
    out.statusLineSeen = out.statusLineSeen || received_.statusLine;
    if (const std::optional<AttemptFailure> failure = failureOf(code)) {
      out.failure = *failure;
      return out;
    }
    long status = 0;
    curl_easy_getinfo(handle_.get(), CURLINFO_RESPONSE_CODE, &status);
    char* location = nullptr;
    curl_easy_getinfo(handle_.get(), CURLINFO_REDIRECT_URL, &location);
    if (!IsRedirect(status) || !location) {
      char* contentType = nullptr;
      curl_easy_getinfo(handle_.get(), CURLINFO_CONTENT_TYPE, &contentType);
      out.answered = true;
      out.status = int32_t(status);
      out.text = DecodeAnswer(received_.body, contentType ? QByteArray(contentType) : QByteArray());
      out.statusText = QString::fromLatin1(received_.statusText);
      return out;
    }
    // A redirect is followed ten times at the most, still as a POST of the same body (the
    // service reads its fields from it).
    if (redirects >= 10) {
      out.failure = {kLineSend, ErrorNumber(kRedirectFailed), QStringLiteral("Maximum (10) redirects followed")};
      return out;
    }
    const QByteArray next(location);
    const std::optional<Origin> here = OriginOf(current);
    const std::optional<Origin> there = OriginOf(next);
    secureSeen = secureSeen || (here && here->secure());
    if (!MayFollow(first, secureSeen, there)) {
      out.failure = {kLineSend, ErrorNumber(kRedirectFailed),
                     QStringLiteral("A redirect to %1 was refused")
                         .arg(there ? there->text() : QStringLiteral("an address that cannot be read"))};
      return out;
    }
    current = next;
  }
}

}  // namespace

CurlConnections::CurlConnections() : multi_(curl_multi_init()), share_(curl_share_init()) {
  if (share_) curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
}

CurlConnections::~CurlConnections() {
  if (multi_) curl_multi_cleanup(multi_);
  if (share_) curl_share_cleanup(share_);
}

AttemptOutcome RunAttempt(CurlConnections& connections, const CurlTransport::Options& options, const QByteArray& url,
                          const QByteArray& body) {
  return Attempt(connections, options, body).run(url);
}
