#include "ui/ProgramApplication.h"

#include "ui/Form.h"

ProgramApplication::ProgramApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool ProgramApplication::notify(QObject* receiver, QEvent* event) {
  HandlerScope scope(OwningForm(receiver));
  return QApplication::notify(receiver, event);
}
