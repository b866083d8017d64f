/*
 * These tests run CurlTransport against a local DemoServer that is scripted per path, and they
 * check the HttpResult it returns: text, status, certificateFailed and unusableAnswer. They also
 * check how many requests reached the server and which lines were written to the kLog log.
 * HttpTransportTest starts one plain server per case and, on tear-down, clears the transport in
 * force. HttpsTransportTest writes a self-signed certificate to a temporary file that the
 * transport can name as its authorities. Failure cases read the log as blocks of lines per
 * attempt, three attempts a call, while answers with a status line are never retried. DecodeAnswer
 * is also tested on its own.
 */
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTimer>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "DemoServer.h"
#include "Loopback.h"
#include "TestKit.h"
#include "net/HttpTransport.h"
#include "net/ServiceRequest.h"
#include "text/AnsiText.h"

namespace {
using demo::DemoServer;
using demo::Answer;
using demo::ScriptedAnswer;

// The log name that logLines reads; cases also build today's file name from it as yyMMdd + kLog +
// ".log" to delete it between sub-cases.
const QString kLog = QStringLiteral("_WinHttp");

// A port on which nothing listens.
int UnusedPort() {
  // Takes whatever port ListenOnLoopback hands out and closes the descriptor at once, so a later
  // connect to that port finds no listener and is refused.
  const LoopbackListener bound = ListenOnLoopback(0);
  ::close(bound.fd);
  return bound.port;
}

// Q reads the std::string's bytes as UTF-8, so the Hangul literals in expected values compare
// equal to the transport's decoded text.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// No case waits for a time-out unless it sets its own: these only bound a run that goes wrong,
// far above what a handshake or a server thread takes on a busy machine, so that a slow server
// never passes for one that does not answer.
CurlTransport::Options Generous(const QString& caFile = {}) {
  CurlTransport::Options o;
  // All four phase time-outs are set to 30000 ms; LongExceptReceive lowers only receiveMs from
  // here.
  o.timeouts = {30000, 30000, 30000, 30000};
  // The default empty caFile leaves the transport with the system's authorities, which is what the
  // untrusted-certificate cases depend on.
  o.caFile = caFile;
  return o;
}

// A port whose first connection is passed through to another port and which then stops
// listening: the first attempt of a call meets the server behind it, later ones are refused.
class OneConnectionRelay {
 public:
  // Opens the relay port at construction, so port() is valid before any client connects; the
  // copying runs on thread_.
  explicit OneConnectionRelay(int targetPort) {
    const LoopbackListener listener = ListenOnLoopback(1);
    listener_ = listener.fd;
    port_ = listener.port;
    // The thread accepts exactly one client and closes the listener right after, so the second and
    // third attempts of a call are refused instead of relayed.
    thread_ = std::thread([this, targetPort] {
      const int client = ::accept(listener_, nullptr, nullptr);
      ::close(listener_);
      // accept fails when the destructor shuts the listener down before any client came; the
      // thread then ends without touching the target.
      if (client < 0) return;
      const int server = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in to{};
      to.sin_family = AF_INET;
      to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      to.sin_port = htons(uint16_t(targetPort));
      // Only if the target accepts does any copying happen; otherwise both sockets are closed and
      // the client sees its connection end at once.
      if (::connect(server, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) {
        pollfd fds[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
        char buffer[16384];
        // Each round waits up to 10 s for either side; a quiet 10 s, a read of 0 (peer closed) or
        // an error, or a write that does not take all n bytes ends the relay.
        for (bool open = true; open && ::poll(fds, 2, 10000) > 0;) {
          for (int i = 0; i < 2 && open; ++i) {
            if (!fds[i].revents) continue;
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            // i is 0 for the client and 1 for the server, so 1 - i picks the other socket; data
            // read from one side is written unchanged to the other.
            open = n > 0 && ::write(fds[1 - i].fd, buffer, size_t(n)) == n;
          }
        }
      }
      ::close(server);
      ::close(client);
    });
  }
  // Runs when the test case returns; the thread must be joined before listener_ and thread_ go
  // away.
  ~OneConnectionRelay() {
    ::shutdown(listener_, SHUT_RDWR);  // ends a wait for a connection that never came
    // Waits for the copying loop to finish, so no socket is still used by the thread after the
    // relay is gone.
    thread_.join();
  }
  int port() const { return port_; }

 private:
  // Written before the thread starts and read by it; -1 until the constructor fills it.
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
};

class HttpTransportTest : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    // The case stops here unless start returns a positive value, so no case runs without a
    // listening server.
    ASSERT_GT(server.start(), 0);
  }
  void TearDown() override {
    // The server is stopped first, then the transport in force is cleared, so a Fake or the
    // fixture's own transport installed by a case is not left pointing at an object about to be
    // destroyed.
    server.stop();
    SetHttpTransport(nullptr);
    ProgramFixture::TearDown();
  }
  // Builds an address on this case's server, for example baseUrl() + "/empty".
  QString url(const std::string& path) const { return Q(server.baseUrl() + path); }

