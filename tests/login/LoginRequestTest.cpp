// The login against the test double of the web service, over the real transport: which scheme
// is tried when, what counts as an answer, and what a successful answer leaves behind.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryFile>
#include <QTest>
#include <gtest/gtest.h>

#include "DemoServer.h"
#include "LoginWindowFixture.h"
#include "login/frmLogin.h"
#include "state/ProgramState.h"
#include "config/ConfigKeys.h"
#include "net/HttpTransport.h"
#include "config/Configuration.h"
#include "platform/ProgramFolder.h"

namespace {
using demo::Answer;
using demo::DemoServer;

enum class Server { Http, HttpsTrusted, HttpsUntrusted };

demo::ScriptedAnswer Moved(const std::string& location) {
  demo::ScriptedAnswer moved = Answer(302, "moved");
  moved.headers = {{"Location", location}};
  return moved;
}

// Bytes that go out as the whole answer, after which the connection closes.
demo::ScriptedAnswer Raw(std::string bytes) {
  demo::ScriptedAnswer raw;
  raw.raw = std::move(bytes);
  return raw;
}

class LoginRequestTest : public LoginWindowFixture {
 protected:
  std::unique_ptr<DemoServer> server;
  std::unique_ptr<CurlTransport> transport;
  std::unique_ptr<QTemporaryFile> caFile;

  void TearDown() override {
    LoginWindowFixture::TearDown();
    if (server) server->stop();
  }

  // A server of the given kind, named in the configuration as the service host.
  void startServer(Server kind, int port = 0) {
    // No case waits for a time-out: these only bound a run that goes wrong, and lie far above
    // what a handshake takes on a busy machine, where a short one would let a slow server pass
    // for one that does not answer (and the login would go on to http).
    CurlTransport::Options options;
    options.timeouts = {30000, 30000, 30000, 30000};
    if (kind == Server::Http) {
      server = std::make_unique<DemoServer>();
    } else {
      const demo::TlsIdentity identity = demo::MakeSelfSignedIdentity();
      server = std::make_unique<DemoServer>(identity);
      if (kind == Server::HttpsTrusted) {
        caFile = std::make_unique<QTemporaryFile>();
        ASSERT_TRUE(caFile->open());
        caFile->write(identity.certificatePem.c_str());
        caFile->flush();
        options.caFile = caFile->fileName();
      }
    }
    ASSERT_GT(server->start("127.0.0.1", port), 0);
    WriteSetting(cfg::ServiceHost, host());
    transport = std::make_unique<CurlTransport>(options);
    SetHttpTransport(transport.get());
  }
  // Every case of a table starts without logs, windows, boxes or account state.
  void freshCase() {
    dropWindow();
    SetHttpTransport(nullptr);
    if (server) server->stop();
    server.reset();
    for (const QString& name : QDir(folder()).entryList({"*.log"}, QDir::Files)) QFile::remove(pathOf(name));
    boxes.clear();
    displaysOpened = 0;
    gBaseURL.clear();
    gLoginID.clear();
    gLoginPW.clear();
    caFile.reset();
  }
  QString host() const { return QStringLiteral("127.0.0.1:%1").arg(server->port()); }

