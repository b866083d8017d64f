#include "login/frmLogin.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include "config/ServiceHost.h"
#include "log/ErrorHandler.h"
#include "log/Log.h"
#include "login/LoginAttempt.h"
#include "login/LoginDesign.h"
#include "login/LoginRecord.h"
#include "login/TogglePictures.h"
#include "platform/Delay.h"
#include "platform/MessageBox.h"
#include "platform/ProgramEnd.h"
#include "platform/ProgramFolder.h"
#include "platform/ScreenInfo.h"
#include "state/ProgramState.h"
#include "text/Conversions.h"
#include "ui/SendKeys.h"
#include "ui/SkinPicture.h"
#include "ui/WindowShape.h"

namespace {

std::function<void()>& CallDisplayOpener() {
  static std::function<void()> opener;
  return opener;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

PictureToggle::PictureToggle(QWidget* parent) : QAbstractButton(parent) {
  setCheckable(true);
  setFocusPolicy(Qt::StrongFocus);
}

void PictureToggle::setPictures(const QPixmap& off, const QPixmap& on) {
  off_ = off;
  on_ = on;
  update();
}

void PictureToggle::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QPixmap& picture = isChecked() ? on_ : off_;
  if (!picture.isNull()) p.drawPixmap(0, 0, picture);
}

// ---------------------------------------------------------------------------------------------

frmLogin::frmLogin() {
  setObjectName(QStringLiteral("frmLogin"));
  setWindowTitle(QStringLiteral("LOGIN"));
  // Borderless, without a taskbar button.
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
  setFixedSize(kLoginWindowSize);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, pal.color(QPalette::Button));
  setPalette(pal);

  for (const LoginControl& c : LoginDesign()) makeControl(c);
  // Toggle 0 carries the pictures; toggle 1 receives them when the window loads.
  chkLoadValue[0]->setPictures(TogglePicture(false), TogglePicture(true));
  for (QWidget* w : std::initializer_list<QWidget*>{ID, PW, chkLoadValue[0], chkLoadValue[1], lblLogin})
    w->installEventFilter(this);
}

void frmLogin::makeControl(const LoginControl& c) {
  auto made = [&](auto* w) {
    w->setObjectName(c.name);
    w->setGeometry(c.place);
    return w;
  };
  auto box = [&] {
    QLineEdit* box = made(new QLineEdit(this));
    box->setAlignment(Qt::AlignCenter);
    QFont font(kLoginBoxFontFamily);
    font.setPointSize(kLoginBoxFontPoints);
    font.setBold(true);
    box->setFont(font);
    box->setTextMargins(0, 0, 0, 0);
    return box;
  };
  switch (c.kind) {
    case LoginControlKind::IdBox:
      ID = box();
      break;
    case LoginControlKind::PasswordBox:
      PW = box();
      PW->setEchoMode(QLineEdit::Password);
      PW->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
      break;
    case LoginControlKind::Toggle: {
      PictureToggle* toggle = chkLoadValue[c.index] = made(new PictureToggle(this));
      connect(toggle, &PictureToggle::clicked, this, [this, index = c.index](bool value) { chkLoadValue_Click(index, value); });
      break;
    }
    case LoginControlKind::LoginArea: {
      lblLogin = made(new ClickLabel(this));
      QPalette cover = lblLogin->palette();
      cover.setColor(QPalette::Window, kLoginCover);
      lblLogin->setPalette(cover);
      lblLogin->setAutoFillBackground(true);
      connect(lblLogin, &ClickLabel::clicked, this, &frmLogin::lblLogin_Click);
      break;
    }
    case LoginControlKind::WaitPanel: {
      picWait = new QFrame(this);
      picWait->setObjectName(c.name);
      picWait->resize(c.place.size());
      picWait->setAutoFillBackground(true);
      // The system window colour: the background of a text box, not the window face around it.
      QPalette waitPal = picWait->palette();
      waitPal.setColor(QPalette::Window, QApplication::palette().color(QPalette::Base));
      picWait->setPalette(waitPal);
      break;
    }
    case LoginControlKind::WaitPicture:
      imgWait = made(new QLabel(picWait));
      imgWait->setAlignment(Qt::AlignCenter);
      break;
  }
}

