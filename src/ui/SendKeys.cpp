/*
 * Imitates Tab presses by walking the active window's focus chain. SendKeys accepts only strings
 * made of "{TAB}" and moves the focus once for each one.
 */
#include "ui/SendKeys.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace {
// The next control of window's focus chain that Tab would reach, or nullptr.
QWidget* nextTabStop(QWidget* window) {
  QWidget* start = window->focusWidget() ? window->focusWidget() : window;
  QWidget* w = start;
  // The walk stops after a full loop back to the start, so a window with no other tab stop gives
  // nullptr.
  while ((w = w->nextInFocusChain()) && w != start) {
    if (w->window() == window && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
        !w->focusProxy())
      return w;
  }
  return nullptr;
}

void moveFocus(int times) {
  for (int i = 0; i < times; ++i) {
    QWidget* window = QApplication::activeWindow();
    if (!window) return;
    if (QWidget* next = nextTabStop(window)) next->setFocus(Qt::TabFocusReason);
  }
}
}  // namespace

void SendKeys(const QString& keys, bool wait) {
  const QString rest = QString(keys).remove(QStringLiteral("{TAB}"), Qt::CaseInsensitive);
  if (!rest.isEmpty() || keys.isEmpty()) return;  // only Tab is ever sent
  // Each "{TAB}" is five characters long, so "{TAB}{tab}" gives 2 moves.
  const int times = int(keys.size() / 5);
  if (wait) {
    moveFocus(times);
  } else {
    QTimer::singleShot(0, qApp, [times] { moveFocus(times); });
  }
}
