#pragma once
// Tests of the program's windows: after each test, whatever windows it left are unloaded as the
// program unloads them, each one's own unload running, and deleted; a window still there after
// that fails the test, so that none reaches the next one.
#include "TestKit.h"

class WindowFixture : public ProgramFixture {
 protected:
  void TearDown() override;

  // Unloads every loaded window until none is loaded (an unload may load another: the settings
  // window's shows a new display, which then goes too), deletes them, and fails the test when a
  // window is left. Call it first in a TearDown that takes away what the windows still use (the
  // transport, the sound, the window openers); WindowFixture::TearDown calls it too.
  static void unloadEveryWindow();
};
