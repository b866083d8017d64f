#include "text/AnsiText.h"

#include <QStringEncoder>
#include <optional>

#include "text/WholeTextDecoding.h"

namespace {
constexpr const char* kCodePage = "windows-949";
}  // namespace

QByteArray ToAnsi(const QString& text) {
  QByteArray out;
  out.reserve(text.size() * 2);
  // One character at a time, so that each one the code page lacks becomes "?" on its own. An
  // encoder that has reported an error keeps reporting it, so a fresh one takes its place after
  // each. It is constructed in place, never move-assigned: Qt 6.4 gives ICU the address of the
  // converter it constructed as the error callback's context, and after a move-assignment ICU
  // would go on writing to that dead object while hasError() stayed false for good.
  std::optional<QStringEncoder> encoder;
  encoder.emplace(kCodePage);
  for (qsizetype i = 0; i < text.size();) {
    const QChar first = text.at(i);
    if (first.unicode() < 0x80) {
      out.append(char(first.unicode()));
      ++i;
      continue;
    }
    const bool pair = first.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
    const QStringView character = QStringView(text).mid(i, pair ? 2 : 1);
    i += character.size();
    // Half a pair is no character; handed to the encoder it would wait for its other half and
    // take the next character with it.
    if (first.isSurrogate() && !pair) {
      out.append('?');
      continue;
    }
    const QByteArray bytes = encoder->encode(character);
    if (encoder->hasError() || bytes.isEmpty()) {
      out.append('?');
      encoder.emplace(kCodePage);
    } else {
      out.append(bytes);
    }
  }
  return out;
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
  return false;
}
