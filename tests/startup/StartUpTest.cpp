/*
 * Runs the program's start-up entry point, Main, against fakes for the clock, process table,
 * command line, single-copy check, screen, shell opener and login window, then checks the shared
 * globals, the log lines and the order of side effects. The lambdas installed in SetUp read
 * fixture fields each time they are called, so a case changes what the next Main sees by assigning
 * a field beforehand. TearDown clears every hook because the lambdas capture this. A separate
 * suite checks the pixel-to-twip conversion.
 */
#include <QDir>
#include <gtest/gtest.h>

#include "FakeProcessTable.h"
#include "TestKit.h"
#include "log/ErrorHandler.h"
#include "platform/ProgramEnd.h"
#include "platform/ProgramFolder.h"
#include "platform/ScreenInfo.h"
#include "platform/SingleCopy.h"
#include "sibling/Processes.h"
#include "startup/StartUp.h"
#include "startup/WindowUnits.h"
#include "state/ProgramState.h"
#include "text/AnsiText.h"
#include "ui/Form.h"

namespace {

class StartUpTest : public ProgramFixture {
 protected:
  FakeClock clock;
  // Its trail points at events, so kills and liveness checks land in the same ordered list as
  // shell opens.
  FakeProcessTable processes;
  QString commandLine;
  bool anotherCopy = false;
  ScreenDpi dpi{96, 96};
  // Counts login window opens; a run that stops early leaves it at zero.
  int openerCalls = 0;
  QStringList opened;
  std::vector<QString> events;  // what happened, in order: boxes, the end, kills, starts

