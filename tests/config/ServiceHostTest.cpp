/*
 * Tests the service host setting in two ways. IsServiceHost judges a string on its own as a host
 * with an optional port. ServiceHost reads the key from the program folder's configuration file
 * and falls back to the demo address when the value is empty. A value that fails the check gives
 * no host and exactly one warning line in the day's log, while a good or empty value logs nothing.
 */
#include <QFile>
#include <gtest/gtest.h>

#include "TestKit.h"
#include "config/ServiceHost.h"

namespace {

TEST(ServiceHost, OnlyHostOrHostAndPortIsAccepted) {
  for (const char* good : {"127.0.0.1:18080", "127.0.0.1", "shop.example.co.kr", "localhost:1", "a-b.c:65535",
                           "[::1]:8443", "[fe80::1]"})
    EXPECT_TRUE(IsServiceHost(QString::fromUtf8(good))) << good;
  // Ports 0 and 65536, a bare trailing colon, a path, query, fragment or user part, a leading
  // hyphen, a doubled dot, a non-ASCII name, an unclosed or IPv4 bracket, and a trailing line
  // break are refused, even after an otherwise good host.
  for (const char* bad : {"", "https://shop.example", "shop.example/program", "user@shop.example", "shop.example:0",
                          "shop.example:65536", "shop.example:", "shop example", " shop.example", "shop.example?x=1",
                          "-shop.example", "shop..example", "[::1", "[1.2.3.4]", "shop.example:80:80", "매장.kr",
                          "shop.example#x", "shop.example\r\n", "localhost\n", "127.0.0.1:18080\n", "[::1]\n"})
    EXPECT_FALSE(IsServiceHost(QString::fromUtf8(bad))) << bad;
}

class ServiceHostSetting : public ProgramFixture {};

// Only a missing or empty key means the bundled demo service; anything else that is not a host
// means no host at all, so that the account goes nowhere.
TEST_F(ServiceHostSetting, ComesFromTheConfigurationOrIsNone) {
  EXPECT_EQ(ServiceHost(), QStringLiteral("127.0.0.1:18080")) << "no configuration file";
  // The key's line as the file holds it, and the value read from it.
  const struct {
    const char* line;
    const char* value;
    // std::nullopt marks the refused cases, the only ones where a warning line is expected.
    std::optional<QString> host;
  } cases[] = {
      {"ServiceHost=", "", QStringLiteral("127.0.0.1:18080")},
      {"ServiceHost=   ", "", QStringLiteral("127.0.0.1:18080")},
      {"ServiceHost=calls.example.kr:8443", "calls.example.kr:8443", QStringLiteral("calls.example.kr:8443")},
      {"ServiceHost=evil.example/steal?x=", "evil.example/steal?x=", std::nullopt},
      {"ServiceHost=127.0.0.1:99999", "127.0.0.1:99999", std::nullopt},
      {"ServiceHost=https://calls.example.kr", "https://calls.example.kr", std::nullopt},
      {"ServiceHost=\" shop.example\"", " shop.example", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // The day's log is named yyMMdd.log in the program folder; removing it before each case makes
    // logLines return only that case's lines.
    QFile::remove(pathOf(CurrentClock().now().toString("yyMMdd") + ".log"));
    writeFile("Mirodel.cfg", "[Set]\r\n" + QByteArray(c.line) + "\r\n");
    EXPECT_EQ(ServiceHost(), c.host);
    const QStringList log = logLines();
    if (c.host) {
      EXPECT_TRUE(log.isEmpty()) << log.join("\n").toStdString();
    } else {
      ASSERT_EQ(log.size(), 1);
      // The warning quotes the value as read, not the line as written: the blanks-only line gives
      // an empty value, and the quoted line loses its quotes but keeps the leading blank that
      // makes it refused.
      EXPECT_TRUE(log[0].endsWith(QStringLiteral("w)ServiceHost: 설정 ServiceHost=\"") + c.value +
                                  QStringLiteral("\" 는 호스트[:포트] 형식이 아니어서 로그인 요청을 보내지 않습니다.")))
          << log[0].toStdString();
    }
  }
}

}  // namespace
