// The waiting-list vocabulary and the board's decisions, without a window.
#include <gtest/gtest.h>

#include "TestKit.h"
#include "display/poll/Board.h"
#include "display/poll/WaitingList.h"

namespace {
// One answer as the service writes it: records of the three kinds, interleaved, with fields in
// varying order and a record that lacks its phone.
const QString kAnswer = QStringLiteral(
    "<menubrrs>phone[1001]phone</menubrrs>"
    "<menubrrs3>nums[77]numsphone[1234]phonephone2[1234-1]phone2</menubrrs3>"
    "<menubrrs>nums[5]nums</menubrrs>"
    "<menubrrs2>phone[5678]phonenum[42]numnums[88]nums</menubrrs2>"
    "<menubrrs>phone[1003]phone</menubrrs>"
    "<menubrrs3>phone[1234]phonenums[78]numsphone2[1234-2]phone2</menubrrs3>"
    "<menubrrs2>phone[9999]phonenum[43]numnums[89]nums</menubrrs2>"
    "<menubrrs3>phone[4321]phonenums[79]nums</menubrrs3>");

TEST(WaitingList, ReadsEachKindIntoItsSlotsInOrder) {
  const WaitingList list = ReadWaitingList(kAnswer);
  EXPECT_EQ(list.preparation[0], "1001");
  EXPECT_EQ(list.preparation[1], "");  // the record without phone keeps its slot
  EXPECT_EQ(list.preparation[2], "1003");
  EXPECT_EQ(list.preparation[3], "");
  EXPECT_EQ(list.called[0].phone, "1234");
  EXPECT_EQ(list.called[0].nums, "77");
  EXPECT_EQ(list.called[0].phone2, "1234-1");
  EXPECT_EQ(list.called[1].phone2, "1234-2");
  EXPECT_EQ(list.called[2].phone, "4321");
  EXPECT_EQ(list.called[2].phone2, "");
  EXPECT_EQ(list.called[3].phone, "");
  // Only the first current-call record counts.
  EXPECT_EQ(list.call.phone, "5678");
  EXPECT_EQ(list.call.num, "42");
  EXPECT_EQ(list.call.nums, "88");
  EXPECT_TRUE(list.call.isCurrent());
}

TEST(WaitingList, RecordsBeyondTheLastSlotAreDropped) {
  QString answer;
  for (int i = 0; i < 11; ++i) answer += QStringLiteral("<menubrrs>phone[%1]phone</menubrrs>").arg(2000 + i);
  for (int i = 0; i < 26; ++i) answer += QStringLiteral("<menubrrs3>phone[%1]phone</menubrrs3>").arg(3000 + i);
  const WaitingList list = ReadWaitingList(answer);
  EXPECT_EQ(list.preparation[9], "2009");
  EXPECT_EQ(list.called[24].phone, "3024");
  EXPECT_FALSE(list.call.isCurrent());
}

TEST(WaitingList, ACallNeedsBothItsPhoneAndItsNum) {
  struct Case {
    const char* record;
    bool current;
  } cases[] = {
      {"<menubrrs2>phone[5678]phonenum[1]num</menubrrs2>", true},
      {"<menubrrs2>phone[5678]phonenum[]num</menubrrs2>", false},
      {"<menubrrs2>phone[5678]phone</menubrrs2>", false},
      {"<menubrrs2>num[1]numnums[3]nums</menubrrs2>", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadWaitingList(QString::fromUtf8(c.record)).call.isCurrent(), c.current) << c.record;
}

TEST(NoticeSwitch, OnlyACapitalYSwitchesItOnAndAMissingFieldSaysNothing) {
  struct Case {
    const char* answer;
    std::optional<bool> on;
  } cases[] = {
      {"WaitDirectin[Y]WaitDirectin", true},   {"WaitDirectin[N]WaitDirectin", false},
      {"WaitDirectin[y]WaitDirectin", false},  {"WaitDirectin[]WaitDirectin", false},
      {"WaitDirectin[Y ]WaitDirectin", false}, {"", std::nullopt},
      {"<html>503</html>", std::nullopt},      {"waitdirectin[Y]waitdirectin", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadNoticeSwitch(QString::fromUtf8(c.answer)), c.on) << c.answer;
}

TEST(Board, TwinsShowTheirAlternativeTextAndOthersDoNot) {
  Board board;
  board.cells[7] = {"old", "1", "old small", "x"};  // whatever was there goes
  FillLists(board, ReadWaitingList(kAnswer));
  EXPECT_EQ(board.cells[0].number, "1234");
  EXPECT_EQ(board.cells[0].small, "1234-1");
  EXPECT_EQ(board.cells[0].identifier, "77");
  EXPECT_EQ(board.cells[1].small, "1234-2");
  EXPECT_EQ(board.cells[2].small, "");
  EXPECT_EQ(board.cells[7], GridCell{});
  EXPECT_EQ(board.rows[0], "1001");
}

TEST(Board, AnAlternativeTextWithoutNumberShowsWhileOtherCellsAreEmpty) {
  Board board;
  FillLists(board, ReadWaitingList(QStringLiteral("<menubrrs3>phone2[7-1]phone2nums[3]nums</menubrrs3>")));
  EXPECT_EQ(board.cells[0].number, "");
  EXPECT_EQ(board.cells[0].small, "7-1");
}

TEST(Board, TestPatternFillsEveryRowAndCellAndLeavesTheCall) {
  Board board;
  board.call = {"msg", "12", "12", "9"};
  board.cells[3].identifier = "5";
  ShowTestPattern(board);
  for (const QString& row : board.rows) EXPECT_EQ(row, "4444");
  for (const GridCell& cell : board.cells) EXPECT_EQ(cell, (GridCell{"2222", "", "3333", ""}));
  EXPECT_EQ(board.call.identifier, "9");
}

TEST(Board, AShownCallIsClearedOnceNoCellKeepsItsIdentifier) {
  struct Case {
    const char* identifier;
    const char* tag;
    const char* cellIdentifier;
    bool clear;
  } cases[] = {
      {"88", "5678", "88", false},  // still among the called: stays
      {"88", "5678", "87", true},
      {"0", "", "", true},          // a new display's "0"
      {"0", "", "0", false},
      {"", "", "", false},          // nothing shown: nothing to do
      {"", "5678", "", true},       // shown without an identifier: would stay for ever otherwise
  };
  for (const Case& c : cases) {
    Board board;
    board.call = {"m", c.tag, c.tag, c.identifier};
    board.cells[4].identifier = c.cellIdentifier;
    board.cells[4].number = "x";
    EXPECT_EQ(ShouldClearShownCall(board), c.clear) << c.identifier << "/" << c.tag << "/" << c.cellIdentifier;
  }
}

TEST(PollDue, FirstPollAtOnceThenAFullIntervalAcrossTheWrap) {
  struct Case {
    uint32_t last, now;
    int32_t interval;
    bool due;
  } cases[] = {
      {0, 123, 10000, true},                // nothing stamped yet
      {1000, 1100, 10000, false},           // 100 ms after a poll
      {1000, 10999, 10000, false},
      {1000, 11000, 10000, true},
      {4294965000u, 7704, 10000, true},     // 10,000 ms across the wrap
      {4294965000u, 7703, 10000, false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsPollDue(c.last, c.now, c.interval), c.due) << c.last << " " << c.now;
}
}  // namespace
