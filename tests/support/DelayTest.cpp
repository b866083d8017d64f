/*
 * Tests the wrap-safe tick difference, Delay, and ProgramTimer's enabling, interval, reentrancy,
 * self-destruction and exception handling. ShiftedClock offsets the boot-time tick so a run starts
 * a chosen number of milliseconds before the 32-bit tick wraps, and ShiftedClockFixture installs
 * it through SetClock and owns it for the fixture's lifetime. The timing bounds compare against a
 * QElapsedTimer and leave slack for the scheduler.
 */
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <ctime>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

#include "TestKit.h"
#include "support/Clock.h"
#include "support/Delay.h"
#include "support/ProgramTimer.h"

namespace {
// The system tick moved by a fixed offset, so a test can run real time across the 32-bit wrap.
class ShiftedClock final : public Clock {
 public:
  // Unsigned arithmetic wraps modulo 2^32, so tick() returns startAt right now and then advances
  // at real speed; with startAt 4294967196 it reaches 0 after 100 ms.
  explicit ShiftedClock(uint32_t startAt) : offset_(startAt - systemTick()) {}
  uint32_t tick() override { return systemTick() + offset_; }
  QDateTime now() override { return QDateTime::currentDateTime(); }

 private:
  static uint32_t systemTick() {
    timespec ts{};
    // CLOCK_BOOTTIME is monotonic and keeps counting while the machine is suspended.
    clock_gettime(CLOCK_BOOTTIME, &ts);
    // Truncating to 32 bits makes this tick wrap about every 49.7 days, as the shifted clock does
    // on purpose.
    return uint32_t(uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u);
  }
  uint32_t offset_;
};

class ShiftedClockFixture : public ProgramFixture {
 protected:
  void installClockBeforeWrap(uint32_t msBeforeWrap) {
    // 2^32 - msBeforeWrap; for example, 100 gives 4294967196, which wraps to 0 after 100 ms.
    clock_ = std::make_unique<ShiftedClock>(uint32_t(0) - msBeforeWrap);
    SetClock(clock_.get());
  }

