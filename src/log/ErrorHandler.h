#pragma once
// The program's error handlers: a procedure runs its statements through a handler, which turns
// a failing statement into one error-log line and then either goes on with the next statement
// (test mode, "-progtest") or tells the procedure to leave.
#include <QString>
#include <cstdint>
#include <functional>
#include <stdexcept>

// A run-time error with the number and description that the error-log line shows.
class RuntimeError : public std::runtime_error {
 public:
  RuntimeError(int32_t number, const QString& description);
  int32_t number() const { return number_; }
  QString description() const;

 private:
  int32_t number_;
};

// An operating-system failure (errno) as a run-time error: the number that the error-log line
// gives that kind of failure (53 file not found, 70 permission denied, 75 path/file access
// error, ...) and the system's own description.
RuntimeError SystemError(int err);

class ErrorHandler {
 public:
  // suffix names the log the line goes to ("" is the main log); prefix is "e)" or "E)".
  ErrorHandler(QString module, QString procedure, QString suffix = QString(), QString prefix = QStringLiteral("e)"));

  // Runs one statement. On an error writes the error-log line and returns whether the procedure
  // goes on: true in test mode, false otherwise. Returns true when the statement succeeded.
  bool run(int32_t line, const std::function<void()>& statement);

  // Logs an error caught elsewhere and answers as run() does.
  bool report(int32_t line, int32_t number, const QString& description);

  bool failed() const { return failed_; }

 private:
  friend void Skipping(const ErrorHandler& handler, int32_t line, const std::function<void()>& statement);

  QString module_, procedure_, suffix_, prefix_;
  bool failed_ = false;
};

// A statement whose failure its procedure passes over: the next statement runs, in test mode or
// not. The failure is still one line of the handler's log: the error-log line with the prefix
// "w)", a failure passed over rather than one that ended the procedure.
void Skipping(const ErrorHandler& handler, int32_t line, const std::function<void()>& statement);
