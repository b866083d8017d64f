#pragma once
// The login's exchange with the web service and the rules that read its answer. No window here:
// the login window feeds in the box texts and acts on the outcome.
#include <QString>

// Nothing but blanks (U+0020): line breaks and every other character count as content.
bool IsBlankAnswer(const QString& answer);
// The service signs the shop in when its answer holds "성공" anywhere.
bool IsLoginSuccess(const QString& answer);

// Posts the account to https://host/program/logins.php and, when that request got no answer at
// all (no status line came back: a refused redirect, an answer cut short or one past the size
// limit are answers) and the certificate did not fail, once more to http://host;
// but never over http to a host that has answered a login over https, now or before (the host is
// remembered for the user: HttpsHosts.h). gBaseURL holds the scheme and host of each request from
// the moment it is built. The request line (password masked) and the answer go to the "_WinHttp"
// log; a fallback to http and each refusal of one leave one line in the main log. The result is
// the answer of the last request, its runs of line breaks collapsed.
QString ExchangeLogin(const QString& host, const QString& id, const QString& password);

// The account state of a successful login: the shop name (only when the answer carries a
// storename field), the ID and the password.
void TakeAccountState(const QString& answer, const QString& id, const QString& password);
