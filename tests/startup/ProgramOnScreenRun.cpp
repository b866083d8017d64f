// The built program as a person uses it: started from a program folder of its own on a virtual X
// screen (Xvfb), driven with real mouse and key events (the XTest extension for clicks, which
// lets the time to the program's end be taken from the click itself; xdotool for typing),
// against the demo service, with
// the real speech engine and sound going to a PulseAudio null sink. Every way the program ends
// is checked to end the process, and the settings button's round trip to keep it alive.
// Runs from CTest under xvfb-run, one test case per CTest entry.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPoint>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <functional>
#include <iostream>
#include <thread>
#include <unistd.h>

#include "DemoServer.h"
#include "NullSinkAudio.h"
#include "TestKit.h"
#include "XClick.h"

namespace {
using Clock = std::chrono::steady_clock;

// Layout 0 (1024 x 768) at the screen's top-left corner; the places of its top bar's buttons.
constexpr int kGearX = 1024 + 880, kCloseX = 1024 + 993, kButtonY = 30;
// The settings window stands over the display; its close is the right part of its top bar.
constexpr int kSettingsCloseX = 1024 + 990;

// One xdotool command; true when it succeeded (for a search: found something).
bool XDo(const QStringList& args) { return QProcess::execute(QStringLiteral("xdotool"), args) == 0; }
bool WindowShown(const QString& title) {
  QProcess p;
  p.start(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--name", "^" + title + "$"});
  return p.waitForFinished(5000) && p.exitCode() == 0 && !p.readAllStandardOutput().trimmed().isEmpty();
}
// The top-left corner of the shown window of that title on the screen.
QPoint WindowOrigin(const QString& title) {
  QProcess p;
  p.start(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--name", "^" + title + "$", "getwindowgeometry", "--shell"});
  p.waitForFinished(5000);
  QPoint origin(-1, -1);
  for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
    if (line.startsWith("X=")) origin.setX(line.mid(2).toInt());
    if (line.startsWith("Y=")) origin.setY(line.mid(2).toInt());
  }
  return origin;
}
void Click(int x, int y) { ASSERT_TRUE(XClick(x, y)) << "cannot open the X display"; }
void Type(const QString& text) { XDo({"type", "--delay", "40", text}); }
void Key(const QString& key) { XDo({"key", key}); }

// The built program in a program folder of its own (the executable, its skin and sound
// folders, a Mirodel.cfg), with a per-user store of its own.
class ProgramRun {
 public:
  explicit ProgramRun(const QByteArray& config) : dir_(BuildBinDir() + "/../program-run-XXXXXX") {
    const QString bin = BuildBinDir();
    const QString exe = dir_.path() + "/Tessaro";
    // A hard link where the file system allows it: the executable is large.
    if (::link(QFile::encodeName(bin + "/Tessaro").constData(), QFile::encodeName(exe).constData()) != 0)
      QFile::copy(bin + "/Tessaro", exe);
    for (const char* folder : {"skin", "sound"}) {
      QDir().mkpath(dir_.path() + "/" + folder);
      for (const QString& name : QDir(bin + "/" + folder).entryList(QDir::Files))
        QFile::copy(bin + "/" + folder + "/" + name, dir_.path() + "/" + folder + "/" + name);
    }
    QFile cfg(dir_.path() + "/Mirodel.cfg");
    if (cfg.open(QIODevice::WriteOnly)) cfg.write(config);
    QDir().mkpath(dir_.path() + "/user/config");
    QDir().mkpath(dir_.path() + "/user/data");
  }
  ~ProgramRun() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished(3000);
    }
  }

  void start() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("XDG_CONFIG_HOME", dir_.path() + "/user/config");
    env.insert("XDG_DATA_HOME", dir_.path() + "/user/data");
    // Under AddressSanitizer the speech library's start would take minutes (see RealSoundTest).
    env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":intercept_strstr=0");
    process_.setProcessEnvironment(env);
    process_.setWorkingDirectory(dir_.path());
    process_.setStandardOutputFile(dir_.path() + "/output.txt");
    process_.setStandardErrorFile(dir_.path() + "/errors.txt");
    process_.start(dir_.path() + "/Tessaro", {});
    ASSERT_TRUE(process_.waitForStarted(10000)) << process_.errorString().toStdString();
    pid_ = process_.processId();
  }

  bool running() { return StillRunning(&process_); }
  // Milliseconds from since until the process ended, or -1 when it still runs ms after since.
  qint64 msUntilGone(const QElapsedTimer& since, int ms) {
    if (!process_.waitForFinished(std::max(0, int(ms - since.elapsed())))) return -1;
    return since.elapsed();
  }
  // The process has ended and no process of its id is left.
  bool gone() const { return process_.state() == QProcess::NotRunning && ::kill(pid_, 0) != 0 && errno == ESRCH; }
  // How the process ended, for a failure message.
  std::string ending() {
    if (process_.state() != QProcess::NotRunning) return "still running";
    std::string how = process_.exitStatus() == QProcess::CrashExit ? "killed by a signal" : "exit code " + std::to_string(process_.exitCode());
    return how + "; its errors: " + errors();
  }
  bool endedNormally() { return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0; }
  std::string errors() const {
    QFile f(dir_.path() + "/errors.txt");
    return f.open(QIODevice::ReadOnly) ? f.readAll().right(3000).toStdString() : std::string();
  }

 private:
  QTemporaryDir dir_;
  QProcess process_;
  qint64 pid_ = 0;
};

