// The chime the build generates: a plain PCM WAV file that any player reads, about a second
// long, clearly audible, never clipped, swelling in and ending in a stretch of silence.
#include <QFile>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "TestKit.h"

namespace {

uint32_t U32At(const QByteArray& b, int at) {
  return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}

class ChimeFile : public ::testing::Test {
 protected:
  void SetUp() override {
    QFile f(BuildBinDir() + "/sound/DDD.wav");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    bytes = f.readAll();
    ASSERT_GT(bytes.size(), 44);
    for (int at = 44; at + 1 < bytes.size(); at += 2) samples.push_back(int16_t(uint16_t(uint8_t(bytes[at])) | uint16_t(uint8_t(bytes[at + 1])) << 8));
  }
  QByteArray bytes;
  std::vector<int16_t> samples;
};

TEST_F(ChimeFile, IsMono16BitPcmAt44100Hz) {
  // RIFF, size, WAVE, "fmt " of 16 bytes: PCM (1), 1 channel, 44100 Hz, 88200 bytes/s, frames of
  // 2 bytes, 16 bits; then the data chunk.
  const QByteArray riff("RIFF", 4);
  const QByteArray format("WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x44\xAC\x00\x00\x88\x58\x01\x00\x02\x00\x10\x00"
                          "data",
                          28);
  EXPECT_EQ(bytes.left(4), riff);
  EXPECT_EQ(bytes.mid(8, 28).toHex(' '), format.toHex(' '));
  EXPECT_EQ(U32At(bytes, 4), uint32_t(bytes.size() - 8));
  EXPECT_EQ(U32At(bytes, 40), uint32_t(bytes.size() - 44));
  // About a second: long enough for the two tones, short enough to leave the 2 s pause quiet.
  const double seconds = double(samples.size()) / 44100;
  EXPECT_GE(seconds, 0.8);
  EXPECT_LE(seconds, 1.6);
}

TEST_F(ChimeFile, IsAudibleUnclippedAndStartsAndEndsInSilence) {
  ASSERT_FALSE(samples.empty());
  int peak = 0;
  double energy = 0;
  for (int16_t s : samples) {
    peak = std::max(peak, std::abs(int(s)));
    energy += double(s) * s;
  }
  const double rms = std::sqrt(energy / double(samples.size()));
  EXPECT_LT(peak, 32000) << "clipped or at the very edge of clipping";
  EXPECT_GT(peak, 8000) << "too quiet";
  EXPECT_GT(rms, 1500) << "mostly silent";
  // The first 2 ms swell in rather than jump.
  EXPECT_LT(std::abs(int(samples.front())), 100);
  for (size_t i = 0; i < 88; ++i) EXPECT_LT(std::abs(int(samples[i])), 4000) << i;
  // The last 200 ms are silence: a player that cuts off the end of a sound (QSoundEffect drops
  // up to 120 ms) cuts off silence, not a click.
  const size_t tail = 44100 / 5;
  for (size_t i = samples.size() - tail; i < samples.size(); ++i) ASSERT_LT(std::abs(int(samples[i])), 50) << i;
}

}  // namespace
