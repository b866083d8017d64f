/*
 * Checks two readers of stored display settings: the poll interval text, turned into milliseconds
 * with a flag for values too long for 32 bits, and the volume text, read strictly into a whole
 * number from 0 to 100 or into nothing.
 */
#include <gtest/gtest.h>

#include "display/layout/DisplaySettings.h"

namespace {
// Ten seconds is the fallback for empty, unreadable, negative and short values. 2147483 seconds is
// the longest that fits, since 2147484 seconds is 2147484000 ms, above INT32_MAX (2147483647).
TEST(DisplaySettings, PollIntervalTable) {
  const struct {
    const char* stored;
    int32_t ms;
    bool overflowed;
  } cases[] = {
      {"", 10000, false},        {"5초", 10000, false},   {"7초", 10000, false},
      {"10초", 10000, false},    {"15초", 15000, false},  {"30초", 30000, false},
      {"25", 25000, false},      {"abc", 10000, false},   {"-30초", 10000, false},
      {"1초5", 15000, false},    {"초", 10000, false},    {"2147483", 2147483000, false},
      // Too long for 32-bit milliseconds: clamped to the longest interval, and reported.
      {"2147484초", INT32_MAX, true}, {"2000000000", INT32_MAX, true},
  };
  for (const auto& c : cases) {
    const PollInterval p = PollIntervalFromSetting(QString::fromUtf8(c.stored));
    EXPECT_EQ(p.milliseconds, c.ms) << c.stored;
    EXPECT_EQ(p.overflowed, c.overflowed) << c.stored;
  }
}

// Halves round to even (50.5 to 50, 51.5 to 52, .5 to 0), outer spaces are allowed, and numbers
// out of range, 1e300 too, are clamped to 0 or 100.
TEST(DisplaySettings, VolumeIsReadStrictlyAndClamped) {
  const struct {
    const char* stored;
    int32_t volume;  // -1: not a number
  } cases[] = {
      {"50", 50},  {"50.5", 50}, {"51.5", 52}, {" 7 ", 7}, {"0", 0},     {"100", 100}, {"+3", 3},
      {"1e1", 10}, {".5", 0},    {"150", 100}, {"-5", 0},  {"1e300", 100},
      {"abc", -1}, {"", -1},     {"5 0", -1},  {"50%", -1}, {"inf", -1}, {"0x10", -1}, {"1,000", -1},
  };
  for (const auto& c : cases) {
    const auto v = ReadVolume(QString::fromUtf8(c.stored));
    if (c.volume < 0)
      EXPECT_FALSE(v.has_value()) << c.stored;
    else
      EXPECT_EQ(v.value_or(-1), c.volume) << c.stored;
  }
}
}  // namespace
