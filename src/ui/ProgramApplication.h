#pragma once
// The program's application object: a QApplication that counts every event it delivers as a
// delivery under way (platform/EventDelivery.h), so that an unloaded window is deleted only once
// neither Qt nor our code is working on it anywhere up the stack. The program, its tests and its
// tools all use it.
#include <QApplication>

class ProgramApplication : public QApplication {
  Q_OBJECT

 public:
  ProgramApplication(int& argc, char** argv);
  // Deletes the windows that still wait for it: nothing is delivered any more.
  ~ProgramApplication() override;
  bool notify(QObject* receiver, QEvent* event) override;
};
