#pragma once
// The login window: a fixed skin (450 x 515, rounded, borderless) with the ID and password
// boxes, the remember and automatic-login toggles and the login button area. Restores the
// remembered account on its first activation and logs in by itself when asked to.
#include <QAbstractButton>
#include <QLabel>
#include <QPixmap>
#include <QStringList>
#include <cstdint>
#include <functional>

#include "ui/ClickLabel.h"
#include "ui/Form.h"

class QFrame;
class QLineEdit;
struct LoginControl;

// A toggle that shows one of two pictures by its state and flips on a click.
class PictureToggle : public QAbstractButton {
  Q_OBJECT
 public:
  explicit PictureToggle(QWidget* parent = nullptr);
  void setPictures(const QPixmap& off, const QPixmap& on);
  QPixmap offPicture() const { return off_; }
  QPixmap onPicture() const { return on_; }
  QSize sizeHint() const override { return {29, 29}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap off_, on_;
};

class frmLogin : public Form {
  Q_OBJECT
 public:
  frmLogin();

  // True until the first activation has restored the account (start-up sets it).
  int16_t FirstActivate = 0;
  // The login record's four fields as read at load.
  QStringList LoadValue;
  // Failed logins of this run.
  int32_t LoginFailCount = 0;

  QLineEdit* ID = nullptr;
  QLineEdit* PW = nullptr;
  PictureToggle* chkLoadValue[2] = {nullptr, nullptr};
  ClickLabel* lblLogin = nullptr;
  QFrame* picWait = nullptr;
  QLabel* imgWait = nullptr;

  // One login attempt: the click of the login button area, Enter in PW, the automatic login.
  void lblLogin_Click();

 protected:
  void Form_Load() override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // Makes one control of the design (LoginDesign.h) and wires it.
  void makeControl(const LoginControl& design);
  void Form_Activate();
  // Sees every key before the focused control; sets keyAscii to 0 to swallow it.
  void Form_KeyPress(int16_t& keyAscii);
  void chkLoadValue_Click(int index, bool value);
  void setLoginAreaUsable();
  // After an attempt that did not sign in: the boxes and the login area take the next one.
  void readyForNextLogin();
  void setLoginAreaCovered();

  QPixmap background_;
  bool loginRunning_ = false;
};

// The hand-over of a successful login: shows the call display. Set once at start.
void SetCallDisplayOpener(std::function<void()> opener);

// Start-up's way in: loads the login window, marks its first activation pending and shows it.
void OpenLoginWindowAtStart();
