#pragma once
// What a recording of the null sink (NullSinkAudio, 16-bit mono) holds, step by step: quiet, our
// chime, or any other sound (the voice).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "NullSinkAudio.h"

constexpr int kRate = NullSinkAudio::kRecordRate;
constexpr int kFrame = kRate / 50;  // 20 ms: the steps of the timeline

enum class Kind { Quiet, Chime, Other };

// One kind per 20 ms step: quiet, our chime (its partials hold most of the energy of the next
// 100 ms), or any other sound (speech).
std::vector<Kind> Timeline(const std::vector<int16_t>& s);

// The timeline as text, one character per 20 ms (' ' quiet, 'c' chime, 's' other), 50 a line.
std::string Picture(const std::vector<Kind>& steps);

std::optional<size_t> FirstOf(const std::vector<Kind>& steps, Kind kind, size_t from);

// Where the sound of the step found by FirstOf really begins, to the sample: the first sample
// above a faint level in the quiet step before it or in the step itself (never before `from`).
int64_t OnsetSample(const std::vector<int16_t>& s, size_t step, int64_t from);

int64_t Ms(int64_t samples);