  void SetUp() override {
    ProgramFixture::SetUp();
    SetClock(&clock);
    SetCommandLineSource([this] { return commandLine; });
    SetAnotherCopyCheck([this] { return anotherCopy; });
    // The screen is always 1024 wide, which is the LeftC that placement falls back to.
    SetScreenInfoSource([this] { return ScreenInfo{QRect(0, 0, 1024, 768), dpi.x, dpi.y}; });
    SetProcessTable(&processes);
    SetShellOpener([this](const QString& path) {
      opened << path;
      events.push_back("open");
      return true;
    });
    processes.trail = &events;
    SetLoginWindowOpener([this] { ++openerCalls; });
  }
  void TearDown() override {
    SetCommandLineSource({});
    SetAnotherCopyCheck({});
    SetScreenInfoSource({});
    SetProcessTable(nullptr);
    SetShellOpener({});
    SetLoginWindowOpener({});
    ProgramFixture::TearDown();
  }
  QString stamp() const { return "[261214-093015.042]"; }
};

// A flag becomes -1 only for a whole token split by spaces and matched without case. Commas, tabs,
// quotes, a slash or "=1" leave it 0, while extra spaces, duplicates and unknown words do no harm.
TEST_F(StartUpTest, CommandLineTable) {
  struct Case {
    const char* line;
    int32_t progTest, developerMode;
  } cases[] = {
      {"-progtest -developermode", -1, -1}, {"-PROGTEST", -1, 0},          {"-progtest,-developermode", 0, 0},
      {"-progtest  -developermode", -1, -1}, {" -DeveloperMode ", 0, -1},  {"/progtest", 0, 0},
      {"-progtest=1", 0, 0},                 {"\"-progtest\"", 0, 0},        {"", 0, 0},
      {"x -developermode -progtest -progtest", -1, -1},                      {"-progtest\t", 0, 0},
  };
  for (const Case& c : cases) {
    // Reset both so each case starts from 0 rather than from the previous case's result.
    gProgTest = gDeveloperMode = 0;
    commandLine = QString::fromUtf8(c.line);
    Main_Command_Argument_취득();
    EXPECT_EQ(gProgTest, c.progTest) << c.line;
    EXPECT_EQ(gDeveloperMode, c.developerMode) << c.line;
  }
}

// With dpi 120 by 144, 1440/120 gives 12 and 1440/144 gives 10, so X follows the horizontal dpi.
// The log then holds only a 40-character rule and the version line, and no box, end or shell open
// happens.
TEST_F(StartUpTest, BannerIsTheOnlyTwoLinesAndStartUpFillsTheSharedState) {
  dpi = {120, 144};
  Main();
  EXPECT_EQ(logLines(), (QStringList{stamp() + QString(40, '='), stamp() + "Version: 1.0.0.0 #19"}));
  EXPECT_EQ(gVersion, "1.0.0.0 #19");
  EXPECT_EQ(gTwipsPerPixelX, 12);
  EXPECT_EQ(gTwipsPerPixelY, 10);
  EXPECT_EQ(gSep, QString(QChar(0x25C8)));
  EXPECT_EQ(gSkinPath, folder() + "/skin");
  EXPECT_EQ(gSoundPath, folder() + "/sound");
  EXPECT_EQ(openerCalls, 1);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(endCount, 0);
  EXPECT_TRUE(opened.isEmpty());
}

// LeftC falls back to the screen width 1024 when the file, the key or its value is missing, but a
// non-number such as "abc" gives 0. "1,280" reads as 1280, and " -300 " reads as -300.
// UseDualMonitor becomes -1 only for 1 or +1; true, 2, -1 and 0 all leave it 0.
TEST_F(StartUpTest, PlacementTable) {
  struct Case {
    const char* cfg;  // nullptr: no configuration file
    int16_t dual;
    int32_t leftC, topC, leftO, topO;
  } cases[] = {
      {nullptr, 0, 1024, 0, 0, 0},
      {"[Set]\r\n", 0, 1024, 0, 0, 0},
      {"[Set]\r\nLeftC=\r\nUseDualMonitor=1\r\n", -1, 1024, 0, 0, 0},
      {"[Set]\r\nLeftC=0\r\nUseDualMonitor=+1\r\nTopC=5\r\nLeftO=-7\r\nTopO=9\r\n", -1, 0, 5, -7, 9},
      {"[Set]\r\nLeftC=1,280\r\nUseDualMonitor=true\r\n", 0, 1280, 0, 0, 0},
      {"[Set]\r\nLeftC= -300 \r\nUseDualMonitor=2\r\n", 0, -300, 0, 0, 0},
      {"[Set]\r\nLeftC=abc\r\nUseDualMonitor=-1\r\n", 0, 0, 0, 0, 0},
      {"[Set]\r\nUseDualMonitor=0\r\n", 0, 1024, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Remove the file first so an earlier case's file cannot leak into a nullptr case.
    QFile::remove(pathOf("Mirodel.cfg"));
    if (c.cfg) writeFile("Mirodel.cfg", c.cfg);
    Main();
    const char* label = c.cfg ? c.cfg : "(no file)";
    EXPECT_EQ(gUseDualMonitor, c.dual) << label;
    EXPECT_EQ(gLeftC, c.leftC) << label;
    EXPECT_EQ(gTopC, c.topC) << label;
    EXPECT_EQ(gLeftO, c.leftO) << label;
    EXPECT_EQ(gTopO, c.topO) << label;
  }
}

// The refusal box shows before anything is logged, and its text is logged only afterwards, right
// before the program ends. No window opens and no form loads.
TEST_F(StartUpTest, SecondCopyShowsTheBoxThenLogsThenEndsWithoutAWindow) {
  anotherCopy = true;
  const QString text = QStringLiteral("이미 실행중이어서 종료합니다!");
  // Records the log size at the moment the box shows, which proves the box comes first.
  SetMessageHandler([&](const QString& t, MsgIcon icon) {
    events.push_back("box:" + t + (icon == MsgIcon::Critical ? ":critical" : ""));
    events.push_back("log lines:" + QString::number(logLines().size()));
  });
  SetEndProgramHandler([&] { events.push_back("end, log:" + logLines().join("|")); });
  Main();
  EXPECT_EQ(events, (std::vector<QString>{"box:" + text + ":critical", "log lines:0", "end, log:" + stamp() + text}));
  EXPECT_EQ(openerCalls, 0);
  EXPECT_EQ(LoadedFormCount(), 0);
  EXPECT_TRUE(gVersion.isEmpty());  // nothing after the refusal ran
}

// A running sibling is killed and restarted only when this executable's base name is exactly
// Dorvask, with case mattering, UseDualMonitor is 1, and a Tessaro file sits in the program
// folder. With no running copy it is just started, and with no file nothing happens. The process
// named "tessaro" in lower case still counts as the running copy.
TEST_F(StartUpTest, SiblingRestartTable) {
  struct Case {
    const char* exeName;
    const char* dual;
    bool fileThere;
    int32_t runningPid;  // 0: not running
    bool expectKill, expectStart;
  } cases[] = {
      {"Dorvask", "1", true, 4321, true, true},  {"Dorvask", "1", true, 0, false, true},
      {"Dorvask", "1", false, 4321, false, false}, {"Dorvask", "0", true, 4321, false, false},
      {"dorvask", "1", true, 4321, false, false}, {"Tessaro", "1", true, 4321, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.exeName) + " dual=" + c.dual + " file=" + (c.fileThere ? "yes" : "no") +
                 " pid=" + std::to_string(c.runningPid));
    // A fresh folder per case keeps the earlier case's Tessaro file and log from lingering.
    QDir(folder()).removeRecursively();
    QDir().mkpath(folder());
    SetExecutableBaseName(c.exeName);
    writeFile("Mirodel.cfg", QByteArray("[Set]\r\nUseDualMonitor=") + c.dual + "\r\n");
    if (c.fileThere) writeFile("Tessaro", "x");
    // Dorvask itself is listed as pid 101 and must never be the one killed.
    processes.entries = {{100, "bash"}, {101, "Dorvask"}};
    if (c.runningPid) processes.entries.push_back({c.runningPid, "tessaro"});
    processes.killed.clear();
    opened.clear();
    events.clear();
    Main();
    EXPECT_EQ(processes.killed, c.expectKill ? std::vector<int32_t>{c.runningPid} : std::vector<int32_t>{});
    // The file starts again only once the old copy is seen gone, or the new one would refuse to run.
    if (c.expectKill) {
      EXPECT_EQ(events, (std::vector<QString>{"kill 4321", "gone? 4321", "open"}));
    }
    EXPECT_EQ(opened, c.expectStart ? QStringList{folder() + "/Tessaro"} : QStringList{});
    QStringList expectedLog{stamp() + QString(40, '='), stamp() + "Version: 1.0.0.0 #19"};
    if (c.expectKill) expectedLog << stamp() + "Prepare ... kill Tessaro (PID 4321)";
    EXPECT_EQ(logLines(), expectedLog);
  }
}

TEST_F(StartUpTest, RetentionRunsForEveryPatternBeforeTheLoginWindow) {
  // The seven kinds of log start-up prunes, and one it leaves alone.
  const QStringList pruned{"", "_XmlHttp", "_WinHttp", "_WinHttp_1", "_WinHttp_2", "_WinHttp_3", "_WinHttp_4"};
  const QString untouched = "_WinHttp_5";
  // Every kind gets 23 dated files, 251101 to 251123.
  for (int day = 1; day <= 23; ++day)
    for (const QString& suffix : pruned + QStringList{untouched})
      writeFile(QStringLiteral("2511%1%2.log").arg(day, 2, 10, QChar('0')).arg(suffix), "x");
  int filesAtLogin = -1;
  SetLoginWindowOpener([&] { filesAtLogin = int(QDir(folder()).entryList(QDir::Files).size()); });
  Main();
  // Main log: 23 old plus today's, 21 stay; every other kind: 23, 21 stay.
  EXPECT_FALSE(QFile::exists(pathOf("251103.log")));
  EXPECT_TRUE(QFile::exists(pathOf("251104.log")));
  EXPECT_TRUE(QFile::exists(pathOf("261214.log")));
  for (const QString& suffix : pruned.mid(1)) {
    EXPECT_FALSE(QFile::exists(pathOf("251102" + suffix + ".log"))) << suffix.toStdString();
    EXPECT_TRUE(QFile::exists(pathOf("251103" + suffix + ".log"))) << suffix.toStdString();
  }
  EXPECT_TRUE(QFile::exists(pathOf("251101" + untouched + ".log")));
  // Seven pruned kinds times 21, plus the 23 untouched files, makes 170, counted when the login
  // window opens, so pruning is already done by then.
  EXPECT_EQ(filesAtLogin, 7 * 21 + 23);
}

// Outside test mode the first failing step, 30 with no screen, logs a stamped error line plus an
// indented detail and ends Main before the banner or the login window. With -progtest each failing
// statement is logged and passed over: steps 30 and 31 each log two lines, then the banner
// follows, making six.
TEST_F(StartUpTest, AFailingStepIsLoggedAndLeavesMainOutsideTestMode) {
  SetScreenInfoSource([]() -> std::optional<ScreenInfo> { return std::nullopt; });
  Main();
  EXPECT_EQ(logLines(), (QStringList{stamp() + "e)StartUp->Main[Erl:=30, Eno:=5]", "   No screen"}));
  EXPECT_EQ(openerCalls, 0);

  commandLine = "-progtest";
  // Deleting today's log lets the second run's lines be counted from zero.
  QFile::remove(pathOf("261214.log"));
  Main();
  const QStringList lines = logLines();
  ASSERT_EQ(lines.size(), 6);
  EXPECT_EQ(lines[0], stamp() + "e)StartUp->Main[Erl:=30, Eno:=5]");
  EXPECT_EQ(lines[2], stamp() + "e)StartUp->Main[Erl:=31, Eno:=5]");
  EXPECT_EQ(lines[5], stamp() + "Version: 1.0.0.0 #19");
  // A failed statement sets nothing: no window unit is made up from a screen that was not read.
  EXPECT_EQ(gTwipsPerPixelX, 0);
  EXPECT_EQ(gTwipsPerPixelY, 0);
  // The count covers both runs, and the first run added none.
  EXPECT_EQ(openerCalls, 1);  // test mode goes on to the login window
}

// Divides 1440 by the dpi and rounds half to even. For example, 192 gives 7.5 and rounds to 8, 320
// gives 4.5 and rounds to 4, 2880/11 gives 5.5 and rounds to 6, and 100 gives 14.4 and rounds to
// 14. A dpi of 0 throws rather than dividing.
TEST(WindowUnits, TwipsPerPixelRoundsHalfToEven) {
  const std::pair<double, int32_t> cases[] = {{96, 15}, {120, 12}, {144, 10}, {72, 20}, {192, 8}, {320, 4}, {100, 14}, {2880.0 / 11, 6}};
  for (const auto& [dpi, twips] : cases) EXPECT_EQ(TwipsPerPixel(dpi), twips) << dpi;
  EXPECT_THROW(TwipsPerPixel(0), RuntimeError);
}
}  // namespace
