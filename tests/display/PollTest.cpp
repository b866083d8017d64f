// One poll and the poll timer's tick against a scripted service and a recording display: what
// is shown, cleared, announced and acknowledged, and what the logs say.
#include <gtest/gtest.h>

#include "ScriptedService.h"
#include "TestKit.h"
#include "config/ConfigKeys.h"
#include "config/Configuration.h"
#include "display/layout/NoticeLayout.h"
#include "display/poll/WaitingListPoll.h"
#include "log/ErrorHandler.h"
#include "platform/ProgramFolder.h"
#include "state/ProgramState.h"

namespace {
// The three service pages one poll can reach: the notice switch, the waiting lists, and the
// acknowledgement of a call.
const QString kLoading = QStringLiteral("/program/waitloading.php");
const QString kWaitLoad = QStringLiteral("/program/WaitLoad.php");
const QString kWaitCheck = QStringLiteral("/program/waitcheck.php");

// A display that records what the poll asks of it. Setting the call's identifier counts as an
// announcement when it changes the identifier and the tag is set, as the real trigger does.
class RecordingDisplay final : public PollDisplay {
 public:
  // Only this board is written by the poll, so the tests read what was shown from it.
  Board shown;
  // Cleared by a test to mimic the display being unloaded partway through a poll.
  bool loaded = true;
  int listShows = 0, callShows = 0;
  std::vector<QString> announced;       // the number tag of each announcement
  std::optional<bool> noticeVisible;    // nothing until the poll says
  const NoticeLayout* noticePlacement = nullptr;
  // Runs inside an announcement, letting a test act while the poll is still under way.
  std::function<void()> duringAnnouncement;
  bool noticeFails = false;  // its picture cannot be shown

  bool isDisplayLoaded() const override { return loaded; }
  Board& board() override { return shown; }
  void showLists() override { ++listShows; }
  // With noticeFails set, this throws the way a picture that cannot be shown would, so a test can
  // check that the poll goes on past the failure.
  void showNotice(const NoticeLayout* placement) override {
    if (noticeFails) throw RuntimeError(481, QStringLiteral("Invalid picture"));
    noticeVisible = true;
    noticePlacement = placement;
  }
  void hideNotice() override { noticeVisible = false; }
  void showCall() override { ++callShows; }
  // An unchanged identifier is not announced again; that is what makes a call repeated across
  // polls sound only once.
  void setCallIdentifier(const QString& identifier) override {
    if (shown.call.identifier == identifier) return;
    shown.call.identifier = identifier;
    if (shown.call.tag.isEmpty()) return;
    announced.push_back(shown.call.tag);
    if (duringAnnouncement) duringAnnouncement();
  }
};

class PollTest : public ProgramFixture {
 protected:
  // Its tick value stands in for elapsed time, so a test moves it forward by 10000 to reach the
  // next poll interval.
  FakeClock clock;
  ScriptedService service;
  RecordingDisplay display;

