#pragma once
// Where the settings window opens.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>

inline constexpr QSize kSettingsWindowSize{1024, 768};

// Layouts 0 to 2 (and a negative index): over the call display, from its top-left corner.
// Layouts 3 and 4, whose display is smaller than the window, and any index above: centred on the
// primary screen, wherever the display stands; in developer mode under test at the screen's
// left edge, still centred from top to bottom.
QPoint SettingsWindowPosition(int32_t screenSize, bool developerModeUnderTest, const QRect& primaryScreen,
                              const QPoint& displayTopLeft);
