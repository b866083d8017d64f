/*
 * Creates the Qt application, names it, and keeps it from quitting when its last window closes.
 */
#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tessaro"));
  QApplication::setQuitOnLastWindowClosed(false);
  return 0;
}
