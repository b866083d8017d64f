#pragma once
// Reading the web service's tagged answers. A field is written name[value]name; a repeated
// record stands between <tag> and </tag>. Matching is plain and case-sensitive, nothing is
// trimmed, and a malformed answer reads as missing or run-on values, never as an error.
// Every function here is linear in the length of the answer, so a huge answer cannot stall the
// window thread.
#include <QString>
#include <QStringList>
#include <optional>

// The value of the field `name`: the text after the first "name[" up to the first "]name" before
// the next "name[" (or up to that next "name[" or the end when "]name" is missing there).
// Nothing when "name[" does not occur; an empty value is a value. A caller assigns the result to
// its target only when there is one, so a missing field leaves the target as it was.
std::optional<QString> FieldValue(const QString& text, const QString& name);

// The texts of the records <tag>...</tag> in order of appearance. Each record runs from its
// start tag to the first end tag before the next start tag, or to that start tag (or the end)
// when its end tag is missing. The text before the first start tag is not a record.
QStringList RecordList(const QString& text, const QString& tag);

// Every maximal run of n bare CR characters becomes ceil(n / 2048) CR characters, and likewise
// for LF: what eleven passes of "halve every run" leave. A CR LF pair is not a run.
QString CollapseLineBreaks(const QString& text);
