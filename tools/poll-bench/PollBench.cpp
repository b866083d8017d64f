// poll-bench: what the call display costs a small shop computer that runs it all day. Drives the
// real display and its real poll against the bundled demo service's server and prints:
//   1. the time to process one waiting-list answer of 25 called and 10 preparing customers
//      (reading it, filling the board, repainting what changed), without the network;
//   2. the time and processor of one whole poll over http and over https, the bench's own demo
//      servers keeping connections open as web servers do;
//   3. resident memory after 10 and after 1,000 polls;
//   4. the processor use of an idle display (clock, blink and the 100 ms poll tick running,
//      a poll every 10 seconds) over --idle-seconds (default 120).
// Run by hand after a build:  build/tools-bin/poll-bench [--idle-seconds N]
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include "DemoServer.h"
#include "display/frmAlarm.h"
#include "display/poll/Board.h"
#include "display/poll/WaitingList.h"
#include "net/HttpTransport.h"
#include "platform/Delay.h"
#include "platform/ProgramFolder.h"
#include "state/ProgramState.h"
#include "ui/Fonts.h"
#include "ui/ProgramApplication.h"

namespace {
// Two answers of a busy shop that differ in every cell, so each poll changes the whole board.
std::string BusyAnswer(int shift) {
  std::string answer;
  for (int i = 0; i < 10; ++i) answer += "<menubrrs>phone[" + std::to_string(2000 + shift + i) + "]phone</menubrrs>";
  for (int k = 0; k < 25; ++k)
    answer += "<menubrrs3>phone[" + std::to_string(5000 + shift + k) + "]phonenums[" + std::to_string(900 + k) +
              "]numsphone2[" + std::to_string(5000 + shift + k) + "-1]phone2</menubrrs3>";
  return answer;
}

// Processor time of the window thread: the display's own work, the client side of its requests
// included. The bench's demo servers run on threads of their own in this process and are left out.
double CpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

// The whole process, the bench's servers included.
double ProcessCpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec * 1000.0 + usage.ru_utime.tv_usec / 1000.0 + usage.ru_stime.tv_sec * 1000.0 +
         usage.ru_stime.tv_usec / 1000.0;
}

long ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void Script(demo::DemoServer& server) {
  server.keepRequests(false);
  server.script("/program/waitloading.php", {demo::Answer(200, "WaitDirectin[N]WaitDirectin")});
  std::vector<demo::ScriptedAnswer> answers;
  for (int i = 0; i < 2; ++i) answers.push_back(demo::Answer(200, BusyAnswer(i * 100)));
  // Each request takes the next answer and the last repeats: alternate by rescripting below.
  server.script("/program/WaitLoad.php", answers);
}

// One poll of the display as its timer runs it, with the due test passed.
void PollOnce(frmAlarm* display, demo::DemoServer& server, int n) {
  // Alternate the answer so the board changes at every poll, as in a busy shop.
  server.script("/program/WaitLoad.php", {demo::Answer(200, BusyAnswer((n % 2) * 100))});
  display->LastLoadTick = 0;
  LoopTimer_Timer(*display);
}
}  // namespace

