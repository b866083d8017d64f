#include "platform/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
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
  std::fflush(nullptr);
  ::_exit(0);
}

void SetMessageHandler(MessageHandler handler) { gMessageHandler = std::move(handler); }
void SetEndProgramHandler(EndProgramHandler handler) { gEndHandler = std::move(handler); }
