/*
 * Wraps every event delivery in a DeliveryScope and, when destroyed, deletes the objects still
 * waiting for an idle moment.
 */
#include "ui/ProgramApplication.h"

#include "platform/EventDelivery.h"

ProgramApplication::ProgramApplication(int& argc, char** argv) : QApplication(argc, argv) {}

ProgramApplication::~ProgramApplication() { DeleteWaitingObjectsIfIdle(); }

bool ProgramApplication::notify(QObject* receiver, QEvent* event) {
  DeliveryScope delivery(receiver);
  return QApplication::notify(receiver, event);
}
