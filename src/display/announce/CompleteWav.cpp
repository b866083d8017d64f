#include "display/announce/CompleteWav.h"

#include <cstdint>

namespace {
uint32_t U32At(const QByteArray& b, qsizetype at) {
  return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}
}  // namespace

bool IsCompleteWav(const QByteArray& bytes) {
  if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") return false;
  bool format = false;
  // Chunks follow one another, each an id, a little-endian size and the body, padded to an
  // even length.
  for (qsizetype at = 12; at + 8 <= bytes.size();) {
    const QByteArray id = bytes.mid(at, 4);
    const qint64 size = U32At(bytes, at + 4);
    const qint64 body = at + 8;
    if (body + size > bytes.size()) return false;
    if (id == "fmt ") format = size >= 16;
    if (id == "data") return format && size > 0;
    at = qsizetype(body + size + (size & 1));
  }
  return false;
}
