// The login window with a scripted service: activation by record, Enter and toggle rules, the
// failure count, the hand-over and the faults a window driven by events can run into.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QSettings>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>

#include "LoginWindowFixture.h"
#include "config/Ini.h"
#include "log/ErrorHandler.h"
#include "login/LoginRecord.h"
#include "login/frmLogin.h"
#include "net/HttpTransport.h"
#include "platform/ProgramFolder.h"
#include "platform/ScreenInfo.h"
#include "platform/SecretProtection.h"
#include "state/ProgramState.h"
#include <sys/stat.h>

namespace {

class LoginWindowTest : public LoginWindowFixture {
 protected:
  struct Request {
    QString address, body;
  };
  std::vector<Request> requests;
  std::vector<HttpResult> replies;  // given out in order; blank once they run out
  std::function<void()> duringRequest;

  // The service as the login sees it: answers in order, and a hook into the middle of a request.
  struct ScriptedService final : HttpTransport {
    LoginWindowTest* test;
    explicit ScriptedService(LoginWindowTest* t) : test(t) {}
    HttpResult post(const QString& address, const QString& body) override {
      test->requests.push_back({address, body});
      if (test->duringRequest) test->duringRequest();
      if (test->requests.size() > test->replies.size()) return HttpResult{};
      return test->replies[test->requests.size() - 1];
    }
  } fake{this};

  void SetUp() override {
    LoginWindowFixture::SetUp();
    SetHttpTransport(&fake);
  }
  static bool covered(const frmLogin* w) { return !w->lblLogin->isEnabled() && w->lblLogin->autoFillBackground(); }
  static bool usable(const frmLogin* w) { return w->lblLogin->isEnabled() && !w->lblLogin->autoFillBackground(); }
};

TEST_F(LoginWindowTest, Design) {
  frmLogin* w = FormInstance<frmLogin>();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->size(), QSize(450, 515));
  EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("LOGIN"));
  EXPECT_FALSE(w->mask().isEmpty()) << "rounded corners";
  EXPECT_FALSE(w->mask().contains(QPoint(1, 1)));
  EXPECT_TRUE(w->mask().contains(QPoint(225, 257)));
  EXPECT_EQ(w->ID->geometry(), QRect(51, 243, 342, 38));
  EXPECT_EQ(w->PW->geometry(), QRect(51, 309, 342, 38));
  EXPECT_EQ(w->chkLoadValue[0]->geometry(), QRect(42, 367, 29, 29));
  EXPECT_EQ(w->chkLoadValue[1]->geometry(), QRect(230, 367, 29, 29));
  EXPECT_EQ(w->lblLogin->geometry(), QRect(50, 439, 350, 76));
  EXPECT_EQ(w->picWait->geometry(), QRect(175, 207, 100, 100));
  EXPECT_EQ(w->imgWait->geometry(), QRect(16, 16, 64, 64));
  EXPECT_FALSE(w->picWait->isVisibleTo(w));
  EXPECT_EQ(w->lblLogin->palette().color(QPalette::Window), QColor(45, 36, 29));
  EXPECT_TRUE(covered(w));
  for (const QLineEdit* box : {w->ID, w->PW}) {
    SCOPED_TRACE(box->objectName().toStdString());
    EXPECT_EQ(box->font().family(), QStringLiteral("여기어때 잘난체"));
    EXPECT_EQ(box->font().pointSize(), 24);
    EXPECT_TRUE(box->font().bold());
    EXPECT_EQ(box->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  }
  EXPECT_TRUE(w->windowFlags() & Qt::Tool) << "no button in the taskbar";
  // The waiting panel has the system window colour (a text box's white, not the window face),
  // and the waiting picture sits on it without a visible square.
  const QColor panel = w->picWait->palette().color(QPalette::Window);
  EXPECT_EQ(panel, QApplication::palette().color(QPalette::Base));
  EXPECT_TRUE(w->picWait->autoFillBackground());
  const QImage waiting = w->imgWait->pixmap().toImage();
  for (const QPoint corner : {QPoint(0, 0), QPoint(63, 0), QPoint(0, 63), QPoint(63, 63)})
    EXPECT_EQ(waiting.pixelColor(corner), panel);
  EXPECT_EQ(w->PW->echoMode(), QLineEdit::Password);
  EXPECT_EQ(w->PW->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, w->PW), int('*'));
  EXPECT_EQ(w->ID->nextInFocusChain(), w->PW);
  EXPECT_EQ(w->PW->nextInFocusChain(), w->chkLoadValue[0]);
  EXPECT_EQ(w->chkLoadValue[0]->nextInFocusChain(), w->chkLoadValue[1]);
  // Toggle 1 shows the pictures toggle 0 carries.
  EXPECT_EQ(w->chkLoadValue[1]->onPicture().toImage(), w->chkLoadValue[0]->onPicture().toImage());
  EXPECT_EQ(w->chkLoadValue[0]->onPicture().toImage().pixelColor(14, 3), QColor(255, 213, 0));
  EXPECT_EQ(w->chkLoadValue[0]->offPicture().toImage().pixelColor(14, 3), QColor(189, 189, 189));
  EXPECT_FALSE(w->imgWait->pixmap().isNull());
  // The skin is drawn behind the controls: the picture's button under the login area.
  const QImage shot = w->grab().toImage();
  EXPECT_NE(shot.pixelColor(60, 470), w->palette().color(QPalette::Button));
}

