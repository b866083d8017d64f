/*
 * Runs an httplib server whose single handler records each request and passes it to an optional
 * observer. It then takes an answer from a per-path script, from a ShopSimulation, or falls back
 * to a 404. The answer goes out whole, streamed byte by byte, chunked, or as bytes written
 * straight onto the socket. Scripts, answer counts, recorded requests, observer, shop and stop
 * flag all sit behind one mutex shared by the server thread and callers. start() binds and runs
 * the accept loop on its own thread; stop() wakes any pause() and joins that thread.
 */
#include "DemoServer.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <strings.h>

namespace demo {
namespace {

// Returns the value of one hex digit in either case, or -1 so the caller can reject a malformed
// escape.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Example: "a%2Bb+c" becomes "a+b c". A "%" not followed by two hex digits is kept as it is.
std::string FormDecode(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      out += ' ';
    } else if (s[i] == '%' && i + 2 < s.size() && HexValue(s[i + 1]) >= 0 &&
               HexValue(s[i + 2]) >= 0) {
      out += char(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// Uses the monotonic clock, so the shop's pace is not thrown off by wall-clock changes.
int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Returns the port in host order for IPv4 or IPv6; any other family gives 0.
uint16_t PortOf(const sockaddr_storage& a) {
  if (a.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(a).sin_port);
  if (a.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(a).sin6_port);
  return 0;
}

// httplib hands a handler no socket; the connection of a request is found by its two ports.
int SocketOf(const httplib::Request& req) {
  // Walks every descriptor the process has open. Returns -1 when the directory cannot be read or
  // no connection matches.
  DIR* dir = opendir("/proc/self/fd");
  if (!dir) return -1;
  int found = -1;
  while (dirent* entry = readdir(dir)) {
    const int fd = std::atoi(entry->d_name);
    // Skips descriptors 0 to 2, and also "." and "..", which atoi turns into 0.
    if (fd <= 2) continue;
    sockaddr_storage local{}, peer{};
    socklen_t localLen = sizeof local, peerLen = sizeof peer;
    // Descriptors that are not connected sockets fail one of these two calls and are passed over.
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLen) != 0) continue;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLen) != 0) continue;
    // The server's port and the client's port together pick out the connection; the first match
    // ends the search.
    if (PortOf(local) == req.local_port && PortOf(peer) == req.remote_port) {
      found = fd;
      break;
    }
  }
  closedir(dir);
  return found;
}

}  // namespace

ScriptedAnswer Answer(int status, std::string body, std::string reason) {
  ScriptedAnswer answer;
  answer.status = status;
  answer.body = std::move(body);
  answer.reason = std::move(reason);
  return answer;
}

// Splits on "&". Empty pieces are skipped, and a piece without "=" gets an empty value. Example:
// "ID=a&&PassWord=b%21" gives ("ID","a") and ("PassWord","b!"). An empty body gives no fields.
HeaderList ParseForm(const std::string& body) {
  HeaderList fields;
  size_t start = 0;
  // The <= lets the last piece, which has no "&" after it, be read; start then passes the end and
  // the loop stops.
  while (start <= body.size()) {
    size_t end = body.find('&', start);
    if (end == std::string::npos) end = body.size();
    const std::string pair = body.substr(start, end - start);
    if (!pair.empty()) {
      const size_t eq = pair.find('=');
      fields.emplace_back(FormDecode(pair.substr(0, eq)), eq == std::string::npos ? "" : FormDecode(pair.substr(eq + 1)));
    }
    start = end + 1;
  }
  return fields;
}

// When a name repeats, the first field with that name wins.
std::optional<std::string> FormField(const HeaderList& form, const std::string& name) {
  for (const auto& [key, value] : form)
    if (key == name) return value;
  return std::nullopt;
}

// When a header name repeats, the first match wins; headerCount counts them all.
std::optional<std::string> RecordedRequest::header(const std::string& name) const {
  for (const auto& [key, value] : headers)
    if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
  return std::nullopt;
}

size_t RecordedRequest::headerCount(const std::string& name) const {
  return size_t(std::count_if(headers.begin(), headers.end(),
                              [&](const auto& h) { return strcasecmp(h.first.c_str(), name.c_str()) == 0; }));
}