  DemoServer server;
  // gtest makes a fresh fixture per case, so each case starts with a transport that holds no kept
  // connections.
  CurlTransport transport{Generous()};
};

// A 200 answer gives its body verbatim as text, an empty body gives empty text, and success writes
// no log line at all.
TEST_F(HttpTransportTest, Status200ReturnsTheBodyAndLogsNothing) {
  server.script("/program/logins.php", {Answer(200, "result[성공]result storename[가게]storename")});
  server.script("/empty", {Answer(200, "")});
  const HttpResult result = transport.post(url("/program/logins.php"), "ID=a&PassWord=b");
  EXPECT_EQ(result.text, QStringLiteral("result[성공]result storename[가게]storename"));
  EXPECT_EQ(result.status, 200);
  EXPECT_FALSE(result.certificateFailed);
  EXPECT_EQ(transport.post(url("/empty"), "ID=a&PassWord=b").text, "");
  EXPECT_TRUE(logLines(kLog).isEmpty());
}

TEST_F(HttpTransportTest, OtherStatusIsAnAnswerLoggedWithItsStatusText) {
  const struct {
    const char* path;
    ScriptedAnswer answer;
    const char* statusText;
  } cases[] = {
      {"/gone", Answer(404, "no such page"), "Not Found"},
      {"/custom", Answer(404, "weg", "Nicht gefunden"), "Nicht gefunden"},
      {"/broken", Answer(500, ""), "Internal Server Error"},
  };
  // Each path also has a second answer, "second", so a retry would be visible both in the request
  // count and in the text.
  for (const auto& c : cases) server.script(c.path, {c.answer, Answer(200, "second")});

  for (const auto& c : cases) {
    const HttpResult result = transport.post(url(c.path), "ID=a&PassWord=secret");
    EXPECT_EQ(result.text, Q(c.answer.body)) << c.path;
    EXPECT_EQ(result.status, c.answer.status) << c.path;
    // An HTTP answer of any status ends the call after one request.
    EXPECT_EQ(server.requestCount(c.path), 1u) << c.path << ": an answer is never retried";
  }
  const QStringList lines = logLines(kLog);
  // Two lines per case, three cases: a <실패> line, then the request line.
  ASSERT_EQ(lines.size(), 6);
  // The line starts with a bracketed stamp of six digits, a dash, six digits and three decimals;
  // group 1 is the status number and group 2 is the server's status text.
  const QRegularExpression first(R"(^\[\d{6}-\d{6}\.\d{3}\]GetWinHttp \.\.\. <실패> \((\d+)\): \d+ms 걸림\. \((.*)\)$)");
  for (int i = 0; i < 3; ++i) {
    const auto m = first.match(lines[2 * i]);
    ASSERT_TRUE(m.hasMatch()) << lines[2 * i].toStdString();
    EXPECT_EQ(m.captured(1), QString::number(cases[i].answer.status));
    // The /custom case shows that the server's own reason phrase is logged, not a standard text
    // for the status.
    EXPECT_EQ(m.captured(2), cases[i].statusText);
    // The request line is the address, a '?' and the body, with the PassWord value replaced by
    // ****.
    EXPECT_EQ(lines[2 * i + 1], url(cases[i].path) + "?ID=a&PassWord=****");
  }
}

TEST_F(HttpTransportTest, RefusedConnectionMakesThreeAttemptsWithTheirLogLines) {
  // The path is irrelevant, because nothing listens on the port.
  const QString address = QStringLiteral("http://127.0.0.1:%1/program/WaitLoad.php").arg(UnusedPort());
  const HttpResult result = transport.post(address, "ID=a&PassWord=secret");
  EXPECT_EQ(result.text, "");
  // With no answer, status stays 0 and neither flag is set, so a refusal reads as "no answer".
  EXPECT_EQ(result.status, 0);
  EXPECT_FALSE(result.certificateFailed);
  EXPECT_FALSE(result.unusableAnswer);

  QStringList lines = logLines(kLog);
  // Strips the time stamp so each line can be compared exactly.
  for (QString& line : lines) line.remove(QRegularExpression(R"(^\[\d{6}-\d{6}\.\d{3}\])"));
  const QString err = "e)lib_misc->GetWinHttp[Erl:=9, Eno:=-2147012867]";
  const QRegularExpression failed2("^GetWinHttp \\.\\.\\. <실패2>: \\d+ms 걸림\\. " +
                                   QRegularExpression::escape(address + "?ID=a&PassWord=****") + "$");
  // Four lines per attempt (error, indented description, <실패2>, retry), except that the last
  // attempt has no retry line: 4 + 4 + 3 = 11.
  ASSERT_EQ(lines.size(), 11) << lines.join("\n").toStdString();
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int at = attempt * 4;
    EXPECT_EQ(lines[at], err);
    EXPECT_TRUE(lines[at + 1].startsWith("   ")) << "the description, on its own line";
    EXPECT_TRUE(failed2.match(lines[at + 2]).hasMatch()) << lines[at + 2].toStdString();
    if (attempt < 2) {
      EXPECT_EQ(lines[at + 3], "GetWinHttp ... 재시도");
    }
  }
}

TEST_F(HttpTransportTest, MalformedAddressFailsAtOpen) {
  // Neither address gets an answer; each call still makes three attempts.
  EXPECT_EQ(transport.post("not an address", "ID=a&PassWord=b").text, "");
  EXPECT_EQ(transport.post("file:///etc/passwd", "ID=a&PassWord=b").text, "") << "only http and https are spoken";
  const QStringList lines = logLines(kLog);
  // Two calls of 11 lines each, so the second call's error line is lines[11].
  ASSERT_EQ(lines.size(), 22);
  // The error line of an address that cannot be opened carries Erl:=5, where a failed connection
  // carries Erl:=9.
  EXPECT_TRUE(lines[0].contains("e)lib_misc->GetWinHttp[Erl:=5, ")) << lines[0].toStdString();
  EXPECT_TRUE(lines[11].contains("e)lib_misc->GetWinHttp[Erl:=5, ")) << lines[11].toStdString();
}

