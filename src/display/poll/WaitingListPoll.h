#pragma once
// The call display's poll: every 100 ms the poll timer's tick tests whether a poll is due and
// runs one, unless one is in progress. One poll asks the web service whether the full-window
// notice is on (waitloading.php), reads the waiting list (WaitLoad.php), fills both lists, shows
// the current call, hands its identifier to the announcement and acknowledges the call
// (waitcheck.php); a shown call that has left the called list is cleared.
//
// The poll holds the window thread for its requests. Window events run in the middle of a poll
// only inside the announcement: poll ticks there are refused by the in-progress mark, and the
// settings button may unload the display, which ends the announcement; the poll then touches the
// display no more and only posts its acknowledgement. No poll starts while another one is under
// way anywhere in the program, whichever display it belongs to.
#include <QString>
#include <cstdint>

#include "display/poll/Board.h"

struct NoticeLayout;

// What a poll works on: the display's poll state, what it shows, and how it shows it. The call
// display implements this; tests use a recording fake.
class PollDisplay {
 public:
  virtual ~PollDisplay() = default;

  // Poll state, born with the display.
  int16_t LoopTimerDoing = 0;  // a tick is testing or running a poll (true -1)
  uint32_t LastLoadTick = 0;   // when the last poll took in its waiting list; 0: none yet
  int32_t LoadIntervalMs = 0;  // least time from that stamp to the next poll

  // False once the display has been unloaded.
  virtual bool isDisplayLoaded() const = 0;
  virtual Board& board() = 0;
  // Shows what the board holds for the rows and cells.
  virtual void showLists() = 0;
  // Places the notice layer as given (nullptr: where it stands) and shows it in front.
  virtual void showNotice(const NoticeLayout* placement) = 0;
  virtual void hideNotice() = 0;
  // Shows the board's call message, number and DESCT tag.
  virtual void showCall() = 0;
  // Sets DESCT's caption. When that changes it, the announcement runs inside this call and it
  // returns after the speech.
  virtual void setCallIdentifier(const QString& identifier) = 0;
};

// The poll timer's tick (LoopTimer_Timer).
void LoopTimer_Timer(PollDisplay& display);

// One poll (Load_웨이팅).
void Load_웨이팅(PollDisplay& display);

// The log lines and suffixes of the poll.
inline constexpr const char* kPollLogSuffix = "_WinHttp_1";
inline constexpr const char* kRefusedTickLine = "LoopTimer_Timer ... LoopTimerDoing으로 미처리";
// A tick refused because the poll of another display, the one this display replaced, is still
// under way.
inline constexpr const char* kHeldBackTickLine = "LoopTimer_Timer ... 앞 화면의 조회가 끝나지 않아 미처리";
