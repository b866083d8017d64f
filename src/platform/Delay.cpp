#include "platform/Delay.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>

#include "platform/Clock.h"
#include "platform/ProgramTimer.h"

void DoEvents() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  FireDueProgramTimers();
}

void Delay(int32_t ms) {
  if (ms <= 0) return;
  WaitUntil(ms, {});
}

bool WaitUntil(int32_t ms, const std::function<bool()>& done) {
  const uint32_t start = GetTick();
  // A timer of this wait's own wakes the dispatcher when the wait ends or a program timer falls
  // due, whichever comes first; between wake-ups the thread sleeps in the dispatcher.
  QTimer wake;
  wake.setSingleShot(true);
  wake.setTimerType(Qt::PreciseTimer);
  for (;;) {
    if (done && done()) return true;
    const uint32_t elapsed = TickDiff(start, GetTick());
    if (ms <= 0 || elapsed >= uint32_t(ms)) return false;
    int32_t sleep = int32_t(uint32_t(ms) - elapsed);
    const int32_t timerDue = MsUntilNextProgramTimer();
    if (timerDue >= 0) sleep = std::min(sleep, std::max(timerDue, 1));
    wake.start(sleep);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    FireDueProgramTimers();
  }
}

void WakeWindowThread() {
  if (QCoreApplication* app = QCoreApplication::instance()) QCoreApplication::postEvent(app, new QEvent(QEvent::None));
}
