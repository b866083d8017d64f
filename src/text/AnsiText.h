#pragma once
// Text in the system's ANSI code page, which for this program's Korean texts is the Windows code
// page 949 (Unified Hangul Code, all 11,172 Hangul syllables, 0x5C the backslash): the encoding
// of the configuration file and the log files. ICU knows it as "windows-949"; its names "CP949"
// and "EUC-KR" stand for other, smaller tables that lose most syllables (such as 똠).
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Each character that the code page cannot hold becomes "?", as the platform's conversion does;
// so does half a surrogate pair standing alone.
QByteArray ToAnsi(const QString& text);
// The bytes as one whole text: a character cut off at the end reads as one U+FFFD, as does any
// other byte sequence that is no character.
QString FromAnsi(const QByteArray& bytes);

// Whether a charset name (of an HTTP answer, say) stands for this code page: the labels under
// which Korean web servers send it, "euc-kr" first among them, all mean the Windows code page.
bool IsAnsiCodePageName(QByteArrayView name);
