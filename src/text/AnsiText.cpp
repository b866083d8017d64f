#include "text/AnsiText.h"

#include <QStringDecoder>
#include <QStringEncoder>

// ICU's "windows-949" is the Windows code page (all 11,172 Hangul syllables, 0x5C the
// backslash); its "CP949" is IBM-949, which lacks most syllables and reads 0x5C as the won sign.

QByteArray ToAnsi(const QString& text) {
  QByteArray out;
  out.reserve(text.size() * 2);
  QStringEncoder encoder("windows-949");
  QStringDecoder decoder("windows-949");
  // One character at a time: ICU would write its own substitution bytes for a character the
  // code page lacks, and the result must read back as "?" instead.
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype len = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
    const QString ch = text.mid(i, len);
    i += len;
    if (ch.at(0).unicode() < 0x80) {
      out.append(char(ch.at(0).unicode()));
      continue;
    }
    QByteArray bytes = encoder.encode(ch);
    if (encoder.hasError() || bytes.isEmpty() || QString(decoder.decode(bytes)) != ch) {
      encoder = QStringEncoder("windows-949");
      decoder = QStringDecoder("windows-949");
      out.append('?');
    } else {
      out.append(bytes);
    }
  }
  return out;
}

QString FromAnsi(const QByteArray& bytes) {
  QStringDecoder decoder("windows-949");
  return decoder.decode(bytes);
}
