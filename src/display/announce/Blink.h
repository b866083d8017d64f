#pragma once
// The blink of the called number: its fore colour alternates between black and red every
// second while a number is shown. Colours are the window system's values: 0 black, 255 red.
#include <QString>
#include <cstdint>

inline constexpr int32_t kBlinkBlack = 0;
inline constexpr int32_t kBlinkRed = 255;

// The colour after one blink step: unchanged while no number is shown; red after black; black
// after anything else.
inline int32_t NextBlinkColor(const QString& number, int32_t color) {
  if (number.isEmpty()) return color;
  return color == kBlinkBlack ? kBlinkRed : kBlinkBlack;
}
