#pragma once
// A clean program around the login window: its own per-user store, the window units and skin
// folder start-up would set, the call display's hand-over counted instead of done.
#include <QApplication>
#include <QPointer>
#include <QSettings>
#include <QTest>

#include "PerUserStore.h"
#include "TestKit.h"
#include "WindowFixture.h"
#include "login/frmLogin.h"
#include "state/ProgramState.h"
#include "net/HttpTransport.h"

class LoginWindowFixture : public WindowFixture {
 protected:
  // The bound of every wait for the window: each ends as soon as what it waits for holds, and
  // this lies far above what a busy machine needs.
  static constexpr int kPatienceMs = 60000;

  PerUserStore store;
  int displaysOpened = 0;

  void SetUp() override {
    WindowFixture::SetUp();
    gSep = QStringLiteral("◈");
    gTwipsPerPixelX = gTwipsPerPixelY = 15;
    gSkinPath = BuildBinDir() + "/skin";
    SetCallDisplayOpener([this] { ++displaysOpened; });
  }
  void TearDown() override {
    dropWindow();
    SetHttpTransport(nullptr);
    SetCallDisplayOpener({});
    WindowFixture::TearDown();
  }
  static void dropWindow() {
    if (frmLogin* w = LoadedForm<frmLogin>()) delete w;
    RunPendingDeletions();
  }

  void putRecord(const QString& text) {
    QSettings(QSettings::IniFormat, QSettings::UserScope, "Brenvik", "Brenvik").setValue("Login/A", text);
  }
  // Start-up's way: load, mark the first activation, show; then let the activation run until
  // the window waits for the user (an automatic login has ended by then) or is gone.
  frmLogin* start() {
    OpenLoginWindowAtStart();
    QPointer<frmLogin> w = LoadedForm<frmLogin>();
    (void)QTest::qWaitFor([&] { return !IsLoaded(w) || (!w->FirstActivate && w->lblLogin->isEnabled()); }, kPatienceMs);
    return IsLoaded(w) ? w.data() : nullptr;
  }
};
