#pragma once
// The program's timers: the poll, blink and clock timers of the call display and any other
// "every N ms, run this" of a window.
//
// Why not QTimer: Qt never fires a QTimer again while its own handler is still on the stack,
// not even inside a nested event loop. This program's timers must: while the poll handler waits
// inside Delay() (the announcement's 2 s pause), the poll timer keeps ticking, and each of those
// ticks is refused with a log line by the handler's own guard. So every ProgramTimer runs on a
// small timer service of our own: one Qt timer underneath wakes the window thread when the
// earliest timer falls due, and every wait (Delay, DoEvents) fires due timers explicitly, its
// own caller's timer included.
//
// Rules a user can rely on:
// - Everything happens on the window thread; a handler runs only from the event loop or from
//   inside Delay()/DoEvents(), never from setEnabled()/setInterval() themselves.
// - A timer is due when at least interval() ms have passed (a tick duration, right across the
//   wrap of the 32-bit tick) since it was enabled, since its interval was set, or since it last
//   fired. It is stamped with the firing time before its handler runs, so a handler that waits
//   longer than the interval sees its own timer fire again inside that wait. Missed periods do
//   not pile up: one late firing stands for all of them.
// - An interval of 0 or less never fires (the timer stays "enabled" but idle).
// - A handler may disable, re-time or destroy any timer, its own included, and may destroy the
//   window that owns it; after the handler returns the service does not touch that timer again.
//   Hold a QPointer to your window across a wait, since a nested handler may unload it.
// - Destroying a timer stops it for good.
// - A handler reports its own errors (ErrorHandler); an exception of any type that escapes it is
//   dropped.
//
// Example (a window's blink timer):
//   blink_.setHandler([this] { BlinkTimer_Timer(); });
//   blink_.setInterval(1000);
//   blink_.setEnabled(true);
#include <QString>
#include <cstdint>
#include <functional>

class ProgramTimer {
 public:
  explicit ProgramTimer(std::function<void()> handler = {}, QString name = {});
  ~ProgramTimer();
  ProgramTimer(const ProgramTimer&) = delete;
  ProgramTimer& operator=(const ProgramTimer&) = delete;

  void setHandler(std::function<void()> handler);

  // Setting the interval restarts the countdown from now (when enabled).
  void setInterval(int32_t ms);
  int32_t interval() const { return interval_; }

  // Enabling a disabled timer starts its countdown from now; enabling an enabled one changes
  // nothing; disabling stops it, also while its handler runs.
  void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }

  // A name for tests and diagnostics (for instance the control name "LoopTimer").
  QString name() const { return name_; }

 private:
  friend class TimerService;
  uint64_t id_;
  QString name_;
  std::function<void()> handler_;
  int32_t interval_ = 0;
  bool enabled_ = false;
  uint32_t startTick_ = 0;  // when the current countdown began
};

// Fires every program timer that is due now, in the order the timers were created. Delay() and
// DoEvents() call this on every pass; nothing else needs to.
void FireDueProgramTimers();

// Milliseconds until the earliest enabled timer is due (0 when one is due now), or -1 when no
// timer is waiting. Waits use it to wake up in time.
int32_t MsUntilNextProgramTimer();
