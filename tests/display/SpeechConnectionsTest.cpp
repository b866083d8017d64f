// The speech engine's connections to the speech service: one that fails a text (an error, or a
// text it never begins) is dropped and a new one made, at most once for each call, always on
// the engine's thread; and what the main log says meanwhile. The real engine and the real
// speaker run over scripted connections.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "TestKit.h"
#include "display/announce/CappedSpeaker.h"
#include "display/announce/TextToSpeechEngine.h"
#include "platform/Delay.h"

namespace {

// What a connection does with a text it is handed.
enum class Does {
  Speak,    // begins it and ends it: heard
  Fail,     // reports an error (the service has gone, and says so)
  Nothing,  // never begins it (the service has gone without a word)
  Begin,    // begins it and never ends it (no audio server)
};

// What every connection made so far has been asked, shared with the engine's thread.
struct Record {
  std::mutex mutex;
  int asked = 0;                  // connections asked for
  std::vector<QString> handedTo;  // "connection number: text", in order
  bool onWindowThread = false;    // anything of a connection ran on the test's own thread
  std::atomic<int> stops{0};      // connections told to stop
  std::atomic<int> stopMs{0};     // how long a connection's stop holds the engine's thread
  int count() {
    const std::lock_guard<std::mutex> lock(mutex);
    return asked;
  }
  void note(const QString& what) {
    const std::lock_guard<std::mutex> lock(mutex);
    handedTo.push_back(what);
    if (QThread::currentThread() == QCoreApplication::instance()->thread()) onWindowThread = true;
  }
};

class ScriptedConnection final : public SpeechConnection {
 public:
  ScriptedConnection(Record& record, int number, std::vector<Does> fates) : record_(record), number_(number), fates_(std::move(fates)) {}
  bool canSpeak() const override { return !fates_.empty(); }
  SpeechFault fault() const override {
    if (canSpeak()) return {};
    return {SpeechFaultKind::NoEngine, QStringLiteral("Connection to speech-dispatcher failed")};
  }
  void say(const QString& text) override {
    record_.note(QStringLiteral("%1: %2").arg(number_).arg(text));
    switch (fates_[std::min(said_++, fates_.size() - 1)]) {
      case Does::Speak:
        stateChanged(State::Speaking);
        stateChanged(State::Ready);
        break;
      case Does::Fail:
        stateChanged(State::Error);
        break;
      case Does::Nothing:
        break;
      case Does::Begin:
        stateChanged(State::Speaking);
        break;
    }
  }
  void stop() override {
    ++record_.stops;
    QThread::msleep(unsigned(record_.stopMs.load()));
  }
  QString errorDetail() const override { return QStringLiteral("Text synthesizing failure."); }

