/*
 * Builds the top-bar clock from the date, the locale's long weekday name with "요일" removed, and
 * the time.
 */
#include "display/announce/ClockText.h"

QString ClockText(const QDateTime& now, const QLocale& locale, bool withSeconds) {
  const QString weekday = locale.dayName(now.date().dayOfWeek(), QLocale::LongFormat).remove(QStringLiteral("요일"));
  return now.toString(QStringLiteral("MM.dd")) + QLatin1Char('(') + weekday + QStringLiteral(") ") +
         now.toString(withSeconds ? QStringLiteral("hh:mm:ss") : QStringLiteral("hh:mm"));
}
