#pragma once
// Text in the program's code page, code page 949 (Unified Hangul Code, all 11,172 Hangul
// syllables, 0x5C the backslash): the encoding of the configuration file and the log files.
// Every conversion goes to ICU under the one name "windows-949": the other names ICU accepts for
// Korean (euc-kr, cp949, ibm-949, ...) stand for smaller tables that lose most syllables (such as
// 똠), so no other name is ever handed to it to convert a text.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Each character that the code page cannot hold becomes "?"; so does half a surrogate pair
// standing alone.
QByteArray ToAnsi(const QString& text);
// The bytes as one whole text: a character cut off at the end reads as one U+FFFD, as does any
// other byte sequence that is no character.
QString FromAnsi(const QByteArray& bytes);

// How many UTF-16 units at the start of text the code page holds: the text up to the first
// character that ToAnsi turns into "?".
qsizetype AnsiHoldableLength(QStringView text);

// The characters of text that the code page holds, in their order, each one it lacks left out
// (and half a surrogate pair standing alone): of those, no more than `most` UTF-16 units.
QString AnsiHoldableCharacters(QStringView text, qsizetype most);

// Whether a charset label read off an HTTP answer stands for this code page. Korean web servers
// label it in many ways; on the web every one of those labels means code page 949, so such an
// answer is read with FromAnsi, never by handing the label to ICU. Labels are compared, and any
// other label that ICU takes for a Korean table counts too.
bool IsAnsiCodePageName(QByteArrayView name);