TEST_F(HttpTransportTest, DroppedFirstAttemptIsAnsweredOnTheSecond) {
  ScriptedAnswer drop;
  drop.drop = true;
  // The first request is dropped without an answer and the second gets the menu body, so the retry
  // must go to the same path.
  server.script("/program/WaitLoad.php", {drop, Answer(200, "<menubrrs>phone[12]phone</menubrrs>")});
  const HttpResult result = transport.post(url("/program/WaitLoad.php"), "ID=a&PassWord=b");
  EXPECT_EQ(result.text, "<menubrrs>phone[12]phone</menubrrs>");
  EXPECT_EQ(server.requestCount("/program/WaitLoad.php"), 2u);
  const QStringList lines = logLines(kLog);
  // Only the failed first attempt logs (error, description, <실패2>, retry); the successful second
  // adds nothing.
  ASSERT_EQ(lines.size(), 4) << lines.join("\n").toStdString();
  EXPECT_TRUE(lines[0].endsWith("e)lib_misc->GetWinHttp[Erl:=9, Eno:=-2147012866]")) << lines[0].toStdString();
  EXPECT_TRUE(lines[2].contains("<실패2>"));
  EXPECT_TRUE(lines[3].endsWith("GetWinHttp ... 재시도"));
}

// An answer cut short fails its attempt like a dropped connection, but its status line did come:
// the server speaks HTTP there (the login tells by that whether it may try plain http). So does
// one cut inside its headers, which libcurl alone would take for a whole answer with no body.
TEST_F(HttpTransportTest, AnswerCutShortFailsButShowsTheServerSpoke) {
  ScriptedAnswer drop;
  drop.drop = true;
  // Builds an answer whose bytes the server sends verbatim, so the status line and headers can be
  // cut anywhere.
  const auto raw = [](std::string bytes) {
    ScriptedAnswer answer;
    answer.raw = std::move(bytes);
    return answer;
  };
  const char* const headersCut = "   The connection closed before the answer's headers were complete";
  const struct {
    const char* path;
    ScriptedAnswer answer;
    bool spoke;
    // When it is null, only the error and <실패2> counts are checked for that case.
    const char* description;  // the error-log line's second line; nullptr: libcurl's own words
  } cases[] = {
      {"/dropped", drop, false, nullptr},
      {"/cut", raw("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 1000\r\n\r\n" + std::string(153, 'a')),
       true, nullptr},
      {"/cut-in-a-header", raw("HTTP/1.1 200 OK\r\nContent-Type: text/ht"), true, headersCut},
      {"/cut-after-a-header", raw("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n"), true, headersCut},
      {"/status-line-only", raw("HTTP/1.1 200 OK\r\n"), true, headersCut},
      {"/cut-redirect", raw("HTTP/1.1 302 Found\r\nLocation: /elsewhere\r\n"), true, headersCut},
      // A line of blanks is no end of the headers: libcurl hands it over as a header line.
      {"/blank-line-of-a-space", raw("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n \r\n"), true, headersCut},
      {"/blank-line-of-a-tab", raw("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\t\r\n"), true, headersCut},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // Deletes today's log file so the lines counted below belong to this sub-case only.
    QFile::remove(pathOf(CurrentClock().now().toString("yyMMdd") + kLog + ".log"));
    server.script(c.path, {c.answer});
    // Counting every request beforehand lets the +3 check below catch a request to any other path,
    // such as /elsewhere from the cut redirect.
    const size_t before = server.requests().size();
    const HttpResult result = transport.post(url(c.path), "ID=a&PassWord=b");
    EXPECT_EQ(result.text, "");
    EXPECT_EQ(result.status, 0);
    // unusableAnswer is set exactly when a status line arrived; the dropped case never sent one.
    EXPECT_EQ(result.unusableAnswer, c.spoke);
    // A cut answer is retried like a dropped connection, so each path is asked three times.
    EXPECT_EQ(server.requestCount(c.path), 3u);
    EXPECT_EQ(server.requests().size(), before + 3) << "nothing else was asked for, no redirect followed";
    const QStringList lines = logLines(kLog);
    EXPECT_EQ(lines.filter("e)lib_misc->GetWinHttp[Erl:=9, Eno:=-2147012866]").size(), 3) << lines.join("\n").toStdString();
    EXPECT_EQ(lines.filter("<실패2>").size(), 3);
    if (c.description) {
      // Each of the three attempts writes the same indented description.
      EXPECT_EQ(lines.filter(QRegularExpression("^   ")), QStringList(3, c.description));
    }
    // None of the 153 'a' body bytes from /cut may reach the log.
    EXPECT_FALSE(lines.join("").contains("aaa"));
  }
}

