#pragma once
#include <QString>

// Creates (or empties) the file at `path` for writing and makes it readable by everyone, also
// when an older build left it narrower: the program may run as another user than the build.
// Returns the open descriptor, or -1 on failure.
int CreatePublicFile(const QString& path);
