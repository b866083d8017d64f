// Sound really comes out: the real chime player (QSoundEffect) and the real speaker (Qt's
// text-to-speech through speech-dispatcher and espeak-ng) play into a PulseAudio null sink of
// the test's own, and the sink's monitor is recorded and analysed. Also what the real speaker
// does where the speech engine has no audio server to talk to, or cannot start at all.
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "NullSinkAudio.h"
#include "SoundTimeline.h"
#include "TestKit.h"
#include "display/announce/CappedSpeaker.h"
#include "display/announce/ChimePlayer.h"
#include "display/announce/TextToSpeechEngine.h"
#include "platform/Delay.h"
#include "platform/ProgramTimer.h"

// Under AddressSanitizer the speech engine's start takes minutes rather than a second: the
// speech library parses its list of voices with strstr in a loop, and ASan's strstr checks the
// whole rest of the list at every call. Without those checks the start takes its usual time.
extern "C" const char* __asan_default_options() { return "intercept_strstr=0"; }
// When speech-dispatcher does not start, the speech library keeps the message of its failed
// connection, made by glib through vasprintf. Neither keeps frame pointers, so the stack that
// LeakSanitizer records ends in vasprintf and never reaches libspeechd.so, which
// scripts/lsan-suppressions.txt passes (the whole stack, seen with fast_unwind_on_malloc=0:
// spd_open2, spd_open, Qt's speech-dispatcher plugin). Nothing in this program calls vasprintf.
extern "C" const char* __lsan_default_suppressions() { return "leak:__vasprintf_internal\n"; }