// A kept-alive connection that the service closes after reading a request, before any answer:
// the service may have acted on that request, so it is an attempt like any other, logged and
// counted among the three; nothing goes out again without a log line.
TEST_F(HttpTransportTest, RequestLostOnAKeptConnectionIsOneLoggedAttempt) {
  ScriptedAnswer drop;
  drop.drop = true;
  const struct {
    const char* what;
    // These follow the "first" answer, which is always served to the first post.
    std::vector<ScriptedAnswer> later;  // the answers after the first
    const char* text;
    int failedAttempts;
  } cases[] = {
      {"drops every later request", {drop}, "", 3},
      {"drops one, then answers", {drop, Answer(200, "second")}, "second", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(pathOf(CurrentClock().now().toString("yyMMdd") + kLog + ".log"));
    DemoServer keeping;
    // The server keeps the first request's connection open, so the second post goes out on it.
    keeping.keepConnectionsAlive(100, 60);
    ASSERT_GT(keeping.start(), 0);
    std::vector<ScriptedAnswer> answers{Answer(200, "first")};
    answers.insert(answers.end(), c.later.begin(), c.later.end());
    keeping.script("/program/waitcheck.php", answers);
    const QString address = Q(keeping.baseUrl() + "/program/waitcheck.php");
    // A transport of its own per sub-case starts with no connections and is tied to this keeping
    // server; being declared after keeping, it is destroyed before it.
    CurlTransport own(Generous());
    // The first post must succeed on a fresh connection before the kept-connection case can be set
    // up.
    ASSERT_EQ(own.post(address, "ID=a&PassWord=b&checknum=7").text, "first");
    const HttpResult result = own.post(address, "ID=a&PassWord=b&checknum=7");
    EXPECT_EQ(result.text, c.text);

    const auto requests = keeping.requests();
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[1].clientPort, requests[0].clientPort) << "the second request went out on the kept connection";
    const QStringList lines = logLines(kLog);
    EXPECT_EQ(lines.filter("<실패2>").size(), c.failedAttempts) << lines.join("\n").toStdString();
    EXPECT_EQ(lines.filter("e)lib_misc->GetWinHttp[Erl:=9, Eno:=-2147012866]").size(), c.failedAttempts);
    const int answered = result.text.isEmpty() ? 0 : 1;
    // First case: 1 + 3 + 0 = 4 requests; second case: 1 + 1 + 1 = 3.
    EXPECT_EQ(requests.size(), size_t(1 + c.failedAttempts + answered)) << "each request that reached the service is logged";
  }  // the transport closes its connections before the server stops, which waits for them
}

// The time-outs bound each phase on its own: a server that accepts and then says nothing fails
// after the receive time-out, not after all four added up; one that answers slowly but steadily
// is read to the end, however long the whole answer takes.
CurlTransport::Options LongExceptReceive(int32_t receiveMs) {
  CurlTransport::Options o = Generous();
  // Only the receive phase is short; connect, send and the fourth time-out stay at 30 s.
  o.timeouts.receiveMs = receiveMs;
  return o;
}

TEST_F(HttpTransportTest, SilentServerFailsEachAttemptAfterTheReceiveTimeOut) {
  // The server accepts and reads, but does not answer for 60 s.
  ScriptedAnswer hang = Answer(200, "too late");
  hang.delayMs = 60000;  // cut short when the server stops
  server.script("/program/waitloading.php", {hang});
  CurlTransport receiveBound(LongExceptReceive(250));
  QElapsedTimer wall;
  wall.start();
  const HttpResult result = receiveBound.post(url("/program/waitloading.php"), "ID=a&PassWord=b");
  const qint64 took = wall.elapsed();
  EXPECT_EQ(result.text, "");
  // Each attempt fails on its own time-out, and all three are made.
  EXPECT_EQ(server.requestCount("/program/waitloading.php"), 3u);
  // 3 × 240 = 720 ms, a little below 3 × 250 to allow for timer slack.
  EXPECT_GE(took, 3 * 240);
  EXPECT_LT(took, 30000) << "each attempt waits for its receive time-out only, not for the other three";
  const QStringList lines = logLines(kLog);
  // Each attempt logs one error line with this Eno, distinct from the refused and dropped cases.
  EXPECT_EQ(lines.filter("e)lib_misc->GetWinHttp[Erl:=9, Eno:=-2147012894]").size(), 3);
}

TEST_F(HttpTransportTest, SlowButSteadyAnswerIsReadToTheEnd) {
  ScriptedAnswer slow = Answer(200, "<menubrrs>1</menubrrs>");  // 22 bytes, one every 100 ms
  // 22 pieces 100 ms apart take over 2 s in all, longer than the 1500 ms receive bound, yet no
  // single gap comes near it.
  slow.pieceGapMs = 100;
  server.script("/program/WaitLoad.php", {slow});
  CurlTransport receiveBound(LongExceptReceive(1500));  // less than the whole answer takes
  const HttpResult result = receiveBound.post(url("/program/WaitLoad.php"), "ID=a&PassWord=b");
  EXPECT_EQ(result.text, "<menubrrs>1</menubrrs>");
  EXPECT_EQ(server.requestCount("/program/WaitLoad.php"), 1u);
  EXPECT_TRUE(logLines(kLog).isEmpty());
}

TEST_F(HttpTransportTest, RedirectsAreFollowedAsThePostTheyWere) {
  server.script("/program/logins.php", {Answer(200, "result[성공]result")});
  const std::string target = server.baseUrl() + "/program/logins.php";
  const QString body = "ID=a&PassWord=p%26w";
  // Each status, including 303, must keep the method POST and the body on the redirected request.
  for (const int status : {301, 302, 303, 307, 308}) {
    const std::string path = "/moved" + std::to_string(status);
    ScriptedAnswer moved = Answer(status, "moved");
    // The Location is absolute and on the same host and port, so it is followed.
    moved.headers = {{"Location", target}};
    server.script(path, {moved});
    const HttpResult result = transport.post(url(path), body);
    EXPECT_EQ(result.text, QStringLiteral("result[성공]result")) << status;
    EXPECT_EQ(result.status, 200) << status;
    // back() is the redirected request, the last one the server recorded.
    const demo::RecordedRequest followed = server.requests().back();
    EXPECT_EQ(followed.path, "/program/logins.php") << status;
    EXPECT_EQ(followed.method, "POST") << status;
    // The %26 in the body arrives still encoded, byte for byte.
    EXPECT_EQ(followed.body, body.toStdString()) << status;
  }
  EXPECT_TRUE(logLines(kLog).isEmpty());

  ScriptedAnswer loop = Answer(302, "again");
  loop.headers = {{"Location", server.baseUrl() + "/loop"}};
  server.script("/loop", {loop});
  EXPECT_EQ(transport.post(url("/loop"), body).text, "");
  // 11 requests per attempt × 3 attempts = 33.
  EXPECT_EQ(server.requestCount("/loop"), 3u * 11u) << "the first request and ten redirects, three attempts";
  // Hitting the redirect limit is an attempt failure, logged with the same Eno as a refused
  // redirect.
  EXPECT_EQ(logLines(kLog).filter("e)lib_misc->GetWinHttp[Erl:=9, Eno:=-2147012740]").size(), 3);
}