 private:
  Record& record_;
  const int number_;
  const std::vector<Does> fates_;
  size_t said_ = 0;
};

// The nth connection made does what its list says with each text in turn (the last entry
// repeating); an empty list is a connection that does not start.
SpeechConnector Scripted(const std::shared_ptr<Record>& record, std::vector<std::vector<Does>> connections) {
  return [record, connections]() -> std::unique_ptr<SpeechConnection> {
    int number = 0;
    {
      const std::lock_guard<std::mutex> lock(record->mutex);
      number = ++record->asked;
      if (QThread::currentThread() == QCoreApplication::instance()->thread()) record->onWindowThread = true;
    }
    if (connections.empty()) return nullptr;  // no engine installed
    const size_t index = std::min(size_t(number - 1), connections.size() - 1);
    return std::make_unique<ScriptedConnection>(*record, number, connections[index]);
  };
}

class SpeechConnections : public ProgramFixture {};

constexpr Does kSpeak = Does::Speak, kFail = Does::Fail, kNothing = Does::Nothing, kBegin = Does::Begin;
const QString kSilent = QStringLiteral("w)Speaker->speak: 음성 엔진을 쓸 수 없어 호출을 읽지 않습니다: ");
const QString kCut = QStringLiteral("w)Speaker->speak: 음성이 1000ms 안에 끝나지 않아 끊었습니다 (같은 일은 다시 기록하지 않습니다)");
const QString kBack = QStringLiteral("w)Speaker->speak: 음성이 다시 나와 호출을 읽습니다");

TEST_F(SpeechConnections, AConnectionThatFailsATextIsMadeAnewOnceForEachCall) {
  const struct {
    const char* what;
    std::vector<std::vector<Does>> connections;
    QStringList handedTo;    // "connection: call"
    std::vector<int> asked;  // connections asked for by the end of each call
    QStringList lines;
  } cases[] = {
      {"the service ends after the first call and says so at the next: that call gets a new connection",
       {{kSpeak, kFail}, {kSpeak}}, {"1: 1", "1: 2", "2: 2", "2: 3"}, {1, 2, 2}, {}},
      {"the service ends without a word: the call not begun in time gets a new connection",
       {{kSpeak, kNothing}, {kSpeak}}, {"1: 1", "1: 2", "2: 2", "2: 3"}, {1, 2, 2}, {}},
      {"the new connection fails the call too: the next call gets another one",
       {{kSpeak, kFail}, {kFail}, {kSpeak}}, {"1: 1", "1: 2", "2: 2", "3: 3"}, {1, 2, 3},
       {kSilent + "Text synthesizing failure.", kBack}},
      {"the new connection never begins the call either: cut at its cap, the next call gets another one",
       {{kSpeak, kNothing}, {kNothing}, {kSpeak}}, {"1: 1", "1: 2", "2: 2", "3: 3"}, {1, 2, 3}, {kCut, kBack}},
      {"the service does not start for a while: one new start in the background for each call, none waited for",
       {{}, {}, {}, {kSpeak}}, {"4: 4"}, {2, 3, 4, 4}, {kSilent + "Connection to speech-dispatcher failed", kBack}},
      {"no audio server: calls begin and never end, and the connection, which works, is kept",
       {{kBegin}}, {"1: 1", "1: 2", "1: 3"}, {1, 1, 1}, {kCut}},
      {"no speech engine installed: nothing is ever started again",
       {}, {}, {1, 1, 1}, {kSilent + "설치된 음성 엔진이 없습니다"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto record = std::make_shared<Record>();
    const qsizetype before = logLines().size();
    {
      TextToSpeechEngine engine(Scripted(record, c.connections), 200);
      ASSERT_TRUE(PollFor(5000, [&] { return engine.startMs() >= 0; }));
      CappedSpeaker speaker(engine, {1000, 0});
      for (size_t call = 1; call <= c.asked.size(); ++call) {
        speaker.speak(QString::number(call));
        // A new start in the background ends before the next call, as minutes pass between calls.
        PollFor(5000, [&] { return record->count() >= c.asked[call - 1] && engine.startMs() >= 0; });
        EXPECT_EQ(record->count(), c.asked[call - 1]) << "after call " << call;
      }
    }
    const std::lock_guard<std::mutex> lock(record->mutex);
    EXPECT_EQ(QStringList(record->handedTo.begin(), record->handedTo.end()), c.handedTo);
    EXPECT_FALSE(record->onWindowThread) << "a connection was made or used on the window thread";
    EXPECT_EQ(logMessagesSince(before), c.lines);
  }
}

// A machine without speech costs a call no wait for a new start: the speaker goes on at once
// while the engine starts anew in the background.
TEST_F(SpeechConnections, ACallWaitsForNoNewStartOfAServiceThatFailedToStart) {
  const auto record = std::make_shared<Record>();
  std::atomic<bool> slow{false};
  SpeechConnector failing = Scripted(record, {{}});
  TextToSpeechEngine engine(
      [&, failing] {
        if (slow.load()) QThread::msleep(1500);  // a start that takes long, then fails
        return failing();
      },
      200);
  ASSERT_TRUE(PollFor(5000, [&] { return engine.startMs() >= 0; }));
  slow.store(true);
  CappedSpeaker speaker(engine, {5000, 0});
  QElapsedTimer wall;
  wall.start();
  for (int call = 1; call <= 3; ++call) speaker.speak(QString::number(call));
  EXPECT_LT(wall.elapsed(), 100);
  EXPECT_TRUE(PollFor(5000, [&] { return record->count() == 2; }));
  PollFor(2000, [&] { return record->count() > 2; });
  EXPECT_EQ(record->count(), 2) << "one new start under way is not doubled";
}

// The program's end at once silences a call the speech service is speaking for it, waiting no
// longer than its cap for a service that does not answer, and not at all when nothing is spoken.
TEST_F(SpeechConnections, SilenceStopsTheTextUnderWayWithinItsCap) {
  const struct {
    const char* what;
    bool textUnderWay;
    int stopMs;
    int stops;
    qint64 atMostMs;
  } cases[] = {
      {"nothing spoken: returns at once, the service is not asked", false, 0, 0, 50},
      {"a call under way is stopped", true, 0, 1, 250},
      {"a service that does not answer holds the end no longer than the cap", true, 3000, 1, 1000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto record = std::make_shared<Record>();
    record->stopMs = c.stopMs;
    {
      // Ended calls begin and end; a call under way begins and never ends.
      TextToSpeechEngine engine(Scripted(record, {{c.textUnderWay ? kBegin : kSpeak}}), 200);
      ASSERT_TRUE(PollFor(5000, [&] { return engine.startMs() >= 0; }));
      const std::shared_ptr<SpeechTicket> ticket = engine.start(QStringLiteral("1"));
      ASSERT_TRUE(PollFor(5000, [&] {
        const std::lock_guard<std::mutex> lock(record->mutex);
        return !record->handedTo.empty();
      }));
      if (!c.textUnderWay) {
        ASSERT_TRUE(PollFor(5000, [&] { return ticket->finished(); }));
      }
      QElapsedTimer took;
      took.start();
      engine.silence(300);
      EXPECT_LE(took.elapsed(), c.atMostMs);
      if (c.stopMs > 0) {
        EXPECT_GE(took.elapsed(), 250) << "the cap, not the stop, ended the wait";
      }
      EXPECT_TRUE(PollFor(c.stopMs + 1000, [&] { return record->stops.load() >= c.stops; }));
      EXPECT_EQ(record->stops.load(), c.stops);
      EXPECT_TRUE(ticket->finished());
    }
  }
}

}  // namespace