namespace {

// What a caller of the window thread sees while a wait runs: how often a 50 ms Qt timer and a
// 100 ms program timer got to run, and the longest the Qt timer had to wait.
struct Responsiveness {
  Responsiveness() {
    qtTimer.setInterval(50);
    QObject::connect(&qtTimer, &QTimer::timeout, [this] {
      const qint64 now = wall.elapsed();
      longestGapMs = std::max(longestGapMs, now - lastMs);
      lastMs = now;
      ++qtTicks;
    });
    programTimer.setHandler([this] { ++programTicks; });
    programTimer.setInterval(100);
    wall.start();
    qtTimer.start();
    programTimer.setEnabled(true);
  }
  QElapsedTimer wall;
  QTimer qtTimer;
  ProgramTimer programTimer;
  qint64 lastMs = 0;
  qint64 longestGapMs = 0;
  int qtTicks = 0;
  int programTicks = 0;
};

void WaitForEngineStart(const TextToSpeechEngine& engine, int capMs) {
  QElapsedTimer wall;
  wall.start();
  while (engine.startMs() < 0 && wall.elapsed() < capMs) Delay(20);
}

TEST(RealSound, ChimeFirstThenSpeechAtLeastTwoSecondsLater) {
  NullSinkAudio audio;
  const QString why = audio.start();
  if (!why.isEmpty()) GTEST_SKIP() << "no audio server can be started here: " << why.toStdString();
  ASSERT_EQ(audio.startSpeechDispatcher().toStdString(), "");
  TextToSpeechEngine engine;  // starts on its own thread while the recording gets going
  ASSERT_EQ(audio.startRecording().toStdString(), "");
  WaitForEngineStart(engine, 60000);
  ASSERT_GE(engine.startMs(), 0) << "the speech engine did not start within 60 s";
  ASSERT_TRUE(engine.usable());
  CappedSpeaker speaker(engine);
  SoundEffectChimePlayer player;
  const QString chime = BuildBinDir() + "/sound/DDD.wav";
  ASSERT_TRUE(QFile::exists(chime));

  // A warm-up first, as the program's audio path and the sink are fresh; then the sequence of
  // an announcement: chime, 2000 ms, speech.
  const int64_t warmMark = audio.recordedSamples();
  player.play(chime);
  Delay(1800);
  const int64_t chimeMark = audio.recordedSamples();
  player.play(chime);
  Delay(2000);
  const int64_t speechMark = audio.recordedSamples();
  QElapsedTimer spoken;
  spoken.start();
  Responsiveness meanwhile;
  speaker.speak(QStringLiteral("12  34 ! ! 호출되었습니다."));
  const qint64 speechMs = spoken.elapsed();
  Delay(300);
  const std::vector<int16_t> recording = audio.stopRecording();

  const std::vector<Kind> steps = Timeline(recording);
  const std::string picture = Picture(steps);
  const size_t sequenceStep = size_t(chimeMark / kFrame);
  const auto warmStep = FirstOf(steps, Kind::Chime, size_t(warmMark / kFrame));
  const auto chimeStep = FirstOf(steps, Kind::Chime, sequenceStep);
  ASSERT_TRUE(chimeStep) << "no chime in the recording:" << picture;
  const auto speechStep = FirstOf(steps, Kind::Other, sequenceStep);
  ASSERT_TRUE(speechStep) << "no speech in the recording:" << picture;
  const int64_t chimeAt = OnsetSample(recording, *chimeStep, chimeMark);
  const int64_t speechAt = OnsetSample(recording, *speechStep, chimeMark);
  const size_t speechSteps = size_t(std::count(steps.begin() + long(*speechStep), steps.end(), Kind::Other));
  std::printf("speech engine started in %lld ms; speak() took %lld ms; the chime sounded %lld ms after play() (warm-up: %lld ms); "
              "the speech %lld ms after speak(); the speech began %lld ms after the chime; %zu ms of speech%s\n",
              (long long)engine.startMs(), (long long)speechMs, (long long)Ms(chimeAt - chimeMark),
              warmStep ? (long long)Ms(OnsetSample(recording, *warmStep, warmMark) - warmMark) : -1LL, (long long)Ms(speechAt - speechMark),
              (long long)Ms(speechAt - chimeAt), speechSteps * 20, picture.c_str());

  EXPECT_LT(*chimeStep, *speechStep) << "the chime is heard first" << picture;
  EXPECT_GE(Ms(speechAt - chimeAt), 2000) << picture;
  EXPECT_GE(speechSteps * 20, 800u) << "a spoken sentence, not a click" << picture;
  EXPECT_LT(meanwhile.longestGapMs, 300) << "the window thread was held during the speech";
  EXPECT_GE(meanwhile.programTicks, int(speechMs / 100) / 2);
  EXPECT_LT(speechMs, SpeechCapMs(QStringLiteral("12  34 ! ! 호출되었습니다."))) << "spoken to its end, not cut at the cap";
}

TEST(RealSound, WithoutAnAudioServerSpeechEndsAtItsCapAndTheWindowThreadRuns) {
  NullSinkAudio audio;
  const QString nowhere = "unix:" + audio.folder() + "/no-server";
  qputenv("PULSE_SERVER", nowhere.toUtf8());
  ASSERT_EQ(audio.startSpeechDispatcher(nowhere).toStdString(), "");
  const QString text = QStringLiteral("12 ! ! ");
  const int32_t cap = SpeechCapMs(text);

  QElapsedTimer wall;
  wall.start();
  auto engine = std::make_unique<TextToSpeechEngine>();
  const qint64 createMs = wall.elapsed();
  CappedSpeaker speaker(*engine);
  Responsiveness meanwhile;
  wall.restart();
  speaker.speak(text);  // while the engine is still starting, too
  const qint64 speakMs = wall.elapsed();
  const int64_t startMs = engine->startMs();
  wall.restart();
  engine.reset();
  const qint64 endMs = wall.elapsed();
  std::printf("without an audio server: engine created in %lld ms, started in its thread in %lld ms; speak() returned after "
              "%lld ms (cap %d ms); longest gap of a 50 ms timer %lld ms; engine ended in %lld ms\n",
              (long long)createMs, (long long)startMs, (long long)speakMs, cap, (long long)meanwhile.longestGapMs, (long long)endMs);

  EXPECT_LT(createMs, 200) << "creating the engine must not wait for its start";
  EXPECT_LE(speakMs, cap + 500);
  EXPECT_LT(meanwhile.longestGapMs, 300) << "the window thread was held";
  EXPECT_GE(meanwhile.programTicks, int(speakMs / 100) / 2);
  EXPECT_LE(endMs, TextToSpeechEngine::kShutdownWaitMs + 500);
}

// speech-dispatcher, which the speech library starts on demand, exits at once under a locale the
// machine lacks ("setlocale: No such file or directory"). Nothing can be spoken then: the
// speaker returns at once, and the main log says why, once.
class RealSpeechLog : public ProgramFixture {};

TEST_F(RealSpeechLog, UnderALocaleTheMachineLacksTheEngineDoesNotStartAndTheLogSaysWhyOnce) {
  NullSinkAudio audio;           // a runtime folder of our own: the library starts its dispatcher there
  qunsetenv("SPEECHD_ADDRESS");  // the default address, which the library starts a dispatcher for
  const QByteArray lang = qgetenv("LANG"), all = qgetenv("LC_ALL");
  qunsetenv("LC_ALL");
  qputenv("LANG", "xx_YY.UTF-8");
  struct Restore {
    QByteArray lang, all;
    ~Restore() {
      qputenv("LANG", lang);
      if (!all.isEmpty()) qputenv("LC_ALL", all);
    }
  } restore{lang, all};

  TextToSpeechEngine engine;
  WaitForEngineStart(engine, 60000);
  ASSERT_GE(engine.startMs(), 0) << "the speech engine's start did not end within 60 s";
  EXPECT_FALSE(engine.usable());
  const SpeechFault fault = engine.fault();
  EXPECT_EQ(fault.kind, SpeechFaultKind::NoEngine);
  EXPECT_EQ(fault.detail, "Connection to speech-dispatcher failed (이 컴퓨터에 없는 로캘: LANG=xx_YY.UTF-8)");

  CappedSpeaker speaker(engine);
  QElapsedTimer wall;
  wall.start();
  speaker.speak(QStringLiteral("12 ! ! "));
  speaker.speak(QStringLiteral("34 ! ! "));
  EXPECT_LT(wall.elapsed(), 1000) << "an engine known to be unusable is not waited for";
  const QStringList lines = logLines();
  ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
  EXPECT_TRUE(lines[0].endsWith("]w)Speaker->speak: 음성 엔진을 쓸 수 없어 호출을 읽지 않습니다: Connection to speech-dispatcher "
                                "failed (이 컴퓨터에 없는 로캘: LANG=xx_YY.UTF-8)"))
      << lines[0].toStdString();
}

}  // namespace
