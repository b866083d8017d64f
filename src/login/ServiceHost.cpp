/*
 * Checks a service host against one pattern: dotted labels of at most 63 characters, or a
 * bracketed IPv6 text, then an optional port.
 */
#include "login/ServiceHost.h"

#include <QRegularExpression>

bool IsServiceHost(const QString& value) {
  static const QRegularExpression form(QStringLiteral(
      "^(?:(?<name>[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*)"
      "|\\[(?<v6>[0-9A-Fa-f:.]{2,45})\\])(?::(?<port>[0-9]{1,5}))?$"));
  const auto m = form.match(value);
  if (!m.hasMatch()) return false;
  if (m.capturedLength(u"name") > 253) return false;
  if (m.capturedLength(u"v6") > 0 && !m.captured(u"v6").contains(QLatin1Char(':'))) return false;
  if (m.capturedLength(u"port") > 0) {
    // At most five digits, so the range check catches only 0 and values above 65535.
    const int port = m.captured(u"port").toInt();
    if (port < 1 || port > 65535) return false;
  }
  return true;
}
