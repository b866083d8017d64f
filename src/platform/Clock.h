#pragma once
// The program's one clock: the 32-bit millisecond tick every duration is measured with, and the
// local date-time the logs and the display show. Tests install a fake.
#include <QDateTime>
#include <cstdint>

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since system start, low 32 bits: wraps to 0 after 2^32 ms.
  virtual uint32_t tick() = 0;
  // Local date and time with milliseconds.
  virtual QDateTime now() = 0;
};

// The clock in force; SetClock(nullptr) goes back to the system clock.
Clock& CurrentClock();
void SetClock(Clock* clock);

uint32_t GetTick();

// A duration between two tick readings, right across the wrap of the counter.
inline uint32_t TickDiff(uint32_t earlier, uint32_t later) { return later - earlier; }
