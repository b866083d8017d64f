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
#include "config/ConfigKeys.h"
#include "config/Configuration.h"
#include "display/announce/Announcement.h"
#include "display/announce/CappedSpeaker.h"
#include "display/announce/TextToSpeechEngine.h"
#include "platform/Delay.h"
#include "platform/ProgramTimer.h"

namespace {

// An engine that starts nothing audible: it never finishes a text by itself, or finishes each
// one from a thread of its own after finishAfterMs, spoken to its end unless speaks is false.
class ScriptedEngine final : public SpeechEngine {
 public:
  ~ScriptedEngine() override {
    for (std::thread& t : threads) t.join();
  }
  bool usable() const override { return isUsable; }
  void restart() override { ++restarts; }
  SpeechFault fault() const override { return faultNow; }
  std::shared_ptr<SpeechTicket> start(const QString& text) override {
    started.push_back(text);
    tickets.push_back(std::make_shared<SpeechTicket>());
    if (finishAfterMs >= 0) {
      threads.emplace_back([ticket = tickets.back(), ms = finishAfterMs, spoken = speaks] {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        if (spoken) {
          ticket->finishSpoken();
        } else {
          ticket->finish();
        }
      });
    }
    return tickets.back();
  }
  void stop(const std::shared_ptr<SpeechTicket>& ticket) override { stopped.push_back(ticket); }

  bool isUsable = true;
  SpeechFault faultNow;
  int finishAfterMs = -1;
  bool speaks = true;
  int restarts = 0;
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
  EXPECT_EQ(SpeechCapMs(QString(181, QChar('7'))), 57300);
  EXPECT_EQ(SpeechCapMs(QString(182, QChar('7'))), 57500) << "the ceiling";
  EXPECT_EQ(SpeechCapMs(QString(2005, QChar('7'))), 57500);
  EXPECT_EQ(SpeechCapMs(QStringLiteral("abcd"), {100, 25, 150}), 150);
  EXPECT_EQ(SpeechCapMs(QString(100, QChar('x')), {INT32_MAX, INT32_MAX, INT32_MAX}), INT32_MAX) << "no overflow";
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
    EXPECT_EQ(engine.restarts, c.usable || c.text.isEmpty() || c.abandoned ? 0 : 1) << c.what << ": a new start, not waited for";
    DoEvents();
  }
}

class SpeakerLog : public ProgramFixture {};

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
    EXPECT_EQ(logMessagesSince(before), c.lines);
  }
}

// A cause is the fault's kind with its detail: the same kind may come back for another reason
// (the engine's speech failed, later the dispatcher went away), and that reason is news.
TEST_F(SpeakerLog, ACauseIsTheFaultsKindWithItsDetail) {
  const SpeechFault synthesis{SpeechFaultKind::NoEngine, QStringLiteral("Text synthesizing failure.")};
  const SpeechFault connection{SpeechFaultKind::NoEngine, QStringLiteral("Connection to speech-dispatcher failed")};
  ScriptedEngine engine;
  engine.finishAfterMs = 20;
  CappedSpeaker speaker(engine, {5000, 0});
  for (const SpeechFault& fault : {synthesis, synthesis, connection, synthesis, connection}) {
    engine.faultNow = fault;
    speaker.speak(QStringLiteral("12 ! ! "));
  }
  EXPECT_EQ(logMessagesSince(0), (QStringList{
                                  QStringLiteral("w)Speaker->speak: 음성 엔진을 쓸 수 없어 호출을 읽지 않습니다: Text synthesizing failure."),
                                  QStringLiteral("w)Speaker->speak: 음성 엔진을 쓸 수 없어 호출을 읽지 않습니다: Connection to speech-dispatcher failed"),
                              }));
}

// An engine whose detail changed at every call would otherwise write a line for every call.
TEST_F(SpeakerLog, EightCausesAtTheMost) {
  ScriptedEngine engine;
  engine.isUsable = false;
  CappedSpeaker speaker(engine, {5000, 0});
  for (int call = 1; call <= 12; ++call) {
    engine.faultNow = {SpeechFaultKind::NoEngine, QStringLiteral("오류 %1").arg(call)};
    speaker.speak(QStringLiteral("12 ! ! "));
  }
  EXPECT_EQ(logMessagesSince(0), (QStringList{
                                  QStringLiteral("w)Speaker->speak: 음성 엔진을 쓸 수 없어 호출을 읽지 않습니다: 오류 1"),
                                  QStringLiteral("w)Speaker->speak: 음성 엔진을 쓸 수 없어 호출을 읽지 않습니다: 오류 2"),
                                  QStringLiteral("w)Speaker->speak: 음성 엔진을 쓸 수 없어 호출을 읽지 않습니다: 오류 3"),
                                  QStringLiteral("w)Speaker->speak: 음성 엔진을 쓸 수 없어 호출을 읽지 않습니다: 오류 4"),
                                  QStringLiteral("w)Speaker->speak: 음성 엔진을 쓸 수 없어 호출을 읽지 않습니다: 오류 5"),
                                  QStringLiteral("w)Speaker->speak: 음성 엔진을 쓸 수 없어 호출을 읽지 않습니다: 오류 6"),
                                  QStringLiteral("w)Speaker->speak: 음성 엔진을 쓸 수 없어 호출을 읽지 않습니다: 오류 7"),
                                  QStringLiteral("w)Speaker->speak: 음성 엔진을 쓸 수 없어 호출을 읽지 않습니다: 오류 8 "
                                                 "(음성 엔진의 문제는 더 기록하지 않습니다)"),
                              }));
}