void frmLogin::Form_Load() {
  ErrorHandler handler(QStringLiteral("frmLogin"), QStringLiteral("Form_Load"));
  const std::function<void()> steps[] = {
      [&] {
        const QRect screen = PrimaryScreenInfo().value_or(ScreenInfo{}).geometry;
        move(screen.x() + (screen.width() - width()) / 2, screen.y() + (screen.height() - height()) / 2);
      },
      [&] { background_ = LoadSkinPicture(QStringLiteral("0001.gif")).picture; },
      [&] { imgWait->setPixmap(LoadSkinPicture(QStringLiteral("0106.gif")).picture); },
      [&] {
        picWait->move((width() - picWait->width()) / 2, (height() - picWait->height()) / 2);
        picWait->hide();
      },
      [&] { chkLoadValue[1]->setPictures(chkLoadValue[0]->offPicture(), chkLoadValue[0]->onPicture()); },
      [&] { FormRound(this, 85, gTwipsPerPixelX, gTwipsPerPixelY); },
      [&] { setLoginAreaCovered(); },
      [&] {
        ID->clear();
        PW->clear();
      },
      [&] {
        chkLoadValue[0]->setChecked(false);
        chkLoadValue[1]->setChecked(false);
      },
      [&] { LoadValue = ReadLoginRecord(); },
      [&] {
        chkLoadValue[0]->setChecked(ToBoolean(LoadValue.value(0)) != 0);
        chkLoadValue[1]->setChecked(ToBoolean(LoadValue.value(1)) != 0);
      },
  };
  int line = 0;
  for (const auto& step : steps)
    if (!handler.run(++line, step)) return;
}

bool frmLogin::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) Form_Activate();
  return Form::event(event);
}

void frmLogin::Form_Activate() {
  if (!isLoaded()) return;
  ErrorHandler handler(QStringLiteral("frmLogin"), QStringLiteral("Form_Activate"));
  if (!FirstActivate) {
    WriteLog(QStringLiteral("  [frmLogin→Form_Activate] Quit"));
    return;
  }
  WriteLog(QStringLiteral("  [frmLogin→Form_Activate] Enter"));
  FirstActivate = 0;
  // The decision follows the record as read at load, not the toggles.
  const bool remember = ToBoolean(LoadValue.value(0)) != 0;
  const bool autoLogin = ToBoolean(LoadValue.value(1)) != 0;
  // A remembered password that does not open for this user leaves the box empty for the user to
  // fill in: logging in by itself then would send no password, or a wrong one.
  bool passwordLost = false;
  if (remember && !handler.run(3, [&] {
        ID->setText(LoadValue.value(2));
        const std::optional<QString> password = StoredPassword(LoadValue.value(3));
        passwordLost = !password;
        PW->setText(password.value_or(QString()));
      }))
    return;
  if (!autoLogin || passwordLost) {
    handler.run(5, [&] { setLoginAreaUsable(); });
    return;
  }
  ID->setEnabled(false);
  PW->setEnabled(false);
  Delay(100);
  if (!isLoaded()) return;
  lblLogin_Click();
}

bool frmLogin::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return Form::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
  int16_t keyAscii = 13;
  Form_KeyPress(keyAscii);
  // Once the window is unloaded nothing of it sees the key any more.
  return keyAscii == 0 || !isLoaded();
}

void frmLogin::keyPressEvent(QKeyEvent* event) {
  // A key a control passed on has been seen already (eventFilter); only a key that the window
  // gets because no control has the focus is handled here.
  QWidget* focused = QApplication::focusWidget();
  const bool ownKey = !focused || focused == this;
  if (ownKey && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    int16_t keyAscii = 13;
    Form_KeyPress(keyAscii);
    return;
  }
  Form::keyPressEvent(event);
}

