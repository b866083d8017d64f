#pragma once
// One attempt of a post on libcurl: a request handle of its own with its own time-outs, the
// redirects it follows and what came back. The transport (HttpTransport.cpp) makes up to three of
// them and writes the log lines around them.
#include <QByteArray>
#include <QString>
#include <curl/curl.h>
#include <cstdint>
#include <memory>

#include "net/HttpTransport.h"

// What one transport keeps between its requests: the multi handle the open connections, the name
// lookups and the loaded authorities; the share handle the TLS sessions, so that a connection the
// server closed between two polls is resumed rather than negotiated afresh. Both stay with one
// transport and one thread.
class CurlConnections {
 public:
  CurlConnections();
  ~CurlConnections();
  CurlConnections(const CurlConnections&) = delete;
  CurlConnections& operator=(const CurlConnections&) = delete;
  CURLM* multi() const { return multi_; }
  CURLSH* share() const { return share_; }

 private:
  CURLM* multi_ = nullptr;
  CURLSH* share_ = nullptr;
};

// Why an attempt got no usable answer: what its error-log line says.
struct AttemptFailure {
  int32_t line = 0;    // the step that failed
  int32_t number = 0;  // the kind of failure
  QString description;
  bool certificate = false;  // the server's certificate did not verify
};

struct AttemptOutcome {
  bool answered = false;  // a whole answer came: status, text and statusText are its own
  // The server sent a status line, whether or not the rest was usable: the answers cut short,
  // past the size limit or redirecting where no request may follow count, a refusal by the
  // connection or the handshake does not.
  bool statusLineSeen = false;
  int32_t status = 0;
  QString text;
  QString statusText;
  AttemptFailure failure;  // when not answered
};

// Posts body to url once: the connection under it may be one an earlier request left open.
AttemptOutcome RunAttempt(CurlConnections& connections, const CurlTransport::Options& options, const QByteArray& url,
                          const QByteArray& body);
