// The call display's chime, sound/DDD.wav: a soft two-tone "ding-dong" of 1.3 s, a falling
// major third (E5 then C5) with bell-like overtones that fade faster than the tone itself. Each
// note swells in over 12 ms (no click) and dies away; the whole sound fades to exact silence
// and is followed by a quarter second of silence: Qt's QSoundEffect stops its output as soon as
// it has handed over the last sample and drops the 60 to 120 ms still buffered (measured), so
// what it drops must be silence, or the chime would end in a click. Stored as plain 16-bit PCM,
// mono, 44.1 kHz, peaking at half of full scale, which every WAV player reads.
#include <QByteArray>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <unistd.h>

#include "Artwork.h"
#include "PublicFile.h"
#include "platform/FileDescriptorIo.h"

namespace {

constexpr int kRate = 44100;
constexpr double kSoundS = 1.3;
constexpr double kSilentTailS = 0.25;
constexpr double kPeak = 0.5;  // of full scale

struct Note {
  double hz;
  double startS;
  double decayS;  // time constant of the tone's exponential decay
};
constexpr Note kNotes[] = {{659.26, 0.0, 0.30}, {523.25, 0.42, 0.35}};

double NoteAt(const Note& n, double t) {
  const double u = t - n.startS;
  if (u < 0) return 0;
  constexpr double kAttackS = 0.012;
  const double attack = u < kAttackS ? 0.5 - 0.5 * std::cos(M_PI * u / kAttackS) : 1.0;
  const double w = 2 * M_PI * n.hz * u;
  // The overtones die away sooner than the tone, as a struck bar's do.
  const double tone = std::sin(w) + 0.30 * std::exp(-u / (n.decayS * 0.5)) * std::sin(2 * w) +
                      0.10 * std::exp(-u / (n.decayS * 0.3)) * std::sin(3 * w);
  return attack * std::exp(-u / n.decayS) * tone;
}

std::vector<int16_t> ChimeSamples() {
  const int count = int(kSoundS * kRate);
  std::vector<double> wave(size_t(count + kSilentTailS * kRate), 0.0);
  constexpr double kFadeS = 0.15;
  for (int i = 0; i < count; ++i) {
    const double t = double(i) / kRate;
    double v = 0;
    for (const Note& n : kNotes) v += NoteAt(n, t);
    const double left = double(count - 1 - i) / kRate;
    if (left < kFadeS) v *= 0.5 - 0.5 * std::cos(M_PI * left / kFadeS);
    wave[size_t(i)] = v;
  }
  double peak = 0;
  for (double v : wave) peak = std::max(peak, std::abs(v));
  std::vector<int16_t> samples;
  samples.reserve(wave.size());
  for (double v : wave) samples.push_back(int16_t(std::lround(v / peak * kPeak * 32767)));
  return samples;
}

void PutU32(QByteArray& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.append(char((v >> (8 * i)) & 0xff));
}
void PutU16(QByteArray& out, uint16_t v) {
  out.append(char(v & 0xff));
  out.append(char(v >> 8));
}

// A canonical 44-byte RIFF/WAVE header (one "fmt " and one "data" chunk) before the samples.
QByteArray MonoPcmWav(const std::vector<int16_t>& samples, uint32_t rate) {
  const uint32_t dataBytes = uint32_t(samples.size() * 2);
  QByteArray out;
  out.append("RIFF");
  PutU32(out, 36 + dataBytes);
  out.append("WAVEfmt ");
  PutU32(out, 16);        // size of the format chunk
  PutU16(out, 1);         // PCM
  PutU16(out, 1);         // channels
  PutU32(out, rate);      // frames per second
  PutU32(out, rate * 2);  // bytes per second
  PutU16(out, 2);         // bytes per frame
  PutU16(out, 16);        // bits per sample
  out.append("data");
  PutU32(out, dataBytes);
  for (int16_t s : samples) PutU16(out, uint16_t(s));
  return out;
}

bool PaintChime(const QString& binDir) {
  const QByteArray wav = MonoPcmWav(ChimeSamples(), kRate);
  const int fd = CreatePublicFile(binDir + "/sound/DDD.wav");
  if (fd < 0) return false;
  const bool ok = WriteAll(fd, wav.constData(), size_t(wav.size()));
  return ::close(fd) == 0 && ok;
}

}  // namespace

ARTWORK(PaintChime);