void frmLogin::Form_KeyPress(int16_t& keyAscii) {
  if (!isLoaded() || keyAscii != 13) return;
  ErrorHandler handler(QStringLiteral("frmLogin"), QStringLiteral("Form_KeyPress"));
  QWidget* active = QApplication::focusWidget();
  if (!active || active == this || !isAncestorOf(active)) {
    handler.report(2, 91, QStringLiteral("Object variable or With block variable not set"));
    return;
  }
  if (active == PW) {
    if (lblLogin->isEnabled()) lblLogin_Click();
    return;
  }
  keyAscii = 0;
  SendKeys(QStringLiteral("{TAB}"), false);
  DoEvents();
}

void frmLogin::chkLoadValue_Click(int index, bool) {
  if (!isLoaded()) return;
  // Logging in by itself needs the account kept: switching automatic login either way keeps it.
  if (index == 1) chkLoadValue[0]->setChecked(true);
}

void frmLogin::paintEvent(QPaintEvent* event) {
  if (background_.isNull()) return Form::paintEvent(event);
  QPainter p(this);
  p.drawPixmap(0, 0, background_);
}

void frmLogin::setLoginAreaUsable() {
  lblLogin->setAutoFillBackground(false);
  lblLogin->setEnabled(true);
}

void frmLogin::readyForNextLogin() {
  ID->setEnabled(true);
  PW->setEnabled(true);
  setLoginAreaUsable();
  loginRunning_ = false;
}

void frmLogin::setLoginAreaCovered() {
  lblLogin->setEnabled(false);
  lblLogin->setAutoFillBackground(true);
}

void frmLogin::lblLogin_Click() {
  // One login at a time: a click or Enter that arrives while one runs (through the events let
  // through below, or during a message box) is ignored.
  if (!isLoaded() || loginRunning_) return;
  loginRunning_ = true;
  ErrorHandler handler(QStringLiteral("frmLogin"), QStringLiteral("lblLogin_Click"));

  bool goOn = handler.run(1, [&] {
    picWait->raise();
    picWait->show();
    // Painted now, not left to the pass of events below: run from inside a key, click or
    // activation handler, that one pass leaves the panel off the X screen, and the request
    // that follows blocks the thread that would put it there.
    picWait->repaint();
  });
  goOn = goOn && handler.run(2, [] { DoEvents(); });
  if (!isLoaded()) return;
  QString answer;
  goOn = goOn && handler.run(3, [&] {
    // Without a valid host nothing is sent anywhere, and the login fails as with no answer.
    const std::optional<QString> host = ServiceHost();
    if (host) answer = ExchangeLogin(*host, ID->text(), PW->text());
  });
  if (!goOn) {
    // The attempt ends here; the window stays usable for the next one.
    picWait->hide();
    readyForNextLogin();
    return;
  }

  // From here on a step that fails is passed over.
  Skipping(handler, 4, [&] { picWait->hide(); });
  if (IsLoginSuccess(answer)) {
    const QString id = ID->text(), password = PW->text();
    Skipping(handler, 5, [&] { WriteLoginRecord(chkLoadValue[0]->isChecked(), chkLoadValue[1]->isChecked(), id, password); });
    Skipping(handler, 6, [&] { TakeAccountState(answer, id, password); });
    Skipping(handler, 7, [&] {
      if (CallDisplayOpener()) CallDisplayOpener()();
    });
    UnloadForm(this);
    return;
  }

  ++LoginFailCount;
  if (LoginFailCount >= 3) {
    ShowMessage(QStringLiteral("로그인에 3번 실패하여 종료합니다."), MsgIcon::Critical);
    EndProgramNow();
    return;
  }
  ShowMessage(QStringLiteral("로그인에 실패했습니다."), MsgIcon::None);
  if (!isLoaded()) return;
  readyForNextLogin();
}

// ---------------------------------------------------------------------------------------------

void SetCallDisplayOpener(std::function<void()> opener) { CallDisplayOpener() = std::move(opener); }

void OpenLoginWindowAtStart() {
  frmLogin* window = FormInstance<frmLogin>();
  if (!window) return;
  window->FirstActivate = -1;
  window->show();
  window->raise();
  window->activateWindow();
}