// The window is centred on the screen the screen seam reports, a second one to the right here.
TEST_F(LoginWindowTest, CentredOnThePrimaryScreen) {
  SetScreenInfoSource([] { return ScreenInfo{QRect(1920, 0, 1280, 1024), 96, 96}; });
  frmLogin* w = FormInstance<frmLogin>();
  SetScreenInfoSource({});
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->pos(), QPoint(1920 + (1280 - 450) / 2, (1024 - 515) / 2));
}

TEST_F(LoginWindowTest, UnreadableOrMissingPicturesLeaveThePlainWindow) {
  gSkinPath = folder() + "/skin";
  ASSERT_TRUE(QDir().mkpath(gSkinPath));
  QFile broken(gSkinPath + "/0001.gif");
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("GIF89a not really");
  broken.close();
  frmLogin* w = FormInstance<frmLogin>();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->imgWait->pixmap().isNull());
  const QImage shot = w->grab().toImage();
  EXPECT_EQ(shot.pixelColor(10, 200), w->palette().color(QPalette::Button));
  EXPECT_TRUE(logLines().isEmpty()) << "neither is reported";
}

TEST_F(LoginWindowTest, ActivationByRecord) {
  const QString sealed = *ProtectSecret(QStringLiteral("pw 1&2"));
  struct Case {
    const char* what;
    QString record;
    bool remember, autoLogin;  // toggles after the load
    QString id, pw;            // boxes after the activation
    bool logsIn;
  } cases[] = {
      {"none", QString(), false, false, "", "", false},
      {"remember", "True◈False◈shop◈" + sealed, true, false, "shop", "pw 1&2", false},
      {"remember and auto", "True◈True◈shop◈" + sealed, true, true, "shop", "pw 1&2", true},
      {"auto only", QStringLiteral("False◈True◈◈"), false, true, "", "", true},
      {"five fields", QStringLiteral("False◈True◈◈◈"), false, false, "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    requests.clear();
    putRecord(c.record);
    OpenLoginWindowAtStart();
    QPointer<frmLogin> w = LoadedForm<frmLogin>();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->chkLoadValue[0]->isChecked(), c.remember);
    EXPECT_EQ(w->chkLoadValue[1]->isChecked(), c.autoLogin);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(w->pos(), QPoint(screen.x() + (screen.width() - 450) / 2, screen.y() + (screen.height() - 515) / 2)) << "centred";
    // While the automatic login waits for its answer the boxes are disabled and the button
    // area stays covered; the request goes out about 100 ms after the first activation.
    QElapsedTimer sinceShown;
    sinceShown.start();
    struct AtRequest {
      bool idEnabled, pwEnabled, covered, waiting;
      qint64 ms;
    };
    std::vector<AtRequest> seen;
    duringRequest = [&] {
      seen.push_back({w->ID->isEnabled(), w->PW->isEnabled(), covered(w), w->picWait->isVisible(), sinceShown.elapsed()});
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w || w->lblLogin->isEnabled(); }, kPatienceMs));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->ID->text(), c.id);
    EXPECT_EQ(w->PW->text(), c.pw);
    duringRequest = nullptr;
    if (c.logsIn) {
      ASSERT_EQ(requests.size(), 2u) << "https, then http after the blank answer";
      ASSERT_EQ(seen.size(), 2u);
      EXPECT_FALSE(seen[0].idEnabled);
      EXPECT_FALSE(seen[0].pwEnabled);
      EXPECT_TRUE(seen[0].covered);
      EXPECT_TRUE(seen[0].waiting);
      EXPECT_GE(seen[0].ms, 99);  // the wait counts whole ticks of 1 ms
      EXPECT_EQ(requests[0].body, "ID=" + c.id + "&PassWord=" + QString(c.pw).replace(" ", "+").replace("&", "%26"));
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, QStringLiteral("로그인에 실패했습니다."));
      boxes.clear();
    } else {
      EXPECT_TRUE(requests.empty());
    }
    // Whether it logged in and failed or waits for the user, the window is usable now.
    EXPECT_TRUE(w->ID->isEnabled());
    EXPECT_TRUE(w->PW->isEnabled());
    EXPECT_TRUE(usable(w));
    EXPECT_FALSE(w->picWait->isVisible());
    delete w.data();
  }
  const QStringList log = logLines();
  EXPECT_EQ(log.filter(QStringLiteral("  [frmLogin→Form_Activate] Enter")).size(), 5);
}