// A redirect is followed only within the host and port of the first address: the request
// carries the password, and a redirect elsewhere would post it there. Anything else fails the
// attempt before the other place hears of it, and the log names where the redirect pointed.
TEST_F(HttpTransportTest, RedirectsLeadNowhereButToTheSameHostAndPort) {
  DemoServer other;
  ASSERT_GT(other.start(), 0);
  other.script("/program/logins.php", {Answer(200, "result[성공]result")});
  server.script("/program/logins.php", {Answer(200, "result[성공]result")});
  // The port of the fixture server, used to build same-port and other-name locations.
  const std::string port = std::to_string(server.port());
  const struct {
    const char* path;
    std::string location;
    std::string refusedTarget;  // as the log names it; empty: followed
  } cases[] = {
      {"/relative", "/program/logins.php", ""},
      {"/same", "http://127.0.0.1:" + port + "/program/logins.php", ""},
      {"/other-port", other.baseUrl() + "/program/logins.php", "http://127.0.0.1:" + std::to_string(other.port())},
      {"/other-name", "http://localhost:" + port + "/program/logins.php", "http://localhost:" + port},
      {"/default-port", "http://127.0.0.1/program/logins.php", "http://127.0.0.1:80"},
  };
  for (const auto& c : cases) {
    // 307 is used for all cases, so only the location decides whether the redirect is followed.
    ScriptedAnswer moved = Answer(307, "moved");
    moved.headers = {{"Location", c.location}};
    server.script(c.path, {moved});
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    QFile::remove(pathOf(CurrentClock().now().toString("yyMMdd") + kLog + ".log"));
    const size_t before = server.requestCount("/program/logins.php");
    const HttpResult result = transport.post(url(c.path), "ID=a&PassWord=secret");
    if (c.refusedTarget.empty()) {
      EXPECT_EQ(result.text, QStringLiteral("result[성공]result"));
      EXPECT_FALSE(result.unusableAnswer);
      EXPECT_EQ(server.requestCount("/program/logins.php"), before + 1);
      // A followed redirect reaches logins.php exactly once more; no log checks are needed.
      continue;
    }
    EXPECT_EQ(result.text, "");
    EXPECT_EQ(result.status, 0);
    // The 307 answer did arrive, so the failure is marked as an unusable answer, not a silence.
    EXPECT_TRUE(result.unusableAnswer) << "the server did answer";
    EXPECT_EQ(server.requestCount(c.path), 3u);
    EXPECT_EQ(server.requestCount("/program/logins.php"), before) << "the same server under another name";
    const QStringList lines = logLines(kLog);
    // The same three blocks of error, description, <실패2> and retry as a refusal, 4 + 4 + 3.
    ASSERT_EQ(lines.size(), 11) << lines.join("\n").toStdString();
    EXPECT_EQ(lines.filter("e)lib_misc->GetWinHttp[Erl:=9, Eno:=-2147012740]").size(), 3);
    EXPECT_EQ(lines.filter(QString::fromStdString("   A redirect to " + c.refusedTarget + " was refused")).size(), 3);
  }
  EXPECT_EQ(other.requests().size(), 0u) << "nothing went to the other port";
}

// An answer past the limit fails the attempt like any other failure, whether it announced its
// length or streams without one; nothing of it is kept or logged.
TEST_F(HttpTransportTest, AnswerPastTheSizeLimitFailsAndIsNeitherKeptNorLogged) {
  // The limit is 8388608 bytes; the bodies below are built around that number.
  ASSERT_EQ(kMaxAnswerBytes, 8 * 1024 * 1024);
  server.script("/full", {Answer(200, std::string(8 * 1024 * 1024, 'a'))});
  // One byte over the limit: 8388609 'b' bytes, sent with a Content-Length.
  ScriptedAnswer announced = Answer(200, std::string(8 * 1024 * 1024 + 1, 'b'));
  ScriptedAnswer streamed = announced;
  // The same body without a length, so the limit has to be hit while reading.
  streamed.chunked = true;
  server.script("/announced", {announced});
  server.script("/streamed", {streamed});

  const HttpResult full = transport.post(url("/full"), "ID=a&PassWord=b");
  // QString size equals the byte count here, because the body is ASCII.
  EXPECT_EQ(full.text.size(), 8 * 1024 * 1024) << "an answer at the limit is read whole";
  EXPECT_EQ(full.status, 200);
  EXPECT_TRUE(logLines(kLog).isEmpty());

  for (const char* path : {"/announced", "/streamed"}) {
    SCOPED_TRACE(path);
    QFile::remove(pathOf(CurrentClock().now().toString("yyMMdd") + kLog + ".log"));
    const HttpResult result = transport.post(url(path), "ID=a&PassWord=b");
    EXPECT_EQ(result.text, "");
    EXPECT_EQ(result.status, 0);
    // The status line came, so the oversize answer is marked unusable, like a cut one.
    EXPECT_TRUE(result.unusableAnswer) << "its status line came";
    EXPECT_EQ(server.requestCount(path), 3u);
    const QStringList lines = logLines(kLog);
    ASSERT_EQ(lines.size(), 11) << lines.join("\n").toStdString();
    EXPECT_EQ(lines.filter("e)lib_misc->GetWinHttp[Erl:=9, Eno:=-2147012712]").size(), 3);
    EXPECT_EQ(lines.filter("   The answer was larger than 8388608 bytes and was not read").size(), 3);
    EXPECT_EQ(lines.filter("<실패2>").size(), 3);
    // No part of the oversize body reaches the log.
    EXPECT_FALSE(lines.join("").contains("bbbb"));
  }
}

