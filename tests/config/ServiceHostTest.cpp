#include <gtest/gtest.h>

#include "TestKit.h"
#include "config/ServiceHost.h"
#include "config/ConfigKeys.h"
#include "config/Ini.h"
#include "platform/ProgramFolder.h"

namespace {

TEST(ServiceHost, OnlyHostOrHostAndPortIsAccepted) {
  for (const char* good : {"127.0.0.1:18080", "127.0.0.1", "shop.example.co.kr", "localhost:1", "a-b.c:65535",
                           "[::1]:8443", "[fe80::1]"})
    EXPECT_TRUE(IsServiceHost(QString::fromUtf8(good))) << good;
  for (const char* bad : {"", "https://shop.example", "shop.example/program", "user@shop.example", "shop.example:0",
                          "shop.example:65536", "shop.example:", "shop example", " shop.example", "shop.example?x=1",
                          "-shop.example", "shop..example", "[::1", "[1.2.3.4]", "shop.example:80:80", "매장.kr",
                          "shop.example#x", "shop.example\r\n"})
    EXPECT_FALSE(IsServiceHost(QString::fromUtf8(bad))) << bad;
}

class ServiceHostSetting : public ProgramFixture {};

TEST_F(ServiceHostSetting, ComesFromTheConfigurationOrFallsBackToTheDemoService) {
  EXPECT_EQ(ServiceHost(), QStringLiteral("127.0.0.1:18080"));
  WriteINI("Set", "ServiceHost", "calls.example.kr:8443", ConfigFilePath());
  EXPECT_EQ(ServiceHost(), QStringLiteral("calls.example.kr:8443"));
  EXPECT_TRUE(logLines().isEmpty());

  WriteINI("Set", "ServiceHost", "evil.example/steal?x=", ConfigFilePath());
  EXPECT_EQ(ServiceHost(), QStringLiteral("127.0.0.1:18080"));
  ASSERT_EQ(logLines().size(), 1);
  EXPECT_TRUE(logLines()[0].contains("evil.example/steal?x=")) << logLines()[0].toStdString();
}

}  // namespace
