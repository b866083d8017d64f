#include "display/poll/WaitingListPoll.h"

#include <functional>
#include <utility>

#include "config/ConfigKeys.h"
#include "config/Configuration.h"
#include "display/layout/NoticeLayout.h"
#include "log/ErrorHandler.h"
#include "log/Log.h"
#include "net/HttpTransport.h"
#include "net/ServiceRequest.h"
#include "platform/Clock.h"
#include "platform/ProgramFolder.h"
#include "state/ProgramState.h"
#include "text/Conversions.h"
#include "text/TaggedAnswer.h"

namespace {
const QString kModule = QStringLiteral("frmAlarm");
const QString kPollSuffix = QString::fromLatin1(kPollLogSuffix);

// No answer at all, or the service failing on its side: not an empty waiting list.
bool IsOutage(const HttpResult& result) { return result.status == 0 || result.status >= 500; }

QString CallMessage() {
  return ReadSettingLines(cfg::calltext);
}

void Acknowledge(const QString& num) {
  const ServiceRequest request = AccountRequest(QString::fromLatin1(kWaitCheckScript), num);
  WriteLog(QStringLiteral("tocheck() ... ") + request.logged(), kPollSuffix);
  const QString answer = GetWinHttp(request.address, request.body);
  WriteLog(QStringLiteral("tocheck() ... ResponseStr:\r\n") + answer, kPollSuffix);
}

// Whether a poll is under way anywhere in the program. The display's own mark guards only that
// display; this one also holds back the display that the settings window makes while the poll of
// the display it replaced still runs (in the events its announcement lets run), so that polls
// never nest and the calls are acknowledged in the order they came.
bool pollUnderWay = false;

void ShowNoticeAsSwitched(PollDisplay& display) {
  if (gWaitDirectin == 0) {
    display.hideNotice();
    return;
  }
  const bool known = gScreenSize >= 0 && gScreenSize < int32_t(kNoticeLayouts.size());
  display.showNotice(known ? &kNoticeLayouts[size_t(gScreenSize)] : nullptr);
}
}  // namespace

void LoopTimer_Timer(PollDisplay& display) {
  if (display.LoopTimerDoing) {
    WriteLog(QString::fromUtf8(kRefusedTickLine));
    return;
  }
  // Refused like a tick of the display's own poll, one line for each, but with a line of its own:
  // this display's mark is clear, and its first tick after the other poll has ended polls at once.
  if (pollUnderWay) {
    WriteLog(QString::fromUtf8(kHeldBackTickLine));
    return;
  }
  ErrorHandler handler(kModule, QStringLiteral("LoopTimer_Timer"));
  if (handler.run(2, [&] { display.LoopTimerDoing = -1; }))
    handler.run(3, [&] {
      if (IsPollDue(display.LastLoadTick, GetTick(), display.LoadIntervalMs)) Load_웨이팅(display);
    });
  display.LoopTimerDoing = 0;
}

void Load_웨이팅(PollDisplay& display) {
  ErrorHandler handler(kModule, QStringLiteral("Load_웨이팅"));
  // Every way out of the poll clears the in-progress marks.
  struct MarkClearer {
    PollDisplay& display;
    bool wasUnderWay;
    ~MarkClearer() {
      display.LoopTimerDoing = 0;
      pollUnderWay = wasUnderWay;
    }
  } clearMark{display, std::exchange(pollUnderWay, true)};

  // Notice switch.
  const ServiceRequest loading = AccountRequest(QString::fromLatin1(kWaitLoadingScript));
  QString loadingAnswer;
  if (!handler.run(1, [&] { WriteLog(QStringLiteral("Load_웨이팅(1) ... ") + loading.logged(), kPollSuffix); })) return;
  if (!handler.run(2, [&] { loadingAnswer = GetWinHttp(loading.address, loading.body); })) return;
  if (!handler.run(3, [&] { loadingAnswer = CollapseLineBreaks(loadingAnswer); })) return;
  if (!handler.run(4, [&] { WriteLog(QStringLiteral("Load_웨이팅(1) ... ResponseStr:\r\n") + loadingAnswer, kPollSuffix); }))
    return;
  Skipping(handler, 5, [&] {
    if (const std::optional<bool> on = ReadNoticeSwitch(loadingAnswer)) gWaitDirectin = *on ? -1 : 0;
  });

  // Notice picture.
  Skipping(handler, 6, [&] { ShowNoticeAsSwitched(display); });

  // Waiting list.
  const ServiceRequest waitLoad = AccountRequest(QString::fromLatin1(kWaitLoadScript));
  HttpResult result;
  Skipping(handler, 7, [&] {
    const uint32_t start = GetTick();
    result = PostWinHttp(waitLoad.address, waitLoad.body);
    if (result.text == gLastWaitLoadResponse) {
      WriteLog(QStringLiteral("Load_웨이팅(2) ... ResponseStr: 직전과 동일. ") + QString::number(TickDiff(start, GetTick())) +
                   QStringLiteral("ms 걸림."),
               kPollSuffix);
    } else {
      WriteLog(QStringLiteral("Load_웨이팅(2) ... ") + waitLoad.logged());
      WriteLog(QStringLiteral("Load_웨이팅(2) ... ") + waitLoad.logged(), kPollSuffix);
      WriteLog(QStringLiteral("Load_웨이팅(2) ... ResponseStr:\r\n") + result.text, kPollSuffix);
    }
    gLastWaitLoadResponse = result.text;
  });

  // Test pattern.
  if (gDeveloperMode != 0 && gProgTest != 0) {
    Skipping(handler, 10, [&] {
      ShowTestPattern(display.board());
      display.showLists();
    });
    return;
  }

  // A service that did not answer, or failed on its side, has not emptied the waiting list: the
  // screen keeps what it shows and the next poll comes one interval later.
  if (IsOutage(result)) {
    display.LastLoadTick = GetTick();
    return;
  }

  // Lists.
  const WaitingList list = ReadWaitingList(result.text);
  Skipping(handler, 11, [&] { EmptyLists(display.board()); });
  display.LastLoadTick = GetTick();
  Skipping(handler, 13, [&] {
    FillLists(display.board(), list);
    display.showLists();
  });

  // Current call.
  const CurrentCall& call = list.call;
  if (call.isCurrent()) {
    if (!handler.run(17, [&] {
          ShownCall& shown = display.board().call;
          shown.message = CallMessage();
          shown.number = call.phone;
          shown.tag = call.phone;
          display.showCall();
          display.setCallIdentifier(call.nums);
        }))
      return;
    // The announcement may have let the settings button unload the display; the
    // acknowledgement needs no window and goes out all the same.
    handler.run(17, [&] { Acknowledge(call.num); });
    return;
  }
  handler.run(18, [&] {
    if (!ShouldClearShownCall(display.board())) return;
    ShownCall& shown = display.board().call;
    shown.message.clear();
    shown.number.clear();
    shown.tag.clear();
    display.showCall();
    display.setCallIdentifier(QString());
  });
}