 private:
  std::unique_ptr<ShiftedClock> clock_;
};

// CPU time of the whole process in milliseconds, used to tell sleeping apart from polling.
double cpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

TEST(TickDiff, DurationsAcrossTheWrap) {
  struct Case {
    uint32_t earlier, later, expected;
  } cases[] = {
      {1000, 1500, 500},
      {4294967000u, 200, 496},
      {4294965000u, 7704, 10000},
      {0xFFFFFFFFu, 0, 1},
      {5, 5, 0},
      {1, 0, 0xFFFFFFFFu},  // the longest duration there is, not a negative one
  };
  for (const Case& c : cases) EXPECT_EQ(TickDiff(c.earlier, c.later), c.expected) << c.earlier << " " << c.later;
}

// The zero-time timer shows that Delay handled no events; DoEvents then runs it so it cannot fire
// in the next iteration. INT32_MIN covers the most negative value.
TEST(Delay, ZeroOrLessReturnsWithoutHandlingEvents) {
  for (int32_t ms : {0, -5, INT32_MIN}) {
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    Delay(ms);
    EXPECT_FALSE(ran) << ms;
    DoEvents();
    EXPECT_TRUE(ran) << ms;
  }
}

// Both timers, due at 20 and 60 ms, must run during the 300 ms wait; CPU use under 60 ms (a fifth
// of the wait) shows that the wait blocks.
TEST(Delay, WaitsWhileEventsRunWithoutSpinning) {
  int ran = 0;
  QTimer::singleShot(20, [&] { ++ran; });
  QTimer::singleShot(60, [&] { ++ran; });
  QElapsedTimer wall;
  wall.start();
  const double cpuBefore = cpuMs();
  Delay(300);
  const double cpu = cpuMs() - cpuBefore;
  EXPECT_GE(wall.elapsed(), 299);
  EXPECT_LT(wall.elapsed(), 600);
  EXPECT_EQ(ran, 2);
  EXPECT_LT(cpu, 60.0) << "a wait must sleep, not poll the clock";
}

// The end tick lies 150 ms past the wrap, so the wall clock checks that the wait neither returns
// at once nor runs long.
TEST_F(ShiftedClockFixture, DelayAcrossTheWrapEndsOnTime) {
  installClockBeforeWrap(100);
  QElapsedTimer wall;
  wall.start();
  Delay(250);
  EXPECT_GE(wall.elapsed(), 249);
  EXPECT_LT(wall.elapsed(), 500);
}

// 275 ms at a 50 ms interval is about five firings, with one either way allowed.
TEST(ProgramTimer, FiresAtItsIntervalAndStopsWhenDisabled) {
  int fired = 0;
  ProgramTimer timer([&] { ++fired; });
  timer.setInterval(50);
  Delay(120);
  EXPECT_EQ(fired, 0) << "a new timer is disabled";
  timer.setEnabled(true);
  Delay(275);
  EXPECT_GE(fired, 4);
  EXPECT_LE(fired, 6);
  timer.setEnabled(false);
  const int stopped = fired;
  Delay(150);
  EXPECT_EQ(fired, stopped);
}

// An enabled timer with a zero interval never fires, and MsUntilNextProgramTimer still reports -1.
TEST(ProgramTimer, ZeroIntervalNeverFires) {
  int fired = 0;
  ProgramTimer timer([&] { ++fired; });
  timer.setEnabled(true);
  Delay(100);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(MsUntilNextProgramTimer(), -1);
}

TEST(ProgramTimer, FiresAgainWhileItsOwnHandlerSitsInDelay) {
  // The poll timer's pattern: a guard flag, a long wait inside the handler, and ticks during
  // that wait that find the guard set and are refused.
  ProgramTimer loop;
  QEventLoop eventLoop;
  bool doing = false;
  int polls = 0, refused = 0, depth = 0, deepest = 0;
  // depth counts the nesting of handler calls; a deepest of 2 proves that the refused ticks ran
  // inside the outer handler's Delay.
  loop.setHandler([&] {
    ++depth;
    deepest = std::max(deepest, depth);
    if (doing) {
      ++refused;
    } else {
      doing = true;
      ++polls;
      Delay(500);
      doing = false;
      // Disabling before quitting stops any further ticks once the loop has left.
      loop.setEnabled(false);
      eventLoop.quit();
    }
    --depth;
  });
  loop.setInterval(100);
  loop.setEnabled(true);

  // Run from the real event loop, where the one Qt timer underneath starts the first handler.
  QTimer::singleShot(3000, &eventLoop, &QEventLoop::quit);  // a safety net only
  eventLoop.exec();

  EXPECT_EQ(polls, 1);
  EXPECT_EQ(deepest, 2);
  // Ticks near 100, 200, 300, 400 and 500 ms of the 500 ms wait give four or five refusals.
  EXPECT_GE(refused, 4) << "ticks every 100 ms during the 500 ms wait";
  EXPECT_LE(refused, 5);
}

TEST(ProgramTimer, HandlerMayDestroyItsOwnTimerAndOthers) {
  auto self = std::make_unique<ProgramTimer>();
  auto other = std::make_unique<ProgramTimer>();
  int selfFired = 0, otherFired = 0;
  // The lambda captures the unique_ptrs by reference, so resetting them destroys the running timer
  // itself and the other timer before the other timer's tick comes.
  self->setHandler([&] {
    ++selfFired;
    self.reset();
    other.reset();
  });
  other->setHandler([&] { ++otherFired; });
  self->setInterval(30);
  other->setInterval(30);
  self->setEnabled(true);
  other->setEnabled(true);
  Delay(150);
  EXPECT_EQ(selfFired, 1);
  EXPECT_EQ(otherFired, 0);
  EXPECT_FALSE(self);
}

// With the clock 40 ms before the wrap, the first due tick lies 60 ms past it; the timer must fire
// first at about 100 ms and twice within 250 ms.
TEST_F(ShiftedClockFixture, TimerArmedBeforeTheWrapFiresOnTime) {
  installClockBeforeWrap(40);
  int fired = 0;
  QElapsedTimer wall;
  qint64 firstAt = -1;
  ProgramTimer timer([&] {
    if (++fired == 1) firstAt = wall.elapsed();
  });
  wall.start();
  timer.setInterval(100);
  timer.setEnabled(true);
  Delay(250);
  EXPECT_GE(firstAt, 99);
  EXPECT_LT(firstAt, 180);
  EXPECT_EQ(fired, 2);
}
}  // namespace

namespace {
// Over 130 ms at a 40 ms interval each timer is due about three times; at least two firings each
// show that the throw stopped neither Delay nor the other timer.
TEST(ProgramTimer, AnEscapedErrorStopsNeitherTheWaitNorOtherTimers) {
  int thrown = 0, other = 0;
  ProgramTimer failing([&] {
    ++thrown;
    throw std::runtime_error("stray");
  });
  ProgramTimer healthy([&] { ++other; });
  for (ProgramTimer* t : {&failing, &healthy}) {
    t->setInterval(40);
    t->setEnabled(true);
  }
  Delay(130);
  EXPECT_GE(thrown, 2);
  EXPECT_GE(other, 2);
}
}  // namespace
