#include "platform/ProgramTimer.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <map>
#include <vector>

#include "platform/Clock.h"
#include "platform/EventDelivery.h"

class TimerService {
 public:
  static void add(ProgramTimer* t) { timers()[t->id_] = t; }
  static void remove(ProgramTimer* t) {
    timers().erase(t->id_);
    reschedule();
  }

  static bool isDue(const ProgramTimer& t, uint32_t now) {
    return t.enabled_ && t.interval_ > 0 && TickDiff(t.startTick_, now) >= uint32_t(t.interval_);
  }

  static void fireDue() {
    const uint32_t now = GetTick();
    std::vector<uint64_t> due;
    for (const auto& [id, t] : timers())
      if (isDue(*t, now)) due.push_back(id);
    for (uint64_t id : due) {
      // Each earlier handler may have stopped, re-timed or destroyed this timer.
      const auto it = timers().find(id);
      if (it == timers().end()) continue;
      ProgramTimer& t = *it->second;
      const uint32_t fireTick = GetTick();
      if (!isDue(t, fireTick)) continue;
      t.startTick_ = fireTick;
      reschedule();
      // A copy, because the handler may destroy the timer that holds it.
      const std::function<void()> handler = t.handler_;
      // A handler is a delivery of its own, also when a wait outside any event fires it.
      DeliveryScope delivery;
      // A handler reports its own errors; whatever slips through, of any type, is dropped here,
      // so that it neither ends the program from inside the event loop nor starves the other
      // timers.
      try {
        if (handler) handler();
      } catch (...) {
      }
    }
    reschedule();
  }

  static int32_t msUntilNext() {
    const uint32_t now = GetTick();
    int64_t best = -1;
    for (const auto& [id, t] : timers()) {
      if (!t->enabled_ || t->interval_ <= 0) continue;
      const uint32_t elapsed = TickDiff(t->startTick_, now);
      const int64_t left = elapsed >= uint32_t(t->interval_) ? 0 : int64_t(t->interval_) - int64_t(elapsed);
      if (best < 0 || left < best) best = left;
    }
    return int32_t(best);
  }

  // Arms the one Qt timer underneath for the earliest due timer. Being started afresh each time,
  // it also fires inside any nested event loop (a modal message box in a handler); Delay and
  // DoEvents fire due timers themselves as well, so they do not depend on that.
  static void reschedule() {
    QTimer* wake = wakeTimer();
    if (!wake) return;
    const int32_t ms = msUntilNext();
    if (ms < 0)
      wake->stop();
    else
      wake->start(ms);
  }

  static uint64_t nextId() {
    static uint64_t id = 0;
    return ++id;
  }

 private:
  static std::map<uint64_t, ProgramTimer*>& timers() {
    static std::map<uint64_t, ProgramTimer*> all;
    return all;
  }

  static QTimer* wakeTimer() {
    static QPointer<QTimer> timer;
    if (!timer && QCoreApplication::instance()) {
      timer = new QTimer(QCoreApplication::instance());
      timer->setSingleShot(true);
      timer->setTimerType(Qt::PreciseTimer);
      QObject::connect(timer, &QTimer::timeout, [] { fireDue(); });
    }
    return timer;
  }
};

ProgramTimer::ProgramTimer(std::function<void()> handler, QString name)
    : id_(TimerService::nextId()), name_(std::move(name)), handler_(std::move(handler)) {
  TimerService::add(this);
}

ProgramTimer::~ProgramTimer() { TimerService::remove(this); }

void ProgramTimer::setHandler(std::function<void()> handler) { handler_ = std::move(handler); }

void ProgramTimer::setInterval(int32_t ms) {
  interval_ = ms;
  startTick_ = GetTick();
  TimerService::reschedule();
}

void ProgramTimer::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (enabled) startTick_ = GetTick();
  TimerService::reschedule();
}

void FireDueProgramTimers() { TimerService::fireDue(); }

int32_t MsUntilNextProgramTimer() { return TimerService::msUntilNext(); }
