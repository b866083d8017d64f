#pragma once
// Decoding bytes that are a whole text (a file, an answer body), not one piece of a stream: a
// decoder fed piece by piece holds back a character cut off at the end for the next piece, and
// when no piece follows that character vanishes without a trace. Here it reads as one U+FFFD,
// like any other byte sequence that is no character.
#include <QByteArray>
#include <QString>
#include <optional>

// The bytes decoded by the named encoding (a name Qt or ICU knows); nothing when the name is
// unknown.
std::optional<QString> DecodeWholeText(const QByteArray& bytes, const char* encoding);
