#pragma once
// The settings window as the program opens it: from a call display's settings button, with the
// display's polls going to a scripted service and its sounds recorded.
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QInputMethodEvent>
#include <QLabel>
#include <QTest>
#include <memory>

#include "RecordingSound.h"
#include "ScriptedService.h"
#include "TestKit.h"
#include "WindowFixture.h"
#include "config/Ini.h"
#include "display/frmAlarm.h"
#include "platform/ProgramFolder.h"
#include "settings/ImageChooser.h"
#include "settings/frmSetting.h"
#include "sibling/Processes.h"
#include "state/ProgramState.h"

class SettingsWindowFixture : public WindowFixture {
 protected:
  ScriptedService service;
  std::unique_ptr<RecordingSound> sound;

  void SetUp() override {
    WindowFixture::SetUp();
    sound = std::make_unique<RecordingSound>();
    SetHttpTransport(&service);
    gBaseURL = QStringLiteral("http://shop.test");
    gTwipsPerPixelX = gTwipsPerPixelY = 15;
    gSkinPath = BuildBinDir() + "/skin";
    gSoundPath = pathOf("sound");
    SetSettingsWindowOpener(OpenSettingsWindow);
  }
  void TearDown() override {
    unloadEveryWindow();
    SetSettingsWindowOpener({});
    SetImageFileChooser({});
    SetProcessTable(nullptr);
    SetShellOpener({});
    SetHttpTransport(nullptr);
    sound.reset();
    WindowFixture::TearDown();
  }

  static void set(const char* key, const QString& value) { WriteINI("Set", key, value, ConfigFilePath()); }
  static QString get(const char* key) { return ReadINI("Set", key, ConfigFilePath()); }

  template <class W = QWidget>
  static W* control(const QString& name) {
    frmSetting* w = LoadedForm<frmSetting>();
    W* found = w ? w->findChild<W*>(name) : nullptr;
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
  }

  // A display as the login shows it, then its settings button.
  frmSetting* openFromDisplay() {
    ShowCallDisplay();
    frmAlarm* display = LoadedForm<frmAlarm>();
    if (!display) return nullptr;
    QTest::mouseClick(display->findChild<QLabel*>(QStringLiteral("lblConfig")), Qt::LeftButton);
    return LoadedForm<frmSetting>();
  }
  // Typing as a person does: ASCII keys, and each Hangul syllable committed by the input method.
  static void type(QWidget* box, const QString& text) {
    for (const QChar c : text) {
      if (c.unicode() < 0x80) {
        QTest::keyClick(box, char(c.unicode()));
      } else {
        QInputMethodEvent commit;
        commit.setCommitString(QString(c));
        QCoreApplication::sendEvent(box, &commit);
      }
    }
  }
  // A paste from the clipboard.
  static void paste(QPlainTextEdit* box, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    box->paste();
  }
  // A click on the X drawn at the right of the top bar.
  static void clickClose() { QTest::mouseClick(control<QLabel>("lblTerminate"), Qt::LeftButton, {}, QPoint(990 - 462, 32)); }
};
