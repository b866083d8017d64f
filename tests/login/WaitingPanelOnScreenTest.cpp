// The real program on a virtual X screen: while the login request hangs, the waiting panel is
// what the screen shows. Painting it into the window is not enough; it has to reach the X
// server before the request blocks the window thread, and only a picture of the screen taken
// by another program shows that.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "Loopback.h"
#include "TestKit.h"

namespace {

// A service that takes connections and never answers; it leaves a mark file at the first one.
class SilentService {
 public:
  explicit SilentService(QString markFile) : mark_(std::move(markFile)) {
    const LoopbackListener listener = ListenOnLoopback(8);
    listener_ = listener.fd;
    port_ = listener.port;
    thread_ = std::thread([this] {
      for (;;) {
        const int fd = ::accept(listener_, nullptr, nullptr);
        if (fd < 0) return;
        held_.push_back(fd);
        QFile(mark_).open(QIODevice::WriteOnly);
      }
    });
  }
  ~SilentService() {
    ::shutdown(listener_, SHUT_RDWR);
    thread_.join();
    ::close(listener_);
    for (int fd : held_) ::close(fd);
  }
  int port() const { return port_; }

 private:
  QString mark_;
  int listener_ = -1;
  int port_ = 0;
  std::vector<int> held_;
  std::thread thread_;
};

TEST(WaitingPanelOnScreen, IsShownWhileTheRequestHangs) {
  if (QStandardPaths::findExecutable("xvfb-run").isEmpty() || QStandardPaths::findExecutable("import").isEmpty())
    GTEST_SKIP() << "needs xvfb-run and import (scripts/setup installs them)";
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  const QString program = home.path() + "/program";
  ASSERT_TRUE(QDir().mkpath(program + "/skin"));
  ASSERT_TRUE(QFile::copy(BuildBinDir() + "/Tessaro", program + "/Tessaro"));
  for (const QString& name : {QStringLiteral("0001.gif"), QStringLiteral("0106.gif")})
    ASSERT_TRUE(QFile::copy(BuildBinDir() + "/skin/" + name, program + "/skin/" + name));

  SilentService service(home.path() + "/asked");
  QFile cfg(program + "/Mirodel.cfg");
  ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
  cfg.write(QStringLiteral("[Set]\r\nServiceHost=127.0.0.1:%1\r\n").arg(service.port()).toLatin1());
  cfg.close();
  // A record that logs in by itself: the request starts without any input.
  ASSERT_TRUE(QDir().mkpath(home.path() + "/config/Brenvik"));
  QFile record(home.path() + "/config/Brenvik/Brenvik.ini");
  ASSERT_TRUE(record.open(QIODevice::WriteOnly));
  record.write(QStringLiteral("[Login]\nA=False◈True◈◈\n").toUtf8());
  record.close();
  ASSERT_TRUE(QDir().mkpath(home.path() + "/run"));
  QFile::setPermissions(home.path() + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

  QProcess screen;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("QT_QPA_PLATFORM");
  env.insert("XDG_CONFIG_HOME", home.path() + "/config");
  env.insert("XDG_DATA_HOME", home.path() + "/data");
  env.insert("XDG_RUNTIME_DIR", home.path() + "/run");
  env.insert("HOME_DIR", home.path());
  screen.setProcessEnvironment(env);
  // On the virtual screen: start the program, wait until its request has reached the service
  // (a minute at most, for a busy machine), give the X server a moment, take the picture, end
  // the program. From the moment the service is asked, the window thread stays blocked for far
  // longer than that moment (the request's time-outs, three attempts), so whatever the picture
  // shows reached the X server before the request began.
  const QString script = QStringLiteral(
      "\"$HOME_DIR/program/Tessaro\" & pid=$!\n"
      "for i in $(seq 1200); do [ -e \"$HOME_DIR/asked\" ] && break; sleep 0.05; done\n"
      "sleep 3\n"
      "import -window root \"$HOME_DIR/screen.png\"\n"
      "kill -9 $pid; wait $pid 2>/dev/null; exit 0\n");
  screen.start("xvfb-run", {"-a", "-s", "-screen 0 1024x768x24", "bash", "-c", script});
  ASSERT_TRUE(screen.waitForFinished(180000));
  ASSERT_TRUE(QFile::exists(home.path() + "/asked")) << "the automatic login never asked the service";
  const QImage shot(home.path() + "/screen.png");
  ASSERT_FALSE(shot.isNull());

  // The window is centred on the 1024 x 768 screen; the panel (100 x 100) in its middle.
  const QPoint window((1024 - 450) / 2, (768 - 515) / 2);
  const QPoint panel = window + QPoint(175, 207);
  for (const QPoint inPanel : {QPoint(4, 4), QPoint(95, 4), QPoint(4, 95), QPoint(95, 95), QPoint(50, 8)})
    EXPECT_EQ(shot.pixelColor(panel + inPanel), QColor(Qt::white)) << inPanel.x() << "," << inPanel.y();
  // And the window itself is there around it (the background picture's dark face).
  EXPECT_LT(shot.pixelColor(window + QPoint(20, 450)).lightness(), 80);
}

}  // namespace
