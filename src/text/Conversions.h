#pragma once
// The lenient conversions through which settings and login-record flags become numbers.
#include <QString>
#include <cstdint>

// A text as a 32-bit number: "true"/"false" in any case give -1/0; commas and surrounding blanks
// are dropped; the leading number is rounded half to even; no number or out of range gives 0.
int32_t ToLong(const QString& value);
inline int32_t ToLong(long long value) { return ToLong(QString::number(value)); }

// -1 for "true", "yes", "t", "y" (any case) and for any text ToLong reads as non-zero; else 0.
int16_t ToBoolean(const QString& value);

// The text up to its first NUL character.
QString TrimNull(const QString& text);

// CR LF inside the stored call and announcement texts is written as this code.
inline constexpr const char* kLineBreakCode = "!$#crlf!$#";
QString EncodeLineBreaks(const QString& text);  // every CR LF becomes the code
QString DecodeLineBreaks(const QString& text);  // every code becomes CR LF
