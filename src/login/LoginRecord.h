#pragma once
// The login record: one text in the per-user settings store that remembers, between starts, the
// two toggles of the login window and, when the shop asked for it, its ID and password.
// Fields joined by gSep: remember flag, automatic-login flag, ID, protected password.
#include <QString>
#include <QStringList>
#include <optional>

// The record split into exactly four fields; anything else (absent, other field count) gives
// the fields of "False◈False◈◈".
QStringList SplitLoginRecord(const QString& value);

// The stored text ("" when absent) and its four fields.
QString ReadLoginRecordText();
QStringList ReadLoginRecord();

// The password a stored password field stands for: the protected form opened, or a field that is
// not in the protected form as plain text. A protected field that does not open for this user (its
// key refused, or another key's) stands for no password: nothing, and the main log says why.
std::optional<QString> StoredPassword(const QString& field);

// The text written for a successful login. storedPassword is the field as stored (protected).
// Remember off gives "False", the automatic-login flag and three empty fields.
QString LoginRecordText(bool remember, bool autoLogin, const QString& id, const QString& storedPassword);

// Writes the record of a successful login. The password is stored only protected: when it cannot
// be protected the record goes without it and without automatic login, and the main log says so.
// Returns whether the store took the record.
bool WriteLoginRecord(bool remember, bool autoLogin, const QString& id, const QString& password);
