/*
 * Tests WriteLog and the error-log helpers against a fake clock installed with SetClock. Each log
 * line starts with a stamp taken from the clock. Lines are written in CP949, end in CRLF, and go
 * to a file named from the date plus an optional suffix. ErrorHandler runs numbered steps and logs
 * any failure as "e)". Outside test mode it stops the later steps; in test mode it lets them go
 * on. Skipping logs a failure as "w)" and always goes on. When no file handle is free, WriteLog
 * shows one message box per run instead of one per line.
 */
#include <QFile>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <stdexcept>
#include <vector>

#include "TestKit.h"
#include "log/ErrorHandler.h"
#include "log/Log.h"
#include "platform/ProgramFolder.h"
#include "state/ProgramState.h"
#include "text/AnsiText.h"

namespace {
class LogTest : public ProgramFixture {
 protected:
  // The clock is installed in SetUp, so every test reads this time unless it sets its own.
  FakeClock clock;
  void SetUp() override {
    ProgramFixture::SetUp();
    SetClock(&clock);
  }
};

TEST_F(LogTest, LineIsStampedAndWrittenInCp949WithCrLf) {
  clock.time = QDateTime(QDate(2026, 3, 7), QTime(8, 5, 9, 7));
  WriteLog(QStringLiteral("로그인 성공 똠양꿍"));
  WriteLog(QStringLiteral("x"), QStringLiteral("_WinHttp"));
  // The expected file content is raw CP949 bytes, not UTF-8, behind the stamp.
  EXPECT_EQ(readFile("260307.log"),
            "[260307-080509.007]" + QByteArray::fromHex("B7CE B1D7 C0CE 20 BCBA B0F8 20 8C63 BEE7 B2E1") + "\r\n");
  // The suffix goes between the date and ".log".
  EXPECT_EQ(readFile("260307_WinHttp.log"), QByteArray("[260307-080509.007]x\r\n"));
}

TEST_F(LogTest, MultiLineMessageContinuesWithoutStamp) {
  clock.time = QDateTime(QDate(2026, 12, 31), QTime(23, 0, 0, 999));
  // Only the first line of a multi-line message carries the stamp. "second" follows on its own
  // line without one.
  WriteLog(QStringLiteral("first\r\nsecond"));
  WriteLog(QStringLiteral("third"));
  EXPECT_EQ(readFile("261231.log"), QByteArray("[261231-230000.999]first\r\nsecond\r\n[261231-230000.999]third\r\n"));
}

// The stamp and the file's date are two readings of the clock, the date taken after the stamp.
TEST_F(LogTest, ALineStampedJustBeforeMidnightCanLandInTheNextDaysFile) {
  class MidnightClock final : public Clock {
   public:
    // The first reading goes to the stamp and the second to the file name. After that the last
    // reading repeats.
    std::vector<QDateTime> readings{QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 999)),
                                    QDateTime(QDate(2027, 1, 1), QTime(0, 0, 0, 0))};
    uint32_t tick() override { return 0; }
    QDateTime now() override {
      const QDateTime t = readings.front();
      if (readings.size() > 1) readings.erase(readings.begin());
      return t;
    }
  } midnight;
  SetClock(&midnight);
  WriteLog(QStringLiteral("late"));
  // The line keeps its stamp from the old day but lands in the file named for the new day.
  EXPECT_EQ(readFile("270101.log"), QByteArray("[261231-235959.999]late\r\n"));
  EXPECT_FALSE(QFile::exists(pathOf("261231.log")));
}

