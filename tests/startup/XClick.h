#pragma once
// A real mouse click on the X screen named by DISPLAY, through the XTest extension. Kept apart
// from the tests because Xlib's headers define macros (None, Bool...) that clash with ours.

// Moves the pointer to (x, y), then presses and releases the first button as a person would.
// Returns once the X server has the release (so a clock started then runs from the click), or
// false when the display cannot be opened.
bool XClick(int x, int y);
