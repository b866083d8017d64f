#include "config/ServiceHost.h"

#include <QRegularExpression>

#include "config/Configuration.h"
#include "log/Log.h"

bool IsServiceHost(const QString& value) {
  // Anchored at the very start and end of the text: "$" alone would also match before a final
  // line feed.
  static const QRegularExpression form(QRegularExpression::anchoredPattern(QStringLiteral(
      "(?:(?<name>[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*)"
      "|\\[(?<v6>[0-9A-Fa-f:.]{2,45})\\])(?::(?<port>[0-9]{1,5}))?")));
  const auto m = form.match(value);
  if (!m.hasMatch()) return false;
  if (m.capturedLength(u"name") > 253) return false;
  if (m.capturedLength(u"v6") > 0 && !m.captured(u"v6").contains(QLatin1Char(':'))) return false;
  if (m.capturedLength(u"port") > 0) {
    const int port = m.captured(u"port").toInt();
    if (port < 1 || port > 65535) return false;
  }
  return true;
}

std::optional<QString> ServiceHost() {
  const QString value = ReadSetting(cfg::ServiceHost);
  if (value.isEmpty()) return QString::fromLatin1(cfg::kDefaultServiceHost);
  if (IsServiceHost(value)) return value;
  // Not the default either: whatever listens there would get the account.
  WriteLog(QStringLiteral("w)ServiceHost: 설정 ") + QString::fromLatin1(cfg::ServiceHost.name) + QStringLiteral("=\"") + value +
           QStringLiteral("\" 는 호스트[:포트] 형식이 아니어서 로그인 요청을 보내지 않습니다."));
  return std::nullopt;
}
