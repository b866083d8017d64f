#pragma once
// Window units: a window's own position and size are given in twips, pixels times the screen's
// twips per pixel, read once at start-up from the screen's logical DPI.
#include <cstdint>

// 1440 / dpi rounded to the nearest integer, halves to even: 15 at 96 DPI, 12 at 120, 10 at 144.
// Throws RuntimeError for a DPI of 0 or less.
int32_t TwipsPerPixel(double dpi);

struct ScreenDpi {
  double x = 96;
  double y = 96;
};

// The primary screen's logical DPI, read through the screen seam (ScreenInfo.h); throws
// RuntimeError when there is no screen.
ScreenDpi CurrentScreenDpi();
