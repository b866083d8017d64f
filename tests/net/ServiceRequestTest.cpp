/*
 * Checks the form encoding and password masking behind service requests, then checks that
 * MakeServiceRequest and AccountRequest join a base address with a script path and build an
 * encoded body, and that logged() joins the two for logging with the password masked.
 * AccountRequest takes its base address, login ID and password from the globals gBaseURL, gLoginID
 * and gLoginPW, so the test sets those before calling it.
 */
#include <gtest/gtest.h>

#include "TestKit.h"
#include "state/ProgramState.h"
#include "net/ServiceRequest.h"

namespace {
// Letters, digits and *-._ pass unchanged, a space becomes +, and every other character in these
// cases, tilde included, becomes one upper-case %XX per UTF-8 byte, so a character outside the
// basic plane yields four escapes.
TEST(FormEncode, Table) {
  const struct {
    QString value, expected;
  } cases[] = {
      {"", ""},
      {"AZaz09", "AZaz09"},
      {"*-._", "*-._"},
      {" ", "+"},
      {"~", "%7E"},
      {"&=+%", "%26%3D%2B%25"},
      {"a b&c", "a+b%26c"},
      {"!'()/:;?@[]#\"", "%21%27%28%29%2F%3A%3B%3F%40%5B%5D%23%22"},
      {"\r\n\t", "%0D%0A%09"},
      {QStringLiteral("가"), "%EA%B0%80"},           // the UTF-8 bytes, upper-case hex
      {QStringLiteral("é"), "%C3%A9"},
      {QString::fromUtf8("\xF0\x9F\x98\x80"), "%F0%9F%98%80"},  // outside the basic plane
  };
  for (const auto& c : cases) EXPECT_EQ(FormEncode(c.value), c.expected) << c.value.toStdString();
}

// The value after PassWord= is replaced up to the next & or the end of the body, and an empty
// value still becomes ****, while a body without that exact name comes back unchanged.
TEST(MaskPassWord, Table) {
  const struct {
    QString body, expected;
  } cases[] = {
      {"ID=a&PassWord=secret", "ID=a&PassWord=****"},
      {"ID=a&PassWord=", "ID=a&PassWord=****"},
      {"ID=a&PassWord=x&checknum=12", "ID=a&PassWord=****&checknum=12"},
      {"ID=a&PassWord=%26%3D%2B%25+%EA%B0%80&checknum=3", "ID=a&PassWord=****&checknum=3"},
      {"ID=a", "ID=a"},
      {"", ""},
      {"ID=a&password=x", "ID=a&password=x"},  // the name is matched exactly
  };
  for (const auto& c : cases) EXPECT_EQ(MaskPassWord(c.body), c.expected) << c.body.toStdString();
}

class ServiceRequestTest : public ProgramFixture {};

// Both the store name and the password are form-encoded in the body, and logged() puts ? between
// address and body and masks only the password value.
TEST_F(ServiceRequestTest, BuildsAddressBodyAndLoggedForm) {
  const ServiceRequest login =
      MakeServiceRequest("https://127.0.0.1:18080", kLoginsScript, QStringLiteral("가게 1"), "p&w=+% ");
  EXPECT_EQ(login.address, "https://127.0.0.1:18080/program/logins.php");
  EXPECT_EQ(login.body, "ID=%EA%B0%80%EA%B2%8C+1&PassWord=p%26w%3D%2B%25+");
  EXPECT_EQ(login.logged(), "https://127.0.0.1:18080/program/logins.php?ID=%EA%B0%80%EA%B2%8C+1&PassWord=****");

  // With these globals the body is ID=store7&PassWord=pw, and an extra value is appended as
  // checknum, so passing 12 gives ID=store7&PassWord=pw&checknum=12.
  gBaseURL = "http://shop.example";
  gLoginID = "store7";
  gLoginPW = "pw";
  const ServiceRequest check = AccountRequest(kWaitCheckScript, QStringLiteral("12"));
  EXPECT_EQ(check.address, "http://shop.example/program/waitcheck.php");
  EXPECT_EQ(check.body, "ID=store7&PassWord=pw&checknum=12");
  EXPECT_EQ(check.logged(), "http://shop.example/program/waitcheck.php?ID=store7&PassWord=****&checknum=12");
  EXPECT_EQ(AccountRequest(kWaitLoadScript).address, "http://shop.example/program/WaitLoad.php");
}
}  // namespace
