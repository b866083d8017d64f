// The hand-overs between the program's windows, wired as main wires them, with the step that
// triggers each one taken while Qt is still working through the window system's events: from a
// filter on the window's activation, which Qt delivers from its own handling of the window
// system's activation and keeps using the previous window after it. A window unloaded there must
// outlive every frame of Qt and of ours that still holds it; the sanitizer build sees any use of
// a freed window, the plain build often only a crash.
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "PerUserStore.h"
#include "RecordingSound.h"
#include "ScriptedService.h"
#include "TestKit.h"
#include "WindowFixture.h"
#include "display/frmAlarm.h"
#include "login/frmLogin.h"
#include "settings/frmSetting.h"
#include "state/ProgramState.h"

namespace {
const QString kLogin = QStringLiteral("/program/logins.php");
const QString kWaitLoad = QStringLiteral("/program/WaitLoad.php");
const QString kWaitCheck = QStringLiteral("/program/waitcheck.php");
const QString kCall = QStringLiteral("<menubrrs2>phone[56-78]phonenum[42]numnums[88]nums</menubrrs2>");
// Far above what a busy machine needs; every wait ends as soon as what it waits for holds.
constexpr int kPatienceMs = 60000;

// Runs action once, from inside the delivery of watched's first activation, before the window's
// own handler sees it.
class OnFirstActivation : public QObject {
 public:
  OnFirstActivation(QWidget* watched, std::function<void()> action) : action_(std::move(action)) {
    watched->installEventFilter(this);
  }
  bool ran() const { return ran_; }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::WindowActivate && !ran_) {
      ran_ = true;
      action_();
    }
    return false;
  }

 private:
  std::function<void()> action_;
  bool ran_ = false;
};

// Runs action once, from inside the delivery of the first showing of any window of class W from
// now on, before the window's own handler sees it.
template <class W>
class OnFirstShowOf : public QObject {
 public:
  explicit OnFirstShowOf(std::function<void(W*)> action) : action_(std::move(action)) { qApp->installEventFilter(this); }
  bool ran() const { return ran_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    W* shown = event->type() == QEvent::Show ? qobject_cast<W*>(watched) : nullptr;
    if (shown && !ran_) {
      ran_ = true;
      action_(shown);
    }
    return false;
  }

 private:
  std::function<void(W*)> action_;
  bool ran_ = false;
};

class HandOverTest : public WindowFixture {
 protected:
  PerUserStore store;
  ScriptedService service;
  std::unique_ptr<RecordingSound> sound;

  void SetUp() override {
    WindowFixture::SetUp();
    sound = std::make_unique<RecordingSound>();
    SetHttpTransport(&service);
    gSep = QStringLiteral("◈");
    signInToTestShop();
    SetCallDisplayOpener(ShowCallDisplay);
    SetSettingsWindowOpener(OpenSettingsWindow);
    service.answer(kLogin, QStringLiteral("로그인 성공 storename[테사로 상점]storename"));
    service.answer(kWaitLoad, kCall);
    service.answer(kWaitCheck, QStringLiteral("result[OK]result"));
  }
  void TearDown() override {
    unloadEveryWindow();
    SetCallDisplayOpener({});
    SetSettingsWindowOpener({});
    SetHttpTransport(nullptr);
    sound.reset();
    WindowFixture::TearDown();
  }

  // The settings window as the display's settings button opens it, before Qt has delivered
  // its activation.
  QPointer<Form> settingsFromDisplay() {
    ShowCallDisplay();
    QTest::mouseClick(label(LoadedForm<frmAlarm>(), "lblConfig"), Qt::LeftButton);
    return LoadedForm<frmSetting>();
  }

  static bool isActive(QWidget* w) { return w && QApplication::activeWindow() == w; }
  static QLabel* label(QWidget* window, const char* name) { return window->findChild<QLabel*>(QString::fromUtf8(name)); }

  // After a hand-over to `next`: the window handed over from is gone, the program goes on in
  // `next` alone, and it still does so once every queued event has run for a while.
  template <class Next>
  void expectHandedOverTo(const QPointer<Form>& previous) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !previous && isActive(LoadedForm<Next>()); }, kPatienceMs))
        << "previous window " << (previous ? "still exists" : "gone") << ", next window "
        << (LoadedForm<Next>() ? "loaded" : "missing");
    QTest::qWait(500);
    EXPECT_TRUE(IsLoaded(LoadedForm<Next>()));
    EXPECT_EQ(LoadedFormCount(), 1);
  }
};

