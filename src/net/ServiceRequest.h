#pragma once
// The one shape of every request to the web service: a POST to the service's base address +
// "/program/" + script, with the form body "ID=...&PassWord=..." (the acknowledgement adds
// "&checknum=..."), and the logged form that never shows the password.
#include <QString>
#include <optional>

// Script paths of the service.
inline constexpr const char* kLoginsScript = "/program/logins.php";
inline constexpr const char* kWaitLoadingScript = "/program/waitloading.php";
inline constexpr const char* kWaitLoadScript = "/program/WaitLoad.php";
inline constexpr const char* kWaitCheckScript = "/program/waitcheck.php";

// One form value, encoded as application/x-www-form-urlencoded over its UTF-8 bytes: ASCII
// letters, digits and "*-._" stay, a blank becomes "+", every other byte becomes "%XX" (upper-case
// hexadecimal). "~" is encoded too, unlike in most URL encoders.
QString FormEncode(const QString& value);

// The body with the value of its PassWord field (everything after "&PassWord=" up to the next
// "&" or the end) replaced by "****", also when the value is empty. A body without that field
// comes back unchanged.
QString MaskPassWord(const QString& body);

// The form of a request in every log line: address + "?" + MaskPassWord(body).
QString LoggedRequest(const QString& address, const QString& body);

struct ServiceRequest {
  QString address;  // baseUrl + script path
  QString body;     // the encoded form body
  QString logged() const { return LoggedRequest(address, body); }
};

// The request of one script for one account. checknum is given only for the acknowledgement.
ServiceRequest MakeServiceRequest(const QString& baseUrl, const QString& scriptPath, const QString& id,
                                  const QString& password, const std::optional<QString>& checknum = std::nullopt);

// The same for the signed-in account (gBaseURL, gLoginID, gLoginPW), as the poll sends it.
ServiceRequest AccountRequest(const QString& scriptPath, const std::optional<QString>& checknum = std::nullopt);
