/*
 * Turns settings texts into numbers and flags, and cuts or recodes text. ToLong catches the two
 * boolean words, strips commas and outer blanks, and cuts the leading run of digits, signs and
 * points. It then splits that run into sign, whole and fraction digits and leaves the rounding and
 * the 32-bit check to roundDecimal. ToBoolean builds on ToLong.
 */
#include "text/Conversions.h"

namespace {
bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Rounds the decimal number sign/intDigits.fracDigits half to even; false when it does not fit
// in 32 bits. Works on the digits themselves, so no digit string is too long to read.
bool roundDecimal(bool negative, QString intDigits, const QString& fracDigits, int32_t& out) {
  while (intDigits.size() > 1 && intDigits.front() == QLatin1Char('0')) intDigits.remove(0, 1);
  // Zeros such as "000" shrink to "0", and an empty whole part, as in ".7", reads as 0.
  if (intDigits.isEmpty()) intDigits = QStringLiteral("0");
  // More than 11 digits is far beyond 32 bits, so it is refused before toLongLong could overflow.
  if (intDigits.size() > 11) return false;
  int64_t whole = intDigits.toLongLong();
  if (!fracDigits.isEmpty()) {
    const int first = fracDigits.front().unicode() - '0';
    bool restNonZero = false;
    for (qsizetype i = 1; i < fracDigits.size(); ++i)
      if (fracDigits.at(i) != QLatin1Char('0')) restNonZero = true;
    // Only the first fraction digit and whether any later one is non-zero matter: 2.5 stays 2, 3.5
    // becomes 4, and 2.51 becomes 3.
    if (first > 5 || (first == 5 && restNonZero) || (first == 5 && !restNonZero && (whole % 2) == 1)) ++whole;
  }
  const int64_t value = negative ? -whole : whole;
  if (value < INT32_MIN || value > INT32_MAX) return false;
  out = int32_t(value);
  return true;
}
}  // namespace

int32_t ToLong(const QString& value) {
  const QString lower = value.toLower();
  if (lower == QLatin1String("true")) return -1;
  if (lower == QLatin1String("false")) return 0;

  QString text = value;
  text.remove(QLatin1Char(','));
  qsizetype b = 0, e = text.size();
  while (b < e && text.at(b) == QLatin1Char(' ')) ++b;
  while (e > b && text.at(e - 1) == QLatin1Char(' ')) --e;
  text = text.mid(b, e - b);

  // The run stops at the first other character, so "12 px" reads 12 and "abc" reads nothing.
  qsizetype runEnd = 0;
  while (runEnd < text.size()) {
    const QChar c = text.at(runEnd);
    if (!isAsciiDigit(c) && c != QLatin1Char('+') && c != QLatin1Char('-') && c != QLatin1Char('.')) break;
    ++runEnd;
  }
  const QString run = text.left(runEnd);

  qsizetype i = 0;
  bool negative = false;
  if (i < run.size() && (run.at(i) == QLatin1Char('+') || run.at(i) == QLatin1Char('-'))) {
    negative = run.at(i) == QLatin1Char('-');
    ++i;
  }
  QString intDigits, fracDigits;
  bool sawPoint = false, sawDigit = false;
  // Parsing stops at a second point or at a sign after the first character: "1.2.3" reads as 1.2,
  // and "+-5" has no digit and gives 0.
  for (; i < run.size(); ++i) {
    const QChar c = run.at(i);
    if (isAsciiDigit(c)) {
      (sawPoint ? fracDigits : intDigits).append(c);
      sawDigit = true;
    } else if (c == QLatin1Char('.') && !sawPoint) {
      sawPoint = true;
    } else {
      break;
    }
  }
  if (!sawDigit) return 0;
  int32_t result = 0;
  return roundDecimal(negative, intDigits, fracDigits, result) ? result : 0;
}

int16_t ToBoolean(const QString& value) {
  const QString lower = value.toLower();
  if (lower == QLatin1String("true") || lower == QLatin1String("yes") || lower == QLatin1String("t") ||
      lower == QLatin1String("y"))
    return -1;
  // So "yes" gives -1 but "no", "0" and "0.4" give 0, while "0.6" rounds to 1 and gives -1.
  return ToLong(value) != 0 ? -1 : 0;
}

QString TrimNull(const QString& text) {
  const qsizetype nul = text.indexOf(QChar(0));
  return nul < 0 ? text : text.left(nul);
}

QString EncodeLineBreaks(const QString& text) {
  QString out = text;
  return out.replace(QStringLiteral("\r\n"), QString::fromLatin1(kLineBreakCode));
}

QString DecodeLineBreaks(const QString& text) {
  QString out = text;
  return out.replace(QString::fromLatin1(kLineBreakCode), QStringLiteral("\r\n"));
}
