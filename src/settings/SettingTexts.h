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
// They refuse as well each character the code page cannot hold (an emoji, most symbols), which
// the file would hold as "?": what a box shows is what is stored.
#include <QString>

enum class SettingText {
  Bottom,     // bottomtext: one line, line breaks as blanks
  LineCoded,  // calltext, alarmtext: line breaks as the line-break code
};

// The text as it is written to the configuration file.
QString StoredText(SettingText kind, const QString& typed);

// Bytes of the stored form in the configuration file's code page.
qsizetype StoredByteCount(SettingText kind, const QString& typed);

// text holds a run of `added` characters just inserted at position. How many of them, from the
// start of the run, can stay: the run is cut before its first character that the file's code
// page cannot hold, and where the stored form would no longer fit a key read. When the text
// without the run does not fit either, the answer is 0.
qsizetype InsertedCharactersThatFit(SettingText kind, const QString& text, qsizetype position, qsizetype added);
