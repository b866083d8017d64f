#include "platform/Clock.h"

#include <time.h>

namespace {
class SystemClock final : public Clock {
 public:
  uint32_t tick() override {
    timespec ts{};
    // CLOCK_BOOTTIME keeps counting through suspend: a wait or a poll interval that spans a
    // suspend ends on time.
    if (clock_gettime(CLOCK_BOOTTIME, &ts) != 0) clock_gettime(CLOCK_MONOTONIC, &ts);
    const uint64_t ms = uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u;
    return uint32_t(ms);
  }
  QDateTime now() override { return QDateTime::currentDateTime(); }
};

SystemClock gSystemClock;
Clock* gClock = &gSystemClock;
}  // namespace

Clock& CurrentClock() { return *gClock; }
void SetClock(Clock* clock) { gClock = clock ? clock : &gSystemClock; }
uint32_t GetTick() { return gClock->tick(); }