TEST_F(LogTest, UnwritableFolderLosesTheLineQuietly) {
  // Pointing the program folder at a folder that does not exist makes every open fail. No message
  // box is shown.
  SetProgramFolder(folder() + "/missing");
  WriteLog(QStringLiteral("lost"));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(LogTest, NoFreeFileHandleShowsItsBoxOncePerRun) {
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit none = saved;
  // With a limit of zero, no new file can be opened.
  none.rlim_cur = 0;  // every open now fails for want of a file handle
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
  for (int i = 0; i < 3; ++i) WriteLog(QStringLiteral("timer line"));
  // The limit is restored before any assertion, so a failing check cannot leave the process unable
  // to open files.
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
  ASSERT_EQ(boxes.size(), 1u);  // a box for every timer's line would stack up and freeze the display
  EXPECT_EQ(boxes[0].text, QString::fromUtf8(kNoFileNumberMessage));
  EXPECT_EQ(boxes[0].icon, MsgIcon::Critical);
  EXPECT_TRUE(logLines().isEmpty());
}

TEST(ErrorLogLines, Layouts) {
  // The default prefix is "e)". The message follows on a second line after CRLF and three spaces.
  EXPECT_EQ(ErrorLogLine("StartUp", "Main", 30, 53, "File not found"),
            QStringLiteral("e)StartUp->Main[Erl:=30, Eno:=53]\r\n   File not found"));
  EXPECT_EQ(ErrorLogLine("StartUp", QStringLiteral("Main_Command_Argument_취득"), 0, -2147012889, "x", "E)"),
            QStringLiteral("E)StartUp->Main_Command_Argument_취득[Erl:=0, Eno:=-2147012889]\r\n   x"));
  // Process lookups use their own single-line layout, with the error number in parentheses after
  // the step.
  EXPECT_EQ(ProcessLookupErrorLine("Quorvane", 40, 5, "Invalid call"),
            QStringLiteral("E)lib_misc->IsProcessExist(sExeName:=Quorvane)[Erl:=40](Eno:=5)Invalid call"));
}

TEST_F(LogTest, ErrorHandlerLeavesOrContinuesByTestMode) {
  for (int32_t testMode : {0, -1}) {
    gProgTest = testMode;
    ErrorHandler handler("frmAlarm", "Form_Load");
    int ran = 0;
    // run returns false after a failure outside test mode, so && skips step 8. In test mode it
    // returns true and step 8 runs.
    const bool goOn = handler.run(7, [] { throw RuntimeError(13, "Type mismatch"); }) && handler.run(8, [&] { ++ran; });
    EXPECT_EQ(goOn, testMode != 0);
    EXPECT_EQ(ran, testMode != 0 ? 1 : 0);
    EXPECT_TRUE(handler.failed());
  }
  const QStringList lines = logLines();
  // Each mode logs one failure, and each failure takes two lines: the header and the indented
  // message.
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines[0], "[261214-093015.042]e)frmAlarm->Form_Load[Erl:=7, Eno:=13]");
  EXPECT_EQ(lines[1], "   Type mismatch");
}

// A failure passed over lets the procedure go on in either mode, and is one line of the log all
// the same, marked "w)".
TEST_F(LogTest, SkippingGoesOnAndLogsWhatItSwallowed) {
  for (int32_t testMode : {0, -1}) {
    gProgTest = testMode;
    ErrorHandler handler("frmAlarm", QStringLiteral("Load_웨이팅"));
    std::vector<int> ran;
    Skipping(handler, 5, [&] { ran.push_back(5); });
    Skipping(handler, 6, [] { throw RuntimeError(481, "Invalid picture"); });
    // A standard exception that is not a RuntimeError is logged with error number 5 and its what()
    // text.
    Skipping(handler, 7, [] { throw std::length_error("vector::_M_default_append"); });
    Skipping(handler, 8, [&] { ran.push_back(8); });
    EXPECT_EQ(ran, (std::vector<int>{5, 8}));
    // Failures passed over by Skipping do not mark the handler as failed.
    EXPECT_FALSE(handler.failed()) << "the procedure has not failed";
  }
  const QStringList once = {"[261214-093015.042]w)frmAlarm->Load_웨이팅[Erl:=6, Eno:=481]", "   Invalid picture",
                            "[261214-093015.042]w)frmAlarm->Load_웨이팅[Erl:=7, Eno:=5]", "   vector::_M_default_append"};
  EXPECT_EQ(logLines(), once + once);
}
}  // namespace