TEST_F(LoginWindowTest, LaterActivationOnlyLogsQuit) {
  frmLogin* w = start();
  ASSERT_NE(w, nullptr);
  putRecord("True◈True◈other◈x");
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return other.isActiveWindow(); }, kPatienceMs));
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return w->isActiveWindow(); }, kPatienceMs));
  EXPECT_TRUE(requests.empty());
  EXPECT_EQ(w->ID->text(), QString());
  const QStringList log = logLines();
  ASSERT_GE(log.size(), 2);
  EXPECT_TRUE(log[0].endsWith(QStringLiteral("  [frmLogin→Form_Activate] Enter")));
  EXPECT_TRUE(log[1].endsWith(QStringLiteral("  [frmLogin→Form_Activate] Quit")));
}

TEST_F(LoginWindowTest, EnterKeyRules) {
  frmLogin* w = start();
  ASSERT_NE(w, nullptr);
  w->ID->setFocus();
  QTest::keyClick(w->ID, Qt::Key_Return);
  EXPECT_TRUE(w->PW->hasFocus()) << "Enter in ID moves on to PW";
  EXPECT_TRUE(requests.empty());

  // Enter in PW logs in while the button area is enabled ...
  w->ID->setText("shop");
  w->PW->setText("pw");
  QTest::keyClick(w->PW, Qt::Key_Enter);
  EXPECT_EQ(requests.size(), 2u);
  ASSERT_EQ(boxes.size(), 1u);

  // ... and does nothing while it is disabled.
  w->lblLogin->setEnabled(false);
  QTest::keyClick(w->PW, Qt::Key_Return);
  EXPECT_EQ(requests.size(), 2u);

  // On a toggle Enter moves on as well and changes no toggle.
  w->chkLoadValue[0]->setFocus();
  QTest::keyClick(w->chkLoadValue[0], Qt::Key_Return);
  EXPECT_TRUE(w->chkLoadValue[1]->hasFocus());
  EXPECT_FALSE(w->chkLoadValue[0]->isChecked());

  // Other keys pass to the box.
  w->ID->setFocus();
  QTest::keyClicks(w->ID, "ab");
  EXPECT_EQ(w->ID->text(), "shopab");
}

TEST_F(LoginWindowTest, AutomaticLoginToggleSwitchesRememberOn) {
  frmLogin* w = start();
  ASSERT_NE(w, nullptr);
  QTest::mouseClick(w->chkLoadValue[1], Qt::LeftButton);
  EXPECT_TRUE(w->chkLoadValue[1]->isChecked());
  EXPECT_TRUE(w->chkLoadValue[0]->isChecked());
  QTest::mouseClick(w->chkLoadValue[0], Qt::LeftButton);
  EXPECT_FALSE(w->chkLoadValue[0]->isChecked());
  EXPECT_TRUE(w->chkLoadValue[1]->isChecked()) << "remember off leaves automatic login alone";
  QTest::mouseClick(w->chkLoadValue[1], Qt::LeftButton);
  EXPECT_FALSE(w->chkLoadValue[1]->isChecked());
  EXPECT_TRUE(w->chkLoadValue[0]->isChecked()) << "switching automatic login off still switches remember on";
  EXPECT_EQ(ReadLoginRecordText(), QString()) << "toggles write nothing";
}

