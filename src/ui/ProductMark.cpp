/*
 * Draws the mark with a painter scaled to a 100-unit square around the box's centre, and builds
 * the program icon from it at two sizes. The painter's state is saved and restored around the
 * drawing.
 */
#include "ui/ProductMark.h"

#include <QPainterPath>
#include <QPixmap>
#include <algorithm>

namespace {
const QColor kMarkYellow(255, 213, 0);
const QColor kMarkBrown(45, 36, 29);
}  // namespace

void DrawProductMark(QPainter& p, const QRectF& box) {
  const double side = std::min(box.width(), box.height());
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(box.center());
  p.scale(side / 100.0, side / 100.0);  // drawn on a 100 x 100 square around the centre

  QPainterPath bubble;
  bubble.addRoundedRect(QRectF(-46, -42, 92, 70), 22, 22);
  QPainterPath tail;
  tail.moveTo(-10, 24);
  tail.lineTo(-26, 46);
  tail.lineTo(14, 24);
  tail.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(kMarkYellow);
  // Bubble and tail are united into one path, so where the tail overlaps the bubble it is filled
  // only once.
  p.drawPath(bubble.united(tail));

  p.setBrush(kMarkBrown);
  QPainterPath bell;
  bell.moveTo(-21, 11);
  bell.cubicTo(-17, 5, -17, -6, -15, -13);
  bell.cubicTo(-12, -29, 12, -29, 15, -13);
  bell.cubicTo(17, -6, 17, 5, 21, 11);
  bell.closeSubpath();
  p.drawPath(bell);
  p.drawEllipse(QPointF(0, 16), 5.5, 5.5);
  p.drawEllipse(QPointF(0, -27), 3.5, 3.5);
  p.restore();
}

QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {48, 32}) {
    QPixmap pixmap(size, size);
    pixmap.fill(kMarkBrown);
    QPainter p(&pixmap);
    // A 6% margin on each side: at 48 pixels the mark fills a square about 42 pixels wide on the
    // brown ground.
    DrawProductMark(p, QRectF(0, 0, size, size).adjusted(size * 0.06, size * 0.06, -size * 0.06, -size * 0.06));
    p.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}
