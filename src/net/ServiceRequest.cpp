/*
 * Builds the form-encoded requests sent to service scripts, and the text logged for them.
 * MakeServiceRequest joins the base address with the script path and encodes each value with
 * FormEncode into an ID, PassWord and optional checknum body. AccountRequest fills in the
 * signed-in account from the program-state globals. LoggedRequest and MaskPassWord turn a body
 * into its log line.
 */
#include "net/ServiceRequest.h"

#include "state/ProgramState.h"

QString FormEncode(const QString& value) {
  static const char kHex[] = "0123456789ABCDEF";
  const QByteArray bytes = value.toUtf8();
  QByteArray out;
  out.reserve(bytes.size() * 3);
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '*' ||
                      c == '-' || c == '.' || c == '_';
    if (keep) {
      out.append(char(c));
    } else if (c == ' ') {
      out.append('+');
    } else {
      out.append('%');
      // High nibble first, then low: "é" is UTF-8 C3 A9 and becomes "%C3%A9".
      out.append(kHex[c >> 4]);
      out.append(kHex[c & 0x0F]);
    }
  }
  // The output holds only ASCII, so reading it as Latin-1 loses nothing.
  return QString::fromLatin1(out);
}

QString MaskPassWord(const QString& body) {
  static const QString kField = QStringLiteral("&PassWord=");
  const qsizetype at = body.indexOf(kField);
  if (at < 0) return body;
  const qsizetype valueStart = at + kField.size();
  // FormEncode turns any "&" in the password into "%26", so the first "&" after the value starts
  // the next field. Example: "ID=a&PassWord=x%26y&checknum=7" becomes
  // "ID=a&PassWord=****&checknum=7".
  const qsizetype valueEnd = body.indexOf(QLatin1Char('&'), valueStart);
  QString masked = body.left(valueStart) + QStringLiteral("****");
  if (valueEnd >= 0) masked += QStringView(body).mid(valueEnd);
  return masked;
}

QString LoggedRequest(const QString& address, const QString& body) {
  return address + QLatin1Char('?') + MaskPassWord(body);
}

ServiceRequest MakeServiceRequest(const QString& baseUrl, const QString& scriptPath, const QString& id,
                                  const QString& password, const std::optional<QString>& checknum) {
  ServiceRequest request;
  request.address = baseUrl + scriptPath;
  request.body = QStringLiteral("ID=") + FormEncode(id) + QStringLiteral("&PassWord=") + FormEncode(password);
  // The checknum comes after the password, so masking leaves it visible in the log.
  if (checknum) request.body += QStringLiteral("&checknum=") + FormEncode(*checknum);
  return request;
}

ServiceRequest AccountRequest(const QString& scriptPath, const std::optional<QString>& checknum) {
  return MakeServiceRequest(gBaseURL, scriptPath, gLoginID, gLoginPW, checknum);
}
