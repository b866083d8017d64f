/*
 * Turns failing statements into numbered errors and error-log lines. run catches the error and
 * hands it to report, which logs it and answers whether the procedure goes on. Skipping runs a
 * statement under a copy of the handler with the "w)" prefix.
 */
#include "log/ErrorHandler.h"

#include "state/ProgramState.h"
#include "log/Log.h"

#include <cerrno>
#include <cstring>

// The description goes into std::runtime_error as UTF-8 and comes back as UTF-8 in description().
RuntimeError::RuntimeError(int32_t number, const QString& description)
    : std::runtime_error(description.toStdString()), number_(number) {}

QString RuntimeError::description() const { return QString::fromStdString(what()); }

// Any errno not listed below, EINVAL for one, keeps the number 75.
RuntimeError SystemError(int err) {
  int32_t number = 75;
  switch (err) {
    case ENOENT: number = 53; break;
    case EACCES:
    case EPERM:
    case EBUSY:
    case ETXTBSY:
    case EROFS: number = 70; break;
    case ENOTDIR: number = 76; break;
    case ENOSPC: number = 61; break;
    case EIO: number = 57; break;
    case EMFILE:
    case ENFILE: number = 67; break;
    default: break;
  }
  return RuntimeError(number, QString::fromLocal8Bit(std::strerror(err)));
}

ErrorHandler::ErrorHandler(QString module, QString procedure, QString suffix, QString prefix)
    : module_(std::move(module)), procedure_(std::move(procedure)), suffix_(std::move(suffix)), prefix_(std::move(prefix)) {}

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
  return gProgTest != 0;
}

void Skipping(const ErrorHandler& handler, int32_t line, const std::function<void()>& statement) {
  ErrorHandler passedOver(handler.module_, handler.procedure_, handler.suffix_, QStringLiteral("w)"));
  // The answer of run is dropped, and the copy's failure mark never reaches the original handler,
  // whose failed() stays as it was.
  passedOver.run(line, statement);
}
