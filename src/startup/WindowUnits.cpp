#include "startup/WindowUnits.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "log/ErrorHandler.h"

namespace {
std::function<ScreenDpi()> gSource;
}

int32_t TwipsPerPixel(double dpi) {
  if (!(dpi > 0)) throw RuntimeError(11, QStringLiteral("Division by zero"));
  return int32_t(std::nearbyint(1440.0 / dpi));  // the default rounding mode sends halves to even
}

ScreenDpi CurrentScreenDpi() {
  if (gSource) return gSource();
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) throw RuntimeError(5, QStringLiteral("No screen"));
  return {screen->logicalDotsPerInchX(), screen->logicalDotsPerInchY()};
}

void SetScreenDpiSource(std::function<ScreenDpi()> source) { gSource = std::move(source); }
