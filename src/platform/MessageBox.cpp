/*
 * Shows a message through the installed handler when one is set, and otherwise as a real modal
 * box.
 */
#include "platform/MessageBox.h"

#include <QApplication>
#include <QMessageBox>

namespace {
MessageHandler gMessageHandler;
}  // namespace

void ShowMessage(const QString& text, MsgIcon icon) {
  if (gMessageHandler) {
    gMessageHandler(text, icon);
    return;
  }
  QMessageBox box(icon == MsgIcon::Critical ? QMessageBox::Critical : QMessageBox::NoIcon,
                  QApplication::applicationName(), text, QMessageBox::Ok);
  // Plain text, so characters that look like markup in the message appear as written.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

void SetMessageHandler(MessageHandler handler) { gMessageHandler = std::move(handler); }
