#include "WindowFixture.h"

#include <QApplication>

#include "ui/Form.h"

void WindowFixture::TearDown() {
  unloadEveryWindow();
  ProgramFixture::TearDown();
}

void WindowFixture::unloadEveryWindow() {
  // A handful of rounds: a window whose unload loads one more window each time never ends.
  for (int round = 0; round < 5 && LoadedFormCount() > 0; ++round) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (Form* form = qobject_cast<Form*>(widget); IsLoaded(form)) UnloadForm(form);
    }
  }
  RunPendingDeletions();
  EXPECT_EQ(LoadedFormCount(), 0) << "a window's unload loads another, round after round";
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    EXPECT_EQ(qobject_cast<Form*>(widget), nullptr) << "a window is left: " << widget->metaObject()->className();
  }
}
