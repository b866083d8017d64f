#pragma once
// How the call display reads its volume and poll-interval settings (the settings window reads
// the volume and its list indexes with the same strict number read).
#include <QString>
#include <cstdint>
#include <optional>

// A setting read strictly as a number: blanks around it are allowed, a fraction is rounded to
// the nearest integer (a half to the even neighbour). Empty when the text is not a number.
std::optional<double> ReadWholeNumber(const QString& text);

// The volume setting read strictly: blanks around the number are allowed, a fraction is rounded
// to the nearest integer (a half to the even neighbour), and the result is clamped to the
// player's 0 to 100. Empty when the text is not a number.
std::optional<int32_t> ReadVolume(const QString& text);

// The poll interval in milliseconds from the stored "calltime": empty means 10 seconds, every
// "초" is dropped, less than 10 seconds becomes 10. An interval too long for 32-bit milliseconds
// is clamped to the longest one and reported through overflowed.
struct PollInterval {
  int32_t milliseconds = 10000;
  bool overflowed = false;
};
PollInterval PollIntervalFromSetting(const QString& calltime);
