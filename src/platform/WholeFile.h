#pragma once
// Reading and writing a file as a whole, with the system's words for what went wrong.
#include <QByteArray>
#include <QString>
#include <optional>

// The whole content of the file at path; nothing, with the reason in *why when given, when it
// cannot be read ("No such file or directory", "Is a directory", ...).
std::optional<QByteArray> ReadFileContent(const QString& path, QString* why = nullptr);

// The new content goes to a new file beside the old one, which then takes the file's name, so
// that the name never stands for a half-written file, whatever happens meanwhile.

// Replaces the content of the file at path (creating it when it is missing). A link is followed:
// its target gets the new content. A file that exists keeps its mode; one that may not be written
// (or a folder that stands at the name) is left alone. False when nothing was replaced, with the
// system's words for the reason in *why when given ("Permission denied", "Is a directory", "No
// space left on device", ...); the file is then as it was, and no new file is left beside it.
bool ReplaceFileContent(const QString& path, const QByteArray& content, QString* why = nullptr);
