// The built program as a person uses it: started from a program folder of its own, driven with
// real mouse and key events (the XTest extension for clicks, which lets the time to the program's
// end be taken from the click itself; xdotool for typing and for the window manager's keys),
// against the demo service, with the real speech engine and sound going to a PulseAudio null sink
// whose recording tells the chime from the voice. Every way the program ends is checked to end
// the process, and the hand-overs between its windows to keep it alive.
//
// TESSARO_SCREEN says where the program runs, since the order in which a window system reports
// its events is its own:
// - "x" (the default): the X screen of DISPLAY (Xvfb), with no window manager;
// - "openbox": the same screen with openbox managing the windows, started by the test;
// - "offscreen": Qt's offscreen platform, no screen at all (the cases that need no clicks).
// Runs from CTest, one test case per CTest entry, under xvfb-run where a screen is needed.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPoint>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <functional>
#include <iostream>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "DemoServer.h"
#include "NullSinkAudio.h"
#include "SoundTimeline.h"
#include "TestKit.h"
#include "XClick.h"
#include "platform/SecretProtection.h"

namespace {
using Clock = std::chrono::steady_clock;

enum class Screen { BareX, WindowManager, Offscreen };

Screen ScreenOfThisRun() {
  const QString name = qEnvironmentVariable("TESSARO_SCREEN");
  if (name == QLatin1String("openbox")) return Screen::WindowManager;
  if (name == QLatin1String("offscreen")) return Screen::Offscreen;
  return Screen::BareX;
}

// Layout 0 (1024 x 768) at the screen's top-left corner; the places of its top bar's buttons.
constexpr int kGearX = 1024 + 880, kCloseX = 1024 + 993, kButtonY = 30;
// The settings window stands over the display; its close is the right part of its top bar.
constexpr int kSettingsCloseX = 1024 + 990;

// One xdotool command; true when it succeeded (for a search: found something).
bool XDo(const QStringList& args) { return QProcess::execute(QStringLiteral("xdotool"), args) == 0; }
// The shown windows of that title.
QStringList WindowsNamed(const QString& title) {
  QProcess p;
  p.start(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--name", "^" + title + "$"});
  if (!p.waitForFinished(5000) || p.exitCode() != 0) return {};
  return QString::fromLatin1(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}
bool WindowShown(const QString& title) { return !WindowsNamed(title).isEmpty(); }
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
// What a person does to close a window through the window manager: bring it to the front and
// press alt+F4.
void CloseThroughTheWindowManager(const QString& title) {
  const QStringList windows = WindowsNamed(title);
  ASSERT_FALSE(windows.isEmpty()) << "no window " << title.toStdString();
  XDo({"windowactivate", "--sync", windows.first()});
  Key("alt+F4");
}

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
    QDir().mkpath(configHome());
    QDir().mkpath(dataHome());
  }
  ~ProgramRun() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished(3000);
    }
  }

  QString configHome() const { return dir_.path() + "/user/config"; }
  QString dataHome() const { return dir_.path() + "/user/data"; }

  // The login the staff asked to be remembered, with automatic login, as the program stores it:
  // the password sealed with the user's key.
  void rememberAutomaticLogin(const QString& id, const QString& password) {
    const QByteArray ownDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome()));
    const std::optional<QString> sealed = ProtectSecret(password);
    qputenv("XDG_DATA_HOME", ownDataHome);
    ASSERT_TRUE(sealed);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, configHome());
    QSettings record(QSettings::IniFormat, QSettings::UserScope, "Brenvik", "Brenvik");
    record.setValue("Login/A", QStringList{"True", "True", id, *sealed}.join(QStringLiteral("◈")));
    record.sync();
    ASSERT_EQ(record.status(), QSettings::NoError);
  }

  void start(Screen screen) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", screen == Screen::Offscreen ? "offscreen" : "xcb");
    env.insert("XDG_CONFIG_HOME", configHome());
    env.insert("XDG_DATA_HOME", dataHome());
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
  qint64 pid() const { return pid_; }
  // Milliseconds from since until the process ended, or -1 when it still runs ms after since.
  qint64 msUntilGone(const QElapsedTimer& since, int ms) {
    if (!process_.waitForFinished(std::max(0, int(ms - since.elapsed())))) return -1;
    return since.elapsed();
  }
  // Ends the program as a shop's computer shutting down does.
  void terminate() {
    process_.terminate();
    process_.waitForFinished(5000);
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
    screen_ = ScreenOfThisRun();
    if (screen_ != Screen::Offscreen && qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs an X screen (run under xvfb-run)";
    ASSERT_TRUE(QFileInfo::exists(BuildBinDir() + "/Tessaro"));
    if (screen_ == Screen::WindowManager) {
      ASSERT_NO_FATAL_FAILURE(startWindowManager());
    }
    // Sound goes to a sink of our own where the machine can have one. The speech library
    // starts its speech-dispatcher itself, as on a shop's computer; it dies with the test.
    audioWhyNot_ = audio_.start();
    if (!audioWhyNot_.isEmpty()) std::cerr << "no audio of our own: " << audioWhyNot_.toStdString() << "\n";
    port_ = server_.start();
    ASSERT_GT(port_, 0);
    watch(server_);
  }
  void TearDown() override {
    if (windowManager_.state() != QProcess::NotRunning) {
      windowManager_.kill();
      windowManager_.waitForFinished(3000);
    }
  }

  void startWindowManager() {
    windowManager_.setProgram(QStringLiteral("openbox"));
    windowManager_.setStandardOutputFile(QProcess::nullDevice());
    windowManager_.setStandardErrorFile(QProcess::nullDevice());
    windowManager_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    windowManager_.start();
    ASSERT_TRUE(windowManager_.waitForStarted(10000)) << "openbox: " << windowManager_.errorString().toStdString();
    // It manages the screen once it has announced itself on the root window.
    const bool managing = PollFor(30000, [&] {
      QProcess p;
      p.start(QStringLiteral("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"});
      return (p.waitForFinished(5000) && p.readAllStandardOutput().contains("window id")) || !StillRunning(&windowManager_);
    });
    ASSERT_TRUE(managing && StillRunning(&windowManager_)) << "openbox did not take the screen";
  }

  // Counts the waiting-list requests that reach server, and notes when the last one came and
  // where the sink's recording stood then.
  void watch(demo::DemoServer& server) {
    waitLoads_ = 0;
    server.onRequest([this](const demo::RecordedRequest& r) {
      if (r.path == "/program/WaitLoad.php") {
        lastWaitLoad_ = Clock::now().time_since_epoch().count();
        recordedAtLastWaitLoad_ = audio_.recordedSamples();
        ++waitLoads_;
      }
    });
  }

  void serveShop(int64_t paceMs) {
    demo::ShopOptions options{{{"demo", "1234"}}};
    options.paceMs = paceMs;
    server_.serveShop(std::make_shared<demo::ShopSimulation>(options));
  }

  // A server of the shop's own script: the shop calls a customer at the display's second poll
  // (the first answer has no call), ten seconds after the first; every acknowledgement is taken.
  // With callAtOnce, the first poll already finds the call.
  static void scriptOneCall(demo::DemoServer& server, bool callAtOnce) {
    demo::ShopSimulation shop(demo::ShopOptions{{{"demo", "1234"}}});
    const std::string noCall = shop.waitLoad("demo", "1234", 0);  // also starts the shop's clock
    for (int i = 0; i < 4; ++i) shop.step();
    ASSERT_NE(shop.currentCall(), nullptr);
    const std::string call = shop.waitLoad("demo", "1234", 0);
    server.script("/program/logins.php", {demo::Answer(200, shop.login("demo", "1234"))});
    server.script("/program/waitloading.php", {demo::Answer(200, shop.waitLoading("demo", "1234", 0))});
    if (callAtOnce)
      server.script("/program/WaitLoad.php", {demo::Answer(200, call)});
    else
      server.script("/program/WaitLoad.php", {demo::Answer(200, noCall), demo::Answer(200, call)});
    server.script("/program/waitcheck.php", {demo::Answer(200, "result[OK]result")});
  }

  // Starts the program and signs in with the demo account as a person would; returns once the
  // display has polled.
  void startAndSignIn(ProgramRun& program) {
    ASSERT_NO_FATAL_FAILURE(program.start(screen_));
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

  // Expects the program to end within ms of since, normally and for good.
  void expectGone(ProgramRun& program, const QElapsedTimer& since, int ms, const std::string& after) {
    const qint64 took = program.msUntilGone(since, ms);
    ASSERT_GE(took, 0) << "the program still runs " << ms << " ms " << after;
    std::cout << "gone " << took << " ms " << after << "\n";
    EXPECT_TRUE(program.gone());
    EXPECT_TRUE(program.endedNormally()) << program.ending();
  }

  // Clicks the display's close and checks that the process is gone within a second.
  void closeAndExpectGone(ProgramRun& program, const std::string& when) {
    Click(kCloseX, kButtonY);
    QElapsedTimer clicked;
    clicked.start();
    expectGone(program, clicked, 1000, "after the close was clicked " + when);
  }

  // Waits until the recording, from sample `from` on, holds `kind` for 100 ms in a row; returns
  // the first sample of that stretch, or -1 after capMs. The newest 100 ms of the recording
  // are not judged yet: a step's kind is judged from the 100 ms that follow it.
  int64_t waitForSound(Kind kind, int64_t from, int capMs) {
    int64_t found = -1;
    from -= from % kFrame;
    PollFor(capMs, [&] {
      // Only what came after `from` is judged, so that each look is quick and the click that
      // follows comes while the sound still plays.
      const std::vector<int16_t> all = audio_.recordedSoFar();
      if (int64_t(all.size()) <= from) return false;
      const std::vector<Kind> steps = Timeline(std::vector<int16_t>(all.begin() + long(from), all.end()));
      size_t run = 0;
      for (size_t i = 0; i + 5 < steps.size(); ++i) {
        run = steps[i] == kind ? run + 1 : 0;
        if (run == 5) {
          found = from + int64_t(i - 4) * kFrame;
          return true;
        }
      }
      return false;
    });
    return found;
  }

  Screen screen_ = Screen::BareX;
  QProcess windowManager_;
  NullSinkAudio audio_;
  QString audioWhyNot_;
  demo::DemoServer server_;
  int port_ = 0;
  std::atomic<int> waitLoads_{0};
  std::atomic<Clock::rep> lastWaitLoad_{0};
  std::atomic<int64_t> recordedAtLastWaitLoad_{0};
};

// A remembered automatic login signs in with no hand on the computer: the display takes over
// from the login window, polls, announces the call and acknowledges it, and the program lives on.
TEST_F(ProgramOnScreen, TheAutomaticLoginHandsOverToADisplayThatLivesOn) {
  demo::DemoServer server;
  ASSERT_GT(server.start(), 0);
  ASSERT_NO_FATAL_FAILURE(scriptOneCall(server, true));
  ProgramRun program(ConfigFor(server.port()));
  ASSERT_NO_FATAL_FAILURE(program.rememberAutomaticLogin("demo", "1234"));
  ASSERT_NO_FATAL_FAILURE(program.start(screen_));
  ASSERT_TRUE(PollFor(60000, [&] { return server.requestCount("/program/waitcheck.php") > 0 || !program.running(); }))
      << "the call was never acknowledged";
  ASSERT_TRUE(program.running()) << program.ending();
  ASSERT_FALSE(server.requests().empty());
  EXPECT_EQ(server.requests().front().body, "ID=demo&PassWord=1234") << "the remembered password opened";
  QThread::msleep(5000);
  ASSERT_TRUE(program.running()) << "5 s after the acknowledgement: " << program.ending();
  if (screen_ == Screen::Offscreen) {
    program.terminate();
    EXPECT_TRUE(program.gone());
  } else {
    EXPECT_FALSE(WindowShown("LOGIN"));
    EXPECT_TRUE(WindowShown("Tessaro"));
    closeAndExpectGone(program, "after the automatic login");
  }
}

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

// The call comes at the display's second poll, when the speech engine has long started: the
// display chimes at once, speaks two seconds later and acknowledges after the speech. The close
// is clicked once the sink's recording has the chime, and once it has the voice; the recording
// afterwards shows that the click fell in that phase. The program ends there: no acknowledgement.
TEST_F(ProgramOnScreen, CloseEndsTheProgramDuringTheChimeAndDuringTheSpeech) {
  if (!audioWhyNot_.isEmpty()) GTEST_SKIP() << "the phases are told apart by the sink's recording: " << audioWhyNot_.toStdString();
  ASSERT_EQ(audio_.startRecording().toStdString(), "");
  // The first short sound into a fresh sink may be lost from the recording.
  QProcess::execute(QStringLiteral("paplay"), {BuildBinDir() + "/sound/DDD.wav"});

  for (const Kind phase : {Kind::Chime, Kind::Other}) {
    const std::string name = phase == Kind::Chime ? "during the chime" : "during the speech";
    SCOPED_TRACE(name);
    demo::DemoServer server;
    ASSERT_GT(server.start(), 0);
    ASSERT_NO_FATAL_FAILURE(scriptOneCall(server, false));
    watch(server);
    ProgramRun program(ConfigFor(server.port()));
    ASSERT_NO_FATAL_FAILURE(startAndSignIn(program));
    ASSERT_TRUE(PollFor(30000, [&] { return waitLoads_ >= 2 || !program.running(); })) << "no second poll";
    const int64_t callMark = recordedAtLastWaitLoad_;
    const int64_t chimeAt = waitForSound(Kind::Chime, callMark, 10000);
    ASSERT_GE(chimeAt, 0) << "no chime heard after the call" << Picture(Timeline(audio_.recordedSoFar()));
    if (phase == Kind::Other) {
      ASSERT_GE(waitForSound(Kind::Other, chimeAt, 30000), 0) << "no voice heard after the chime";
    }
    ASSERT_TRUE(program.running()) << program.ending();
    ASSERT_EQ(server.requestCount("/program/waitcheck.php"), 0u) << "the call was acknowledged before the click";
    // The recording's mark of the click is taken at the click, not once the program has gone:
    // the sound stops with the program (checked below).
    Click(kCloseX, kButtonY);
    const int64_t clickMark = audio_.recordedSamples();
    QElapsedTimer clicked;
    clicked.start();
    expectGone(program, clicked, 1000, "after the close was clicked " + name);
    const int64_t goneMark = audio_.recordedSamples();
    EXPECT_EQ(server.requestCount("/program/waitcheck.php"), 0u) << "acknowledged after the close " << name;

    // The sound that was playing at the click (the 100 ms before the recording's mark of it,
    // which lags by some 20 to 40 ms) is the phase named, and the voice came only after the chime.
    QThread::msleep(1000);
    const std::vector<Kind> steps = Timeline(audio_.recordedSoFar());
    const std::string picture = Picture(std::vector<Kind>(steps.begin() + long(callMark / kFrame), steps.end()));
    const size_t clickStep = size_t(clickMark / kFrame);
    std::cout << "the sink from the call's poll on, 20 ms a character, the click at " << Ms(clickMark - callMark)
              << " ms (' ' quiet, 'c' chime, 's' voice):" << picture << "\n";
    ASSERT_LT(clickStep, steps.size());
    const auto beforeClick = steps.begin() + long(clickStep);
    EXPECT_TRUE(std::find(beforeClick - 5, beforeClick, phase) != beforeClick) << "the click did not fall " << name;
    const auto firstVoice = FirstOf(steps, Kind::Other, size_t(callMark / kFrame));
    if (firstVoice) {
      EXPECT_GT(int64_t(*firstVoice) * kFrame, chimeAt) << "the voice came before the chime";
    }
    // The chime, over a second long, and the voice, which the speech service speaks for the
    // program, have gone quiet 200 ms after the recording's mark of the program's end (the last
    // 100 ms of the recording are not judged yet).
    const size_t quietFrom = size_t(goneMark / kFrame) + 10;
    ASSERT_LT(quietFrom + 5, steps.size());
    EXPECT_TRUE(std::all_of(steps.begin() + long(quietFrom), steps.end() - 5, [](Kind k) { return k == Kind::Quiet; }))
        << "the sound goes on after the program's end " << name;
  }
}

TEST_F(ProgramOnScreen, TheThirdFailedLoginEndsTheProgram) {
  serveShop(600000);
  ProgramRun program(ConfigFor(port_));
  ASSERT_NO_FATAL_FAILURE(program.start(screen_));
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
  expectGone(program, boxClosed, 3000, "after the third failure's box was closed");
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

// The window manager's close (alt+F4) does to each window what its own close does: the login
// window's ends the program, as no other window is there; the settings window's saves and brings
// the display back; the display's, the last window, ends the program.
TEST_F(ProgramOnScreen, TheWindowManagersCloseEndsOrKeepsTheProgramAsEachWindowsOwnCloseDoes) {
  if (screen_ != Screen::WindowManager) GTEST_SKIP() << "needs a window manager (TESSARO_SCREEN=openbox)";
  serveShop(3000);
  {
    ProgramRun program(ConfigFor(port_));
    ASSERT_NO_FATAL_FAILURE(program.start(screen_));
    ASSERT_TRUE(PollFor(30000, [&] { return WindowShown("LOGIN") || !program.running(); })) << "no login window";
    QThread::msleep(300);
    ASSERT_NO_FATAL_FAILURE(CloseThroughTheWindowManager("LOGIN"));
    QElapsedTimer closed;
    closed.start();
    expectGone(program, closed, 1000, "after alt+F4 on the login window");
    EXPECT_EQ(server_.requestCount("/program/logins.php"), 0u);
  }
  ProgramRun program(ConfigFor(port_));
  // Of the keys of Mirodel.cfg (in the program folder, which holds the user's folder), only the
  // settings window's close writes the reception program's place.
  const QString config = program.configHome() + "/../../Mirodel.cfg";
  const auto saved = [&] {
    QFile f(config);
    return f.open(QIODevice::ReadOnly) && f.readAll().contains("\r\nLeftO=");
  };
  ASSERT_NO_FATAL_FAILURE(startAndSignIn(program));
  QThread::msleep(1000);
  Click(kGearX, kButtonY);
  ASSERT_TRUE(PollFor(20000, [&] { return WindowShown("Setting") || !program.running(); })) << "no settings window";
  QThread::msleep(700);
  ASSERT_FALSE(saved()) << "saved before the settings window closed";
  const int polls = waitLoads_;
  ASSERT_NO_FATAL_FAILURE(CloseThroughTheWindowManager("Setting"));
  ASSERT_TRUE(PollFor(20000, [&] { return (!WindowShown("Setting") && waitLoads_ > polls) || !program.running(); }))
      << "no new display polled after alt+F4 on the settings window";
  ASSERT_TRUE(program.running()) << program.ending();
  ASSERT_TRUE(WindowShown("Tessaro"));
  EXPECT_TRUE(saved()) << "alt+F4 on the settings window did not save";
  QThread::msleep(1000);
  ASSERT_NO_FATAL_FAILURE(CloseThroughTheWindowManager("Tessaro"));
  QElapsedTimer closed;
  closed.start();
  expectGone(program, closed, 1000, "after alt+F4 on the display");
}

// What the program holds after a run of round trips, and what it acknowledged.
struct QuickTripsResult {
  int64_t residentKb = 0;
  int windows = 0;
  std::vector<std::string> acknowledged;  // the checknum of each acknowledgement, in order
};

// The resident memory of a process in kB (VmRSS), or -1.
int64_t ResidentKb(qint64 pid) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
  return -1;
}

// The X windows that name this process as theirs (_NET_WM_PID): each window of the program, shown
// or hidden, as long as it exists.
int WindowsOfProcess(qint64 pid) {
  QProcess p;
  p.start(QStringLiteral("xdotool"), {"search", "--pid", QString::number(pid)});
  if (!p.waitForFinished(5000)) return -1;
  return int(QString::fromLatin1(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).size());
}

// Ten quick settings round trips, as a person clicking on at once makes them: the gear clicked a
// second after each display shows, in the middle of the chime pause of the call that display's
// first poll found, and the settings window closed 0.4 s after it opens. With a new call at every
// poll they must leave the program as the same trips without calls do: each display's
// announcement ends at its gear click and its poll acknowledges the call then, so nothing nests
// and every unloaded window is freed. Measured once the tenth trip's display has shown for a
// second: the program's resident memory and its X windows (shown or not); then every call must
// have been acknowledged once, in the order of the calls.
TEST_F(ProgramOnScreen, QuickSettingsRoundTripsDuringAnnouncementsLeaveNothingBehind) {
  if (screen_ != Screen::WindowManager) GTEST_SKIP() << "measured with a window manager (TESSARO_SCREEN=openbox)";
  constexpr int kTrips = 10;
  // Measured after ten trips without and with calls: 72 to 75 and 73 to 82 MB, one window each (the
  // sanitizer build: 134 and 128 to 135 MB); with the trips nested, 206 MB and 21 windows (248 MB
  // and 17), each nested trip holding some 13 MB and two windows.
  constexpr int64_t kResidentMarginKb = 25 * 1024;
  constexpr int kWindowMargin = 1;
  auto run = [&](bool calls, QuickTripsResult& result) {
    demo::DemoServer server;
    ASSERT_GT(server.start(), 0);
    demo::ShopSimulation shop(demo::ShopOptions{{{"demo", "1234"}}});
    server.script("/program/logins.php", {demo::Answer(200, shop.login("demo", "1234"))});
    server.script("/program/waitloading.php", {demo::Answer(200, "WaitDirectin[N]WaitDirectin")});
    // Every waiting list has the same rows and cells; with calls, each carries a new call, so
    // each display's first poll announces one. Far more answers than polls: none repeats.
    std::vector<demo::ScriptedAnswer> lists;
    for (int k = 1; k <= 40; ++k) {
      std::string list = "<menubrrs>phone[3001]phone</menubrrs><menubrrs>phone[3002]phone</menubrrs>"
                         "<menubrrs3>phone[2001]phonenums[901]nums</menubrrs3><menubrrs3>phone[2002]phonenums[902]nums</menubrrs3>";
      const std::string n = std::to_string(k);
      if (calls) list += "<menubrrs2>phone[" + std::to_string(1000 + k) + "]phonenum[" + n + "]numnums[" + n + "]nums</menubrrs2>";
      lists.push_back(demo::Answer(200, list));
    }
    server.script("/program/WaitLoad.php", lists);
    server.script("/program/waitcheck.php", {demo::Answer(200, "result[OK]result")});
    watch(server);
    ProgramRun program(ConfigFor(server.port()) + "calltime=10\r\n");
    ASSERT_NO_FATAL_FAILURE(startAndSignIn(program));
    for (int trip = 1; trip <= kTrips; ++trip) {
      SCOPED_TRACE(std::string(calls ? "with calls" : "without calls") + ", round trip " + std::to_string(trip));
      ASSERT_TRUE(PollFor(20000, [&] { return WindowShown("Tessaro") || !program.running(); })) << "no display";
      QThread::msleep(1000);
      Click(kGearX, kButtonY);
      ASSERT_TRUE(PollFor(20000, [&] { return WindowShown("Setting") || !program.running(); })) << "no settings window";
      QThread::msleep(400);
      Click(kSettingsCloseX, kButtonY);
      ASSERT_TRUE(PollFor(20000, [&] { return (!WindowShown("Setting") && WindowShown("Tessaro")) || !program.running(); }))
          << "no display after the settings window";
      ASSERT_TRUE(program.running()) << program.ending();
    }
    QThread::msleep(1000);
    result.residentKb = ResidentKb(program.pid());
    result.windows = WindowsOfProcess(program.pid());
    // The last display announces its call to the end (its speech included) before it
    // acknowledges it.
    if (calls) PollFor(30000, [&] { return int(server.requestCount("/program/waitcheck.php")) >= kTrips + 1; });
    for (const demo::RecordedRequest& r : server.requests())
      if (r.path == "/program/waitcheck.php") result.acknowledged.push_back(demo::FormField(demo::ParseForm(r.body), "checknum").value_or("?"));
    closeAndExpectGone(program, "after the round trips");
  };
  // The sanitizer build keeps freed memory aside (256 MB by default) to catch its use, and that
  // counts as resident: the no-call trips alone then grow by 19 MB a trip. A smaller quarantine
  // still catches a window used soon after it was freed, and leaves what the program holds.
  struct RestoreSanitizerOptions {
    QByteArray options = qgetenv("ASAN_OPTIONS");
    ~RestoreSanitizerOptions() { qputenv("ASAN_OPTIONS", options); }
  } restore;
  qputenv("ASAN_OPTIONS", restore.options + ":quarantine_size_mb=16");
  QuickTripsResult without, with;
  ASSERT_NO_FATAL_FAILURE(run(false, without));
  ASSERT_NO_FATAL_FAILURE(run(true, with));
  std::cout << "after " << kTrips << " quick round trips: without calls " << without.residentKb / 1024 << " MB resident, "
            << without.windows << " X windows; with a call at every poll " << with.residentKb / 1024 << " MB, " << with.windows
            << " X windows\n";
  ASSERT_GT(without.residentKb, 0);
  ASSERT_GT(without.windows, 0);
  EXPECT_LE(with.residentKb, without.residentKb + kResidentMarginKb) << "memory left behind by the trips with calls";
  EXPECT_LE(with.windows, without.windows + kWindowMargin) << "windows left behind by the trips with calls";
  EXPECT_TRUE(without.acknowledged.empty());
  // Every display's call, the last one's included; a call of a later poll may still be announced
  // when the program is closed, and is then not acknowledged.
  EXPECT_GE(with.acknowledged.size(), size_t(kTrips + 1));
  std::vector<std::string> inOrder;
  for (size_t k = 1; k <= with.acknowledged.size(); ++k) inOrder.push_back(std::to_string(k));
  EXPECT_EQ(with.acknowledged, inOrder) << "each call acknowledged once, in the order of the calls";
}

// Which file holds a name, and when it was last written.
struct FileStamp {
  ino_t inode = 0;
  timespec written{};
  bool operator==(const FileStamp& o) const {
    return inode == o.inode && written.tv_sec == o.written.tv_sec && written.tv_nsec == o.written.tv_nsec;
  }
};
FileStamp StampOf(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
  return {st.st_ino, st.st_mtim};
}

// A person who double-clicks icons double-clicks the display's settings button: the first click
// opens the settings window, whose close lies where the button was, and the second click must
// not close it again. Spacings within Qt's double-click interval, 400 ms on these screens (no
// settings daemon tells Qt another). The window stays open and Mirodel.cfg is neither written
// nor replaced, until a later single click on the close stores it and brings a display back.
TEST_F(ProgramOnScreen, ADoubleClickOnTheSettingsButtonLeavesTheSettingsWindowOpen) {
  serveShop(600000);  // no call, so nothing is announced meanwhile
  // Every key that opening the window fills in when empty is there: only a close writes the file.
  ProgramRun program(ConfigFor(port_) + "calltime=5\xc3\xca\r\ncalltext=x\r\nalramsound=100\r\n");  // 5초
  const QString config = QDir::cleanPath(program.configHome() + "/../../Mirodel.cfg");  // its store lies in its folder
  ASSERT_NO_FATAL_FAILURE(startAndSignIn(program));
  int stayedOpen = 0;
  for (const int spacingMs : {40, 40, 150, 150, 300, 300}) {
    SCOPED_TRACE("clicks " + std::to_string(spacingMs) + " ms apart");
    QThread::msleep(1500);
    const FileStamp before = StampOf(config);
    ASSERT_NE(before.inode, 0u);
    // xdotool releases each click at once; its delay runs from one click to the next.
    XDo({"mousemove", QString::number(kGearX), QString::number(kButtonY), "click", "--repeat", "2", "--delay",
         QString::number(spacingMs), "1"});
    QThread::msleep(1500);
    ASSERT_TRUE(program.running()) << program.ending();
    if (!WindowShown("Setting")) {
      ADD_FAILURE() << "no settings window after the double click";
      ASSERT_TRUE(PollFor(20000, [&] { return WindowShown("Tessaro") || !program.running(); })) << "nor a display";
      continue;
    }
    ++stayedOpen;
    EXPECT_FALSE(WindowShown("Tessaro"));
    EXPECT_TRUE(StampOf(config) == before) << "Mirodel.cfg was written";
    const int polls = waitLoads_;
    Click(kSettingsCloseX, kButtonY);
    ASSERT_TRUE(PollFor(20000, [&] { return (!WindowShown("Setting") && waitLoads_ > polls) || !program.running(); }))
        << "no new display polled after a single click on the close";
    ASSERT_TRUE(program.running()) << program.ending();
    EXPECT_TRUE(WindowShown("Tessaro"));
    EXPECT_FALSE(StampOf(config) == before) << "the close did not store the settings";
  }
  EXPECT_EQ(stayedOpen, 6) << "of 6 double clicks";
  closeAndExpectGone(program, "after the double clicks");
}

// The speech-dispatcher that the speech library started for the program: its pid as the
// dispatcher's pid file in the runtime folder gives it, or -1.
int SpeechDaemonPid(const QString& runtimeFolder) {
  QFile file(runtimeFolder + "/speech-dispatcher/pid/speech-dispatcher.pid");
  if (!file.open(QIODevice::ReadOnly)) return -1;
  bool number = false;
  const int pid = file.readAll().trimmed().toInt(&number);
  return number && pid > 0 ? pid : -1;
}
// No process of that id is left, or only its zombie.
bool ProcessGone(int pid) {
  if (::kill(pid, 0) != 0) return errno == ESRCH;
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  return stat.open(QIODevice::ReadOnly) && stat.readAll().contains(") Z ");
}

// The shop's speech service ends between two calls (an update, a crash): the first call is heard,
// the speech-dispatcher the program started is ended, and the next call is heard spoken again,
// through a dispatcher started anew, without a restart of the program.
TEST_F(ProgramOnScreen, SpeechComesBackAfterTheSpeechServiceEnded) {
  if (!audioWhyNot_.isEmpty()) GTEST_SKIP() << "speech is heard in the sink's recording: " << audioWhyNot_.toStdString();
  ASSERT_EQ(audio_.startRecording().toStdString(), "");
  // The first short sound into a fresh sink may be lost from the recording.
  QProcess::execute(QStringLiteral("paplay"), {BuildBinDir() + "/sound/DDD.wav"});

  // Two calls of one shop, the second one called once the first has been acknowledged.
  demo::ShopSimulation shop(demo::ShopOptions{{{"demo", "1234"}}});
  const std::string noCall = shop.waitLoad("demo", "1234", 0);
  for (int i = 0; i < 4; ++i) shop.step();
  ASSERT_NE(shop.currentCall(), nullptr);
  const std::string firstCall = shop.waitLoad("demo", "1234", 0);
  ASSERT_EQ(shop.waitCheck("demo", "1234", std::to_string(shop.currentCall()->serial), 0), "result[OK]result");
  for (int i = 0; i < 2 && !shop.currentCall(); ++i) shop.step();
  ASSERT_NE(shop.currentCall(), nullptr);
  const std::string secondCall = shop.waitLoad("demo", "1234", 0);
  demo::DemoServer server;
  ASSERT_GT(server.start(), 0);
  server.script("/program/logins.php", {demo::Answer(200, shop.login("demo", "1234"))});
  server.script("/program/waitloading.php", {demo::Answer(200, shop.waitLoading("demo", "1234", 0))});
  server.script("/program/WaitLoad.php", {demo::Answer(200, noCall), demo::Answer(200, firstCall)});
  server.script("/program/waitcheck.php", {demo::Answer(200, "result[OK]result")});
  watch(server);
  ProgramRun program(ConfigFor(server.port()));
  ASSERT_NO_FATAL_FAILURE(startAndSignIn(program));

  // Waits for the call that the poll after `polls` brings: its chime, then its voice, then its
  // acknowledgement; returns the voice's length in ms (0 when none was heard).
  const auto heardCall = [&](int polls, size_t acknowledgements, const std::string& which) -> int64_t {
    EXPECT_TRUE(PollFor(30000, [&] { return waitLoads_ > polls || !program.running(); })) << "no poll brought " << which;
    const int64_t callMark = recordedAtLastWaitLoad_;
    const int64_t chimeAt = waitForSound(Kind::Chime, callMark, 10000);
    EXPECT_GE(chimeAt, 0) << "no chime for " << which;
    if (chimeAt < 0) return 0;
    const int64_t voiceAt = waitForSound(Kind::Other, chimeAt, 30000);
    EXPECT_TRUE(PollFor(60000, [&] { return server.requestCount("/program/waitcheck.php") >= acknowledgements || !program.running(); }))
        << which << " was never acknowledged";
    QThread::msleep(300);
    const std::vector<Kind> steps = Timeline(audio_.recordedSoFar());
    const auto from = steps.begin() + long(std::min<size_t>(size_t(callMark / kFrame), steps.size()));
    std::cout << which << ", from its poll on, 20 ms a character (' ' quiet, 'c' chime, 's' voice):"
              << Picture(std::vector<Kind>(from, steps.end())) << "\n";
    if (voiceAt < 0) return 0;
    const auto voiceFrom = steps.begin() + long(std::min<size_t>(size_t(voiceAt / kFrame), steps.size()));
    return 20 * std::count(voiceFrom, steps.end(), Kind::Other);
  };

  EXPECT_GE(heardCall(1, 1, "the first call"), 800) << "a spoken sentence, not a click";
  ASSERT_TRUE(program.running()) << program.ending();

  const int daemon = SpeechDaemonPid(audio_.folder());
  ASSERT_GT(daemon, 0) << "no speech-dispatcher was started for the program";
  ASSERT_EQ(::kill(daemon, SIGTERM), 0);
  ASSERT_TRUE(PollFor(10000, [&] { return ProcessGone(daemon); })) << "the speech-dispatcher did not end";
  const int polls = waitLoads_;
  server.script("/program/WaitLoad.php", {demo::Answer(200, secondCall)});

  EXPECT_GE(heardCall(polls, 2, "the call after the speech service ended"), 800) << "the voice did not come back";
  const int newDaemon = SpeechDaemonPid(audio_.folder());
  EXPECT_NE(newDaemon, daemon);
  EXPECT_TRUE(newDaemon > 0 && !ProcessGone(newDaemon)) << "no speech-dispatcher was started anew";
  ASSERT_TRUE(program.running()) << program.ending();
  closeAndExpectGone(program, "after the speech came back");
}
}  // namespace
