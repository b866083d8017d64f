/*
 * Converts the primary screen's DPI into twips per pixel for window placement.
 */
#include "startup/WindowUnits.h"

#include <cmath>

#include "log/ErrorHandler.h"
#include "platform/ScreenInfo.h"

int32_t TwipsPerPixel(double dpi) {
  // The negated test also rejects NaN, which compares false with 0.
  if (!(dpi > 0)) throw RuntimeError(11, QStringLiteral("Division by zero"));
  return int32_t(std::nearbyint(1440.0 / dpi));  // the default rounding mode sends halves to even
}

ScreenDpi CurrentScreenDpi() {
  const std::optional<ScreenInfo> screen = PrimaryScreenInfo();
  if (!screen) throw RuntimeError(5, QStringLiteral("No screen"));
  return {screen->dpiX, screen->dpiY};
}
