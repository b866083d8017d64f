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
// They keep out as well each character the code page cannot hold (an emoji, most symbols), which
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

// What goes into text (a box's, its line breaks each one LF) when incoming replaces its
// characters from `from` to `to` (a paste, a drop, a key, an input method's commit): each
// character the file's code page lacks is left out, each line break becomes one LF, as the box
// holds it, and the rest is cut where the stored form would no longer fit a key read. Of incoming
// no more is read than could fit.
QString InsertionThatFits(SettingText kind, const QString& text, qsizetype from, qsizetype to, const QString& incoming);

// An input method's event on a box that holds text, with the selection from selectionStart to
// selectionEnd (both at the cursor when nothing is selected), as the box applies it: the
// selection goes; the commit replaces the range that starts replacementStart characters from the
// cursor and runs over replacementLength characters (a start or an end outside the text stays at
// the cursor, or at the start); the pre-edit then stands at the cursor.
struct InputMethodFit {
  QString commit;              // what of the commit goes in (InsertionThatFits)
  qsizetype preeditShown = 0;  // how many of the pre-edit's first UTF-16 units may show: those
                               // that, committed as they stand, would go in whole
};
InputMethodFit FitInputMethodEvent(SettingText kind, const QString& text, qsizetype selectionStart,
                                   qsizetype selectionEnd, qsizetype replacementStart, qsizetype replacementLength,
                                   const QString& commit, const QString& preedit);
