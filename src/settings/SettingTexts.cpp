#include "settings/SettingTexts.h"

#include <algorithm>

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

// Every character takes at least one byte, but for the LF of a CR LF pair: no more than twice the
// limit can ever fit, whatever was pasted.
constexpr qsizetype kMostThatCanFit = 2 * kIniValueMaxBytes + 2;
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
  // The run ends before the first character the file's code page lacks: it would be stored as
  // "?", and the box would show what the file does not hold. The code page has no character of
  // two UTF-16 units, so the run never ends inside one.
  const qsizetype held = AnsiHoldableLength(QStringView(text).mid(position, std::min(added, kMostThatCanFit + 1)));
  auto fits = [&](qsizetype keep) {
    return StoredByteCount(kind, before + text.mid(position, keep) + after) <= kIniValueMaxBytes;
  };
  if (held == added && StoredByteCount(kind, text) <= kIniValueMaxBytes) return added;
  if (!fits(0)) return 0;
  // The stored length never shrinks as the run grows, so the longest run that fits is found by
  // halving.
  qsizetype low = 0, high = std::min(held, kMostThatCanFit);
  while (low < high) {
    const qsizetype mid = (low + high + 1) / 2;
    if (fits(mid))
      low = mid;
    else
      high = mid - 1;
  }
  return low;
}

QString InsertionThatFits(SettingText kind, const QString& text, qsizetype from, qsizetype to, const QString& incoming) {
  from = std::clamp<qsizetype>(from, 0, text.size());
  to = std::clamp<qsizetype>(to, from, text.size());
  // Each character that goes in adds at least a byte to the stored form (a line break, held as
  // one LF, its code or a blank): of a paste of any length, no more is read than the room left
  // could take, and nothing once the rest of the text leaves none.
  const qsizetype room = kIniValueMaxBytes - StoredByteCount(kind, text.left(from) + text.mid(to));
  if (room <= 0) return QString();
  // Line breaks as the box holds them, each one LF: a CR that ends the run then never counts as
  // one break with an LF after it.
  const QString held = AnsiHoldableCharacters(ReplaceLineBreaks(incoming, QStringLiteral("\n")), room + 1);
  const QString after = text.left(from) + held + text.mid(to);
  return held.left(InsertedCharactersThatFit(kind, after, from, held.size()));
}

InputMethodFit FitInputMethodEvent(SettingText kind, const QString& text, qsizetype selectionStart,
                                   qsizetype selectionEnd, qsizetype replacementStart, qsizetype replacementLength,
                                   const QString& commit, const QString& preedit) {
  selectionStart = std::clamp<qsizetype>(selectionStart, 0, text.size());
  selectionEnd = std::clamp<qsizetype>(selectionEnd, selectionStart, text.size());
  // The selection goes first, the cursor standing where it began.
  const QString rest = text.left(selectionStart) + text.mid(selectionEnd);
  const qsizetype cursor = selectionStart;
  // The range runs from the cursor moved by the start, over the length; a move that would leave
  // the text is not made, as a text cursor ignores a position outside its document.
  auto moved = [&rest](qsizetype from, qsizetype by) {
    const qsizetype to = from + by;
    return to < 0 || to > rest.size() ? from : to;
  };
  const qsizetype first = moved(cursor, replacementStart);
  const qsizetype second = moved(first, replacementLength);
  const qsizetype from = std::min(first, second), to = std::max(first, second);
  InputMethodFit fit;
  fit.commit = InsertionThatFits(kind, rest, from, to, commit);
  // The pre-edit counts as if it were committed now. Where it stands does not change the count:
  // the text holds each line break as one LF, which joins no character beside it.
  const QString committed = rest.left(from) + fit.commit + rest.mid(to);
  fit.preeditShown = InsertedCharactersThatFit(kind, committed + preedit, committed.size(), preedit.size());
  return fit;
}