// What a call of the tests below meets.
enum class Call { Heard, Cut, Failed, NotStarted };

// Sets the engine up for the next call: heard, cut at its cap, failed by the engine (its
// speech-dispatcher has gone), or not handed over (the engine's new start failed).
void Meet(ScriptedEngine& engine, Call call) {
  engine.isUsable = call != Call::NotStarted;
  engine.finishAfterMs = call == Call::Cut ? -1 : 20;
  engine.speaks = call == Call::Heard;
  engine.faultNow = {};
  if (call == Call::Failed) engine.faultNow = {SpeechFaultKind::NoEngine, QStringLiteral("Text synthesizing failure.")};
  if (call == Call::NotStarted) engine.faultNow = {SpeechFaultKind::NoEngine, QStringLiteral("Connection to speech-dispatcher failed")};
}

// Once a call is heard again after the log told why calls were not, one line says so, and each
// cause is told again when it comes back; a silence the log never told of ends without a line.
TEST_F(SpeakerLog, SpeechHeardAgainAfterASilenceIsOneLineAndACauseThatComesBackIsToldAgain) {
  ScriptedEngine engine;
  CappedSpeaker speaker(engine, {150, 0});
  for (Call call : {Call::Heard, Call::Cut, Call::Cut, Call::Heard, Call::Heard, Call::Cut, Call::Failed, Call::NotStarted,
                    Call::NotStarted, Call::Heard, Call::Failed, Call::Heard}) {
    Meet(engine, call);
    speaker.speak(QStringLiteral("12 ! ! "));
  }
  EXPECT_EQ(engine.restarts, 2) << "a new start asked once for each call not handed over";
  EXPECT_EQ(logMessagesSince(0), (QStringList{
                                  QStringLiteral("w)Speaker->speak: 음성이 150ms 안에 끝나지 않아 끊었습니다 (같은 일은 다시 기록하지 않습니다)"),
                                  QStringLiteral("w)Speaker->speak: 음성이 다시 나와 호출을 읽습니다"),
                                  QStringLiteral("w)Speaker->speak: 음성이 150ms 안에 끝나지 않아 끊었습니다 (같은 일은 다시 기록하지 않습니다)"),
                                  QStringLiteral("w)Speaker->speak: 음성 엔진을 쓸 수 없어 호출을 읽지 않습니다: Text synthesizing failure."),
                                  QStringLiteral("w)Speaker->speak: 음성 엔진을 쓸 수 없어 호출을 읽지 않습니다: Connection to speech-dispatcher failed"),
                                  QStringLiteral("w)Speaker->speak: 음성이 다시 나와 호출을 읽습니다"),
                                  QStringLiteral("w)Speaker->speak: 음성 엔진을 쓸 수 없어 호출을 읽지 않습니다: Text synthesizing failure."),
                                  QStringLiteral("w)Speaker->speak: 음성이 다시 나와 호출을 읽습니다"),
                              }));
}

// An engine or an audio path that fails every other call tells it eight times at the most, and
// each time that speech came back; then nothing more.
TEST_F(SpeakerLog, ACauseThatComesBackAgainAndAgainIsToldEightTimesAtTheMost) {
  const struct {
    Call call;
    QString line;
  } cases[] = {
      {Call::Failed, QStringLiteral("w)Speaker->speak: 음성 엔진을 쓸 수 없어 호출을 읽지 않습니다: Text synthesizing failure.")},
      {Call::Cut, QStringLiteral("w)Speaker->speak: 음성이 150ms 안에 끝나지 않아 끊었습니다 (같은 일은 다시 기록하지 않습니다)")},
  };
  for (const auto& c : cases) {
    ScriptedEngine engine;
    CappedSpeaker speaker(engine, {150, 0});
    const qsizetype before = logLines().size();
    for (int round = 0; round < 12; ++round) {
      for (Call call : {c.call, Call::Heard}) {
        Meet(engine, call);
        speaker.speak(QStringLiteral("12 ! ! "));
      }
    }
    QStringList expected;
    for (int told = 1; told <= 8; ++told) {
      expected << (told == 8 && c.call == Call::Failed ? c.line + QStringLiteral(" (음성 엔진의 문제는 더 기록하지 않습니다)") : c.line);
      expected << QStringLiteral("w)Speaker->speak: 음성이 다시 나와 호출을 읽습니다");
    }
    EXPECT_EQ(logMessagesSince(before), expected);
  }
}

