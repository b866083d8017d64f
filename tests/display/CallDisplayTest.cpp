// The call display running for real (offscreen): its timers poll a scripted service, calls are
// chimed, spoken and acknowledged in that order, and the buttons act in the middle of it all.
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <unistd.h>
#include <fstream>
#include <gtest/gtest.h>

#include "RecordingSound.h"
#include "ScriptedService.h"
#include "TestKit.h"
#include "config/ConfigKeys.h"
#include "config/Configuration.h"
#include "display/announce/Announcement.h"
#include "display/announce/Blink.h"
#include "display/announce/CappedSpeaker.h"
#include "display/announce/ClockText.h"
#include "display/frmAlarm.h"
#include "platform/ProgramEnd.h"
#include "platform/ProgramFolder.h"
#include "state/ProgramState.h"

namespace {
const QString kLoading = QStringLiteral("/program/waitloading.php");
const QString kWaitLoad = QStringLiteral("/program/WaitLoad.php");
const QString kWaitCheck = QStringLiteral("/program/waitcheck.php");
const QString kCall = QStringLiteral(
    "<menubrrs>phone[3001]phone</menubrrs>"
    "<menubrrs3>phone[1111]phonenums[70]nums</menubrrs3>"
    "<menubrrs2>phone[56-78]phonenum[42]numnums[88]nums</menubrrs2>");

class CallDisplayTest : public ProgramFixture {
 protected:
  ScriptedService service;
  // Each request's path and the number of sound events that came before it.
  std::vector<std::pair<QString, size_t>> requestsAt;
  std::unique_ptr<RecordingSound> sound;
  int settingsOpened = 0;
  bool displayStoodWhenSettingsOpened = false;

  void SetUp() override {
    ProgramFixture::SetUp();
    sound = std::make_unique<RecordingSound>();
    SetHttpTransport(&service);
    service.duringRequest = [this](const ScriptedService::Request& r) { requestsAt.emplace_back(r.path, sound->events.size()); };
    signInToTestShop();
    set(cfg::calltext, QStringLiteral("호출되었습니다."));
    set(cfg::alarmtext, QStringLiteral("카운터로!$#crlf!$#오세요"));
    SetSettingsWindowOpener([this] {
      ++settingsOpened;
      displayStoodWhenSettingsOpened = LoadedForm<frmAlarm>() != nullptr;
    });
  }
  void TearDown() override {
    if (frmAlarm* f = LoadedForm<frmAlarm>()) UnloadForm(f);
    RunPendingDeletions();
    SetSettingsWindowOpener({});
    SetHttpTransport(nullptr);
    sound.reset();
    ProgramFixture::TearDown();
  }

