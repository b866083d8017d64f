#pragma once
// Daily log files in the program folder: one time-stamped line per call, opened, written and
// closed each time so a log is complete up to its last line even after a kill.
#include <QString>
#include <cstdint>

// Appends "[yyMMdd-hhmmss.zzz]" + message + CR LF to <yyMMdd><suffix>.log. Never fails
// towards its caller; a line that cannot be written is lost.
void WriteLog(const QString& message, const QString& suffix = QString());

// The line an error handler writes:
// prefix + module + "->" + procedure + "[Erl:=" + line + ", Eno:=" + number + "]" CR LF "   " + description.
// prefix is "e)" for every handler but the command-line reader's "E)", and "w)" for a failure
// passed over (Skipping, ErrorHandler.h).
QString ErrorLogLine(const QString& module, const QString& procedure, int32_t line, int32_t number,
                     const QString& description, const QString& prefix = QStringLiteral("e)"));

// The process lookup's own single-line layout.
QString ProcessLookupErrorLine(const QString& exeName, int32_t line, int32_t number, const QString& description);

// The message shown when no file can be opened for a log line.
inline const char* const kNoFileNumberMessage = "파일을 열기 위한 번호를 취득할 수 없습니다.";
