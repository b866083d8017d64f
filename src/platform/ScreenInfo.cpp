/*
 * Answers primary-screen queries from Qt's primary screen or, once a test has installed a source
 * function, from that function instead.
 */
#include "platform/ScreenInfo.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
std::function<std::optional<ScreenInfo>()> gSource;
}  // namespace

std::optional<ScreenInfo> PrimaryScreenInfo() {
  // An installed source replaces Qt entirely.
  if (gSource) return gSource();
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return std::nullopt;
  return ScreenInfo{screen->geometry(), screen->logicalDotsPerInchX(), screen->logicalDotsPerInchY()};
}

void SetScreenInfoSource(std::function<std::optional<ScreenInfo>()> source) { gSource = std::move(source); }
