#pragma once
// The screen seam: what the program reads of the primary screen (its place and size on the
// desktop, its logical DPI). Every reading goes through here, so tests can put in a screen of
// their own.
#include <QRect>
#include <functional>
#include <optional>

struct ScreenInfo {
  QRect geometry;  // on the desktop, in pixels
  double dpiX = 96;
  double dpiY = 96;
};

// The primary screen; nothing when there is none.
std::optional<ScreenInfo> PrimaryScreenInfo();
// Tests install a fake screen; an empty function restores the real one.
void SetScreenInfoSource(std::function<std::optional<ScreenInfo>()> source);