TEST_F(LoginWindowTest, SuccessfulLoginHandsOverAndUnloads) {
  replies = {{QStringLiteral("로그인 성공\r\nstorename[행복 분식]storename"), 200, false}};
  frmLogin* started = start();
  QPointer<frmLogin> w = started;
  ASSERT_TRUE(w);
  QTest::mouseClick(w->chkLoadValue[1], Qt::LeftButton);
  w->ID->setText(QStringLiteral("shop1"));
  w->PW->setText(QStringLiteral("s3cret&=+% x"));
  QTest::mouseClick(w->lblLogin, Qt::LeftButton);

  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].address, "https://127.0.0.1:18080/program/logins.php");
  EXPECT_EQ(requests[0].body, "ID=shop1&PassWord=s3cret%26%3D%2B%25+x");
  EXPECT_EQ(gBaseURL, "https://127.0.0.1:18080");
  EXPECT_EQ(gStoreName, QStringLiteral("행복 분식"));
  EXPECT_EQ(gLoginID, "shop1");
  EXPECT_EQ(gLoginPW, "s3cret&=+% x");
  EXPECT_EQ(displaysOpened, 1);
  EXPECT_EQ(LoadedForm<frmLogin>(), nullptr);
  EXPECT_TRUE(boxes.empty());
  const QStringList record = ReadLoginRecord();
  EXPECT_EQ(record.mid(0, 3), (QStringList{"True", "True", "shop1"}));
  EXPECT_EQ(StoredPassword(record[3]), "s3cret&=+% x");

  // The password is in no log and not in the per-user file.
  for (const QString& suffix : {QString(), QStringLiteral("_WinHttp")})
    for (const QString& line : logLines(suffix)) EXPECT_FALSE(line.contains("s3cret")) << line.toStdString();
  EXPECT_EQ(logLines("_WinHttp").filter(QRegularExpression("logins\\(\\) \\.\\.\\. https://.*\\?ID=shop1&PassWord=\\*\\*\\*\\*$")).size(), 1);
  QFile perUser(store.settingsFile());
  ASSERT_TRUE(perUser.open(QIODevice::ReadOnly));
  EXPECT_FALSE(perUser.readAll().contains("s3cret"));

  RunPendingDeletions();
  EXPECT_FALSE(w) << "deleted once its handlers returned";
}

// After the answer a step that fails is passed over: the login still ends, and the main log says
// what failed.
TEST_F(LoginWindowTest, AStepThatFailsAfterASuccessfulAnswerIsPassedOverWithALine) {
  replies = {{QStringLiteral("로그인 성공"), 200, false}};
  SetCallDisplayOpener([] { throw RuntimeError(5, QStringLiteral("Invalid procedure call or argument")); });
  frmLogin* w = start();
  ASSERT_NE(w, nullptr);
  w->ID->setText(QStringLiteral("shop1"));
  w->PW->setText(QStringLiteral("1234"));
  QTest::mouseClick(w->lblLogin, Qt::LeftButton);
  EXPECT_EQ(LoadedForm<frmLogin>(), nullptr);
  EXPECT_EQ(gLoginID, "shop1");
  const QStringList log = logLines();
  const qsizetype at = log.indexOf(QRegularExpression(QStringLiteral("^\\[\\d{6}-\\d{6}\\.\\d{3}\\]w\\)frmLogin->lblLogin_Click\\[Erl:=7, Eno:=5\\]$")));
  ASSERT_GE(at, 0) << log.join("\n").toStdString();
  EXPECT_EQ(log.value(at + 1), "   Invalid procedure call or argument");
}