DemoServer::DemoServer(std::optional<TlsIdentity> tls) {
  // Both PEM texts are parsed from memory. If either fails to parse, server_ stays empty and
  // start() returns -1.
  if (tls) {
    tls_ = true;
    BIO* certBio = BIO_new_mem_buf(tls->certificatePem.data(), int(tls->certificatePem.size()));
    BIO* keyBio = BIO_new_mem_buf(tls->privateKeyPem.data(), int(tls->privateKeyPem.size()));
    X509* cert = PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr);
    EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
    if (cert && key) server_ = std::make_unique<httplib::SSLServer>(cert, key);
    X509_free(cert);
    EVP_PKEY_free(key);
    BIO_free(certBio);
    BIO_free(keyBio);
  } else {
    server_ = std::make_unique<httplib::Server>();
  }
  if (!server_) return;
  // By default each connection serves one request; keepConnectionsAlive() raises this. A silent
  // client is cut off after two seconds.
  server_->set_keep_alive_max_count(1);
  server_->set_read_timeout(2, 0);
  // Headers and body go out as they are written, not held back for an acknowledgement.
  server_->set_tcp_nodelay(true);

  auto handler = [this](const httplib::Request& req, httplib::Response& res) {
    // The client port is kept so that requests sharing a connection can be told apart from others.
    RecordedRequest recorded{req.method, req.path, req.body, {}, req.version, req.remote_port};
    for (const auto& [key, value] : req.headers) {
      // httplib adds these on its own; they did not come from the client.
      if (key == "REMOTE_ADDR" || key == "REMOTE_PORT" || key == "LOCAL_ADDR" || key == "LOCAL_PORT") continue;
      recorded.headers.emplace_back(key, value);
    }
    // The observer is copied under the lock and called after the lock is released. This lets it
    // call requests() or other locking members without deadlock on the non-recursive mutex.
    std::function<void(const RecordedRequest&)> observer;
    {
      std::lock_guard lock(mutex_);
      if (keepRequests_) requests_.push_back(recorded);
      observer = observer_;
    }
    if (observer) observer(recorded);

    const ScriptedAnswer answer = answerFor(recorded);
    // pause() returns early once stop() runs, so a long delay does not hold up shutdown.
    if (answer.delayMs > 0) pause(answer.delayMs);
    // A reason phrase of our own, or bytes of the script's own, go out raw: httplib writes its
    // standard status line and a whole answer.
    const bool customReason = !answer.reason.empty();
    if (answer.drop || customReason || !answer.raw.empty()) {
      // The socket is found by its ports. When it is not found, nothing is written or shut down.
      const int fd = SocketOf(req);
      if ((customReason || !answer.raw.empty()) && fd >= 0) {
        std::string raw = answer.raw;
        // Without raw bytes, the answer is built here. Example: status 503 and reason "Busy" give
        // "HTTP/1.1 503 Busy", followed by Content-Type, the scripted headers, Content-Length,
        // Connection: close and the body.
        if (raw.empty()) {
          raw = "HTTP/1.1 " + std::to_string(answer.status) + " " + answer.reason + "\r\n";
          raw += "Content-Type: " + answer.contentType + "\r\n";
          for (const auto& [key, value] : answer.headers) raw += key + ": " + value + "\r\n";
          raw += "Content-Length: " + std::to_string(answer.body.size()) + "\r\nConnection: close\r\n\r\n" + answer.body;
        }
        if (req.ssl)
          SSL_write(const_cast<SSL*>(req.ssl), raw.data(), int(raw.size()));
        else
          (void)::send(fd, raw.data(), raw.size(), MSG_NOSIGNAL);
      }
      // The server's own answer then goes nowhere.
      if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
      // A plain drop writes nothing and only shuts the connection.
      return;
    }
    res.status = answer.status;
    for (const auto& [key, value] : answer.headers) res.set_header(key, value);
    // httplib calls the provider with the offset reached so far. Each call waits the gap and
    // writes one byte. A stop makes pause() false, which aborts the answer. Example: body "abc"
    // with a gap of 100 takes about 300 ms.
    if (answer.pieceGapMs > 0) {
      res.set_content_provider(answer.body.size(), answer.contentType,
                               [this, answer](size_t offset, size_t, httplib::DataSink& sink) {
                                 if (!pause(answer.pieceGapMs)) return false;
                                 return sink.write(answer.body.data() + offset, 1);
                               });
      return;
    }
    if (answer.chunked) {
      // Hands out up to 65536 bytes per call and ends the chunk stream once the offset reaches the
      // body's size; an empty body ends at once.
      res.set_chunked_content_provider(answer.contentType, [answer](size_t offset, httplib::DataSink& sink) {
        if (offset >= answer.body.size()) {
          sink.done();
          return true;
        }
        return sink.write(answer.body.data() + offset, std::min<size_t>(65536, answer.body.size() - offset));
      });
      return;
    }
    res.set_content(answer.body, answer.contentType.c_str());
  };
  // One handler serves POST, GET and PUT on every path.
  server_->Post(".*", handler);
  server_->Get(".*", handler);
  server_->Put(".*", handler);
}

DemoServer::~DemoServer() { stop(); }

