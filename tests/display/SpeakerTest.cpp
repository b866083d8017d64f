// The speaker's wait: spoken to the end, capped, abandoned, or skipped, while the window thread
// keeps running. Behind the real speaker's waiting logic sits a scripted engine.
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "display/announce/CappedSpeaker.h"
#include "platform/Delay.h"
#include "platform/ProgramTimer.h"

namespace {

// An engine that starts nothing audible: it never finishes a text by itself, or finishes each
// one from a thread of its own after finishAfterMs.
class ScriptedEngine final : public SpeechEngine {
 public:
  ~ScriptedEngine() override {
    for (std::thread& t : threads) t.join();
  }
  bool usable() const override { return isUsable; }
  std::shared_ptr<SpeechTicket> start(const QString& text) override {
    started.push_back(text);
    tickets.push_back(std::make_shared<SpeechTicket>());
    if (finishAfterMs >= 0) {
      threads.emplace_back([ticket = tickets.back(), ms = finishAfterMs] {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        ticket->finish();
      });
    }
    return tickets.back();
  }
  void stop(const std::shared_ptr<SpeechTicket>& ticket) override { stopped.push_back(ticket); }

  bool isUsable = true;
  int finishAfterMs = -1;
  std::vector<QString> started;
  std::vector<std::shared_ptr<SpeechTicket>> tickets, stopped;
  std::vector<std::thread> threads;
};

// How the window thread fared meanwhile.
struct Ticks {
  Ticks() {
    QObject::connect(&qt, &QTimer::timeout, [this] { ++qtTicks; });
    qt.start(30);
    program.setHandler([this] { ++programTicks; });
    program.setInterval(50);
    program.setEnabled(true);
  }
  QTimer qt;
  ProgramTimer program;
  int qtTicks = 0, programTicks = 0;
};

TEST(SpeechCap, GrowsWithTheText) {
  struct Case {
    const char16_t* text;
    int32_t expected;
  } cases[] = {
      {u"", 3000},
      {u"12 ! ! ", 5100},
      {u"12  34 ! ! 호출되었습니다.", 8700},
  };
  for (const Case& c : cases) EXPECT_EQ(SpeechCapMs(QString::fromUtf16(c.text)), c.expected);
  EXPECT_EQ(SpeechCapMs(QStringLiteral("abcd"), {100, 25}), 200);
  EXPECT_EQ(SpeechCapMs(QString(100, QChar('x')), {INT32_MAX, INT32_MAX}), INT32_MAX) << "no overflow";
}

TEST(CappedSpeaker, AnEngineThatNeverFinishesIsGivenUpAtTheCapWhileTimersRun) {
  ScriptedEngine engine;
  CappedSpeaker speaker(engine, {300, 10});  // "12  34" gives 360 ms
  Ticks ticks;
  QElapsedTimer wall;
  wall.start();
  speaker.speak(QStringLiteral("12  34"));
  const qint64 took = wall.elapsed();
  EXPECT_GE(took, 359);
  EXPECT_LT(took, 1500);
  EXPECT_GE(ticks.qtTicks, 5);
  EXPECT_GE(ticks.programTicks, 3);
  ASSERT_EQ(engine.started, std::vector<QString>{QStringLiteral("12  34")});
  ASSERT_EQ(engine.stopped.size(), 1u) << "a speech cut short is stopped";
  EXPECT_EQ(engine.stopped[0], engine.tickets[0]);
  EXPECT_TRUE(engine.tickets[0]->cancelled()) << "so that an engine still starting drops it";
}

TEST(CappedSpeaker, ReturnsAsSoonAsTheEngineFinishesOnAnotherThread) {
  ScriptedEngine engine;
  engine.finishAfterMs = 150;
  CappedSpeaker speaker(engine, {5000, 0});
  QElapsedTimer wall;
  wall.start();
  speaker.speak(QStringLiteral("1234 ! ! 호출되었습니다."));
  EXPECT_GE(wall.elapsed(), 149);
  EXPECT_LT(wall.elapsed(), 1500);
  EXPECT_TRUE(engine.stopped.empty());
  EXPECT_FALSE(engine.tickets.at(0)->cancelled());
}

TEST(CappedSpeaker, AbandonedMidwayReturnsAtOnceAndStopsTheSpeech) {
  ScriptedEngine engine;
  CappedSpeaker speaker(engine, {5000, 0});
  bool windowGone = false;
  QTimer::singleShot(100, [&] { windowGone = true; });  // say, the settings button unloads it
  QElapsedTimer wall;
  wall.start();
  speaker.speak(QStringLiteral("12"), [&] { return windowGone; });
  EXPECT_GE(wall.elapsed(), 99);
  EXPECT_LT(wall.elapsed(), 1500);
  ASSERT_EQ(engine.stopped.size(), 1u);
  EXPECT_TRUE(engine.tickets.at(0)->cancelled());
}

TEST(CappedSpeaker, NothingToSayOrNoEngineReturnsAtOnceWithoutEvents) {
  struct Case {
    const char* what;
    QString text;
    bool usable, abandoned;
  } cases[] = {
      {"empty text", QString(), true, false},
      {"engine unusable", QStringLiteral("12 ! ! "), false, false},
      {"abandoned before", QStringLiteral("12 ! ! "), true, true},
  };
  for (const Case& c : cases) {
    ScriptedEngine engine;
    engine.isUsable = c.usable;
    CappedSpeaker speaker(engine, {5000, 0});
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    QElapsedTimer wall;
    wall.start();
    speaker.speak(c.text, [&] { return c.abandoned; });
    EXPECT_LT(wall.elapsed(), 50) << c.what;
    EXPECT_FALSE(ran) << c.what;
    EXPECT_TRUE(engine.started.empty()) << c.what;
    DoEvents();
  }
}

}  // namespace
