/*
 * Paints a 29 x 29 toggle on a transparent, antialiased pixmap: a rounded square, yellow when on
 * and grey when off, then a white check mark stroked with round caps.
 */
#include "login/TogglePictures.h"

#include <QPainter>
#include <QPainterPath>

QPixmap TogglePicture(bool on) {
  QPixmap pm(29, 29);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(on ? QColor(255, 213, 0) : QColor(189, 189, 189));
  p.drawRoundedRect(QRectF(0.5, 0.5, 28, 28), 6, 6);
  QPainterPath tick;
  tick.moveTo(7.5, 15);
  tick.lineTo(12.5, 20);
  tick.lineTo(21.5, 9.5);
  p.setPen(QPen(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(tick);
  return pm;
}
