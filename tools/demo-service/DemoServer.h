#pragma once
// The demo web service and the test double of the web service in one: an HTTP (or HTTPS)
// server on its own thread, because the program's transport blocks the thread that calls it.
//
// Two ways to answer:
// - serveShop(): the service's side of the four scripts, backed by a ShopSimulation.
// - script(path, answers): canned answers per path, each request taking the next one and the
//   last one repeating; status, reason phrase, body, delay, a dropped connection or raw bytes
//   in place of the answer can be set.
//   Paths without a script answer 404.
// Every request is recorded (method, path, headers, body) in either mode, unless recording is
// switched off (a long-running demo service would otherwise keep every request it ever got).
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ShopSimulation.h"

namespace httplib {
class Server;
}

namespace demo {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct ScriptedAnswer {
  int status = 200;
  std::string reason;  // the status line's reason phrase; empty: the standard one (then
                       // the answer is written raw and the connection closed after it)
  std::string body;
  std::string contentType = "text/plain; charset=UTF-8";
  HeaderList headers;  // further response headers, such as Set-Cookie
  int delayMs = 0;     // wait this long before answering (a hanging server)
  int pieceGapMs = 0;  // send the body a byte at a time, pausing this long before each (a slow one)
  bool drop = false;   // close the connection without any answer
  bool chunked = false;  // send the body in chunks, without announcing its length
  std::string raw;  // when set, these bytes go out in place of the whole answer (status line and
                    // headers included) and the connection is then closed: an answer cut short
};

// A plain answer: status, body and, when given, a reason phrase of its own.
ScriptedAnswer Answer(int status, std::string body, std::string reason = {});

struct RecordedRequest {
  std::string method, path, body;
  HeaderList headers;
  std::string version;  // "HTTP/1.1"
  int clientPort = 0;   // the client's end of the connection: equal for requests on one connection
  // The value of a header, case-insensitive name; nothing when absent.
  std::optional<std::string> header(const std::string& name) const;
  size_t headerCount(const std::string& name) const;
};

// A server identity for HTTPS, PEM text.
struct TlsIdentity {
  std::string certificatePem;
  std::string privateKeyPem;
};

// Decodes an application/x-www-form-urlencoded body ("+" is a blank) into its fields in order.
HeaderList ParseForm(const std::string& body);
// The value of one field of a parsed form; nothing when absent.
std::optional<std::string> FormField(const HeaderList& form, const std::string& name);

class DemoServer {
 public:
  explicit DemoServer(std::optional<TlsIdentity> tls = std::nullopt);
  ~DemoServer();
  DemoServer(const DemoServer&) = delete;
  DemoServer& operator=(const DemoServer&) = delete;

  // Binds (port 0: any free port) and starts serving on a thread of its own. Returns the port,
  // or -1 when the address cannot be bound (or the TLS identity is unusable).
  int start(const std::string& host = "127.0.0.1", int port = 0);
  // Stops serving; waiting answers (delays) are cut short. Also done by the destructor.
  void stop();

  // Lets a client send up to maxRequests requests over one connection, which stays open for
  // idleSeconds between them (as a real web server does). Before start(); by default every
  // connection is closed after its one answer.
  void keepConnectionsAlive(int maxRequests, int idleSeconds);

  // "http://127.0.0.1:port" (or https) of the running server.
  std::string baseUrl() const;
  int port() const { return port_; }

  void serveShop(std::shared_ptr<ShopSimulation> shop);
  void script(const std::string& path, std::vector<ScriptedAnswer> answers);

  void keepRequests(bool keep);
  std::vector<RecordedRequest> requests() const;
  size_t requestCount(const std::string& path) const;

  // Called with each request's method, path and parsed form as it arrives (the executable
  // prints a line per request). Runs on a server thread.
  void onRequest(std::function<void(const RecordedRequest&)> observer);

 private:
  ScriptedAnswer answerFor(const RecordedRequest& request);
  // Waits ms, or less when the server stops; false when it stops.
  bool pause(int ms);

  std::unique_ptr<httplib::Server> server_;
  bool tls_ = false;
  std::thread thread_;
  std::string host_;
  int port_ = -1;

  mutable std::mutex mutex_;
  std::condition_variable stopping_;
  bool stopped_ = false;
  std::shared_ptr<ShopSimulation> shop_;
  std::vector<std::pair<std::string, std::vector<ScriptedAnswer>>> scripts_;
  std::vector<std::pair<std::string, size_t>> served_;  // answers taken per path
  bool keepRequests_ = true;
  std::vector<RecordedRequest> requests_;
  std::function<void(const RecordedRequest&)> observer_;
};

// A self-signed certificate for "127.0.0.1" and "localhost", valid for a day, made now.
TlsIdentity MakeSelfSignedIdentity();

}  // namespace demo
