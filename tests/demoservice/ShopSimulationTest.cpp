// The demo shop, read the way the program reads it: through the transport and the tagged-answer
// readers, so a change of either side that breaks the conversation shows here.
#include <gtest/gtest.h>

#include <atomic>

#include "DemoServer.h"
#include "ShopSimulation.h"
#include "TestKit.h"
#include "net/HttpTransport.h"
#include "net/ServiceRequest.h"
#include "text/TaggedAnswer.h"

namespace {
using demo::ShopOptions;
using demo::ShopSimulation;

ShopOptions Options() {
  ShopOptions o;
  o.accounts = {{"shop", "p&w 비번"}};
  o.storeName = "카페 테스트";
  o.paceMs = 1000;
  return o;
}

struct Call {
  QString phone, num, nums;
};

std::optional<Call> CurrentCall(const QString& answer) {
  const QStringList records = RecordList(answer, "menubrrs2");
  if (records.isEmpty()) return std::nullopt;
  return Call{FieldValue(records[0], "phone").value_or(""), FieldValue(records[0], "num").value_or(""),
              FieldValue(records[0], "nums").value_or("")};
}

class DemoServiceTest : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    ShopOptions options = Options();
    options.paceMs = 600'000;  // the test steps the shop itself
    shop = std::make_shared<ShopSimulation>(options);
    server.serveShop(shop);
    ASSERT_GT(server.start(), 0);
  }
  QString post(const char* script, const QString& id, const QString& pw, const std::optional<QString>& checknum = {}) {
    const ServiceRequest r = MakeServiceRequest(QString::fromStdString(server.baseUrl()), script, id, pw, checknum);
    return transport.post(r.address, r.body).text;
  }

  std::shared_ptr<ShopSimulation> shop;
  demo::DemoServer server;
  CurlTransport transport;
};

TEST_F(DemoServiceTest, LoginChecksIdAndPassword) {
  const QString ok = CollapseLineBreaks(post(kLoginsScript, "shop", QStringLiteral("p&w 비번")));
  EXPECT_TRUE(ok.contains(QStringLiteral("성공")));
  EXPECT_EQ(FieldValue(ok, "storename"), QStringLiteral("카페 테스트"));

  for (const auto& [id, pw] : {std::pair<QString, QString>{"shop", "p&w"}, {"Shop", QStringLiteral("p&w 비번")}, {"", ""}}) {
    const QString refused = post(kLoginsScript, id, pw);
    EXPECT_FALSE(refused.contains(QStringLiteral("성공"))) << id.toStdString();
    EXPECT_FALSE(FieldValue(refused, "storename"));
    EXPECT_TRUE(RecordList(post(kWaitLoadScript, id, pw), "menubrrs3").isEmpty());
    EXPECT_FALSE(FieldValue(post(kWaitLoadingScript, id, pw), "WaitDirectin"));
  }
}

TEST_F(DemoServiceTest, NoticeSwitchFollowsTheCommandLine) {
  EXPECT_EQ(FieldValue(post(kWaitLoadingScript, "shop", QStringLiteral("p&w 비번")), "WaitDirectin"), "N");
  shop->setNotice(true);
  EXPECT_EQ(FieldValue(post(kWaitLoadingScript, "shop", QStringLiteral("p&w 비번")), "WaitDirectin"), "Y");
}

TEST_F(DemoServiceTest, CallStaysCurrentUntilAcknowledged) {
  const QString pw = QStringLiteral("p&w 비번");
  const QString before = post(kWaitLoadScript, "shop", pw);
  EXPECT_FALSE(RecordList(before, "menubrrs").isEmpty());
  EXPECT_FALSE(RecordList(before, "menubrrs3").isEmpty());
  EXPECT_FALSE(CurrentCall(before));

  shop->step();
  shop->step();  // every second event calls the next customer
  const QString answer = post(kWaitLoadScript, "shop", pw);
  const std::optional<Call> call = CurrentCall(answer);
  ASSERT_TRUE(call);
  EXPECT_FALSE(call->phone.isEmpty());
  EXPECT_FALSE(call->num.isEmpty());
  // The call is also the latest of the called list, identified by the same nums.
  const QStringList called = RecordList(answer, "menubrrs3");
  ASSERT_FALSE(called.isEmpty());
  EXPECT_EQ(FieldValue(called[0], "nums"), call->nums);
  EXPECT_TRUE(FieldValue(called[0], "phone2").value_or("").endsWith(call->phone));

  // More events call nobody else while this call waits for its acknowledgement.
  shop->step();
  shop->step();
  EXPECT_EQ(CurrentCall(post(kWaitLoadScript, "shop", pw))->nums, call->nums);

  EXPECT_TRUE(post(kWaitCheckScript, "shop", pw, QStringLiteral("999")).contains("NG"));
  EXPECT_TRUE(CurrentCall(post(kWaitLoadScript, "shop", pw)));
  EXPECT_TRUE(post(kWaitCheckScript, "shop", pw, call->num).contains("OK"));
  EXPECT_FALSE(CurrentCall(post(kWaitLoadScript, "shop", pw)));

  shop->step();
  shop->step();
  const std::optional<Call> next = CurrentCall(post(kWaitLoadScript, "shop", pw));
  ASSERT_TRUE(next);
  EXPECT_NE(next->nums, call->nums);
  EXPECT_EQ(server.requestCount(kWaitCheckScript), 2u);
}

TEST_F(DemoServiceTest, RunningOnItsOwnItKeepsNoRequest) {
  // The executable prints each request and must not hold on to them: it may run for days.
  std::atomic<int> seen = 0;
  server.keepRequests(false);
  server.onRequest([&](const demo::RecordedRequest&) { ++seen; });
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(RecordList(post(kWaitLoadScript, "shop", QStringLiteral("p&w 비번")), "menubrrs").isEmpty());
  EXPECT_EQ(seen, 3);
  EXPECT_TRUE(server.requests().empty());
}

TEST(ShopSimulation, WaitingListChangesWithTime) {
  ShopSimulation shop(Options());
  const std::string first = shop.waitLoad("shop", "p&w 비번", 0);
  EXPECT_EQ(shop.waitLoad("shop", "p&w 비번", 999), first);
  const std::string later = shop.waitLoad("shop", "p&w 비번", 2000);
  EXPECT_NE(later, first);
  EXPECT_NE(later.find("<menubrrs2>"), std::string::npos) << "two events: someone was called";
  // Lists stay within what the shop keeps, however long it runs.
  for (int i = 0; i < 200; ++i) shop.step();
  EXPECT_LE(shop.preparing().size(), ShopSimulation::kMaxPreparing);
  EXPECT_LE(shop.called().size(), ShopSimulation::kMaxCalled);
}
}  // namespace
