/*
 * Chooses the settings window's top-left corner from the layout index and the screens.
 */
#include "settings/SettingsPlacement.h"

QPoint SettingsWindowPosition(int32_t screenSize, bool developerModeUnderTest, const QRect& primaryScreen,
                              const QPoint& displayTopLeft) {
  if (screenSize < 3) return displayTopLeft;
  // A 1920 x 1080 primary screen gives 448 across and 156 down from that screen's corner.
  const int left = developerModeUnderTest ? 0 : (primaryScreen.width() - kSettingsWindowSize.width()) / 2;
  const int top = (primaryScreen.height() - kSettingsWindowSize.height()) / 2;
  return primaryScreen.topLeft() + QPoint(left, top);
}