TEST_F(HttpTransportTest, NoCookieComesBack) {
  ScriptedAnswer withCookie = Answer(200, "first");
  withCookie.headers = {{"Set-Cookie", "PHPSESSID=abc123; Path=/"}};
  server.script("/a", {withCookie});
  server.script("/b", {Answer(200, "second")});
  transport.post(url("/a"), "ID=a&PassWord=b");
  transport.post(url("/b"), "ID=a&PassWord=b");
  // This covers every recorded request, so a cookie sent back on the retry of /a or on /b would
  // fail.
  for (const auto& request : server.requests()) EXPECT_FALSE(request.header("Cookie")) << request.path;
}

TEST_F(HttpTransportTest, RequestArrivesAsAFormPostWithOnlyItsOwnHeaders) {
  server.script("/program/waitcheck.php", {Answer(200, "result[OK]result")});
  const QString body = "ID=store&PassWord=pw&checknum=7";
  transport.post(url("/program/waitcheck.php"), body);
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  const auto& r = requests[0];
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.path, "/program/waitcheck.php");
  EXPECT_EQ(r.version, "HTTP/1.1");
  EXPECT_EQ(r.body, body.toStdString());
  EXPECT_EQ(r.header("Content-Type"), "application/x-www-form-urlencoded");
  // Exactly this User-Agent string is sent, and each of the two headers is sent once.
  EXPECT_EQ(r.header("User-Agent"), "Firefox 3.6.4");
  EXPECT_EQ(r.headerCount("Content-Type"), 1u);
  EXPECT_EQ(r.headerCount("User-Agent"), 1u);
  // body.size() counts QChars, which equals bytes here because the body is ASCII.
  EXPECT_EQ(r.header("Content-Length"), std::to_string(body.size()));
  // No Expect header means the body is sent without waiting for a 100 Continue.
  EXPECT_FALSE(r.header("Expect"));
  EXPECT_FALSE(r.header("Cookie"));
}

TEST_F(HttpTransportTest, EnvironmentProxyIsNotUsed) {
  server.script("/x", {Answer(200, "direct")});
  // Both spellings point at a local port; the request must go direct regardless.
  qputenv("http_proxy", "http://127.0.0.1:9");
  qputenv("HTTP_PROXY", "http://127.0.0.1:9");
  const QString text = transport.post(url("/x"), "ID=a&PassWord=b").text;
  // The variables are removed right after the call, so no later case runs with them set.
  qunsetenv("http_proxy");
  qunsetenv("HTTP_PROXY");
  EXPECT_EQ(text, "direct");
}

TEST_F(HttpTransportTest, PasswordArrivesIntactAndNeverShowsInTheLog) {
  // The password holds the form's separators &, = and +, a %, a space and Hangul, all of which
  // must survive encoding.
  const QString password = QStringLiteral("p&w=+% 비밀번호");
  server.script("/program/logins.php", {Answer(404, "x")});
  // MakeServiceRequest builds the address and the form body; the 404 answer yields the <실패> pair
  // with one request line.
  const ServiceRequest request = MakeServiceRequest(Q(server.baseUrl()), kLoginsScript, QStringLiteral("가게"), password);
  transport.post(request.address, request.body);
  // And once more to a closed port, for the failure path's lines.
  const ServiceRequest refused =
      MakeServiceRequest(QStringLiteral("http://127.0.0.1:%1").arg(UnusedPort()), kLoginsScript, "x", password);
  transport.post(refused.address, refused.body);

  const auto requests = server.requests();
  // Only the first call reached this server; the second went to a closed port.
  ASSERT_EQ(requests.size(), 1u);
  const demo::HeaderList form = demo::ParseForm(requests[0].body);
  // Exactly two fields: the password's & and = did not split the form.
  ASSERT_EQ(form.size(), 2u);
  EXPECT_EQ(demo::FormField(form, "ID"), "가게");
  EXPECT_EQ(demo::FormField(form, "PassWord"), password.toStdString());

  const QStringList lines = logLines(kLog);
  const QStringList requestLines = lines.filter("PassWord=");
  // The 404 gives one request line, and the refused call three <실패2> lines, 1 + 3 = 4.
  EXPECT_EQ(requestLines.size(), 4);  // the <실패> line's request and three <실패2> lines
  for (const QString& line : requestLines) EXPECT_TRUE(line.endsWith("&PassWord=****")) << line.toStdString();
  const QString all = lines.join("\n");
  // Neither the encoded form, the raw Hangul part, nor the encoded & may appear anywhere in the
  // log.
  for (const QString& piece : {FormEncode(password), QStringLiteral("비밀번호"), QStringLiteral("p%26w")})
    EXPECT_FALSE(all.contains(piece)) << piece.toStdString();
}

