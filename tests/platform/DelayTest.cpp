#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <ctime>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <memory>
#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "TestKit.h"
#include "platform/Clock.h"
#include "platform/Delay.h"
#include "platform/ProgramTimer.h"

namespace {
// The system tick moved by a fixed offset, so a test can run real time across the 32-bit wrap.
class ShiftedClock final : public Clock {
 public:
  explicit ShiftedClock(uint32_t startAt) : offset_(startAt - systemTick()) {}
  uint32_t tick() override { return systemTick() + offset_; }
  QDateTime now() override { return QDateTime::currentDateTime(); }

 private:
  static uint32_t systemTick() {
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return uint32_t(uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u);
  }
  uint32_t offset_;
};

class ShiftedClockFixture : public ProgramFixture {
 protected:
  void installClockBeforeWrap(uint32_t msBeforeWrap) {
    clock_ = std::make_unique<ShiftedClock>(uint32_t(0) - msBeforeWrap);
    SetClock(clock_.get());
  }

 private:
  std::unique_ptr<ShiftedClock> clock_;
};

// Waits (running events and timers) until done() holds or capMs have passed. Timing tests assert
// what load cannot change (never early, never too many); a busy machine only makes them wait longer.
void DelayUntil(const std::function<bool()>& done, int capMs = 3000) {
  QElapsedTimer wall;
  wall.start();
  while (!done() && wall.elapsed() < capMs) Delay(10);
}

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
  EXPECT_LT(wall.elapsed(), 1500);
  EXPECT_EQ(ran, 2);
  EXPECT_LT(cpu, 60.0) << "a wait must sleep, not poll the clock";
}

TEST(WaitUntil, EndsPromptlyWhenAnotherThreadFinishesAndWakesIt) {
  std::atomic<bool> done{false};
  // Started before the worker, whose 150 ms may begin before this thread runs on.
  QElapsedTimer wall;
  wall.start();
  std::thread worker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    done = true;
    WakeWindowThread();
  });
  const double cpuBefore = cpuMs();
  const bool finished = WaitUntil(5000, [&] { return done.load(); });
  const qint64 took = wall.elapsed();
  const double cpu = cpuMs() - cpuBefore;
  worker.join();
  EXPECT_TRUE(finished);
  EXPECT_GE(took, 149);
  EXPECT_LT(took, 1500) << "the wake-up must end the wait, not its cap";
  EXPECT_LT(cpu, 60.0) << "a wait must sleep, not poll";
}

TEST(WaitUntil, RunsEventsAndTimersUntilItsCapWhenNeverDone) {
  int qtTicks = 0, programTicks = 0, asked = 0;
  QTimer qt;
  QObject::connect(&qt, &QTimer::timeout, [&] { ++qtTicks; });
  qt.start(30);
  ProgramTimer timer([&] { ++programTicks; });
  timer.setInterval(50);
  timer.setEnabled(true);
  QElapsedTimer wall;
  wall.start();
  const bool finished = WaitUntil(300, [&] {
    ++asked;
    return false;
  });
  EXPECT_FALSE(finished);
  EXPECT_GE(wall.elapsed(), 299);
  EXPECT_LT(wall.elapsed(), 1500);
  EXPECT_GE(qtTicks, 3);
  EXPECT_GE(programTicks, 2);
  EXPECT_GE(asked, qtTicks) << "done() is asked after every pass of the pump";
}

TEST(WaitUntil, AlreadyDoneOrNoTimeReturnsWithoutHandlingEvents) {
  struct Case {
    int32_t capMs;
    bool done, expected;
  } cases[] = {{5000, true, true}, {0, false, false}, {-1, false, false}, {0, true, true}};
  for (const Case& c : cases) {
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    EXPECT_EQ(WaitUntil(c.capMs, [&] { return c.done; }), c.expected) << c.capMs;
    EXPECT_FALSE(ran) << c.capMs;
    DoEvents();
    EXPECT_TRUE(ran) << c.capMs;
  }
}

TEST_F(ShiftedClockFixture, DelayAcrossTheWrapEndsOnTime) {
  installClockBeforeWrap(100);
  QElapsedTimer wall;
  wall.start();
  Delay(250);
  EXPECT_GE(wall.elapsed(), 249);
  EXPECT_LT(wall.elapsed(), 1500) << "a raw comparison of ticks would wait about 49 days";
}

TEST(ProgramTimer, FiresAtItsIntervalAndStopsWhenDisabled) {
  std::vector<uint32_t> firedAt;
  ProgramTimer timer([&] { firedAt.push_back(GetTick()); });
  timer.setInterval(50);
  Delay(120);
  EXPECT_TRUE(firedAt.empty()) << "a new timer is disabled";
  const uint32_t enabledAt = GetTick();
  timer.setEnabled(true);
  DelayUntil([&] { return firedAt.size() >= 5; });
  timer.setEnabled(false);
  ASSERT_EQ(firedAt.size(), 5u);
  // Never early; and as a rule on time (a busy machine makes a firing late now and then). A
  // timer is stamped when it fires and its handler reads the tick a moment later, so two
  // handlers' readings may lie one tick less than the interval apart, never more.
  std::vector<uint32_t> gaps;
  for (size_t i = 0; i < firedAt.size(); ++i) gaps.push_back(TickDiff(i ? firedAt[i - 1] : enabledAt, firedAt[i]));
  EXPECT_GE(gaps[0], 50u);
  for (const uint32_t gap : gaps) EXPECT_GE(gap, 49u);
  std::sort(gaps.begin(), gaps.end());
  EXPECT_LT(gaps[gaps.size() / 2], 100u);
  Delay(150);
  EXPECT_EQ(firedAt.size(), 5u);
}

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
  // Ticks every 100 ms during the 500 ms wait: five at the most, and only a very busy machine
  // delays them so much that fewer than two come.
  EXPECT_GE(refused, 2);
  EXPECT_LE(refused, 5);
}

TEST(ProgramTimer, HandlerMayDestroyItsOwnTimerAndOthers) {
  auto self = std::make_unique<ProgramTimer>();
  auto other = std::make_unique<ProgramTimer>();
  int selfFired = 0, otherFired = 0;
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
  DelayUntil([&] { return !self; });
  Delay(100);
  EXPECT_EQ(selfFired, 1);
  EXPECT_EQ(otherFired, 0);
  EXPECT_FALSE(self);
}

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
  DelayUntil([&] { return fired >= 2; });
  const qint64 secondAt = wall.elapsed();
  EXPECT_GE(firstAt, 99) << "not at once because the tick wrapped";
  EXPECT_LT(firstAt, 1000) << "nor about 49 days later";
  EXPECT_EQ(fired, 2);
  EXPECT_GE(secondAt, 199);
}
}  // namespace

namespace {
TEST(ProgramTimer, AnEscapedErrorStopsNeitherTheWaitNorOtherTimers) {
  // A standard exception and something that is none: neither may end the program.
  int thrown = 0, thrownOther = 0, other = 0;
  ProgramTimer failing([&] {
    ++thrown;
    throw std::runtime_error("stray");
  });
  ProgramTimer failingOtherwise([&] {
    ++thrownOther;
    throw 42;
  });
  ProgramTimer healthy([&] { ++other; });
  for (ProgramTimer* t : {&failing, &failingOtherwise, &healthy}) {
    t->setInterval(40);
    t->setEnabled(true);
  }
  DelayUntil([&] { return thrown >= 2 && thrownOther >= 2 && other >= 2; });
  EXPECT_GE(thrown, 2);
  EXPECT_GE(thrownOther, 2);
  EXPECT_GE(other, 2);
}
}  // namespace
