#include "text/AnsiText.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <bitset>
#include <optional>

#include "text/WholeTextDecoding.h"

namespace {
constexpr const char* kCodePage = "windows-949";

// Hands each character of text in turn to take(character, bytes): its bytes in the code page, or
// an empty view when the code page lacks it. Stops early when take returns false.
template <class Take>
void EachCharacter(QStringView text, Take take) {
  // One character at a time, so that each one the code page lacks is found on its own. An
  // encoder that has reported an error keeps reporting it, so a fresh one takes its place after
  // each. It is constructed in place, never move-assigned: Qt 6.4 gives ICU the address of the
  // converter it constructed as the error callback's context, and after a move-assignment ICU
  // would go on writing to that dead object while hasError() stayed false for good.
  std::optional<QStringEncoder> encoder;
  encoder.emplace(kCodePage);
  // A fresh encoder costs far more than an encoding, and a pasted text may hold the same lacking
  // character a million times: each one found lacking is known for the rest of the text.
  std::bitset<0x10000> lacking;
  for (qsizetype i = 0; i < text.size();) {
    const QChar first = text.at(i);
    if (first.unicode() < 0x80) {
      const char ascii = char(first.unicode());
      if (!take(text.mid(i, 1), QByteArrayView(&ascii, 1))) return;
      ++i;
      continue;
    }
    const bool pair = first.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
    const QStringView character = text.mid(i, pair ? 2 : 1);
    i += character.size();
    // The code page holds no character of two UTF-16 units. Half a pair is no character at all;
    // handed to the encoder it would wait for its other half and take the next character with it.
    QByteArray bytes;
    if (!first.isSurrogate() && !lacking[first.unicode()]) {
      bytes = encoder->encode(character);
      if (encoder->hasError() || bytes.isEmpty()) {
        bytes.clear();
        lacking.set(first.unicode());
        encoder.emplace(kCodePage);
      }
    }
    if (!take(character, QByteArrayView(bytes))) return;
  }
}
}  // namespace

QByteArray ToAnsi(const QString& text) {
  QByteArray out;
  out.reserve(text.size() * 2);
  EachCharacter(text, [&out](QStringView, QByteArrayView bytes) {
    if (bytes.isEmpty())
      out.append('?');
    else
      out.append(bytes);
    return true;
  });
  return out;
}

qsizetype AnsiHoldableLength(QStringView text) {
  qsizetype held = 0;
  EachCharacter(text, [&held](QStringView character, QByteArrayView bytes) {
    if (bytes.isEmpty()) return false;
    held += character.size();
    return true;
  });
  return held;
}

QString AnsiHoldableCharacters(QStringView text, qsizetype most) {
  QString kept;
  if (most <= 0) return kept;
  // Every character the code page holds is one UTF-16 unit, so kept reaches most exactly.
  EachCharacter(text, [&kept, most](QStringView character, QByteArrayView bytes) {
    if (!bytes.isEmpty()) kept += character;
    return kept.size() < most;
  });
  return kept;
}

QString FromAnsi(const QByteArray& bytes) { return DecodeWholeText(bytes, kCodePage).value_or(QString()); }

bool IsAnsiCodePageName(QByteArrayView name) {
  // Labels as they stand in answers (the web's Korean encoding labels and the code page's own
  // names), only compared here: a label that matches is read as "windows-949".
  static const char* const kNames[] = {"euc-kr",  "cseuckr",         "csksc56011987",   "iso-ir-149",
                                       "korean",  "ks_c_5601-1987",  "ks_c_5601-1989",  "ksc5601",
                                       "ksc_5601", "windows-949",    "x-windows-949",   "cp949",
                                       "ms949",   "uhc"};
  const QByteArray trimmed = name.trimmed().toByteArray();
  for (const char* known : kNames)
    if (trimmed.compare(known, Qt::CaseInsensitive) == 0) return true;
  // ICU knows further labels of Korean tables (ibm-949, ibm-970, "5601", ...) that lack most
  // syllables. Every such table reads the bytes B0 A1 as 가; no table of another script does. The
  // probe decodes those two bytes only: a text is never handed to ICU under such a label.
  if (trimmed.isEmpty()) return false;
  QStringDecoder probe(trimmed.constData(), QStringConverter::Flag::Stateless);
  return probe.isValid() && QString(probe.decode(QByteArrayView("\xB0\xA1"))) == QStringLiteral("가");
}
