#include "SoundTimeline.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <set>

namespace {
constexpr int kWindow = kRate / 10;   // 100 ms: what a step's kind is judged from
constexpr double kLoudRms = 300;      // of 32767: well above the silence of a null sink (0)
// The partials of our chime (E5 and C5, each with its second and third harmonic).
constexpr std::initializer_list<double> kChimeHz = {659.26, 1318.52, 1977.78, 523.25, 1046.5, 1569.75};

// The share of a stretch's energy that lies within 30 Hz of the given frequencies (Hann
// window, DFT bins of 10 Hz; Parseval gives the whole).
double ShareNear(const int16_t* x, int n, std::initializer_list<double> hz) {
  std::vector<double> w(size_t(n), 0.0);
  double total = 0;
  for (int i = 0; i < n; ++i) {
    w[size_t(i)] = x[i] * (0.5 - 0.5 * std::cos(2 * M_PI * i / (n - 1)));
    total += w[size_t(i)] * w[size_t(i)];
  }
  if (total <= 0) return 0;
  const double binHz = double(kRate) / n;
  std::set<int> bins;
  for (double f : hz)
    for (int k = int(std::lround((f - 30) / binHz)); k <= int(std::lround((f + 30) / binHz)); ++k) bins.insert(k);
  double band = 0;
  for (int k : bins) {  // Goertzel: the power of DFT bin k
    const double coeff = 2 * std::cos(2 * M_PI * k / n);
    double s1 = 0, s2 = 0;
    for (int i = 0; i < n; ++i) {
      const double s0 = w[size_t(i)] + coeff * s1 - s2;
      s2 = s1;
      s1 = s0;
    }
    band += s1 * s1 + s2 * s2 - coeff * s1 * s2;
  }
  return 2 * band / (n * total);
}

}  // namespace

std::vector<Kind> Timeline(const std::vector<int16_t>& s) {
  std::vector<Kind> steps;
  for (size_t at = 0; at + kFrame <= s.size(); at += kFrame) {
    double e = 0;
    for (size_t i = at; i < at + kFrame; ++i) e += double(s[i]) * s[i];
    if (std::sqrt(e / kFrame) < kLoudRms) {
      steps.push_back(Kind::Quiet);
      continue;
    }
    const int n = int(std::min<size_t>(kWindow, s.size() - at));
    steps.push_back(ShareNear(&s[at], n, kChimeHz) > 0.5 ? Kind::Chime : Kind::Other);
  }
  return steps;
}

std::string Picture(const std::vector<Kind>& steps) {
  std::string out;
  for (size_t i = 0; i < steps.size(); ++i) {
    if (i % 50 == 0) out += "\n" + std::to_string(i * 20 / 1000) + " s |";
    out += steps[i] == Kind::Quiet ? ' ' : steps[i] == Kind::Chime ? 'c' : 's';
  }
  return out;
}

std::optional<size_t> FirstOf(const std::vector<Kind>& steps, Kind kind, size_t from) {
  for (size_t i = from; i < steps.size(); ++i)
    if (steps[i] == kind) return i;
  return std::nullopt;
}

int64_t OnsetSample(const std::vector<int16_t>& s, size_t step, int64_t from) {
  const int64_t begin = std::max<int64_t>(from, int64_t(step) * kFrame - kFrame);
  for (int64_t i = begin; i < int64_t(step + 1) * kFrame; ++i)
    if (std::abs(int(s[size_t(i)])) > 100) return i;
  return int64_t(step) * kFrame;
}

int64_t Ms(int64_t samples) { return samples * 1000 / kRate; }

