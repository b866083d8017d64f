/*
 * Reads display settings from their stored text. The volume read builds on the strict whole-number
 * read, and the poll interval is read on its own into milliseconds.
 */
#include "display/layout/DisplaySettings.h"

#include <QRegularExpression>
#include <cmath>

#include "text/Conversions.h"

std::optional<double> ReadWholeNumber(const QString& text) {
  static const QRegularExpression number(QStringLiteral(R"(^ *[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)? *$)"));
  if (!number.match(text).hasMatch()) return std::nullopt;
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return std::nearbyint(value);  // the default rounding mode: half to even
}

std::optional<int32_t> ReadVolume(const QString& text) {
  const std::optional<double> value = ReadWholeNumber(text);
  if (!value) return std::nullopt;
  // Rounding happens before clamping, so "100.4" gives 100, and "150" and "-3" give 100 and 0.
  return int32_t(std::clamp(*value, 0.0, 100.0));
}

PollInterval PollIntervalFromSetting(const QString& calltime) {
  QString s = calltime.isEmpty() ? QStringLiteral("10") : QString(calltime).remove(QStringLiteral("초"));
  if (ToLong(s) < 10) s = QStringLiteral("10");
  const int64_t ms = int64_t(ToLong(s)) * 1000;
  if (ms > INT32_MAX) return {INT32_MAX, true};
  return {int32_t(ms), false};
}
