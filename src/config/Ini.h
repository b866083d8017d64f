#pragma once
// The configuration file: an INI file in the system's ANSI code page (Windows code page 949), read
// and written one key at a time, with the rules of the platform's profile functions:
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

// Sets key in section of file, creating file, section and key as needed; every other line stays
// as it was, in its order; a new key goes to the end of its section. The file is replaced as a
// whole (temporary file, then rename), so it is never left half-written. A CR, LF or NUL in the
// value is written as a blank: a value always stays on its own line. A section or key name that
// holds a CR, LF or NUL is refused: nothing is written. A failed or refused write changes nothing
// and is not reported.
void WriteINI(const QString& section, const QString& key, const QString& value, const QString& file);