TEST_F(HttpTransportTest, GetWinHttpGoesThroughTheTransportInForce) {
  // Records the address and body it was given and answers without any network.
  struct Fake : HttpTransport {
    QString seen;
    HttpResult post(const QString& address, const QString& formData) override {
      seen = address + " " + formData;
      return {"fake answer", 200, false};
    }
  } fake;
  // GetWinHttp routes to whichever transport was last set and returns only the text.
  SetHttpTransport(&fake);
  EXPECT_EQ(GetWinHttp("http://x/program/logins.php", "ID=a"), "fake answer");
  EXPECT_EQ(fake.seen, "http://x/program/logins.php ID=a");
  // PostWinHttp returns the whole HttpResult; the fixture's TearDown clears this setting again.
  SetHttpTransport(&transport);
  server.script("/y", {Answer(200, "real")});
  EXPECT_EQ(PostWinHttp(url("/y"), "ID=a").text, "real");
}

TEST(DecodeAnswer, CharsetThenUtf8ThenCp949) {
  const QString hangul = QStringLiteral("대기 성공 똠양꿍");
  const QByteArray utf8 = hangul.toUtf8();
  const QByteArray cp949 = QByteArray::fromHex("B4EB B1E2 20 BCBA B0F8 20 8C63 BEE7 B2E1");
  // U+FFFD, the Unicode replacement character.
  const QString replacement{QChar(QChar::ReplacementCharacter)};
  const struct {
    QByteArray body, contentType;
    QString expected;
  } cases[] = {
      // Korean servers label code page 949 "euc-kr" and the like.
      {cp949, "text/plain; charset=euc-kr", hangul},
      {cp949, "text/html;charset=\"EUC-KR\"", hangul},
      {cp949, "text/html; charset=ks_c_5601-1987", hangul},
      {cp949, "text/plain; charset=ibm-949", hangul},  // ICU alone would read 8C63 as "c"
      {cp949, "text/plain; charset=5601", hangul},
      {utf8, "text/plain; charset=UTF-8", hangul},
      {utf8, "text/plain", hangul},
      {cp949, "text/plain", hangul},
      {cp949, "", hangul},
      {utf8, "text/plain; charset=x-no-such-set", hangul},
      {"plain ascii", "", "plain ascii"},
      {"", "text/plain", ""},
      // A character cut off at the end of the body reads as one replacement character.
      {QByteArray::fromHex("B0"), "text/plain; charset=euc-kr", replacement},
      {QByteArray::fromHex("B0"), "", replacement},
      {QByteArray("ok") + QByteArray::fromHex("E0"), "text/plain; charset=utf-8", "ok" + replacement},
      {QByteArray("ok") + QByteArray::fromHex("E0"), "text/plain", "ok" + replacement},
      {QByteArray::fromHex("82A0 82"), "text/plain; charset=shift_jis", QStringLiteral("あ") + replacement},
  };
  // Each case names its content type and the body's hex, so a failing case can be identified.
  for (const auto& c : cases)
    EXPECT_EQ(DecodeAnswer(c.body, c.contentType), c.expected) << c.contentType.toStdString() << " " << c.body.toHex().toStdString();
}

TEST_F(HttpTransportTest, Cp949AnswerWithoutCharsetIsReadAsCp949) {
  // The content type below carries no charset, so the bytes must be recognised without one.
  ScriptedAnswer answer =
      Answer(200, ("storename[" + QByteArray::fromHex("8C63 BEE7 B2E1 20 B0A1 B0D4") + "]storename").toStdString());
  answer.contentType = "text/html";
  server.script("/program/logins.php", {answer});
  // The text goes through the transport's decoding end to end and must come out as Hangul.
  EXPECT_EQ(transport.post(url("/program/logins.php"), "ID=a").text, QStringLiteral("storename[똠양꿍 가게]storename"));
}

class HttpsTransportTest : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    // A fresh self-signed identity per case; both the server and the authorities file are built
    // from it.
    const demo::TlsIdentity identity = demo::MakeSelfSignedIdentity();
    ASSERT_FALSE(identity.certificatePem.empty());
    ASSERT_TRUE(caFile.open());
    caFile.write(identity.certificatePem.c_str());
    // Flushed so the transport can read the certificate by the file's name while it stays open.
    caFile.flush();
    server = std::make_unique<DemoServer>(identity);
    ASSERT_GT(server->start(), 0);
    // Every HTTPS case has a login answer ready on this server.
    server->script("/program/logins.php", {Answer(200, "result[성공]result")});
  }
  QTemporaryFile caFile;
  std::unique_ptr<DemoServer> server;
};

TEST_F(HttpsTransportTest, TrustedCertificateAnswers) {
  // Trusting the server's own certificate file lets the handshake succeed.
  CurlTransport transport(Generous(caFile.fileName()));
  const HttpResult result = transport.post(Q(server->baseUrl() + "/program/logins.php"), "ID=a&PassWord=b");
  EXPECT_EQ(result.text, QStringLiteral("result[성공]result"));
  EXPECT_FALSE(result.certificateFailed);
}

TEST_F(HttpsTransportTest, RequestsOfOneTransportShareTheirConnection) {
  // A server that keeps connections open, as a web server does: the second request of a poll
  // goes out on the first one's connection, with no second handshake.
  const demo::TlsIdentity identity = demo::MakeSelfSignedIdentity();
  QTemporaryFile ca;
  ASSERT_TRUE(ca.open());
  ca.write(identity.certificatePem.c_str());
  ca.flush();
  DemoServer keeping(identity);
  keeping.keepConnectionsAlive(100, 60);
  ASSERT_GT(keeping.start(), 0);
  keeping.script("/program/WaitLoad.php", {Answer(200, "ok")});
  const CurlTransport::Options options = Generous(ca.fileName());
  CurlTransport transport(options);
  // Three posts on one transport; the matching client ports below show that all went over one
  // connection.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(transport.post(Q(keeping.baseUrl() + "/program/WaitLoad.php"), "ID=a").text, "ok");
  const auto requests = keeping.requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[1].clientPort, requests[0].clientPort);
  EXPECT_EQ(requests[2].clientPort, requests[0].clientPort);

  // Another transport has its own connections.
  CurlTransport other(options);
  EXPECT_EQ(other.post(Q(keeping.baseUrl() + "/program/WaitLoad.php"), "ID=a").text, "ok");
  // The fourth request came from another transport and so from another client port.
  EXPECT_NE(keeping.requests()[3].clientPort, requests[0].clientPort);
}

