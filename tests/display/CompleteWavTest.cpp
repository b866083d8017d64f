// Only whole WAV files pass: anything that ends before its header or its data does is refused.
#include <QByteArray>
#include <gtest/gtest.h>

#include "display/announce/CompleteWav.h"

namespace {

// A canonical 16-bit mono 8000 Hz file with four samples (8 data bytes).
const QByteArray kWhole("RIFF\x2c\x00\x00\x00WAVE"
                        "fmt \x10\x00\x00\x00\x01\x00\x01\x00\x40\x1f\x00\x00\x80\x3e\x00\x00\x02\x00\x10\x00"
                        "data\x08\x00\x00\x00\x01\x00\x02\x00\x03\x00\x04\x00",
                        52);

// Each case pairs a file with its verdict. The cut and spliced files are built from kWhole by
// offset: 12 ends the RIFF header, 36 ends the 16-byte format chunk, and bytes 40 to 44 hold the
// data size. So left(36) has no data chunk, and left(50) stops two bytes before the data ends.
TEST(CompleteWav, AcceptsWholeFilesOnly) {
  struct Case {
    const char* what;
    QByteArray bytes;
    bool expected;
  } cases[] = {
      {"whole", kWhole, true},
      {"a list chunk (odd size, padded) before the data",
       kWhole.left(36) + QByteArray("LIST\x03\x00\x00\x00" "abc\x00", 12) + kWhole.mid(36), true},
      {"trailing bytes after the data", kWhole + QByteArray("\x00\x00", 2), true},
      {"RIFF size larger than the file (players ignore it)", QByteArray("RIFF\xff\xff\xff\xff", 8) + kWhole.mid(8), true},
      {"empty", QByteArray(), false},
      {"text", QByteArray("garbage\n"), false},
      {"cut in the format chunk", kWhole.left(30), false},
      {"no data chunk", kWhole.left(36), false},
      {"cut in the data", kWhole.left(50), false},
      {"data size beyond the file", kWhole.left(40) + QByteArray("\xff\xff\xff\xff", 4) + kWhole.mid(44), false},
      {"empty data", kWhole.left(40) + QByteArray(4, '\0'), false},
      {"data before the format", kWhole.left(12) + kWhole.mid(36) + kWhole.mid(12, 24), false},
      {"format chunk too short", kWhole.left(12) + QByteArray("fmt \x02\x00\x00\x00\x01\x00", 10) + kWhole.mid(36), false},
      {"not WAVE", kWhole.left(8) + "AVI " + kWhole.mid(12), false},
  };
  // EXPECT_EQ does not stop the loop, so every case is checked even after one fails.
  for (const Case& c : cases) EXPECT_EQ(IsCompleteWav(c.bytes), c.expected) << c.what;
}

}  // namespace
