// Pictures of the call display in every layout and family with sample calls filled in, for a
// person to look at. Runs only when TESSARO_SHOTS_DIR names a folder. TESSARO_SHOTS_SCREEN adds
// what the screen itself shows, which needs a real X server, for example:
//   TESSARO_SHOTS_DIR=/tmp/shots TESSARO_SHOTS_SCREEN=1 QT_QPA_PLATFORM=xcb
//     xvfb-run -a -s "-screen 0 1920x1200x24" build/tests-bin/test_display_DisplayShots
// (one command line)
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QProcess>

#include "TestKit.h"
#include "display/frmAlarm.h"
#include "state/ProgramState.h"
#include "config/ConfigKeys.h"
#include "platform/Delay.h"
#include "ui/Fonts.h"
#include "config/Configuration.h"
#include "platform/ProgramFolder.h"

namespace {
class DisplayShots : public ProgramFixture {};

void Fill(frmAlarm* f) {
  auto text = [f](const QString& name, const QString& value) {
    if (auto* label = f->findChild<QLabel*>(name)) label->setText(value);
  };
  text("lblClock", "12.14(월) 09:30");
  text("lbl콜번호", "0512");
  text("lbl콜메시지", "호출되었습니다.\r\n카운터로 와 주세요");
  for (int i = 0; i < 10; ++i) text(QStringLiteral("B1(%1)").arg(i), QString::number(2101 + i * 7));
  for (int k = 0; k < 25; ++k) text(QStringLiteral("A1(%1)").arg(k), QString::number(1001 + k * 13));
  text("A1(1)", "1234");
  text("A1(2)", "1234");
  text("A1_2(1)", "1234-1");
  text("A1_2(2)", "1234-2");
}

TEST_F(DisplayShots, EveryLayout) {
  const QString out = qEnvironmentVariable("TESSARO_SHOTS_DIR");
  if (out.isEmpty()) GTEST_SKIP() << "TESSARO_SHOTS_DIR not set";
  const bool screen = qEnvironmentVariableIsSet("TESSARO_SHOTS_SCREEN");
  // Off screen nothing reaches the X server, and its pictures would come out black.
  if (screen && QGuiApplication::platformName() == QLatin1String("offscreen"))
    GTEST_FAIL() << "TESSARO_SHOTS_SCREEN needs QT_QPA_PLATFORM=xcb";
  QDir().mkpath(out);
  InstallFontSubstitutions();
  gTwipsPerPixelX = gTwipsPerPixelY = 15;
  gSkinPath = QCoreApplication::applicationDirPath() + "/../bin/skin";
  gStoreName = QStringLiteral("Marvik 분식");
  const struct {
    const char* screen;
    const char* sb2;
    const char* sb1;
    int16_t dual;
  } shots[] = {{"0", "1", "2", 0}, {"0", "0", "1", 0}, {"0", "2", "0", 0}, {"1", "1", "2", 0}, {"1", "0", "0", 0}, {"1", "0", "1", -1},
               {"1", "2", "2", -1}, {"2", "2", "4", 0}, {"2", "0", "3", 0}, {"3", "1", "2", 0}, {"3", "0", "4", 0},
               {"4", "1", "3", 0}, {"4", "0", "4", 0}};
  for (const auto& s : shots) {
    WriteSetting(cfg::ScreenSize, s.screen);
    WriteSetting(cfg::visiblesb2, s.sb2);
    WriteSetting(cfg::visiblesb1, s.sb1);
    WriteSetting(cfg::bottomtext, "오늘도 찾아 주셔서 감사합니다");
    gUseDualMonitor = s.dual;
    gLeftC = gTopC = 0;
    ShowCallDisplay();
    frmAlarm* f = LoadedForm<frmAlarm>();
    ASSERT_NE(f, nullptr);
    Fill(f);
    f->LoopTimer.setEnabled(false);
    f->TimerClock.setEnabled(false);
    for (int i = 0; i < 10; ++i) DoEvents();
    Delay(200);
    const QString name = QStringLiteral("%1/layout%2-sb2_%3-sb1_%4%5.png")
                             .arg(out, s.screen, s.sb2, s.sb1, s.dual ? QStringLiteral("-dual") : QString());
    EXPECT_TRUE(f->grab().save(name));
    // What the screen itself shows, when asked for: the whole virtual screen.
    if (screen)
      QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                                   QString(name).replace(".png", "-screen.png")});
    UnloadForm(f);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}
}  // namespace
