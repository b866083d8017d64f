/*
 * Runs one statement at a time and turns an exception into a numbered error-log line plus an
 * answer on whether to go on.
 */
#include "support/ErrorHandler.h"

#include "startup/ProgramState.h"
#include "support/Log.h"

RuntimeError::RuntimeError(int32_t number, const QString& description)
    : std::runtime_error(description.toStdString()), number_(number) {}

QString RuntimeError::description() const { return QString::fromStdString(what()); }

ErrorHandler::ErrorHandler(QString module, QString procedure, QString suffix, QString prefix)
    : module_(std::move(module)), procedure_(std::move(procedure)), suffix_(std::move(suffix)), prefix_(std::move(prefix)) {}

// RuntimeError is caught before std::exception, so its own number is kept; any other thrown type
// is not caught here.
bool ErrorHandler::run(int32_t line, const std::function<void()>& statement) {
  try {
    statement();
    return true;
  } catch (const RuntimeError& e) {
    return report(line, e.number(), e.description());
  } catch (const std::exception& e) {
    // Errors from the standard library carry no number of their own.
    return report(line, 5, QString::fromLocal8Bit(e.what()));
  }
}

bool ErrorHandler::report(int32_t line, int32_t number, const QString& description) {
  failed_ = true;
  WriteLog(ErrorLogLine(module_, procedure_, line, number, description, prefix_), suffix_);
  // True only in test mode, which tells the caller to continue; failed_ stays set after the first
  // failure.
  return gProgTest != 0;
}