  static void set(const cfg::Key& key, const QString& value) { WriteSetting(key, value); }
  frmAlarm* start() {
    frmAlarm* f = FormInstance<frmAlarm>();
    if (f) f->show();
    return f;
  }
  template <class W = QLabel>
  static W* control(const QString& name) {
    frmAlarm* f = LoadedForm<frmAlarm>();
    return f ? f->findChild<W*>(name) : nullptr;
  }
  bool waitForAcknowledgements(size_t count, int ms = 8000) {
    return QTest::qWaitFor([&] { return service.requestsTo(kWaitCheck).size() >= count; }, ms);
  }
  // The requests and the sound events in the order they came: a request's path, or "chime",
  // "speech", "spoken", ...
  std::vector<QString> eventOrder() const {
    std::vector<QString> order;
    auto request = requestsAt.begin();
    for (size_t i = 0; i <= sound->events.size(); ++i) {
      for (; request != requestsAt.end() && request->second == i; ++request) order.push_back(request->first);
      if (i < sound->events.size()) order.push_back(sound->events[i].what);
    }
    return order;
  }
  uint32_t tickOf(const QString& what, size_t nth = 0) const {
    for (const auto& e : sound->events)
      if (e.what == what && nth-- == 0) return e.tick;
    return 0;
  }
};

TEST_F(CallDisplayTest, ACallIsChimedThenSpokenTwoSecondsLaterThenAcknowledged) {
  service.answer(kWaitLoad, kCall);
  frmAlarm* f = start();
  ASSERT_TRUE(waitForAcknowledgements(1));

  ASSERT_EQ(sound->texts("chime"), std::vector<QString>{pathOf("sound/DDD.wav")});
  ASSERT_EQ(sound->texts("speech"), std::vector<QString>{"56  78 ! ! 카운터로\r\n오세요"});
  EXPECT_GE(TickDiff(tickOf("chime"), tickOf("speech")), 2000u);
  EXPECT_EQ(eventOrder(), (std::vector<QString>{kLoading, kWaitLoad, "chime", "speech", "spoken", kWaitCheck}));
  EXPECT_EQ(service.requestsTo(kWaitCheck)[0].body, "ID=shop&PassWord=1234&checknum=42");

  EXPECT_EQ(control("lbl콜번호")->text(), "56-78");
  EXPECT_EQ(control("lbl콜메시지")->text(), "호출되었습니다.");
  EXPECT_EQ(control("DESCT")->text(), "88");
  EXPECT_EQ(control("B1(0)")->text(), "3001");
  EXPECT_EQ(control("A1(0)")->text(), "1111");
  EXPECT_EQ(f->shownBoard().cells[0].identifier, "70");
  // Every tick during the announcement was refused with its line, and no second poll started.
  const qsizetype refused = logLines().filter("LoopTimer_Timer ... LoopTimerDoing으로 미처리").size();
  EXPECT_GE(refused, 5);
  EXPECT_LE(refused, 25);
  EXPECT_EQ(service.requestsTo(kWaitLoad).size(), 1u);
  EXPECT_EQ(f->LoopTimerDoing, 0);
}

// An engine that cannot speak, as when speech-dispatcher does not start.
class DeadEngine final : public SpeechEngine {
 public:
  bool usable() const override { return false; }
  void restart() override {}
  SpeechFault fault() const override { return {SpeechFaultKind::NoEngine, QStringLiteral("Connection to speech-dispatcher failed")}; }
  std::shared_ptr<SpeechTicket> start(const QString&) override {
    ADD_FAILURE() << "a text handed to an engine that cannot speak";
    auto ticket = std::make_shared<SpeechTicket>();
    ticket->finish();
    return ticket;
  }
  void stop(const std::shared_ptr<SpeechTicket>&) override {}
};

TEST_F(CallDisplayTest, CallsThatCannotBeSpokenAreShownAndAcknowledgedAndTheLogSaysWhyOnce) {
  DeadEngine engine;
  CappedSpeaker speaker(engine);
  SetSpeaker(&speaker);  // the chime is still recorded
  struct Restore {
    ~Restore() { SetSpeaker(nullptr); }
  } restore;
  service.answer(kWaitLoad, kCall);
  service.answer(kWaitLoad, QStringLiteral("<menubrrs2>phone[90-12]phonenum[43]numnums[89]nums</menubrrs2>"));
  frmAlarm* f = start();
  ASSERT_TRUE(waitForAcknowledgements(1));
  EXPECT_EQ(control("lbl콜번호")->text(), "56-78");
  f->LastLoadTick = 0;  // the next tick polls
  ASSERT_TRUE(waitForAcknowledgements(2));
  EXPECT_EQ(control("lbl콜번호")->text(), "90-12");
  EXPECT_EQ(control("DESCT")->text(), "89");
  EXPECT_EQ(service.requestsTo(kWaitCheck)[1].body, "ID=shop&PassWord=1234&checknum=43");
  EXPECT_EQ(sound->texts("chime").size(), 2u);
  const QStringList lines = logLines().filter("Speaker->speak");
  ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
  EXPECT_TRUE(lines[0].endsWith("]w)Speaker->speak: 음성 엔진을 쓸 수 없어 호출을 읽지 않습니다: Connection to speech-dispatcher failed"))
      << lines[0].toStdString();
}

TEST_F(CallDisplayTest, SettingsDuringTheChimeUnloadTheDisplayAndThePollOnlyAcknowledges) {
  service.answer(kWaitLoad, kCall);
  start();
  sound->onChime = [this] { QTimer::singleShot(300, [this] { QTest::mouseClick(control("lblConfig"), Qt::LeftButton); }); };
  ASSERT_TRUE(waitForAcknowledgements(1));
  EXPECT_EQ(settingsOpened, 1);
  EXPECT_TRUE(displayStoodWhenSettingsOpened) << "the settings window places itself over the display";
  EXPECT_EQ(LoadedForm<frmAlarm>(), nullptr);
  EXPECT_TRUE(sound->texts("speech").empty()) << "nothing spoken once the display is gone";
  const QStringList lines = logLines("_WinHttp_1");
  EXPECT_TRUE(lines.filter("tocheck() ... http://shop.test/program/waitcheck.php?ID=shop&PassWord=****&checknum=42").size() == 1);
  EXPECT_EQ(lines.filter("tocheck() ... ResponseStr:").size(), 1);
  // No display comes back, and no poll runs until the settings window makes a new one.
  QTest::qWait(400);
  EXPECT_EQ(LoadedForm<frmAlarm>(), nullptr);
  EXPECT_EQ(service.requests.size(), 3u);
}

// A quick round trip through the settings window during a call's chime pause, as a person
// clicking on at once makes it: the gear 300 ms into the pause, and a new display 400 ms later,
// as a settings window closed at once makes one. The announcement ends at the click and its poll
// acknowledges the call before anything else goes out; the display it belonged to is freed
// before the new one polls, and each call is acknowledged once, in the order of the calls.
TEST_F(CallDisplayTest, ARoundTripDuringTheChimePauseEndsTheAnnouncementAndTheAcknowledgementComesFirst) {
  service.answer(kWaitLoad, kCall);
  service.answer(kWaitLoad, QStringLiteral("<menubrrs2>phone[90-12]phonenum[43]numnums[89]nums</menubrrs2>"));
  QPointer<frmAlarm> first = start();
  SetSettingsWindowOpener([] { QTimer::singleShot(400, [] { ShowCallDisplay(); }); });
  uint32_t clickTick = 0;
  sound->onChime = [&] {
    if (clickTick != 0) return;
    QTimer::singleShot(300, [&] {
      clickTick = GetTick();
      QTest::mouseClick(first->findChild<QLabel*>(QStringLiteral("lblConfig")), Qt::LeftButton);
    });
  };
  struct Seen {
    QString path;
    uint32_t tick;
    bool firstDisplayExists;
  };
  std::vector<Seen> seen;
  service.duringRequest = [&](const ScriptedService::Request& r) { seen.push_back({r.path, GetTick(), !first.isNull()}); };
  ASSERT_TRUE(waitForAcknowledgements(2, 12000));

  const std::vector<QString> paths = [&] {
    std::vector<QString> p;
    for (const Seen& s : seen) p.push_back(s.path);
    return p;
  }();
  ASSERT_EQ(paths, (std::vector<QString>{kLoading, kWaitLoad, kWaitCheck, kLoading, kWaitLoad, kWaitCheck}));
  ASSERT_NE(clickTick, 0u);
  EXPECT_LT(TickDiff(clickTick, seen[2].tick), 300u) << "the announcement went on after its display was unloaded";
  EXPECT_FALSE(seen[3].firstDisplayExists) << "the unloaded display still existed when the next one polled";
  const auto acks = service.requestsTo(kWaitCheck);
  EXPECT_EQ(acks[0].body, "ID=shop&PassWord=1234&checknum=42");
  EXPECT_EQ(acks[1].body, "ID=shop&PassWord=1234&checknum=43");
  EXPECT_EQ(sound->texts("speech"), std::vector<QString>{"90  12 ! ! 카운터로\r\n오세요"}) << "only the new display's call is spoken";
}

TEST_F(CallDisplayTest, SettingsDuringTheSpeechStopItAndThePollStillAcknowledges) {
  service.answer(kWaitLoad, kCall);
  start();
  sound->speakMs = 4000;
  sound->onSpeech = [this] { QTimer::singleShot(200, [this] { QTest::mouseClick(control("lblConfig"), Qt::LeftButton); }); };
  ASSERT_TRUE(waitForAcknowledgements(1));
  EXPECT_EQ(LoadedForm<frmAlarm>(), nullptr);
  ASSERT_EQ(sound->events.back().what, "abandoned");
  EXPECT_LT(TickDiff(tickOf("speech"), tickOf("abandoned")), 1500u) << "not spoken to its end";
}

TEST_F(CallDisplayTest, ASoundTestDuringAnAnnouncementIsAnnouncedInsideIt) {
  service.answer(kWaitLoad, kCall);
  frmAlarm* f = start();
  bool clicked = false;
  uint32_t clickTick = 0;
  sound->onChime = [&] {
    if (clicked) return;
    clicked = true;
    QTimer::singleShot(300, [&] {
      clickTick = GetTick();
      QTest::mouseClick(control("lblSound"), Qt::LeftButton);
    });
  };
  ASSERT_TRUE(waitForAcknowledgements(1, 12000));
  const QString s = control("lbl콜번호")->text();
  ASSERT_EQ(s.size(), 4);
  EXPECT_EQ(sound->texts("chime").size(), 2u);
  // Both announcements speak the test number: the first reads the number after its wait.
  EXPECT_EQ(sound->texts("speech"), (std::vector<QString>{s + " ! ! 카운터로\r\n오세요", s + " ! ! 카운터로\r\n오세요"}));
  EXPECT_EQ(control("DESCT")->text(), s);
  EXPECT_EQ(control("lbl콜메시지")->text(), s);
  // The next poll is due one interval after the test, whatever the poll stamped before it.
  EXPECT_LT(TickDiff(clickTick, f->LastLoadTick), 100u);
  EXPECT_EQ(service.requestsTo(kWaitCheck)[0].body, "ID=shop&PassWord=1234&checknum=42");
}

TEST_F(CallDisplayTest, TheNoticeCoversTheWindowAndItsHotspotHidesItUntilTheNextPoll) {
  service.answer(kLoading, QStringLiteral("WaitDirectin[Y]WaitDirectin"));
  frmAlarm* f = start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return service.requests.size() >= 2; }, 5000));
  QLabel* notice = control("picFrame");
  ASSERT_TRUE(notice->isVisible());
  EXPECT_EQ(notice->geometry(), QRect(0, 0, 1024, 768));
  EXPECT_EQ(control("lblTerminate(1)")->geometry(), QRect(915, 40, 95, 80));
  EXPECT_EQ(notice->pixmap().size(), QSize(1024, 768)) << "our own 0105b1.gif";
  EXPECT_EQ(f->childAt(500, 20), notice) << "nothing else can be reached";

  QTest::mouseClick(control("lblTerminate(1)"), Qt::LeftButton);
  EXPECT_FALSE(notice->isVisible());
  f->LastLoadTick = 0;  // the next tick polls
  ASSERT_TRUE(QTest::qWaitFor([&] { return service.requests.size() >= 4; }, 5000));
  EXPECT_TRUE(notice->isVisible());
}