TEST_F(HttpsTransportTest, UntrustedCertificateFailsAndSaysSo) {
  CurlTransport transport(Generous());  // the system's authorities only: our own certificate is not among them
  const HttpResult result = transport.post(Q(server->baseUrl() + "/program/logins.php"), "ID=a&PassWord=b");
  EXPECT_EQ(result.text, "");
  // The flag is set and no request reached the server: the handshake failed before anything was
  // sent.
  EXPECT_TRUE(result.certificateFailed);
  EXPECT_EQ(server->requestCount("/program/logins.php"), 0u);
  // Each of the three attempts logs a certificate error line.
  EXPECT_EQ(logLines(kLog).filter("e)lib_misc->GetWinHttp[Erl:=9, Eno:=-2147012721]").size(), 3);

  // A plain refusal afterwards is not a certificate failure.
  const HttpResult refused = transport.post(QStringLiteral("https://127.0.0.1:%1/").arg(UnusedPort()), "ID=a");
  // The flag belongs to one call only; it does not carry over from the earlier failure.
  EXPECT_FALSE(refused.certificateFailed);
}
TEST_F(HttpsTransportTest, NoAuthoritiesToCheckAgainstIsACertificateFailure) {
  // A machine without its certificate authorities cannot verify any server: that must never
  // read as "no answer", or the login would retry over plain http.
  CurlTransport transport(Generous(folder() + "/no-such-authorities.pem"));
  const HttpResult result = transport.post(Q(server->baseUrl() + "/program/logins.php"), "ID=a&PassWord=b");
  EXPECT_EQ(result.text, "");
  EXPECT_TRUE(result.certificateFailed);
  EXPECT_EQ(server->requestCount("/program/logins.php"), 0u);
  EXPECT_EQ(logLines(kLog).filter("e)lib_misc->GetWinHttp[Erl:=9, Eno:=-2147012721]").size(), 3);
}

TEST_F(HttpsTransportTest, CertificateFailureIsNotForgottenWhenALaterAttemptFailsOtherwise) {
  CurlTransport transport(Generous());
  // Only the first attempt reaches the HTTPS server through the relay; the relay then stops
  // listening.
  OneConnectionRelay relay(server->port());
  const HttpResult result = transport.post(QStringLiteral("https://127.0.0.1:%1/program/logins.php").arg(relay.port()), "ID=a");
  EXPECT_EQ(result.text, "");
  // One certificate failure among the attempts is enough to set the flag, even when later attempts
  // are refused.
  EXPECT_TRUE(result.certificateFailed);
  const QStringList lines = logLines(kLog);
  EXPECT_EQ(lines.filter("Eno:=-2147012721]").size(), 1) << lines.join("\n").toStdString();
  // One certificate line, then two refusals, as the relay closed its port.
  EXPECT_EQ(lines.filter("Eno:=-2147012867]").size(), 2) << "then refused twice";
}

TEST_F(HttpsTransportTest, NoRedirectLeadsFromHttpsBackToHttp) {
  DemoServer plain;
  ASSERT_GT(plain.start(), 0);
  plain.script("/program/logins.php", {Answer(200, "result[성공]result")});
  // Builds a 302 answer that points at the given absolute address.
  auto redirect = [](const std::string& to) {
    ScriptedAnswer moved = Answer(302, "moved");
    moved.headers = {{"Location", to}};
    return moved;
  };
  const std::string plainLogin = plain.baseUrl() + "/program/logins.php";
  server->script("/down", {redirect(plainLogin)});
  server->script("/up", {redirect(server->baseUrl() + "/down")});
  // This chain starts on plain http, then goes through the HTTPS server's /down.
  plain.script("/start", {redirect(server->baseUrl() + "/down")});
  server->script("/secure", {redirect(server->baseUrl() + "/program/logins.php")});

  CurlTransport transport(Generous(caFile.fileName()));
  // https to https is followed.
  EXPECT_EQ(transport.post(Q(server->baseUrl() + "/secure"), "ID=a&PassWord=b").text, QStringLiteral("result[성공]result"));
  // https to http is not, also after an http start that went through https.
  for (const std::string& start : {server->baseUrl() + "/down", server->baseUrl() + "/up", plain.baseUrl() + "/start"}) {
    // Each start address is tried three times and gets no usable result.
    const HttpResult result = transport.post(Q(start), "ID=a&PassWord=secret");
    EXPECT_EQ(result.text, "") << start;
    EXPECT_FALSE(result.certificateFailed) << start;
    EXPECT_TRUE(result.unusableAnswer) << start;
  }
  EXPECT_EQ(plain.requestCount("/program/logins.php"), 0u) << "the password never went out over plain http";
  // One request to /start per attempt, and never a hop on to logins.php over plain http.
  EXPECT_EQ(plain.requestCount("/start"), 3u);
  // Three starting addresses × three attempts = 9 refused-redirect lines.
  EXPECT_EQ(logLines(kLog).filter("e)lib_misc->GetWinHttp[Erl:=9, Eno:=-2147012740]").size(), 9);
}
}  // namespace
