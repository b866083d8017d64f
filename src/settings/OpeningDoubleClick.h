#pragma once
// The settings window's close lies where the call display's settings button was, so the second
// click of a double click on that button would land on the close of the window that the first
// click has just opened, and close it again at once. A press that comes within the system's
// double-click interval of the window's showing belongs to that double click, not to the close.
#include <cstdint>

// shownAt and pressedAt are ticks of the program's clock (platform/Clock.h), right across its
// wrap; an interval below zero counts as none.
bool BelongsToOpeningDoubleClick(uint32_t shownAt, uint32_t pressedAt, int doubleClickIntervalMs);