TEST_F(CallDisplayTest, TheNumberBlinksAndTheClockRuns) {
  service.answer(kWaitLoad, kCall);
  frmAlarm* f = start();
  ASSERT_TRUE(waitForAcknowledgements(1));
  const int32_t color = f->numberColor();
  ASSERT_TRUE(QTest::qWaitFor([&] { return f->numberColor() != color; }, 2500));
  const QColor shown = control("lbl콜번호")->palette().color(QPalette::WindowText);
  EXPECT_EQ(shown, f->numberColor() == kBlinkRed ? QColor(255, 0, 0) : QColor(0, 0, 0));
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\(.+\\) \\d\\d:\\d\\d$")).match(control("lblClock")->text()).hasMatch())
      << control("lblClock")->text().toStdString();
}

TEST_F(CallDisplayTest, OnlyTheBareBackgroundDrags) {
  frmAlarm* f = start();
  const struct {
    QPoint at;
    bool drags;
  } presses[] = {
      {{300, 50}, true},     // the top bar between the shop name and the clock
      {{10, 400}, true},     // the left margin
      {{100, 30}, false},    // the shop name
      {{880, 30}, false},    // the settings button
      {{990, 30}, false},    // the close button
      {{300, 370}, false},   // the called number
      {{770, 200}, false},   // grid cell 0
  };
  for (const auto& p : presses) EXPECT_EQ(f->pressDrags(p.at), p.drags) << p.at.x() << "," << p.at.y();
  // The notice covers everything while it is shown.
  control("picFrame")->setGeometry(0, 0, 1024, 768);
  control("picFrame")->show();
  EXPECT_FALSE(f->pressDrags({300, 50}));
}

