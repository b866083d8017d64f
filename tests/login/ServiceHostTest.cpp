/*
 * Checks that IsServiceHost accepts a bare host name, IPv4 address or bracketed IPv6 address, with
 * or without a port, and rejects values carrying a scheme, path, user, query, fragment, whitespace
 * or bad port.
 */
#include <gtest/gtest.h>

#include "login/ServiceHost.h"

namespace {

TEST(ServiceHost, OnlyHostOrHostAndPortIsAccepted) {
  // Ports 1 and 65535 are the accepted edges of the port range.
  for (const char* good : {"127.0.0.1:18080", "127.0.0.1", "shop.example.co.kr", "localhost:1", "a-b.c:65535",
                           "[::1]:8443", "[fe80::1]"})
    EXPECT_TRUE(IsServiceHost(QString::fromUtf8(good))) << good;
  // Ports 0 and 65536, an empty or doubled port, a non-ASCII name and a bracketed IPv4 address all
  // fail.
  for (const char* bad : {"", "https://shop.example", "shop.example/program", "user@shop.example", "shop.example:0",
                          "shop.example:65536", "shop.example:", "shop example", " shop.example", "shop.example?x=1",
                          "-shop.example", "shop..example", "[::1", "[1.2.3.4]", "shop.example:80:80", "매장.kr",
                          "shop.example#x", "shop.example\r\n"})
    EXPECT_FALSE(IsServiceHost(QString::fromUtf8(bad))) << bad;
}

}  // namespace