// The remembered automatic login runs inside the login window's first activation; the display
// it shows is activated while Qt still holds the login window as the previous one.
TEST_F(HandOverTest, TheAutomaticLoginHandsOverToADisplayThatPollsAndAnnounces) {
  QSettings(QSettings::IniFormat, QSettings::UserScope, "Brenvik", "Brenvik").setValue("Login/A", "True◈True◈shop1◈1234");
  OpenLoginWindowAtStart();
  QPointer<Form> login = LoadedForm<frmLogin>();
  ASSERT_TRUE(login);
  ASSERT_NO_FATAL_FAILURE(expectHandedOverTo<frmAlarm>(login));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !service.requestsTo(kWaitCheck).empty(); }, kPatienceMs)) << "never acknowledged";
  EXPECT_EQ(sound->texts("chime").size(), 1u);
  EXPECT_EQ(service.requestsTo(kLogin)[0].body, "ID=shop1&PassWord=1234");
  EXPECT_EQ(service.requestsTo(kWaitCheck)[0].body, "ID=shop1&PassWord=1234&checknum=42");
  const QLabel* number = label(LoadedForm<frmAlarm>(), "lbl콜번호");
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->text(), "56-78");
}

// The settings button, clicked while Qt delivers the display's activation.
TEST_F(HandOverTest, TheSettingsButtonClickedDuringTheDisplaysActivation) {
  ShowCallDisplay();
  QPointer<Form> display = LoadedForm<frmAlarm>();
  ASSERT_TRUE(display);
  OnFirstActivation click(display, [&] { QTest::mouseClick(label(display, "lblConfig"), Qt::LeftButton); });
  ASSERT_NO_FATAL_FAILURE(expectHandedOverTo<frmSetting>(display));
  EXPECT_TRUE(click.ran());
}

// The settings window's close, clicked while Qt delivers the settings window's activation: the
// new display comes while Qt still holds the settings window.
TEST_F(HandOverTest, TheSettingsCloseClickedDuringTheSettingsWindowsActivation) {
  QPointer<Form> settings = settingsFromDisplay();
  ASSERT_TRUE(settings);
  OnFirstActivation click(settings, [&] { QTest::mouseClick(label(settings, "lblTerminate"), Qt::LeftButton, {}, QPoint(990 - 462, 32)); });
  ASSERT_NO_FATAL_FAILURE(expectHandedOverTo<frmAlarm>(settings));
  EXPECT_TRUE(click.ran());
}

// The same window closed as the window manager closes it (its close box, alt+F4).
TEST_F(HandOverTest, TheSettingsWindowClosedByTheWindowSystemDuringItsActivation) {
  QPointer<Form> settings = settingsFromDisplay();
  ASSERT_TRUE(settings && settings->windowHandle());
  OnFirstActivation close(settings, [&] { settings->windowHandle()->close(); });
  ASSERT_NO_FATAL_FAILURE(expectHandedOverTo<frmAlarm>(settings));
  EXPECT_TRUE(close.ran());
}

// The settings window's close shows a new display from the window's unload; a click on that
// display's settings button, while the unload is still under way, opens a settings window of its
// own, not the one going away, and the program goes on in it.
TEST_F(HandOverTest, TheNewDisplaysSettingsButtonClickedWhileTheSettingsWindowUnloads) {
  QPointer<Form> settings = settingsFromDisplay();
  ASSERT_TRUE(settings);
  const Form* const closing = settings.data();
  const Form* opened = nullptr;
  OnFirstShowOf<frmAlarm> click([&](frmAlarm* display) {
    QTest::mouseClick(label(display, "lblConfig"), Qt::LeftButton);
    opened = LoadedForm<frmSetting>();
  });
  QTimer::singleShot(0, [&] { QTest::mouseClick(label(settings, "lblTerminate"), Qt::LeftButton, {}, QPoint(990 - 462, 32)); });
  QTimer settled;
  QObject::connect(&settled, &QTimer::timeout, [&] {
    const frmSetting* now = LoadedForm<frmSetting>();
    if (!settings && IsLoaded(now) && now->isVisible()) QCoreApplication::exit(7);
  });
  settled.start(20);
  QTimer failSafe;
  failSafe.setSingleShot(true);
  QObject::connect(&failSafe, &QTimer::timeout, [] { QCoreApplication::exit(8); });
  failSafe.start(kPatienceMs);
  EXPECT_EQ(QApplication::exec(), 7) << "0: the program quit; 8: no settings window came";
  EXPECT_TRUE(click.ran());
  EXPECT_NE(opened, nullptr);
  EXPECT_NE(opened, closing);
  EXPECT_EQ(LoadedForm<frmSetting>(), opened);
  EXPECT_EQ(LoadedFormCount(), 1);
}
}  // namespace