TEST_F(CallDisplayTest, MinimiseKeepsTheDisplayRunning) {
  frmAlarm* f = start();
  QTest::mouseClick(control("lblMinimize"), Qt::LeftButton);
  EXPECT_TRUE(f->windowState() & Qt::WindowMinimized);
  EXPECT_TRUE(f->LoopTimer.isEnabled());
}

TEST_F(CallDisplayTest, PlaySoundPlaysEachCharacterWithItsPause) {
  frmAlarm* f = start();
  f->LoopTimer.setEnabled(false);
  EXPECT_TRUE(f->PlaySound(QString(), 5));
  EXPECT_TRUE(sound->events.empty());
  EXPECT_TRUE(f->PlaySound(QStringLiteral("46"), 20));
  ASSERT_EQ(sound->texts("chime"),
            (std::vector<QString>{pathOf("sound/묵음.wav"), pathOf("sound/4.wav"), pathOf("sound/6.wav"), pathOf("sound/준비.wav")}));
  EXPECT_GE(TickDiff(sound->events[0].tick, sound->events[1].tick), 10u + 20u);
  EXPECT_GE(TickDiff(sound->events[1].tick, sound->events[2].tick), 450u + 20u);
  EXPECT_GE(TickDiff(sound->events[2].tick, sound->events[3].tick), 300u + 20u);
}

