#include "text/WholeTextDecoding.h"

#include <QStringDecoder>
#include <QStringEncoder>

std::optional<QString> DecodeWholeText(const QByteArray& bytes, const char* encoding) {
  QStringDecoder decoder(encoding);
  if (!decoder.isValid()) return std::nullopt;
  QString text = decoder.decode(bytes);
  // Qt 6.4 cannot flush an ICU converter, and its stateless mode drops a cut-off character
  // silently. Whether the decoder still holds the start of one shows in what a line feed turns
  // into after it: the line feed alone when nothing was pending.
  QStringEncoder encoder(encoding);
  const QByteArray lineFeed = encoder.encode(QStringView(u"\n"));
  if (!lineFeed.isEmpty() && QString(decoder.decode(lineFeed)) != QStringView(u"\n"))
    text += QChar(QChar::ReplacementCharacter);
  return text;
}