TEST_F(LoginWindowTest, ThreeFailuresEndTheProgramAndKeepTheRecord) {
  const QString sealed = *ProtectSecret(QStringLiteral("old"));
  const QString record = "True◈True◈shop◈" + sealed;
  putRecord(record);
  replies = {{"nope", 200, false}, {"nope", 200, false}, {QStringLiteral("로그인 실패"), 200, false}};
  frmLogin* w = start();  // the automatic login is the first failure
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(boxes.size(), 1u);
  QTest::mouseClick(w->lblLogin, Qt::LeftButton);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(endCount, 0);
  EXPECT_TRUE(usable(w));
  EXPECT_EQ(w->ID->text(), "shop") << "the boxes keep their texts";
  QTest::mouseClick(w->lblLogin, Qt::LeftButton);

  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].text, QStringLiteral("로그인에 실패했습니다."));
  EXPECT_EQ(boxes[0].icon, MsgIcon::None);
  EXPECT_EQ(boxes[1].text, QStringLiteral("로그인에 실패했습니다."));
  EXPECT_EQ(boxes[2].text, QStringLiteral("로그인에 3번 실패하여 종료합니다."));
  EXPECT_EQ(boxes[2].icon, MsgIcon::Critical);
  EXPECT_EQ(endCount, 1);
  EXPECT_EQ(w->LoginFailCount, 3);
  EXPECT_EQ(requests.size(), 3u) << "no answer was blank";
  EXPECT_EQ(ReadLoginRecordText(), record);
  EXPECT_EQ(displaysOpened, 0);
}

TEST_F(LoginWindowTest, NoSecondLoginWhileOneRuns) {
  frmLogin* w = start();
  ASSERT_NE(w, nullptr);
  w->ID->setText("shop");
  w->PW->setText("pw");
  replies = {{QStringLiteral("성공"), 200, false}};
  // A click and an Enter that reach the window while the request is under way.
  duringRequest = [&] {
    duringRequest = nullptr;
    QTest::mouseClick(w->lblLogin, Qt::LeftButton);
    w->PW->setFocus();
    QTest::keyClick(w->PW, Qt::Key_Return);
  };
  QTest::mouseClick(w->lblLogin, Qt::LeftButton);
  EXPECT_EQ(requests.size(), 1u);
  EXPECT_EQ(displaysOpened, 1);
  EXPECT_EQ(LoadedForm<frmLogin>(), nullptr);
}