int DemoServer::start(const std::string& host, int port) {
  // Fails when the constructor made no server or httplib reports it unusable.
  if (!server_ || !server_->is_valid()) return -1;
  host_ = host;
  // Port 0 lets httplib choose a free port and return it; otherwise the given port is returned
  // when binding succeeds.
  port_ = port == 0 ? server_->bind_to_any_port(host) : (server_->bind_to_port(host, port) ? port : -1);
  if (port_ < 0) return -1;
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // httplib's stop() does nothing to a server whose accept loop has not begun yet.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return port_;
}

bool DemoServer::pause(int ms) {
  std::unique_lock lock(mutex_);
  // Waits on stopping_ until ms pass or stopped_ is set. The predicate makes it return false at
  // once if stop() already ran.
  return !stopping_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopped_; });
}

void DemoServer::stop() {
  {
    std::lock_guard lock(mutex_);
    // stopped_ is set under the lock before notifying, so a pause() about to wait sees it and
    // cannot miss the wake-up.
    stopped_ = true;
  }
  stopping_.notify_all();
  if (server_) server_->stop();
  if (thread_.joinable()) thread_.join();
}

std::string DemoServer::baseUrl() const {
  return std::string(tls_ ? "https://" : "http://") + host_ + ":" + std::to_string(port_);
}

void DemoServer::serveShop(std::shared_ptr<ShopSimulation> shop) {
  std::lock_guard lock(mutex_);
  shop_ = std::move(shop);
}

// Replaces the list of a path already scripted, but served_ keeps its count. Example: after two
// answers are taken, a new list of three gives its third answer next.
void DemoServer::script(const std::string& path, std::vector<ScriptedAnswer> answers) {
  std::lock_guard lock(mutex_);
  for (auto& [p, list] : scripts_) {
    if (p == path) {
      list = std::move(answers);
      return;
    }
  }
  scripts_.emplace_back(path, std::move(answers));
}

void DemoServer::keepRequests(bool keep) {
  std::lock_guard lock(mutex_);
  keepRequests_ = keep;
}

void DemoServer::keepConnectionsAlive(int maxRequests, int idleSeconds) {
  if (!server_) return;
  // Clamps to at least one request per connection and an idle time of zero or more.
  server_->set_keep_alive_max_count(size_t(std::max(1, maxRequests)));
  server_->set_keep_alive_timeout(std::max(0, idleSeconds));
}

void DemoServer::onRequest(std::function<void(const RecordedRequest&)> observer) {
  std::lock_guard lock(mutex_);
  observer_ = std::move(observer);
}

std::vector<RecordedRequest> DemoServer::requests() const {
  std::lock_guard lock(mutex_);
  // Returns a copy, so the caller can read it while requests keep arriving.
  return requests_;
}

size_t DemoServer::requestCount(const std::string& path) const {
  std::lock_guard lock(mutex_);
  return size_t(std::count_if(requests_.begin(), requests_.end(), [&](const RecordedRequest& r) { return r.path == path; }));
}

ScriptedAnswer DemoServer::answerFor(const RecordedRequest& request) {
  std::lock_guard lock(mutex_);
  for (auto& [path, answers] : scripts_) {
    // Paths must match exactly. A path scripted with an empty list falls through to the shop or to
    // the 404.
    if (path != request.path || answers.empty()) continue;
    size_t* taken = nullptr;
    for (auto& [p, n] : served_)
      if (p == path) taken = &n;
    if (!taken) taken = &served_.emplace_back(path, 0).second;
    // The n-th request takes answer n, and the last answer repeats. Example: with 3 answers, the
    // 5th request (count 4) gets index 2.
    const ScriptedAnswer answer = answers[std::min(*taken, answers.size() - 1)];
    ++*taken;
    return answer;
  }
  if (shop_) {
    // Every shop path reads ID and PassWord from the form body; waitcheck also reads checknum.
    const HeaderList form = ParseForm(request.body);
    const std::string id = FormField(form, "ID").value_or("");
    const std::string password = FormField(form, "PassWord").value_or("");
    ScriptedAnswer answer;
    if (request.path == "/program/logins.php") {
      answer.body = shop_->login(id, password);
    } else if (request.path == "/program/waitloading.php") {
      answer.body = shop_->waitLoading(id, password, SteadyMs());
    } else if (request.path == "/program/WaitLoad.php") {
      answer.body = shop_->waitLoad(id, password, SteadyMs());
    } else if (request.path == "/program/waitcheck.php") {
      answer.body = shop_->waitCheck(id, password, FormField(form, "checknum").value_or(""), SteadyMs());
    } else {
      answer.status = 404;
      answer.body = "Not Found";
    }
    return answer;
  }
  // With neither a script nor a shop, the answer is a 404 that names the path.
  ScriptedAnswer missing;
  missing.status = 404;
  missing.body = "no script for " + request.path;
  return missing;
}

}  // namespace demo
