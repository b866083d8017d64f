// The program's main road on a real X screen (Xvfb): the staff sign in at the demo service
// through the login window, the call display polls the demo shop, a call appears, is chimed and
// spoken, acknowledged to the shop, and blinks. A screenshot of the screen is saved for a person
// to look at (TESSARO_SHOT). Runs from CTest under xvfb-run; the voice and the chime are recorded
// instead of played (a test of its own plays them for real).
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include "DemoServer.h"
#include "PerUserStore.h"
#include "RecordingSound.h"
#include "TestKit.h"
#include "config/ConfigKeys.h"
#include "config/Configuration.h"
#include "display/frmAlarm.h"
#include "login/frmLogin.h"
#include "platform/ProgramFolder.h"
#include "state/ProgramState.h"
#include "ui/Fonts.h"

namespace {
class EndToEnd : public ProgramFixture {};

TEST_F(EndToEnd, SignInThenACallAppearsIsAnnouncedAcknowledgedAndBlinks) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X screen (run under xvfb-run)";
  PerUserStore store;
  RecordingSound sound;
  InstallFontSubstitutions();
  gSep = QStringLiteral("◈");
  gTwipsPerPixelX = gTwipsPerPixelY = 15;
  gLeftC = 0;
  gSkinPath = BuildBinDir() + "/skin";
  gSoundPath = BuildBinDir() + "/sound";

  demo::ShopOptions options{{{"demo", "1234"}}};
  options.paceMs = 250;
  demo::DemoServer server;
  const int port = server.start();
  ASSERT_GT(port, 0);
  server.serveShop(std::make_shared<demo::ShopSimulation>(options));
  WriteSetting(cfg::ServiceHost, QStringLiteral("127.0.0.1:%1").arg(port));

  SetCallDisplayOpener(ShowCallDisplay);
  OpenLoginWindowAtStart();
  QPointer<frmLogin> login = LoadedForm<frmLogin>();
  ASSERT_TRUE(login);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(login));
  // The login button is usable once the window's first activation has run, as a person sees it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return login && login->lblLogin->isEnabled(); }, 30000));
  login->ID->setText("demo");
  login->PW->setText("1234");
  QTest::mouseClick(login->lblLogin, Qt::LeftButton);
  QPointer<frmAlarm> display = LoadedForm<frmAlarm>();
  ASSERT_TRUE(display) << "signed in";
  EXPECT_FALSE(IsLoaded(login)) << "the login window handed over";
  EXPECT_EQ(display->findChild<QLabel*>("상호")->text(), "데모 매장");

  // The first poll comes at once, before the shop has called anyone; the next one, ten
  // seconds later, finds a call.
  auto acknowledged = [&] { return server.requestCount("/program/waitcheck.php") > 0; };
  ASSERT_TRUE(QTest::qWaitFor(acknowledged, 20000));
  const QString number = display->findChild<QLabel*>("lbl콜번호")->text();
  ASSERT_FALSE(number.isEmpty());
  ASSERT_EQ(sound.texts("speech").size(), 1u);
  EXPECT_TRUE(sound.texts("speech")[0].startsWith(QString(number).replace('-', "  ") + " ! ! "));
  std::optional<std::string> checknum;
  for (const auto& request : server.requests())
    if (request.path == "/program/waitcheck.php") checknum = demo::FormField(demo::ParseForm(request.body), "checknum");
  ASSERT_TRUE(checknum);
  EXPECT_FALSE(checknum->empty());

  const int32_t color = display->numberColor();
  EXPECT_TRUE(QTest::qWaitFor([&] { return display->numberColor() != color; }, 2500)) << "blinks";
  QTest::qWait(300);
  const QString shot = qEnvironmentVariable("TESSARO_SHOT");
  if (!shot.isEmpty()) {
    EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(shot));
  }
  SetCallDisplayOpener({});
  UnloadForm(display);
}
}  // namespace