TEST_F(LoginWindowTest, ClickQueuedBehindTheWaitingPanelStartsNoSecondLogin) {
  frmLogin* w = start();
  ASSERT_NE(w, nullptr);
  // The click arrives through the events the login lets run before its request.
  QMouseEvent* press = new QMouseEvent(QEvent::MouseButtonPress, QPointF(10, 10), w->lblLogin->mapToGlobal(QPointF(10, 10)),
                                       Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QMouseEvent* release = new QMouseEvent(QEvent::MouseButtonRelease, QPointF(10, 10), w->lblLogin->mapToGlobal(QPointF(10, 10)),
                                         Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::postEvent(w->lblLogin, press);
  QApplication::postEvent(w->lblLogin, release);
  replies = {{"no", 200, false}};
  w->lblLogin_Click();
  EXPECT_EQ(requests.size(), 1u);
  EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(LoginWindowTest, AnErrorDuringTheRequestLeavesTheWindowUsable) {
  putRecord("False◈True◈◈");
  duringRequest = [] { throw RuntimeError(-2147012867, "A connection with the server could not be established"); };
  frmLogin* w = start();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(requests.size(), 1u);
  EXPECT_FALSE(w->picWait->isVisible());
  EXPECT_TRUE(w->ID->isEnabled());
  EXPECT_TRUE(w->PW->isEnabled());
  EXPECT_TRUE(usable(w));
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(w->LoginFailCount, 0);
  const QStringList log = logLines();
  EXPECT_TRUE(log.join("\n").contains("e)frmLogin->lblLogin_Click[Erl:=3, Eno:=-2147012867]")) << log.join("\n").toStdString();

  // The next click is a new login.
  duringRequest = nullptr;
  QTest::mouseClick(w->lblLogin, Qt::LeftButton);
  EXPECT_EQ(requests.size(), 3u);
}

TEST_F(LoginWindowTest, AutomaticSuccessUnloadsFromInsideTheActivation) {
  const QString sealed = *ProtectSecret(QStringLiteral("pw"));
  putRecord("True◈True◈shop◈" + sealed);
  // The https request gets no answer at all; the http one signs the shop in.
  replies = {HttpResult{}, {QStringLiteral("성공 storename[가게]storename"), 200, false}};
  OpenLoginWindowAtStart();
  QPointer<frmLogin> w = LoadedForm<frmLogin>();
  EXPECT_TRUE(QTest::qWaitFor([&] { return displaysOpened > 0; }, kPatienceMs));
  EXPECT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].address, "http://127.0.0.1:18080/program/logins.php");
  EXPECT_EQ(gBaseURL, "http://127.0.0.1:18080");
  EXPECT_EQ(displaysOpened, 1);
  EXPECT_EQ(gStoreName, QStringLiteral("가게"));
  RunPendingDeletions();
  EXPECT_FALSE(w);
  EXPECT_EQ(logLines().filter("Quit").size(), 0);
}

// A service host that is no host sends the account nowhere, the default address included: the
// login fails as one that got no answer, and the main log names the value.
TEST_F(LoginWindowTest, InvalidServiceHostSendsNothingAnywhere) {
  for (const char* value : {"evil.example/x?y", "127.0.0.1:99999"}) {
    SCOPED_TRACE(value);
    WriteINI("Set", "ServiceHost", value, ConfigFilePath());
    frmLogin* w = start();
    ASSERT_NE(w, nullptr);
    w->ID->setText("shop");
    w->PW->setText("secret");
    QTest::mouseClick(w->lblLogin, Qt::LeftButton);
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(w->LoginFailCount, 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("로그인에 실패했습니다."));
    EXPECT_TRUE(usable(w));
    EXPECT_EQ(logLines().filter(QStringLiteral("w)ServiceHost: 설정 ServiceHost=\"") + value + "\"").size(), 1)
        << logLines().join("\n").toStdString();
    EXPECT_TRUE(logLines("_WinHttp").isEmpty());
    boxes.clear();
    dropWindow();
    QFile::remove(pathOf(CurrentClock().now().toString("yyMMdd") + ".log"));
  }
}

// A remembered password whose key is refused is no password: the window shows the ID and an empty
// password box and does not log in by itself; the record stays as it was until the user logs in.
TEST_F(LoginWindowTest, RememberedPasswordThatDoesNotOpenIsNoPassword) {
  const QString record = "True◈True◈shop◈" + *ProtectSecret(QStringLiteral("pw 1"));
  putRecord(record);
  ASSERT_EQ(::chmod(QFile::encodeName(store.keyFile()).constData(), 0644), 0);
  frmLogin* w = start();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(requests.empty()) << "no automatic login";
  EXPECT_EQ(w->ID->text(), "shop");
  EXPECT_EQ(w->PW->text(), "");
  EXPECT_TRUE(w->chkLoadValue[0]->isChecked());
  EXPECT_TRUE(w->chkLoadValue[1]->isChecked());
  EXPECT_TRUE(usable(w));
  const QStringList warnings = logLines().filter("w)LoginRecord->StoredPassword");
  ASSERT_EQ(warnings.size(), 1) << logLines().join("\n").toStdString();
  EXPECT_TRUE(warnings[0].contains(store.keyFile()) && warnings[0].contains("0644")) << warnings[0].toStdString();
  EXPECT_EQ(ReadLoginRecordText(), record);

  // The user types the password; the key is still refused, so the new record keeps no password
  // and does not log in by itself.
  replies = {{QStringLiteral("성공"), 200, false}};
  w->PW->setText("pw 1");
  QTest::mouseClick(w->lblLogin, Qt::LeftButton);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].body, "ID=shop&PassWord=pw+1");
  EXPECT_EQ(ReadLoginRecordText(), QStringLiteral("True◈False◈shop◈"));
}

TEST_F(LoginWindowTest, EnterWithNoFocusedControlIsOnlyLogged) {
  frmLogin* w = start();
  ASSERT_NE(w, nullptr);
  w->setFocus();
  QTest::keyClick(w, Qt::Key_Return);
  EXPECT_TRUE(requests.empty());
  EXPECT_TRUE(logLines().join("\n").contains("e)frmLogin->Form_KeyPress[")) << logLines().join("\n").toStdString();
}

}  // namespace
