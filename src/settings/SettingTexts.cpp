#include "settings/SettingTexts.h"

#include "config/Ini.h"
#include "text/AnsiText.h"
#include "text/Conversions.h"

namespace {
// Each line break in any of its three forms becomes `with`; a CR LF pair counts as one break.
QString ReplaceLineBreaks(const QString& text, const QString& with) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c == QLatin1Char('\r')) {
      if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
      out += with;
    } else if (c == QLatin1Char('\n')) {
      out += with;
    } else {
      out += c;
    }
  }
  return out;
}
}  // namespace

QString StoredText(SettingText kind, const QString& typed) {
  if (kind == SettingText::Bottom) return ReplaceLineBreaks(typed, QStringLiteral(" "));
  // Every break as CR LF first, so that the one coder of the program writes the code.
  return EncodeLineBreaks(ReplaceLineBreaks(typed, QStringLiteral("\r\n")));
}

qsizetype StoredByteCount(SettingText kind, const QString& typed) { return ToAnsi(StoredText(kind, typed)).size(); }

qsizetype InsertedCharactersThatFit(SettingText kind, const QString& text, qsizetype position, qsizetype added) {
  position = std::clamp<qsizetype>(position, 0, text.size());
  added = std::clamp<qsizetype>(added, 0, text.size() - position);
  const QString before = text.left(position);
  const QString after = text.mid(position + added);
  // Every character takes at least one byte, but for the LF of a CR LF pair: no more than
  // twice the limit can ever fit, whatever was pasted.
  const qsizetype mostThatCanFit = 2 * kIniValueMaxBytes + 2;
  // The run ends before the first character the file's code page lacks: it would be stored as
  // "?", and the box would show what the file does not hold. The code page has no character of
  // two UTF-16 units, so the run never ends inside one.
  const qsizetype held = AnsiHoldableLength(QStringView(text).mid(position, std::min(added, mostThatCanFit + 1)));
  auto fits = [&](qsizetype keep) {
    return StoredByteCount(kind, before + text.mid(position, keep) + after) <= kIniValueMaxBytes;
  };
  if (held == added && StoredByteCount(kind, text) <= kIniValueMaxBytes) return added;
  if (!fits(0)) return 0;
  // The stored length never shrinks as the run grows, so the longest run that fits is found by
  // halving.
  qsizetype low = 0, high = std::min(held, mostThatCanFit);
  while (low < high) {
    const qsizetype mid = (low + high + 1) / 2;
    if (fits(mid))
      low = mid;
    else
      high = mid - 1;
  }
  return low;
}
