/*
 * Moves the X pointer and clicks the first button through XTest, calling XSync after each step so
 * the X server has handled it before the next one starts.
 */
#include "XClick.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <chrono>
#include <thread>

bool XClick(int x, int y) {
  // A static local is initialized once, so the display stays open for the whole process; a failed
  // open stays null and every later call returns false.
  static Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
  XSync(display, False);
  // The pointer's arrival, then a press as short as a person's.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XSync(display, False);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  XSync(display, False);
  return true;
}