  void SetUp() override {
    ProgramFixture::SetUp();
    SetClock(&clock);
    SetHttpTransport(&service);
    gBaseURL = QStringLiteral("http://shop.test");
    gLoginID = QStringLiteral("shop");
    // A password with a space and an ampersand, so the form encoding shows up in request bodies as
    // pa+ss%261.
    gLoginPW = QStringLiteral("pa ss&1");
    display.LoadIntervalMs = 10000;
    // The !$#crlf!$# marker turns into a CR LF line break in the call's message.
    WriteSetting(cfg::calltext, QStringLiteral("호출되었습니다.!$#crlf!$#카운터로 오세요"));
  }
  // Detaches the scripted service before the fixture ends, so nothing later sends through it.
  void TearDown() override {
    SetHttpTransport(nullptr);
    ProgramFixture::TearDown();
  }
  // Runs one whole poll directly, skipping the timer's check of whether a poll is due.
  void poll() { Load_웨이팅(display); }
};

// One waiting row (1001) and two called entries that share the big number 1234, told apart by
// their small numbers 1234-1 and 1234-2.
const QString kTwoCalled = QStringLiteral(
    "<menubrrs>phone[1001]phone</menubrrs>"
    "<menubrrs3>phone[1234]phonenums[77]numsphone2[1234-1]phone2</menubrrs3>"
    "<menubrrs3>phone[1234]phonenums[78]numsphone2[1234-2]phone2</menubrrs3>");
// Adds a call: phone becomes the number and the tag (5678), num is sent as checknum (42), and nums
// becomes the identifier (88).
const QString kWithCall = kTwoCalled + QStringLiteral("<menubrrs2>phone[5678]phonenum[42]numnums[88]nums</menubrrs2>");

TEST_F(PollTest, AChangedAnswerIsLoggedInFullAndTheSameOneShortly) {
  service.answer(kLoading, QStringLiteral("WaitDirectin[N]WaitDirectin\n\n\n"));
  service.answer(kWaitLoad, kTwoCalled);
  // The first poll logs both answers in full. In the second, the notice answer is again in full,
  // but the unchanged list answer is logged as one line saying it is the same as before.
  poll();
  clock.tickValue += 10000;
  poll();

  EXPECT_EQ(logLines(), QStringList{"[261214-093015.042]Load_웨이팅(2) ... http://shop.test/program/WaitLoad.php?ID=shop&PassWord=****"});
  const QStringList lines = logLines("_WinHttp_1");
  const QStringList expected = {
      "[261214-093015.042]Load_웨이팅(1) ... http://shop.test/program/waitloading.php?ID=shop&PassWord=****",
      "[261214-093015.042]Load_웨이팅(1) ... ResponseStr:",
      "WaitDirectin[N]WaitDirectin\n",  // runs of line breaks collapsed
      "[261214-093015.042]Load_웨이팅(2) ... http://shop.test/program/WaitLoad.php?ID=shop&PassWord=****",
      "[261214-093015.042]Load_웨이팅(2) ... ResponseStr:",
      kTwoCalled,
      "[261214-093015.042]Load_웨이팅(1) ... http://shop.test/program/waitloading.php?ID=shop&PassWord=****",
      "[261214-093015.042]Load_웨이팅(1) ... ResponseStr:",
      "WaitDirectin[N]WaitDirectin\n",
      "[261214-093015.042]Load_웨이팅(2) ... ResponseStr: 직전과 동일. 0ms 걸림.",
  };
  EXPECT_EQ(lines, expected);
  // Request 0 is the notice page and request 1 the list page, posted with the form-encoded
  // password.
  EXPECT_EQ(service.requests[1].body, "ID=shop&PassWord=pa+ss%261");
  // The unchanged answer is shown in full all the same.
  EXPECT_EQ(display.listShows, 2);
  EXPECT_EQ(display.shown.cells[1].small, "1234-2");
  EXPECT_EQ(gLastWaitLoadResponse, kTwoCalled);
}

// The remembered previous answer starts out empty, so an empty answer counts as unchanged and
// leaves the main log empty.
TEST_F(PollTest, AnEmptyFirstAnswerEqualsTheEmptyPreviousOne) {
  service.answer(kWaitLoad, QString());
  poll();
  EXPECT_TRUE(logLines().isEmpty());
  EXPECT_TRUE(logLines("_WinHttp_1").last().endsWith("ResponseStr: 직전과 동일. 0ms 걸림."));
}

// Each of the three polls acknowledges 42 again, but the identifier stays 88, so there is only one
// announcement.
TEST_F(PollTest, TheSameCallInThreePollsIsAnnouncedOnceAndAcknowledgedEachTime) {
  service.answer(kWaitLoad, kWithCall);
  for (int i = 0; i < 3; ++i) {
    poll();
    clock.tickValue += 10000;
  }
  EXPECT_EQ(display.announced, std::vector<QString>{"5678"});
  const auto acks = service.requestsTo(kWaitCheck);
  ASSERT_EQ(acks.size(), 3u);
  for (const auto& ack : acks) EXPECT_EQ(ack.body, "ID=shop&PassWord=pa+ss%261&checknum=42");
  EXPECT_EQ(display.shown.call.message, "호출되었습니다.\r\n카운터로 오세요");
  EXPECT_EQ(display.shown.call.number, "5678");
  EXPECT_EQ(display.shown.call.tag, "5678");
  EXPECT_EQ(display.shown.call.identifier, "88");
  const QStringList lines = logLines("_WinHttp_1");
  EXPECT_TRUE(lines.contains("[261214-093015.042]tocheck() ... http://shop.test/program/waitcheck.php?ID=shop&PassWord=****&checknum=42"));
  EXPECT_TRUE(lines.contains("[261214-093015.042]tocheck() ... ResponseStr:"));
}

TEST_F(PollTest, TheAcknowledgementFollowsTheAnnouncement) {
  service.answer(kWaitLoad, kWithCall);
  size_t requestsDuringAnnouncement = 0;
  display.duringAnnouncement = [&] { requestsDuringAnnouncement = service.requests.size(); };
  poll();
  // Two requests had gone out by the time of the announcement (notice and list); the
  // acknowledgement is the third, sent after it.
  EXPECT_EQ(requestsDuringAnnouncement, 2u);
  EXPECT_EQ(service.requests.size(), 3u);
}

// The answers are served in order. In the second, the call's own entry is gone but 5678 is still
// among the called, so the call stays on screen; the third answer removes it.
TEST_F(PollTest, ACallLeavesTheScreenOnlyOnceItHasLeftTheCalledList) {
  service.answer(kWaitLoad, kWithCall + QStringLiteral("<menubrrs3>phone[5678]phonenums[88]nums</menubrrs3>"));
  service.answer(kWaitLoad, kTwoCalled + QStringLiteral("<menubrrs3>phone[5678]phonenums[88]nums</menubrrs3>"));
  service.answer(kWaitLoad, kTwoCalled);
  poll();
  poll();
  EXPECT_EQ(display.shown.call.number, "5678") << "still among the called";
  poll();
  EXPECT_EQ(display.shown.call.number, "");
  EXPECT_EQ(display.shown.call.message, "");
  EXPECT_EQ(display.shown.call.tag, "");
  EXPECT_EQ(display.shown.call.identifier, "");
  EXPECT_EQ(display.announced.size(), 1u) << "clearing makes no sound";
  EXPECT_EQ(service.requestsTo(kWaitCheck).size(), 1u);
}

// With an empty num there is nothing to acknowledge, so the entry is treated as no call at all.
TEST_F(PollTest, ACallWithoutNumToAcknowledgeIsNoCall) {
  service.answer(kWaitLoad, QStringLiteral("<menubrrs2>phone[5678]phonenum[]numnums[3]nums</menubrrs2>"));
  poll();
  EXPECT_TRUE(display.announced.empty());
  EXPECT_TRUE(service.requestsTo(kWaitCheck).empty());
  // The new display's "0" is cleared, since no cell keeps it.
  EXPECT_EQ(display.shown.call.identifier, "");
}

// An entry without nums is still announced once, and the next answer, which has no call entry,
// clears it.
TEST_F(PollTest, ACallShownWithoutIdentifierIsClearedByTheNextPollWithoutACall) {
  service.answer(kWaitLoad, QStringLiteral("<menubrrs2>phone[5678]phonenum[9]num</menubrrs2>"));
  service.answer(kWaitLoad, kTwoCalled);
  poll();
  EXPECT_EQ(display.announced, std::vector<QString>{"5678"});
  EXPECT_EQ(display.shown.call.number, "5678");
  poll();
  EXPECT_EQ(display.shown.call.number, "");
  EXPECT_EQ(display.shown.call.tag, "");
  EXPECT_EQ(display.announced.size(), 1u);
}

// First no answer at all, then a 503 failure. In both cases the board and the call stay as they
// were.
TEST_F(PollTest, AServiceOutageKeepsTheScreenUntilTheServiceIsBack) {
  service.answer(kWaitLoad, kWithCall);
  poll();
  const Board before = display.shown;
  service.clear(kWaitLoad);  // no answer at all
  clock.tickValue += 10000;
  poll();
  service.answer(kWaitLoad, HttpResult{QStringLiteral("<html>Service Unavailable</html>"), 503, false});
  clock.tickValue += 10000;
  poll();
  EXPECT_EQ(display.shown.cells, before.cells);
  EXPECT_EQ(display.shown.rows, before.rows);
  EXPECT_EQ(display.shown.call.identifier, "88");
  EXPECT_EQ(service.requestsTo(kWaitCheck).size(), 1u) << "nothing acknowledged during the outage";
  // The poll's time mark moves forward even when the poll fails, so retries come no faster than
  // the interval.
  EXPECT_EQ(display.LastLoadTick, clock.tickValue) << "the next try comes one interval later";
  EXPECT_EQ(logLines("_WinHttp_1").last(), "<html>Service Unavailable</html>") << "logged as usual";

  service.clear(kWaitLoad);
  service.answer(kWaitLoad, QStringLiteral("<menubrrs>phone[2002]phone</menubrrs>"));
  clock.tickValue += 10000;
  // Once the service answers again, the new lists replace the old ones, and the call, no longer
  // among the called, leaves the screen.
  poll();
  EXPECT_EQ(display.shown.rows[0], "2002");
  EXPECT_EQ(display.shown.cells[0].number, "");
  EXPECT_EQ(display.shown.call.number, "") << "the call is gone from the called list now";
}

// "OK" carries no records, so every row and cell is emptied and the call is cleared.
TEST_F(PollTest, AWorkingServiceWithNoRecordsEmptiesTheLists) {
  service.answer(kWaitLoad, kWithCall);
  service.answer(kWaitLoad, QStringLiteral("OK"));
  poll();
  poll();
  for (const GridCell& cell : display.shown.cells) EXPECT_EQ(cell, GridCell{});
  EXPECT_EQ(display.shown.rows[0], "");
  EXPECT_EQ(display.shown.call.identifier, "");
}

// Only an upper-case Y shows the notice. When the field is missing entirely, the notice keeps its
// last state; an empty or lower-case value hides it.
TEST_F(PollTest, TheNoticeFollowsTheSwitchAndAMissingFieldLeavesIt) {
  struct Step {
    const char* loadingAnswer;
    bool visible;
  } steps[] = {{"WaitDirectin[Y]WaitDirectin", true}, {"", true},  {"WaitDirectin[y]WaitDirectin", false},
               {"WaitDirectin[Y]WaitDirectin", true}, {"WaitDirectin[]WaitDirectin", false}, {"x", false}};
  // Layout 2 gives the 1920x1080 placement checked below.
  gScreenSize = 2;
  for (const Step& step : steps) {
    service.clear(kLoading);
    service.answer(kLoading, QString::fromUtf8(step.loadingAnswer));
    poll();
    EXPECT_EQ(display.noticeVisible, step.visible) << step.loadingAnswer;
  }
  service.clear(kLoading);
  service.answer(kLoading, QStringLiteral("WaitDirectin[Y]WaitDirectin"));
  poll();
  ASSERT_NE(display.noticePlacement, nullptr);
  EXPECT_EQ(display.noticePlacement->width, 1920);
  EXPECT_EQ(display.noticePlacement->height, 1080);
  EXPECT_EQ(QString::fromLatin1(display.noticePlacement->picture), "0105b3.gif");
  EXPECT_EQ(display.noticePlacement->closeLeft, 1810);

  gScreenSize = 7;  // unknown layout: shown where it stands
  poll();
  EXPECT_EQ(display.noticeVisible, true);
  EXPECT_EQ(display.noticePlacement, nullptr);
}

// The notice throws 481 partway through the poll, yet the lists are shown and the call is
// announced and acknowledged. The main log gains the step's error line ahead of the usual URL
// line.
TEST_F(PollTest, AFailingStepInTheMiddleIsPassedOverWithALineOfTheMainLog) {
  service.answer(kLoading, QStringLiteral("WaitDirectin[Y]WaitDirectin"));
  service.answer(kWaitLoad, kWithCall);
  display.noticeFails = true;
  poll();
  EXPECT_EQ(display.listShows, 1);
  EXPECT_EQ(display.announced, std::vector<QString>{"5678"});
  EXPECT_EQ(service.requestsTo(kWaitCheck).size(), 1u);
  EXPECT_EQ(logLines(), (QStringList{"[261214-093015.042]w)frmAlarm->Load_웨이팅[Erl:=6, Eno:=481]", "   Invalid picture",
                                     "[261214-093015.042]Load_웨이팅(2) ... http://shop.test/program/WaitLoad.php?ID=shop&PassWord=****"}));
}

// With developer and test mode both on, a test pattern fills the board, the preset call keeps its
// identifier 9, the time mark stays at 0, and no acknowledgement is sent.
TEST_F(PollTest, TestPatternInDeveloperAndTestModeWithoutStamp) {
  gDeveloperMode = gProgTest = -1;
  display.shown.call = {"m", "12", "12", "9"};
  service.answer(kWaitLoad, kWithCall);
  poll();
  EXPECT_EQ(display.shown.rows[9], "4444");
  EXPECT_EQ(display.shown.cells[24], (GridCell{"2222", "", "3333", ""}));
  EXPECT_EQ(display.shown.call.identifier, "9");
  EXPECT_EQ(display.LastLoadTick, 0u);
  EXPECT_TRUE(service.requestsTo(kWaitCheck).empty());
}

// LoopTimerDoing marks a poll in progress. Ticks during that poll are refused, each with a log
// line; once it ends the mark is back to 0, and a tick polls only after a full interval from the
// last time mark.
TEST_F(PollTest, TheTickPollsWhenDueAndRefusesWhileAPollRuns) {
  service.answer(kWaitLoad, kWithCall);
  int refusedInside = 0;
  display.duringAnnouncement = [&] {
    // Ticks during the announcement's wait: each is refused with its line; no second poll.
    for (int i = 0; i < 3; ++i) LoopTimer_Timer(display);
    refusedInside = int(logLines().filter("LoopTimer_Timer ... LoopTimerDoing으로 미처리").size());
  };
  LoopTimer_Timer(display);  // the first tick polls at once
  EXPECT_EQ(refusedInside, 3);
  EXPECT_EQ(service.requestsTo(kWaitLoad).size(), 1u);
  EXPECT_EQ(display.LoopTimerDoing, 0);
  EXPECT_EQ(display.LastLoadTick, clock.tickValue);

  // 100 ms after the poll it is not yet due; 9900 ms more makes exactly the 10000 ms interval, and
  // that tick polls.
  clock.tickValue += 100;
  LoopTimer_Timer(display);  // 100 ms later: not due
  EXPECT_EQ(service.requestsTo(kWaitLoad).size(), 1u);
  clock.tickValue += 9900;
  LoopTimer_Timer(display);
  EXPECT_EQ(service.requestsTo(kWaitLoad).size(), 2u);
  EXPECT_EQ(logLines().filter("미처리").size(), 3);
}

// Only one display exists at a time, but the one that the settings window makes can tick while
// the poll of the display it replaced is still under way: no second poll starts anywhere, and the
// new display's own mark stays clear, so its first tick after that poll polls at once.
TEST_F(PollTest, NoPollStartsWhileAnotherDisplaysPollIsUnderWay) {
  service.answer(kWaitLoad, kWithCall);
  RecordingDisplay next;
  next.LoadIntervalMs = 10000;
  size_t requestsBefore = 0, requestsAfter = 0;
  // The replaced display is marked unloaded, and the new one ticks three times while the old
  // poll's announcement is still running.
  display.duringAnnouncement = [&] {
    display.loaded = false;
    requestsBefore = service.requests.size();
    for (int i = 0; i < 3; ++i) LoopTimer_Timer(next);
    requestsAfter = service.requests.size();
    // The refusal leaves the new display's own in-progress mark clear.
    EXPECT_EQ(next.LoopTimerDoing, 0);
  };
  LoopTimer_Timer(display);
  EXPECT_EQ(requestsAfter, requestsBefore) << "a second poll started inside the first";
  EXPECT_TRUE(next.announced.empty());
  const QStringList refused = logLines().filter("LoopTimer_Timer ... ");
  EXPECT_EQ(refused, QStringList(3, "[261214-093015.042]LoopTimer_Timer ... 앞 화면의 조회가 끝나지 않아 미처리"));
  // The first poll acknowledged its call before anything of the next display went out.
  ASSERT_EQ(service.requests.size(), 3u);
  EXPECT_EQ(service.requests[2].path, kWaitCheck);

  // The first poll used requests 0 to 2. This tick sends 3 (notice), 4 (lists) and 5
  // (acknowledgement).
  LoopTimer_Timer(next);
  ASSERT_EQ(service.requests.size(), 6u) << "the next display's first tick after that poll polls";
  EXPECT_EQ(service.requests[4].path, kWaitLoad);
}

// After the announcement the unloaded display is not shown anything more, but the acknowledgement
// still goes out and is logged.
TEST_F(PollTest, ADisplayUnloadedDuringTheAnnouncementIsLeftAloneAndTheCallStillAcknowledged) {
  service.answer(kWaitLoad, kWithCall);
  display.duringAnnouncement = [&] { display.loaded = false; };
  const int callShows = display.callShows;
  poll();
  EXPECT_EQ(service.requestsTo(kWaitCheck).size(), 1u);
  EXPECT_EQ(display.callShows, callShows + 1) << "nothing shown after the announcement";
  EXPECT_TRUE(logLines("_WinHttp_1").contains("[261214-093015.042]tocheck() ... ResponseStr:"));
}
}  // namespace
