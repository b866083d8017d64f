#pragma once
// Reading and writing a file as a whole, with the system's words for what went wrong.
#include <QByteArray>
#include <QString>
#include <optional>

// The whole content of the file at path; nothing, with the reason in *why when given, when it
// cannot be read ("No such file or directory", "Is a directory", ...).
std::optional<QByteArray> ReadFileContent(const QString& path, QString* why = nullptr);

// The new content goes to a new file beside the old one, which then takes the file's name, so
// that the name never stands for a half-written file, whatever happens meanwhile; the file and
// then its folder are synced, so that after a power cut the name holds the old content or the
// new one, whole.

// Replaces the content of the file at path (creating it when it is missing). A link is followed,
// link after link: its target gets the new content, and is created when missing (a link whose
// target's folder is missing fails, "No such file or directory"); the link itself stays. A file
// that exists keeps its mode bits, all of them, and its owner and group where this user may give
// them (root may; a plain user then owns the new file, with the old group where he belongs to
// it). A file that may not be written (or a
// folder that stands at the name) is left alone. False when nothing was replaced, with the
// system's words for the reason in *why when given ("Permission denied", "Is a directory", "No
// space left on device", ...); the file is then as it was, and no new file is left beside it.
// One failure comes after the replacement: a folder that fails to sync. The name then holds the
// new content, but a power cut could still bring the old one back, so that counts as failed too.
// A folder that this user may not read cannot be synced at all; the save then stands unsynced.
bool ReplaceFileContent(const QString& path, const QByteArray& content, QString* why = nullptr);
