// The speaker's wait: spoken to the end, capped, abandoned, or skipped, while the window thread
// keeps running; and what it tells the main log when nothing can be heard. Behind the real
// speaker's waiting logic sits a scripted engine.
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>
#include <chrono>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "TestKit.h"
#include "display/announce/CappedSpeaker.h"
#include "display/announce/TextToSpeechEngine.h"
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
  SpeechFault fault() const override { return faultNow; }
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
  SpeechFault faultNow;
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

// The main log's lines since `from`, without their time stamps.
class SpeakerLog : public ProgramFixture {
 protected:
  QStringList messagesSince(qsizetype from) const {
    QStringList messages;
    for (const QString& line : logLines().mid(from)) messages << line.mid(line.indexOf(QLatin1Char(']')) + 1);
    return messages;
  }
};

TEST_F(SpeakerLog, EachCauseOfSilenceIsOneLineOfTheMainLogNotOnePerCall) {
  struct Case {
    const char* what;
    bool usable;
    SpeechFault fault;
    int finishAfterMs;
    size_t started;  // texts the engine got over three calls
    QStringList lines;
  } cases[] = {
      {"the engine did not start", false,
       {SpeechFaultKind::NoEngine, QStringLiteral("Connection to speech-dispatcher failed (이 컴퓨터에 없는 로캘: LANG=xx_YY.UTF-8)")},
       -1, 0,
       {QStringLiteral("w)Speaker->speak: 음성 엔진을 쓸 수 없어 호출을 읽지 않습니다: Connection to speech-dispatcher failed "
                       "(이 컴퓨터에 없는 로캘: LANG=xx_YY.UTF-8)")}},
      {"no voice at all", false, {SpeechFaultKind::NoVoice, QStringLiteral("음성이 하나도 없어 읽지 않습니다")}, -1, 0,
       {QStringLiteral("w)Speaker->speak: 한국어 음성이 없습니다: 음성이 하나도 없어 읽지 않습니다")}},
      {"another language's voice", true, {SpeechFaultKind::NoVoice, QStringLiteral("en 음성(english)으로 읽습니다")}, 20, 3,
       {QStringLiteral("w)Speaker->speak: 한국어 음성이 없습니다: en 음성(english)으로 읽습니다")}},
      {"every speech ended by its cap", true, {}, -1, 3,
       {QStringLiteral("w)Speaker->speak: 음성이 150ms 안에 끝나지 않아 끊었습니다 (같은 일은 다시 기록하지 않습니다)")}},
      {"spoken to its end", true, {}, 20, 3, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedEngine engine;
    engine.isUsable = c.usable;
    engine.faultNow = c.fault;
    engine.finishAfterMs = c.finishAfterMs;
    CappedSpeaker speaker(engine, {150, 0});
    const qsizetype before = logLines().size();
    for (int call = 0; call < 3; ++call) speaker.speak(QStringLiteral("12 ! ! "));
    EXPECT_EQ(engine.started.size(), c.started);
    EXPECT_EQ(messagesSince(before), c.lines);
  }
}

TEST_F(SpeakerLog, AnEngineThatFailsWhileTheFirstCallWaitsIsLoggedWithThatCall) {
  ScriptedEngine engine;
  CappedSpeaker speaker(engine, {5000, 0});
  QTimer::singleShot(50, [&] {  // the engine's start fails after the text was handed over
    engine.isUsable = false;
    engine.faultNow = {SpeechFaultKind::NoEngine, QStringLiteral("Connection to speech-dispatcher failed")};
    engine.tickets.at(0)->finish();
  });
  speaker.speak(QStringLiteral("12 ! ! "));
  EXPECT_EQ(messagesSince(0),
            QStringList{QStringLiteral("w)Speaker->speak: 음성 엔진을 쓸 수 없어 호출을 읽지 않습니다: Connection to speech-dispatcher failed")});
  speaker.speak(QStringLiteral("34 ! ! "));
  EXPECT_EQ(engine.started.size(), 1u);
  EXPECT_EQ(logLines().size(), 1);
}

TEST_F(SpeakerLog, ASpeechItsCallerGaveUpIsNoFault) {
  ScriptedEngine engine;
  CappedSpeaker speaker(engine, {5000, 0});
  bool windowGone = false;
  QTimer::singleShot(50, [&] { windowGone = true; });
  speaker.speak(QStringLiteral("12"), [&] { return windowGone; });
  ASSERT_EQ(engine.stopped.size(), 1u);
  EXPECT_TRUE(logLines().isEmpty());
}

// speech-dispatcher does not start under a locale the machine lacks, whichever variable names it.
TEST(MissingLocales, NamesTheVariablesThatSetlocaleReadsAndTheMachineLacks) {
  const QByteArray lacking = "xx_YY.UTF-8";
  const char* const categories[] = {"LC_CTYPE", "LC_NUMERIC",  "LC_TIME",  "LC_COLLATE",   "LC_MONETARY",    "LC_MESSAGES",
                                    "LC_PAPER", "LC_NAME",     "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION"};
  std::map<std::string, QByteArray> everyCategoryC;
  for (const char* name : categories) everyCategoryC[name] = "C.UTF-8";
  everyCategoryC["LANG"] = lacking;
  const struct {
    std::map<std::string, QByteArray> environment;
    const char* expected;
  } cases[] = {
      {{}, ""},
      {{{"LANG", "C.UTF-8"}}, ""},
      {{{"LANG", lacking}}, "LANG=xx_YY.UTF-8"},
      {{{"LANG", "C.UTF-8"}, {"LC_TIME", lacking}}, "LC_TIME=xx_YY.UTF-8"},
      {{{"LANG", lacking}, {"LC_MESSAGES", "zz_ZZ"}}, "LC_MESSAGES=zz_ZZ, LANG=xx_YY.UTF-8"},
      {{{"LC_ALL", "C.UTF-8"}, {"LANG", lacking}, {"LC_TIME", lacking}}, ""},
      {{{"LC_ALL", lacking}, {"LANG", "C.UTF-8"}}, "LC_ALL=xx_YY.UTF-8"},
      {everyCategoryC, ""},  // every category has its own: LANG is never read
  };
  for (const auto& c : cases) {
    const QString found = MissingLocales([&](const char* name) {
      const auto it = c.environment.find(name);
      return it == c.environment.end() ? QByteArray() : it->second;
    });
    EXPECT_EQ(found, QString::fromLatin1(c.expected));
  }
}

}  // namespace