int main(int argc, char** argv) {
  int idleSeconds = 120;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--idle-seconds") == 0 && i + 1 < argc) {
      idleSeconds = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: poll-bench [--idle-seconds N]\n");
      return 2;
    }
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  ProgramApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  InstallFontSubstitutions();

  QTemporaryDir folder;
  SetProgramFolder(folder.path());
  gTwipsPerPixelX = gTwipsPerPixelY = 15;
  gLeftC = 0;
  gSkinPath = QCoreApplication::applicationDirPath() + "/../bin/skin";
  gSoundPath = folder.path();
  gLoginID = "demo";
  gLoginPW = "1234";

  demo::DemoServer server;
  server.keepConnectionsAlive(100, 5);  // as the demo service and a real web server do
  if (server.start() < 0) {
    std::fprintf(stderr, "poll-bench: cannot start the demo server\n");
    return 1;
  }
  Script(server);
  gBaseURL = QString::fromStdString(server.baseUrl());

  frmAlarm* display = FormInstance<frmAlarm>();
  display->show();
  PollDisplay& board = *display;  // the poll's view of the window
  display->LoopTimer.setEnabled(false);  // the bench runs the poll itself until the idle part
  DoEvents();

  // 1. Processing one answer, no network.
  {
    const QString answers[2] = {QString::fromStdString(BusyAnswer(0)), QString::fromStdString(BusyAnswer(100))};
    const int rounds = 2000;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rounds; ++i) {
      const WaitingList list = ReadWaitingList(answers[i % 2]);
      EmptyLists(board.board());
      FillLists(board.board(), list);
      board.showLists();
    }
    std::printf("processing one 25-record answer (read, fill, repaint what changed): %.3f ms\n",
                double(timer.nsecsElapsed()) / 1e6 / rounds);
  }

  // 2. One whole poll, over http and over https.
  auto measurePolls = [&](const char* label, demo::DemoServer& on, int count) {
    QElapsedTimer timer;
    const double cpu = CpuMs();
    timer.start();
    for (int i = 0; i < count; ++i) PollOnce(display, on, i);
    std::printf("one poll over %s (two requests): %.2f ms, %.2f ms of the window thread's processor\n", label,
                double(timer.nsecsElapsed()) / 1e6 / count, (CpuMs() - cpu) / count);
  };
  measurePolls("http", server, 100);
  {
    const demo::TlsIdentity identity = demo::MakeSelfSignedIdentity();
    demo::DemoServer tlsServer(identity);
    tlsServer.keepConnectionsAlive(100, 5);
    QTemporaryFile caFile;
    if (tlsServer.start() > 0 && caFile.open()) {
      Script(tlsServer);
      // The system's authorities, as a shop's program loads them, and the bench server's own
      // certificate; verification stays on.
      QFile system(QStringLiteral("/etc/ssl/certs/ca-certificates.crt"));
      if (system.open(QIODevice::ReadOnly)) caFile.write(system.readAll());
      caFile.write(identity.certificatePem.c_str());
      caFile.flush();
      CurlTransport::Options options;
      options.caFile = caFile.fileName();
      CurlTransport tls(options);
      SetHttpTransport(&tls);
      gBaseURL = QString::fromStdString(tlsServer.baseUrl());
      measurePolls("https", tlsServer, 100);
      SetHttpTransport(nullptr);
      gBaseURL = QString::fromStdString(server.baseUrl());
    } else {
      std::printf("one poll over https: the TLS server did not start\n");
    }
  }

  // 3. Memory after 10 and after 1,000 polls.
  for (int i = 0; i < 10; ++i) PollOnce(display, server, i);
  const long after10 = ResidentKb();
  for (int i = 10; i < 1000; ++i) PollOnce(display, server, i);
  const long after1000 = ResidentKb();
  std::printf("resident memory: %ld KiB after 10 polls, %ld KiB after 1,000 polls (%+ld KiB)\n", after10, after1000,
              after1000 - after10);

  // 4. An idle display: clock, blink, the poll tick, a poll every 10 seconds.
  board.board().call.number = "1234";
  board.showCall();
  display->LastLoadTick = 0;
  display->LoopTimer.setEnabled(true);
  Delay(500);
  const double cpu = CpuMs(), processCpu = ProcessCpuMs();
  QElapsedTimer wall;
  wall.start();
  // The program idles in the application's event loop, not in a wait.
  QEventLoop idle;
  QTimer::singleShot(idleSeconds * 1000, &idle, &QEventLoop::quit);
  idle.exec();
  const double used = CpuMs() - cpu, processUsed = ProcessCpuMs() - processCpu;
  std::printf("idle display over %d s: %.0f ms of processor, %.3f %% of one core (the whole bench process, its\n"
              "  demo server included: %.3f %%)\n",
              idleSeconds, used, used / double(wall.elapsed()) * 100.0, processUsed / double(wall.elapsed()) * 100.0);
  UnloadForm(display);
  return 0;
}