QByteArray ConfigFor(int port) {
  return "[Set]\r\nServiceHost=127.0.0.1:" + QByteArray::number(port) +
         "\r\nScreenSize=0\r\nLeftC=1024\r\nTopC=0\r\nUseDualMonitor=0\r\nvisiblesb1=25\r\nvisiblesb2=10\r\n"
         "alarmtext=Please come to the counter, your order is ready\r\n";
}

class ProgramOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs an X screen (run under xvfb-run)";
    ASSERT_TRUE(QFileInfo::exists(BuildBinDir() + "/Tessaro"));
    // Sound goes to a sink of our own where the machine can have one. The speech library
    // starts its speech-dispatcher itself, as on a shop's computer; it dies with the test.
    audioWhyNot_ = audio_.start();
    if (!audioWhyNot_.isEmpty()) std::cerr << "no audio of our own: " << audioWhyNot_.toStdString() << "\n";
    port_ = server_.start();
    ASSERT_GT(port_, 0);
    watch(server_);
  }

  // Counts the waiting-list requests that reach server, and notes when the last one came.
  void watch(demo::DemoServer& server) {
    waitLoads_ = 0;
    server.onRequest([this](const demo::RecordedRequest& r) {
      if (r.path == "/program/WaitLoad.php") {
        lastWaitLoad_ = Clock::now().time_since_epoch().count();
        ++waitLoads_;
      }
    });
  }

  void serveShop(int64_t paceMs) {
    demo::ShopOptions options{{{"demo", "1234"}}};
    options.paceMs = paceMs;
    server_.serveShop(std::make_shared<demo::ShopSimulation>(options));
  }

  // Starts the program and signs in with the demo account as a person would; returns once the
  // display has polled.
  void startAndSignIn(ProgramRun& program) {
    ASSERT_NO_FATAL_FAILURE(program.start());
    ASSERT_TRUE(PollFor(30000, [&] { return WindowShown("LOGIN") || !program.running(); })) << "no login window";
    ASSERT_TRUE(program.running()) << program.ending();
    QThread::msleep(300);
    const int polls = waitLoads_;
    Type("demo");
    Key("Return");  // Enter in the ID box moves on to the password box
    Type("1234");
    Key("Return");  // and in the password box logs in
    ASSERT_TRUE(PollFor(30000, [&] { return waitLoads_ > polls || !program.running(); })) << "the display never polled";
    ASSERT_TRUE(program.running()) << program.ending();
  }

  // Clicks the display's close and checks that the process is gone within a second.
  void closeAndExpectGone(ProgramRun& program, const char* when) {
    Click(kCloseX, kButtonY);
    QElapsedTimer clicked;
    clicked.start();
    const qint64 ms = program.msUntilGone(clicked, 1000);
    EXPECT_GE(ms, 0) << "the program still runs a second after its close was clicked " << when;
    if (ms < 0) return;
    std::cout << "closed " << when << ": gone " << ms << " ms after the click\n";
    EXPECT_TRUE(program.gone());
    EXPECT_TRUE(program.endedNormally()) << program.ending();
  }

  NullSinkAudio audio_;
  QString audioWhyNot_;
  demo::DemoServer server_;
  int port_ = 0;
  std::atomic<int> waitLoads_{0};
  std::atomic<Clock::rep> lastWaitLoad_{0};
};

TEST_F(ProgramOnScreen, CloseEndsTheIdleProgramAtOnce) {
  serveShop(600000);  // no call in the time of the test
  for (int run = 0; run < 3; ++run) {
    ProgramRun program(ConfigFor(port_));
    ASSERT_NO_FATAL_FAILURE(startAndSignIn(program));
    QThread::msleep(3000);
    ASSERT_TRUE(program.running()) << program.ending();
    closeAndExpectGone(program, "with no call");
  }
}

