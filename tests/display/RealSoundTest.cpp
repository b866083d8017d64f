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

constexpr int kRate = NullSinkAudio::kRecordRate;
constexpr int kFrame = kRate / 50;    // 20 ms: the steps of the timeline
constexpr int kWindow = kRate / 10;   // 100 ms: what a step's kind is judged from
constexpr double kLoudRms = 300;      // of 32767: well above the silence of a null sink (0)
// The partials of our chime (E5 and C5, each with its second and third harmonic).
constexpr std::initializer_list<double> kChimeHz = {659.26, 1318.52, 1977.78, 523.25, 1046.5, 1569.75};

// The share of a stretch's energy that lies within 30 Hz of the given frequencies (Hann
// window, DFT bins of 10 Hz; Parseval gives the whole).
double ShareNear(const int16_t* x, int n, std::initializer_list<double> hz) {
  std::vector<double> w(size_t(n), 0.0);
  double total = 0;
  for (int i = 0; i < n; ++i) {
    w[size_t(i)] = x[i] * (0.5 - 0.5 * std::cos(2 * M_PI * i / (n - 1)));
    total += w[size_t(i)] * w[size_t(i)];
  }
  if (total <= 0) return 0;
  const double binHz = double(kRate) / n;
  std::set<int> bins;
  for (double f : hz)
    for (int k = int(std::lround((f - 30) / binHz)); k <= int(std::lround((f + 30) / binHz)); ++k) bins.insert(k);
  double band = 0;
  for (int k : bins) {  // Goertzel: the power of DFT bin k
    const double coeff = 2 * std::cos(2 * M_PI * k / n);
    double s1 = 0, s2 = 0;
    for (int i = 0; i < n; ++i) {
      const double s0 = w[size_t(i)] + coeff * s1 - s2;
      s2 = s1;
      s1 = s0;
    }
    band += s1 * s1 + s2 * s2 - coeff * s1 * s2;
  }
  return 2 * band / (n * total);
}

enum class Kind { Quiet, Chime, Other };

// One kind per 20 ms step: quiet, our chime (its partials hold most of the energy of the next
// 100 ms), or any other sound (speech).
std::vector<Kind> Timeline(const std::vector<int16_t>& s) {
  std::vector<Kind> steps;
  for (size_t at = 0; at + kFrame <= s.size(); at += kFrame) {
    double e = 0;
    for (size_t i = at; i < at + kFrame; ++i) e += double(s[i]) * s[i];
    if (std::sqrt(e / kFrame) < kLoudRms) {
      steps.push_back(Kind::Quiet);
      continue;
    }
    const int n = int(std::min<size_t>(kWindow, s.size() - at));
    steps.push_back(ShareNear(&s[at], n, kChimeHz) > 0.5 ? Kind::Chime : Kind::Other);
  }
  return steps;
}

// The timeline as text, one character per 20 ms (' ' quiet, 'c' chime, 's' other), 50 a line.
std::string Picture(const std::vector<Kind>& steps) {
  std::string out;
  for (size_t i = 0; i < steps.size(); ++i) {
    if (i % 50 == 0) out += "\n" + std::to_string(i * 20 / 1000) + " s |";
    out += steps[i] == Kind::Quiet ? ' ' : steps[i] == Kind::Chime ? 'c' : 's';
  }
  return out;
}

std::optional<size_t> FirstOf(const std::vector<Kind>& steps, Kind kind, size_t from) {
  for (size_t i = from; i < steps.size(); ++i)
    if (steps[i] == kind) return i;
  return std::nullopt;
}

// Where the sound of the step found by FirstOf really begins, to the sample: the first sample
// above a faint level in the quiet step before it or in the step itself (never before `from`).
int64_t OnsetSample(const std::vector<int16_t>& s, size_t step, int64_t from) {
  const int64_t begin = std::max<int64_t>(from, int64_t(step) * kFrame - kFrame);
  for (int64_t i = begin; i < int64_t(step + 1) * kFrame; ++i)
    if (std::abs(int(s[size_t(i)])) > 100) return i;
  return int64_t(step) * kFrame;
}

int64_t Ms(int64_t samples) { return samples * 1000 / kRate; }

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
