#pragma once
// Pruning of old log files at start-up: of each name pattern only the newest files stay. Every
// log name starts with its date (yyMMdd), so name order is age order.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

inline constexpr int kLogFilesKept = 21;

// The patterns start-up prunes, in this order; "?" stands for exactly one character.
QStringList LogRetentionPatterns();

// Deletes all but the kLogFilesKept last (by ordinal name order) ordinary files of the program
// folder whose names match pattern; folders, hidden files and links are left alone. A failure
// writes an error-log line to the main log; in test mode the routine then goes on (a file that
// cannot be deleted is skipped), otherwise it stops there. Never fails towards the caller.
void 로그_파일_삭제(const QString& pattern);

// Whether name matches pattern: same length, "?" matches any one character, every other
// character matches itself without regard to case.
bool MatchesLogPattern(const QString& name, const QString& pattern);

// Sorts arr[lo..hi] in place, ascending by ordinal comparison. -2 as lo stands for the lowest
// index, -2 as hi for the highest, so QuickSort(arr, -2, -2) sorts everything.
void QuickSort(QStringList& arr, int32_t lo, int32_t hi);
void SwapItems(QStringList& arr, int32_t a, int32_t b);

// Deletes one file (read-only ones too); throws RuntimeError when it cannot. Tests install a
// deleter that fails; an empty one restores the real deleter.
using LogFileDeleter = std::function<void(const QString& path)>;
void SetLogFileDeleter(LogFileDeleter deleter);