// The shop calls a customer at the display's second poll, ten seconds after the first, when the
// speech engine has long started: the display chimes at once, speaks two seconds later and
// acknowledges after the speech. A close in the middle ends the program there: no acknowledgement.
TEST_F(ProgramOnScreen, CloseEndsTheProgramDuringTheChimeAndDuringTheSpeech) {
  demo::ShopSimulation shop(demo::ShopOptions{{{"demo", "1234"}}});
  const std::string noCall = shop.waitLoad("demo", "1234", 0);  // also starts the shop's clock
  for (int i = 0; i < 4; ++i) shop.step();
  ASSERT_NE(shop.currentCall(), nullptr);

  struct Moment {
    const char* name;
    int afterPollMs;  // after the answer that carried the call went out
  };
  for (const Moment& moment : {Moment{"during the chime", 400}, Moment{"during the speech", 2700}}) {
    demo::DemoServer server;
    ASSERT_GT(server.start(), 0);
    server.script("/program/logins.php", {demo::Answer(200, shop.login("demo", "1234"))});
    server.script("/program/waitloading.php", {demo::Answer(200, shop.waitLoading("demo", "1234", 0))});
    server.script("/program/WaitLoad.php", {demo::Answer(200, noCall), demo::Answer(200, shop.waitLoad("demo", "1234", 0))});
    server.script("/program/waitcheck.php", {demo::Answer(200, "result[OK]result")});
    watch(server);
    ProgramRun program(ConfigFor(server.port()));
    ASSERT_NO_FATAL_FAILURE(startAndSignIn(program));
    ASSERT_TRUE(PollFor(30000, [&] { return waitLoads_ >= 2 || !program.running(); })) << "no second poll";
    const auto since = Clock::now() - Clock::time_point(Clock::duration(lastWaitLoad_.load()));
    const auto wait = std::chrono::milliseconds(moment.afterPollMs) - since;
    if (wait.count() > 0) std::this_thread::sleep_for(wait);
    ASSERT_TRUE(program.running()) << program.ending();
    ASSERT_EQ(server.requestCount("/program/waitcheck.php"), 0u) << "the call was acknowledged before the click";
    closeAndExpectGone(program, moment.name);
    EXPECT_EQ(server.requestCount("/program/waitcheck.php"), 0u) << "acknowledged after the close " << moment.name;
  }
}

TEST_F(ProgramOnScreen, TheThirdFailedLoginEndsTheProgram) {
  serveShop(600000);
  ProgramRun program(ConfigFor(port_));
  ASSERT_NO_FATAL_FAILURE(program.start());
  ASSERT_TRUE(PollFor(30000, [&] { return WindowShown("LOGIN") || !program.running(); })) << "no login window";
  QThread::msleep(300);
  Type("demo");
  Key("Return");
  Type("wrong");
  const QPoint login = WindowOrigin("LOGIN");
  ASSERT_GE(login.x(), 0);
  QElapsedTimer boxClosed;
  for (int attempt = 1; attempt <= 3; ++attempt) {
    const size_t logins = server_.requestCount("/program/logins.php");
    // Logs in with the wrong password: Enter in the password box, then the login button.
    if (attempt == 1)
      Key("Return");
    else
      Click(login.x() + 225, login.y() + 477);
    ASSERT_TRUE(PollFor(20000, [&] { return server_.requestCount("/program/logins.php") > logins; })) << "attempt " << attempt;
    // The box that tells of the failure has the application's name for its title.
    ASSERT_TRUE(PollFor(20000, [&] { return WindowShown("Tessaro") || !program.running(); })) << "no box after attempt " << attempt;
    ASSERT_TRUE(program.running()) << program.ending();
    QThread::msleep(300);
    boxClosed.start();
    Key("Return");  // closes the box
    if (attempt < 3) {
      ASSERT_TRUE(PollFor(10000, [&] { return !WindowShown("Tessaro"); })) << "the box stays after attempt " << attempt;
      ASSERT_TRUE(program.running()) << program.ending();
      QThread::msleep(300);
    }
  }
  const qint64 ms = program.msUntilGone(boxClosed, 3000);
  ASSERT_GE(ms, 0) << "the program still runs three seconds after the third failure's box closed";
  std::cout << "ended " << ms << " ms after the third box was closed\n";
  EXPECT_TRUE(program.gone());
  EXPECT_TRUE(program.endedNormally()) << program.ending();
}

// The settings button hands the screen to the settings window and its close brings a new
// display back, four times in each of three fresh programs; the program lives throughout.
TEST_F(ProgramOnScreen, SettingsRoundTripsKeepTheProgramAlive) {
  serveShop(3000);
  for (int run = 0; run < 3; ++run) {
    ProgramRun program(ConfigFor(port_));
    ASSERT_NO_FATAL_FAILURE(startAndSignIn(program));
    for (int trip = 1; trip <= 4; ++trip) {
      SCOPED_TRACE("program " + std::to_string(run + 1) + ", round trip " + std::to_string(trip));
      QThread::msleep(1500);
      // xdotool's quick click, as the fault was first seen with: the window system's activation
      // of the display then comes after the display was unloaded.
      XDo({"mousemove", QString::number(kGearX), QString::number(kButtonY), "click", "1"});
      ASSERT_TRUE(PollFor(20000, [&] { return WindowShown("Setting") || !program.running(); })) << "no settings window";
      QThread::msleep(700);
      ASSERT_TRUE(program.running()) << program.ending();
      EXPECT_FALSE(WindowShown("Tessaro")) << "the display stays beside the settings window";
      const int polls = waitLoads_;
      XDo({"mousemove", QString::number(kSettingsCloseX), QString::number(kButtonY), "click", "1"});
      ASSERT_TRUE(PollFor(20000, [&] { return (!WindowShown("Setting") && waitLoads_ > polls) || !program.running(); }))
          << "no new display polled after the settings window closed";
      ASSERT_TRUE(program.running()) << program.ending();
      EXPECT_TRUE(WindowShown("Tessaro")) << "no display after the settings window";
    }
    closeAndExpectGone(program, "after the round trips");
  }
}
}  // namespace
