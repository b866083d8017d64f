// Display → settings → display on a virtual X screen, as a person sees it: the settings button
// of a polling display opens the settings window over it, a new layout and call text are typed
// in, the close stores them in Mirodel.cfg and the new display shows them and polls again.
// Pictures of the screen itself (taken by another program) go to TESSARO_SHOTS_DIR.
// Registered by extra.cmake to run under xvfb-run with QT_QPA_PLATFORM=xcb.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>

#include "SettingsWindowFixture.h"
#include "ui/Fonts.h"

namespace {
const QString kWaitLoad = QStringLiteral("/program/WaitLoad.php");
const QString kWaitCheck = QStringLiteral("/program/waitcheck.php");

class OnScreen : public SettingsWindowFixture {
 protected:
  QString shots;

  // What the X server shows now, as another program sees it.
  QImage screen(const QString& name) {
    QTest::qWait(400);  // let the server draw what the windows sent it
    const QString file = shots + "/" + name;
    if (QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file}) != 0) return {};
    return QImage(file).convertToFormat(QImage::Format_RGB32);
  }
};

TEST_F(OnScreen, DisplaySettingsDisplay) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X server (QT_QPA_PLATFORM=xcb)";
  if (QStandardPaths::findExecutable("import").isEmpty()) GTEST_SKIP() << "needs import (scripts/setup installs it)";
  shots = qEnvironmentVariable("TESSARO_SHOTS_DIR", QDir::tempPath() + "/tessaro-settings-shots");
  ASSERT_TRUE(QDir().mkpath(shots));
  InstallFontSubstitutions();
  gStoreName = QStringLiteral("Marvik 분식");
  gLeftC = gTopC = 0;
  set("visiblesb1", "2");
  set("bottomtext", QStringLiteral("오늘도 찾아 주셔서 감사합니다"));
  service.answer(kWaitLoad, QStringLiteral("<menubrrs>phone[3001]phone</menubrrs><menubrrs3>phone[1111]phonenums[70]nums</menubrrs3>"
                                           "<menubrrs2>phone[56-78]phonenum[42]numnums[88]nums</menubrrs2>"));

  // A display that polls, and its settings button.
  ShowCallDisplay();
  frmAlarm* before = LoadedForm<frmAlarm>();
  ASSERT_NE(before, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(before));
  ASSERT_TRUE(QTest::qWaitFor([&] { return service.requestsTo(kWaitCheck).size() >= 1; }, 8000));
  QTest::mouseClick(before->findChild<QLabel*>(QStringLiteral("lblConfig")), Qt::LeftButton);
  frmSetting* dialog = LoadedForm<frmSetting>();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
  EXPECT_EQ(LoadedForm<frmAlarm>(), nullptr);

  // The window lies over the display's place, alone on the screen.
  const QImage open = screen(QStringLiteral("settings-dialog.png"));
  ASSERT_FALSE(open.isNull());
  EXPECT_EQ(open.pixelColor(10, 10), QColor(Qt::white));                 // the top bar
  EXPECT_EQ(open.pixelColor(300, 63), QColor(199, 199, 199));           // its rule
  EXPECT_EQ(open.pixelColor(10, 300), QColor(238, 240, 244));           // the body
  EXPECT_EQ(open.pixelColor(980, 140), QColor(242, 242, 255));          // the layout panel
  EXPECT_LT(open.pixelColor(990, 32).lightness(), 60);                  // the X
  EXPECT_EQ(open.pixelColor(1100, 100), QColor(Qt::black)) << "nothing of the old display is left";

  // A new layout, a two-line call text and a new bottom message.
  control<QRadioButton>("opt해상도(3)")->click();
  auto* call = control<QPlainTextEdit>("Text3");
  call->selectAll();
  type(call, QStringLiteral("번호표를"));
  QTest::keyClick(call, Qt::Key_Return);
  type(call, QStringLiteral("확인하세요"));
  auto* bottom = control<QPlainTextEdit>("Text2");
  bottom->selectAll();
  type(bottom, QStringLiteral("어서 오세요"));
  screen(QStringLiteral("settings-dialog-edited.png"));
  const size_t acknowledged = service.requestsTo(kWaitCheck).size();
  clickClose();

  frmAlarm* after = LoadedForm<frmAlarm>();
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(LoadedForm<frmSetting>(), nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(after));
  EXPECT_EQ(after->geometry(), QRect(0, 0, 640, 720));
  // It polls again, and its call shows the new text.
  ASSERT_TRUE(QTest::qWaitFor([&] { return service.requestsTo(kWaitCheck).size() > acknowledged; }, 8000));
  EXPECT_EQ(after->findChild<QLabel*>(QStringLiteral("lbl콜메시지"))->text(), QStringLiteral("번호표를\r\n확인하세요"));
  EXPECT_EQ(after->findChild<QLabel*>(QStringLiteral("ssp하단메시지"))->text(), QStringLiteral("어서 오세요"));
  const QImage back = screen(QStringLiteral("display-after.png"));
  ASSERT_FALSE(back.isNull());
  EXPECT_EQ(back.pixelColor(700, 100), QColor(Qt::black)) << "the settings window is gone, the display is 640 wide";
  EXPECT_NE(back.pixelColor(320, 100), QColor(Qt::black));

  // Stored in code page 949, each value on its line.
  const QByteArray cfg = readFile("Mirodel.cfg");
  EXPECT_TRUE(cfg.contains("\r\nScreenSize=3\r\n")) << cfg.toStdString();
  EXPECT_TRUE(cfg.contains("\r\nvisiblesb2=0\r\n"));
  EXPECT_TRUE(cfg.contains("\r\ncalltext=" + QByteArray::fromHex("b9f8c8a3c7a5b8a621242363726c66212423c8aec0cec7cfbcbcbfe4") + "\r\n"));
  EXPECT_TRUE(cfg.contains("\r\nbottomtext=" + QByteArray::fromHex("beeebcad20bfc0bcbcbfe4") + "\r\n"));
}
}  // namespace