  // Types the account into a freshly started login window and clicks the login button.
  QPointer<frmLogin> logIn(const QString& id, const QString& password) {
    QPointer<frmLogin> w = start();
    EXPECT_TRUE(w);
    if (!w) return w;
    w->ID->setText(id);
    w->PW->setText(password);
    QTest::mouseClick(w->lblLogin, Qt::LeftButton);
    return w;
  }
  QStringList requestLines() const { return logLines("_WinHttp").filter(QRegularExpression("^\\[[^]]*\\]logins\\(\\) \\.\\.\\. h")); }
};

TEST_F(LoginRequestTest, RequestTable) {
  struct Case {
    const char* what;
    Server server;
    demo::ScriptedAnswer answer;
    bool success;
    QStringList schemes;  // of the requests the login made, in order
    int serverRequests;   // that reached the double's login script
    const char* mainLogWord;  // the one warning line's telling part; nullptr: none
    bool remembered;      // the host is then remembered as one that speaks https
  } cases[] = {
      {"https refused, then http", Server::Http, Answer(200, "result[성공]result storename[데모]storename"), true,
       {"https", "http"}, 1, "http://", false},
      // A server that answers over https speaks https: no request goes out over http after it.
      {"https blank: no http", Server::HttpsTrusted, Answer(200, "   "), false, {"https"}, 1, "https로 응답한 적이", true},
      {"redirect to another host refused: no http", Server::HttpsTrusted, Moved("http://127.0.0.1:1/program/logins.php"),
       false, {"https"}, 3, "https로 응답한 적이", true},
      // A status line that came back over TLS is an answer, even when the rest of it is unusable.
      {"https answer cut short: no http", Server::HttpsTrusted,
       Raw("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 1000\r\n\r\n" + std::string(153, 'a')),
       false, {"https"}, 3, "https로 응답한 적이", true},
      {"https answer cut inside its headers: no http", Server::HttpsTrusted, Raw("HTTP/1.1 200 OK\r\nContent-Type: text/ht"), false,
       {"https"}, 3, "https로 응답한 적이", true},
      {"https answer past 8 MB: no http", Server::HttpsTrusted,
       Raw("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 8388609\r\n\r\nresult[성공]result"), false,
       {"https"}, 3, "https로 응답한 적이", true},
      {"certificate that does not verify: no http", Server::HttpsUntrusted, Answer(200, "성공"), false, {"https"}, 0,
       "인증서", false},
      {"line breaks are an answer", Server::HttpsTrusted, Answer(200, "\r\n"), false, {"https"}, 1, nullptr, true},
      {"404 page with 성공", Server::HttpsTrusted, Answer(404, "<html>로그인 성공</html>"), true, {"https"}, 1, nullptr, true},
      {"성공 without storename", Server::HttpsTrusted, Answer(200, "성공"), true, {"https"}, 1, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    freshCase();
    QSettings(QSettings::IniFormat, QSettings::UserScope, "Brenvik", "Brenvik").remove("Login/HttpsHosts");
    startServer(c.server);
    server->script("/program/logins.php", {c.answer});
    gStoreName = QStringLiteral("before");

    const QString password = QStringLiteral("p&=+% w비");
    QPointer<frmLogin> w = logIn(QStringLiteral("shop 1"), password);

    QStringList schemes;
    for (const QString& line : requestLines()) schemes << (line.contains("https://") ? "https" : "http");
    EXPECT_EQ(schemes, c.schemes);
    EXPECT_EQ(server->requestCount("/program/logins.php"), size_t(c.serverRequests));
    EXPECT_EQ(gBaseURL, c.schemes.back() + "://" + host());
    EXPECT_EQ(displaysOpened, c.success ? 1 : 0);
    EXPECT_EQ(boxes.size(), c.success ? 0u : 1u);
    if (c.success) {
      EXPECT_EQ(LoadedForm<frmLogin>(), nullptr);
      EXPECT_EQ(gLoginPW, password);
      EXPECT_EQ(gStoreName, c.answer.body.find("storename[") != std::string::npos ? QStringLiteral("데모")
                                                                                  : QStringLiteral("before"));
    } else {
      ASSERT_TRUE(w);
      EXPECT_TRUE(w->lblLogin->isEnabled());
      EXPECT_TRUE(w->PW->isEnabled());
    }
    if (c.serverRequests > 0) {
      // The values arrive intact, whatever characters they hold.
      const auto form = demo::ParseForm(server->requests().back().body);
      EXPECT_EQ(demo::FormField(form, "ID"), "shop 1");
      EXPECT_EQ(demo::FormField(form, "PassWord"), password.toStdString());
    }
    const QStringList warnings = logLines().filter(QRegularExpression("\\]w\\)"));
    if (c.mainLogWord) {
      ASSERT_EQ(warnings.size(), 1) << logLines().join("\n").toStdString();
      EXPECT_TRUE(warnings[0].contains(QString::fromUtf8(c.mainLogWord))) << warnings[0].toStdString();
    } else {
      EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();
    }
    for (const QString& suffix : {QString(), QStringLiteral("_WinHttp")})
      EXPECT_TRUE(logLines(suffix).filter(QStringLiteral("p&=+")).isEmpty() &&
                  logLines(suffix).filter(QStringLiteral("p%26")).isEmpty())
          << "the password stands in no log";
    EXPECT_EQ(QSettings(QSettings::IniFormat, QSettings::UserScope, "Brenvik", "Brenvik").value("Login/HttpsHosts").toStringList(),
              c.remembered ? QStringList{host()} : QStringList{});
    if (w) delete w.data();
  }
}

// Once a host has answered a login over https it is remembered for the user, and no later login
// falls back to http for it: here its https port is taken over by a plain http listener, which
// makes the https request fail the way a reset or a stall on the way would.
TEST_F(LoginRequestTest, HostThatAnsweredOverHttpsGetsNoHttpRequestAfterwards) {
  startServer(Server::HttpsTrusted);
  server->script("/program/logins.php", {Answer(200, "로그인 실패")});
  const int port = server->port();
  QPointer<frmLogin> w = logIn("shop", "secret");
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(server->requestCount("/program/logins.php"), 1u);
  QSettings perUser(QSettings::IniFormat, QSettings::UserScope, "Brenvik", "Brenvik");
  EXPECT_EQ(perUser.value("Login/HttpsHosts").toStringList(), QStringList{host()});
  if (w) delete w.data();

  freshCase();
  startServer(Server::Http, port);
  server->script("/program/logins.php", {Answer(200, "result[성공]result")});
  w = logIn("shop", "secret");
  EXPECT_EQ(server->requests().size(), 0u) << "the password never went out over plain http";
  EXPECT_EQ(displaysOpened, 0);
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(requestLines().size(), 1);
  EXPECT_TRUE(requestLines()[0].contains("https://"));
  const QStringList warnings = logLines().filter(QRegularExpression("\\]w\\)"));
  ASSERT_EQ(warnings.size(), 1) << logLines().join("\n").toStdString();
  EXPECT_TRUE(warnings[0].contains("https://" + host() + QStringLiteral(" 은(는) https로 응답한 적이 있는 호스트여서 http로 다시 보내지 않습니다.")))
      << warnings[0].toStdString();
  if (w) delete w.data();
}

TEST_F(LoginRequestTest, DemoAccountSignsInToTheDemoShop) {
  startServer(Server::Http);
  server->serveShop(std::make_shared<demo::ShopSimulation>(demo::ShopOptions{{{"demo", "1234"}}}));
  QPointer<frmLogin> w = logIn("demo", "wrong");
  EXPECT_EQ(displaysOpened, 0);
  ASSERT_EQ(boxes.size(), 1u);
  ASSERT_TRUE(w);
  w->PW->setText("1234");
  QTest::mouseClick(w->lblLogin, Qt::LeftButton);
  EXPECT_EQ(displaysOpened, 1);
  EXPECT_EQ(gStoreName, QStringLiteral("데모 매장"));
  EXPECT_EQ(gBaseURL, "http://" + host());
  EXPECT_EQ(gLoginID, "demo");
  // The second attempt starts over with https, although the first one ended on http.
  QStringList schemes;
  for (const QString& line : requestLines()) schemes << line.section(QStringLiteral("logins() ... "), 1).section(':', 0, 0);
  EXPECT_EQ(schemes, (QStringList{"https", "http", "https", "http"}));
  // A service that speaks only http is not taken for one that speaks https.
  QSettings perUser(QSettings::IniFormat, QSettings::UserScope, "Brenvik", "Brenvik");
  EXPECT_FALSE(perUser.contains("Login/HttpsHosts"));
}

}  // namespace
