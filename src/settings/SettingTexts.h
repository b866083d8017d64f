#pragma once
// How the settings window stores its three texts, and how long they may grow.
//
// Every stored value stays on one line of the configuration file. The call and announcement
// texts keep their line breaks as the line-break code, whatever form a break came in (CR LF,
// a lone CR or a lone LF: a pasted text may hold any of them). The bottom message is shown
// exactly as stored, so a code would show literally there: each of its line breaks is stored
// as one blank instead.
//
// A key read returns at most kIniValueMaxBytes bytes in the code page of the file; a longer text
// would come back cut at the next opening. So the boxes refuse what would not fit, counting the
// stored form (a coded line break is the ten bytes of its code, a Hangul syllable two bytes).
#include <QString>

enum class SettingText {
  Bottom,     // bottomtext: one line, line breaks as blanks
  LineCoded,  // calltext, alarmtext: line breaks as the line-break code
};

// The text as it is written to the configuration file.
QString StoredText(SettingText kind, const QString& typed);

// The text a box shows for a stored call or announcement text: up to its first NUL, each code a
// CR LF.
QString ShownLineCodedText(const QString& stored);

// Bytes of the stored form in the configuration file's code page.
qsizetype StoredByteCount(SettingText kind, const QString& typed);

// text holds a run of `added` characters just inserted at position. How many of them, from the
// start of the run, can stay so that the stored form fits a key read (a character made of two
// UTF-16 units is kept whole or not at all). When the text without the run does not fit either,
// the answer is 0.
qsizetype InsertedCharactersThatFit(SettingText kind, const QString& text, qsizetype position, qsizetype added);
