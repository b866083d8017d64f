#pragma once
// The program's only road to the web service: GetWinHttp posts one form body to one address
// and returns the answer text.
//
// - It blocks the calling (window) thread until an answer arrives or the attempts are used up,
//   and runs no window events meanwhile: nothing else happens on the window while it waits.
// - Any HTTP answer is an answer: a status other than 200 (404, 500, ...) is logged with its
//   status text on the "_WinHttp" log and its body returned; there is no further attempt.
// - A failure (bad address, name not resolved, connection refused or dropped, a time-out,
//   TLS failure, an answer cut short, in its headers as in its body) writes the error-log line
//   and a "<실패2>" line to "_WinHttp" and tries again at once, three attempts in all; after the
//   third the result is the empty text.
// - Each attempt is a request of its own (its own time-outs, its own failure), but one transport
//   keeps its open connections, TLS sessions and the loaded certificate authorities between
//   requests, so a poll over https does not pay a handshake and a fresh load of the system's
//   authorities for every request. No cookie is ever kept.
// - Every request that goes out is one attempt with its log lines: when a kept connection closes
//   after the request went out and before any answer, the service may have acted on it, and it
//   is sent again only as the next attempt, never silently on another connection.
// - Redirects are followed (ten at the most), still as a POST of the same body, but only to the
//   same host and port as the first address and never from https to http: any other redirect is
//   refused before anything goes to where it points, and counts as a failed attempt.
// - An answer longer than kMaxAnswerBytes is not read on: the attempt fails with its log line,
//   and nothing of that answer is kept or logged.
// - HttpResult::unusableAnswer tells a caller that no attempt got a usable answer, yet the server
//   did send a status line (a redirect that was refused, an answer cut short or past the size
//   limit): it speaks HTTP there, only not usably.
// - TLS certificates are always verified; HttpResult::certificateFailed tells a caller that
//   no attempt got an answer and at least one of them failed because the server's
//   certificate did not verify.
// - Logged requests never show the password (MaskPassWord).
// - The answer is decoded by the charset its Content-Type names (every Korean label as the
//   code page 949, see IsAnsiCodePageName); without one as UTF-8 when the bytes are valid
//   UTF-8, else as the code page 949.
//
// The program's windows and their tests go through the HttpTransport seam:
// SetHttpTransport(&fake) makes every GetWinHttp call in the program go to the fake.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

struct HttpResult {
  QString text;                    // the answer text, or the empty text after three failures
  int32_t status = 0;              // HTTP status of the answer; 0 when no attempt got an answer
  bool certificateFailed = false;  // unanswered, and an attempt failed verifying the certificate
  bool unusableAnswer = false;     // unanswered, yet an attempt got a status line back
};

class CurlConnections;

class HttpTransport {
 public:
  virtual ~HttpTransport() = default;
  // One GetWinHttp call: the attempts, their log lines and the answer.
  virtual HttpResult post(const QString& address, const QString& formData) = 0;
};

// The longest answer body read, far above any real waiting list: a longer one (a server gone
// wrong, or one that streams without end) would otherwise fill the memory of the window thread.
inline constexpr int64_t kMaxAnswerBytes = 8 * 1024 * 1024;

// Time-outs of each attempt, in milliseconds, each bounding its own phase: resolve and connect
// together the way to an open connection, send each pause while the request goes out, receive
// each pause while waiting for the answer and between its pieces. All four added up cap one whole
// attempt, against a server that never stops trickling.
struct HttpTimeouts {
  int32_t resolveMs = 10000;
  int32_t connectMs = 10000;
  int32_t sendMs = 10000;
  int32_t receiveMs = 10000;
};

// The real transport on libcurl.
class CurlTransport final : public HttpTransport {
 public:
  ~CurlTransport() override;
  struct Options {
    HttpTimeouts timeouts;
    // Extra certificate authorities to trust, as a PEM file (tests with their own server
    // certificate). Empty: the system's store only. Verification stays on either way.
    QString caFile;
  };
  CurlTransport();
  explicit CurlTransport(Options options);
  HttpResult post(const QString& address, const QString& formData) override;

 private:
  Options options_;
  std::unique_ptr<CurlConnections> connections_;  // what one transport keeps between requests
};

// The transport in force; SetHttpTransport(nullptr) goes back to the real one.
HttpTransport& CurrentHttpTransport();
void SetHttpTransport(HttpTransport* transport);

// Posts through the transport in force and returns the answer text.
QString GetWinHttp(const QString& address, const QString& formData);
// The same with the status and the flags (the login's scheme fallback needs them).
HttpResult PostWinHttp(const QString& address, const QString& formData);

// Decodes an answer body as a whole (a character cut off at its end reads as one U+FFFD): by the
// charset the Content-Type value names when Qt or ICU knows it (every label of the Korean code page
// meaning the code page 949), else as UTF-8 when the bytes are valid UTF-8, else as the
// code page 949.
QString DecodeAnswer(const QByteArray& body, const QByteArray& contentType);
