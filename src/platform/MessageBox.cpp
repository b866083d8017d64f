#include "platform/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <unistd.h>

namespace {
MessageHandler gMessageHandler;
EndProgramHandler gEndHandler;
}  // namespace

void ShowMessage(const QString& text, MsgIcon icon) {
  if (gMessageHandler) {
    gMessageHandler(text, icon);
    return;
  }
  QMessageBox box(icon == MsgIcon::Critical ? QMessageBox::Critical : QMessageBox::NoIcon,
                  QApplication::applicationName(), text, QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

void EndProgramNow() {
  if (gEndHandler) {
    gEndHandler();
    return;
  }
  // Nothing here may wait for another thread: the speech library keeps a stdio stream locked
  // while it reads its socket, so a flush of every stream (as exit() does) can block for ever.
  // Our logs are written straight to their files and closed at each line; nothing is pending.
  ::_exit(0);
}

void SetMessageHandler(MessageHandler handler) { gMessageHandler = std::move(handler); }
void SetEndProgramHandler(EndProgramHandler handler) { gEndHandler = std::move(handler); }
