#include "text/TaggedAnswer.h"

#include <QStringView>

std::optional<QString> FieldValue(const QString& text, const QString& name) {
  const QString opening = name + QLatin1Char('[');
  const QString closing = QLatin1Char(']') + name;
  const qsizetype at = text.indexOf(opening);
  if (at < 0) return std::nullopt;
  const qsizetype start = at + opening.size();
  const qsizetype nextOpening = text.indexOf(opening, start);
  // The closing marker is looked for inside this field's piece only, which keeps one read
  // linear however many fields of the name follow.
  const QStringView piece = QStringView(text).mid(start, nextOpening < 0 ? -1 : nextOpening - start);
  const qsizetype end = piece.indexOf(closing);
  return (end < 0 ? piece : piece.left(end)).toString();
}

QStringList RecordList(const QString& text, const QString& tag) {
  const QString startTag = QLatin1Char('<') + tag + QLatin1Char('>');
  const QString endTag = QStringLiteral("</") + tag + QLatin1Char('>');
  QStringList records;
  qsizetype at = text.indexOf(startTag);
  while (at >= 0) {
    const qsizetype start = at + startTag.size();
    const qsizetype next = text.indexOf(startTag, start);
    const QStringView candidate = QStringView(text).mid(start, next < 0 ? -1 : next - start);
    const qsizetype end = candidate.indexOf(endTag);
    records.append((end < 0 ? candidate : candidate.left(end)).toString());
    at = next;
  }
  return records;
}

QString CollapseLineBreaks(const QString& text) {
  // Eleven passes that each halve a run (rounding up) leave ceil(n / 2^11) characters of it.
  constexpr qsizetype kRunDivisor = qsizetype(1) << 11;
  QString out;
  out.reserve(text.size());
  const QChar* p = text.constData();
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n;) {
    const QChar c = p[i];
    if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) {
      out.append(c);
      ++i;
      continue;
    }
    qsizetype run = 1;
    while (i + run < n && p[i + run] == c) ++run;
    out.append(QString((run + kRunDivisor - 1) / kRunDivisor, c));
    i += run;
  }
  return out;
}
