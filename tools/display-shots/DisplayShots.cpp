// display-shots: pictures of the call display in every layout and family, with sample calls
// filled in, for a person to look at. Run by hand after a build:
//   build/tools-bin/display-shots <folder>
// saves one PNG per layout into the folder (created if need be), drawn off screen. --screen also
// saves what the X screen itself shows beside each one, which needs a real X server, for example:
//   QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1920x1200x24" build/tools-bin/display-shots /tmp/shots --screen
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

#include "config/ConfigKeys.h"
#include "config/Configuration.h"
#include "display/frmAlarm.h"
#include "platform/Delay.h"
#include "platform/EventDelivery.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "state/ProgramState.h"
#include "ui/Fonts.h"
#include "ui/ProgramApplication.h"

namespace {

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

struct Shot {
  const char* screen;
  const char* sb2;
  const char* sb1;
  int16_t dual;
};
// Every layout, each family of layout 1, and each with and without the in-preparation list.
constexpr Shot kShots[] = {{"0", "1", "2", 0},  {"0", "0", "1", 0},  {"0", "2", "0", 0}, {"1", "1", "2", 0}, {"1", "0", "0", 0},
                           {"1", "0", "1", -1}, {"1", "2", "2", -1}, {"2", "2", "4", 0}, {"2", "0", "3", 0}, {"3", "1", "2", 0},
                           {"3", "0", "4", 0},  {"4", "1", "3", 0},  {"4", "0", "4", 0}};

}  // namespace

int main(int argc, char** argv) {
  QString out;
  bool screen = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--screen") == 0) {
      screen = true;
    } else if (out.isEmpty() && argv[i][0] != '-') {
      out = QString::fromLocal8Bit(argv[i]);
    } else {
      out.clear();
      break;
    }
  }
  if (out.isEmpty()) {
    std::fprintf(stderr, "usage: display-shots <folder> [--screen]\n");
    return 2;
  }
  if (!screen && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ProgramApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  // Off screen nothing reaches the X server, and its pictures would come out black.
  if (screen && QGuiApplication::platformName() == QLatin1String("offscreen")) {
    std::fprintf(stderr, "display-shots: --screen needs a real X server (QT_QPA_PLATFORM=xcb)\n");
    return 2;
  }
  if (!QDir().mkpath(out)) {
    std::fprintf(stderr, "display-shots: cannot create %s\n", qPrintable(out));
    return 1;
  }
  // A program folder of its own for the configuration and the logs; a message box would wait
  // for a click that never comes, so its text goes to the terminal.
  QTemporaryDir folder;
  SetProgramFolder(folder.path());
  SetMessageHandler([](const QString& text, MsgIcon) { std::fprintf(stderr, "display-shots: %s\n", qPrintable(text)); });
  InstallFontSubstitutions();
  gTwipsPerPixelX = gTwipsPerPixelY = 15;
  gSkinPath = QCoreApplication::applicationDirPath() + "/../bin/skin";
  gStoreName = QStringLiteral("Marvik 분식");

  int failed = 0;
  for (const Shot& s : kShots) {
    WriteSetting(cfg::ScreenSize, s.screen);
    WriteSetting(cfg::visiblesb2, s.sb2);
    WriteSetting(cfg::visiblesb1, s.sb1);
    WriteSetting(cfg::bottomtext, "오늘도 찾아 주셔서 감사합니다");
    gUseDualMonitor = s.dual;
    gLeftC = gTopC = 0;
    ShowCallDisplay();
    frmAlarm* f = LoadedForm<frmAlarm>();
    if (!f) {
      std::fprintf(stderr, "display-shots: layout %s did not load\n", s.screen);
      ++failed;
      continue;
    }
    Fill(f);
    f->LoopTimer.setEnabled(false);  // nothing to poll
    f->TimerClock.setEnabled(false);  // keeps the sample clock text
    for (int i = 0; i < 10; ++i) DoEvents();
    Delay(200);
    const QString name = QStringLiteral("%1/layout%2-sb2_%3-sb1_%4%5.png")
                             .arg(out, s.screen, s.sb2, s.sb1, s.dual ? QStringLiteral("-dual") : QString());
    if (f->grab().save(name)) {
      std::printf("%s\n", qPrintable(name));
    } else {
      std::fprintf(stderr, "display-shots: cannot save %s\n", qPrintable(name));
      ++failed;
    }
    // What the screen itself shows: the whole virtual screen.
    if (screen)
      QProcess::execute(QStringLiteral("import"),
                        {QStringLiteral("-window"), QStringLiteral("root"), QString(name).replace(".png", "-screen.png")});
    UnloadForm(f);
    DeleteWaitingObjectsIfIdle();
  }
  SetProgramFolder(QString());
  return failed == 0 ? 0 : 1;
}
