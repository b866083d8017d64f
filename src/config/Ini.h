#pragma once
// The configuration file: an INI file in the code page of the program's texts (code page 949),
// read and written one key at a time, with these rules:
// - "[name]" opens a section; "key=value" lines belong to the section above them;
// - section and key names match without regard to letter case; blanks around names and values
//   are ignored; one pair of matching quotes ("..." or '...') around a value is dropped on read;
// - the first matching key wins (sections of the same name count as one, in file order);
// - CR LF or LF ends a line on read, CR LF on write.
// Nothing is cached: every call opens the file afresh.
#include <QString>

#include "config/ConfigKeys.h"

// At most this many bytes of a stored value are read; a double-byte character that would be
// cut in two is dropped entirely.
inline constexpr int kIniValueMaxBytes = 254;

// The value of key in section of file, or "" when the file, the section or the key is missing.
// Never fails towards the caller.
QString ReadINI(const QString& section, const QString& key, const QString& file);

// What became of a write.
struct IniWriteResult {
  bool written = false;
  QString reason;  // when not written: why, in the system's words ("Permission denied", ...)
};

// Sets key in section of file, creating file, section and key as needed; every other line stays
// as it was, in its order; a new key goes to the end of its section. The file is replaced as a
// whole (platform/WholeFile.h), so it is never left half-written. A CR, LF or NUL in the value is
// written as a blank: a value always stays on its own line. A value that the read would change
// (blanks at either end, or enclosed in a pair of quotes itself) is written inside double quotes,
// so that ReadINI returns it as it was given. A section or key name that holds a CR, LF or NUL is
// refused: nothing is written. A failed or refused write changes nothing.
IniWriteResult WriteINI(const QString& section, const QString& key, const QString& value, const QString& file);