uint64_t BootMs() {
  timespec ts{};
  clock_gettime(CLOCK_BOOTTIME, &ts);
  return uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u;
}

// The close button ends the program at once, also in the middle of the speech: the call is
// neither spoken to its end nor acknowledged, and no unload handler runs. Proven in a child
// process, since the real end is the end of the process.
TEST_F(CallDisplayTest, CloseDuringTheSpeechEndsTheProgramAtOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child runs this test afresh up to here, in a program folder of its own: the trace goes
  // to a file named for the parent.
  auto traceOf = [](pid_t parent) { return QDir::temp().filePath(QStringLiteral("tessaro-close-%1.txt").arg(parent)).toStdString(); };
  const std::string trace = traceOf(getpid());
  std::remove(trace.c_str());
  auto note = [&](const std::string& line) {
    std::ofstream(traceOf(getppid()), std::ios::app) << line << "\n" << std::flush;
  };
  EXPECT_EXIT(
      {
        SetEndProgramHandler({});  // the real end
        service.answer(kWaitLoad, kCall);
        service.duringRequest = [&](const ScriptedService::Request& r) { note("request " + r.path.toStdString()); };
        sound->speakMs = 3000;
        sound->onSpeech = [&] {
          note("speech");
          QTimer::singleShot(100, [&] {
            note("click " + std::to_string(BootMs()));
            QTest::mouseClick(control("lblTerminate(0)"), Qt::LeftButton);
          });
        };
        start();
        QTest::qWait(10000);
        note("still running");
        std::exit(3);
      },
      ::testing::ExitedWithCode(0), "");
  const uint64_t ended = BootMs();
  std::ifstream in(trace);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::remove(trace.c_str());
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "request /program/waitloading.php");
  EXPECT_EQ(lines[1], "request /program/WaitLoad.php");
  EXPECT_EQ(lines[2], "speech");
  ASSERT_EQ(lines[3].rfind("click ", 0), 0u);
  const uint64_t clicked = std::stoull(lines[3].substr(6));
  // The speech would have gone on for three seconds more.
  EXPECT_LT(ended - clicked, 1500u) << "ended without waiting for the speech";
}

TEST(Announcement, SpokenTextTable) {
  struct Case {
    const char* number;
    const char* text;
    const char* spoken;
  } cases[] = {
      {"12-34", "호출되었습니다.", "12  34 ! ! 호출되었습니다."},
      {"5678", "", "5678 ! ! "},
      {"1-2-3", "a\r\nb", "1  2  3 ! ! a\r\nb"},
      {"", "x", " ! ! x"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SpokenText(QString::fromUtf8(c.number), QString::fromUtf8(c.text)), QString::fromUtf8(c.spoken)) << c.number;
}

TEST(Announcement, BlinkTable) {
  EXPECT_EQ(NextBlinkColor("12", kBlinkBlack), kBlinkRed);
  EXPECT_EQ(NextBlinkColor("12", kBlinkRed), kBlinkBlack);
  EXPECT_EQ(NextBlinkColor("12", 0x00FF00), kBlinkBlack);  // any other colour turns black
  EXPECT_EQ(NextBlinkColor("", kBlinkRed), kBlinkRed);      // nothing shown: nothing changes
  EXPECT_EQ(NextBlinkColor("", kBlinkBlack), kBlinkBlack);
}

TEST(Announcement, ClockTextTable) {
  const QDateTime monday(QDate(2026, 12, 14), QTime(9, 5, 7));
  const QLocale korean(QLocale::Korean, QLocale::SouthKorea);
  EXPECT_EQ(ClockText(monday, korean, false), "12.14(월) 09:05");
  EXPECT_EQ(ClockText(monday, korean, true), "12.14(월) 09:05:07");
  EXPECT_EQ(ClockText(QDateTime(QDate(2027, 1, 3), QTime(23, 59, 59)), korean, false), "01.03(일) 23:59");
  EXPECT_EQ(ClockText(monday, QLocale(QLocale::English, QLocale::UnitedStates), false), "12.14(Monday) 09:05");
}
}  // namespace