// The cap's figure belongs to the text, not to the cause: without working audio every call is
// cut, each number at a cap of its own length.
TEST_F(SpeakerLog, SpeechesCutAtCapsOfDifferentLengthsAreOneCause) {
  ScriptedEngine engine;
  CappedSpeaker speaker(engine, {100, 10});
  for (const char* text : {"12 ! ! ", "1234 ! ! ", "123456 ! ! "}) speaker.speak(QString::fromLatin1(text));
  EXPECT_EQ(engine.stopped.size(), 3u);
  EXPECT_EQ(logMessagesSince(0),
            QStringList{QStringLiteral("w)Speaker->speak: 음성이 170ms 안에 끝나지 않아 끊었습니다 (같은 일은 다시 기록하지 않습니다)")});
}

// The whole announcement, pause and speech, as the call display runs it, over an engine that
// never ends a speech (a machine without working audio). The tick races: 100 ms every real
// millisecond, so a minute of waiting passes in about a second, measured by the same waits.
TEST_F(SpeakerLog, AnAnnouncementEndsWithinItsCeilingHoweverLongTheNumber) {
  const QString sentences = QStringLiteral(
      "주문하신 음료가 준비되었습니다. 카운터에서 찾아가 주세요. 감사합니다. 주문하신 음료가 준비되었습니다. 카운터에서 찾아가 주세요. "
      "감사합니다. 주문하신 음료가 준비되었습니다. 카운터에서 찾아가 주세요. 감사합니다. 주문하신 음료가 준비되었습니다. 카운터에서 ");
  const struct {
    const char* what;
    QString number, announcementText;
    qsizetype spokenLength;
    uint32_t capMs;  // where the speech is cut
    QString capLine;
  } cases[] = {
      {"a usual call", QStringLiteral("12-34"), QStringLiteral("호출되었습니다."), 19, 8700,
       QStringLiteral("w)Speaker->speak: 음성이 8700ms 안에 끝나지 않아 끊었습니다 (같은 일은 다시 기록하지 않습니다)")},
      {"the longest text a shop can set (253 bytes) after a usual number", QStringLiteral("9999-9999"), sentences, 159, 50700,
       QStringLiteral("w)Speaker->speak: 음성이 50700ms 안에 끝나지 않아 끊었습니다 (같은 일은 다시 기록하지 않습니다)")},
      {"a 200-digit number", QString(200, QChar('7')), QString(), 205, 57500,
       QStringLiteral("w)Speaker->speak: 음성이 57500ms 안에 끝나지 않아 끊었습니다 (같은 일은 다시 기록하지 않습니다)")},
      {"a 2,000-digit number", QString(2000, QChar('7')), QString(), 2005, 57500,
       QStringLiteral("w)Speaker->speak: 음성이 57500ms 안에 끝나지 않아 끊었습니다 (같은 일은 다시 기록하지 않습니다)")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(WriteSetting(cfg::alarmtext, c.announcementText).written);
    ScriptedEngine engine;
    CappedSpeaker speaker(engine);
    FakeClock clock;
    QTimer racer;
    racer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&racer, &QTimer::timeout, [&] { clock.tickValue += 100; });
    struct Restore {
      ~Restore() {
        SetSpeaker(nullptr);
        SetClock(nullptr);
      }
    } restore;
    SetSpeaker(&speaker);
    SetClock(&clock);
    racer.start(1);
    const qsizetype before = logLines().size();

    const uint32_t start = GetTick();
    // The window stays until twice the ceiling has passed: an announcement still running then
    // is given up, so that a test of a wait without end ends.
    Announce(QStringLiteral("42"), {[&] { return TickDiff(start, GetTick()) < 120000; }, [&] { return c.number; }});
    const uint32_t took = TickDiff(start, GetTick());
    racer.stop();

    ASSERT_EQ(engine.started.size(), 1u);
    EXPECT_EQ(engine.started[0].size(), c.spokenLength) << "the text is handed over whole";
    EXPECT_EQ(engine.stopped.size(), 1u) << "and stopped where it is cut";
    EXPECT_GE(took, 2000 + c.capMs);
    EXPECT_LE(took, 2000 + c.capMs + 500);
    EXPECT_LE(took, 60000u) << "the ceiling of one announcement";
    EXPECT_EQ(logMessagesSince(before), QStringList{c.capLine});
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
  EXPECT_EQ(logMessagesSince(0),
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
