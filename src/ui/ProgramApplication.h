#pragma once
// The program's application object: a QApplication that counts every event it delivers to a
// window, or to any widget inside one, as a running handler of that window (HandlerScope in
// Form.h). Qt's own code for a window's event can run our handlers, and they can run a nested
// event loop; counted this way, no window is freed while Qt still works on it further up the
// stack.
#include <QApplication>

class ProgramApplication : public QApplication {
  Q_OBJECT

 public:
  ProgramApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};
