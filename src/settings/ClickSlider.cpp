/*
 * Records a left press in pressed_ and emits clicked after the base release handler, so the
 * slider's value is already updated.
 */
#include "settings/ClickSlider.h"

#include <QMouseEvent>

void ClickSlider::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
  QSlider::mousePressEvent(event);
}

void ClickSlider::mouseReleaseEvent(QMouseEvent* event) {
  const bool click = pressed_ && event->button() == Qt::LeftButton;
  if (click) pressed_ = false;
  QSlider::mouseReleaseEvent(event);
  if (click) emit clicked();
}
