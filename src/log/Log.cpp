#include "log/Log.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "text/AnsiText.h"
#include "platform/Clock.h"
#include "platform/FileDescriptorIo.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"

namespace {
// The box for "no file handle left" is shown once per run: every timer writes log lines, and a
// modal box that each of them raised again would freeze the display.
bool gNoHandleBoxShown = false;
}  // namespace

void WriteLog(const QString& message, const QString& suffix) {
  const QDateTime stampTime = CurrentClock().now();
  const QString stamp = QLatin1Char('[') + stampTime.toString(QStringLiteral("yyMMdd-HHmmss.zzz")) + QLatin1Char(']');
  // The file's date is read after the stamp, so a line stamped 23:59:59.999 may open the next
  // day's file.
  const QString name = CurrentClock().now().toString(QStringLiteral("yyMMdd")) + suffix + QStringLiteral(".log");
  const QByteArray path = PathIn(ProgramFolder(), name).toLocal8Bit();

  const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    if ((errno == EMFILE || errno == ENFILE) && !gNoHandleBoxShown) {
      gNoHandleBoxShown = true;
      ShowMessage(QString::fromUtf8(kNoFileNumberMessage), MsgIcon::Critical);
    }
    return;
  }
  const QByteArray line = ToAnsi(stamp + message + QStringLiteral("\r\n"));
  WriteAll(fd, line.constData(), size_t(line.size()));
  ::close(fd);
}

QString ErrorLogLine(const QString& module, const QString& procedure, int32_t line, int32_t number,
                     const QString& description, const QString& prefix) {
  return prefix + module + QStringLiteral("->") + procedure + QStringLiteral("[Erl:=") + QString::number(line) +
         QStringLiteral(", Eno:=") + QString::number(number) + QStringLiteral("]\r\n   ") + description;
}

QString ProcessLookupErrorLine(const QString& exeName, int32_t line, int32_t number, const QString& description) {
  return QStringLiteral("E)lib_misc->IsProcessExist(sExeName:=") + exeName + QStringLiteral(")[Erl:=") +
         QString::number(line) + QStringLiteral("](Eno:=") + QString::number(number) + QStringLiteral(")") +
         description;
}
