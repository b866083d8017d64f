/*
 * Draws the settings window's built-in look into a 1024 x 768 image. Plain fills make the bar, the
 * rules and the body. The title and the X are each built as a path and then stretched by FillInto
 * into a fixed pixel box.
 */
#include "settings/SettingsPicture.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

namespace {
// Fills path in black, scaled and moved so that its outline covers exactly the pixels of box.
void FillInto(QPainter& p, const QPainterPath& path, const QRectF& box) {
  const QRectF from = path.boundingRect();
  // Qt applies these steps last first: the path's corner goes to the origin, it is scaled to the
  // box's size, and then it is moved to the box's corner.
  QTransform fit;
  fit.translate(box.left(), box.top());
  fit.scale(box.width() / from.width(), box.height() / from.height());
  fit.translate(-from.left(), -from.top());
  p.fillPath(fit.map(path), Qt::black);
}

QPainterPath Title() {
  QFont font(QStringLiteral("굴림"));
  font.setPixelSize(32);
  font.setBold(true);
  QPainterPath path;
  path.addText(0, 0, font, QStringLiteral("환경 설정"));
  return path;
}

QPainterPath CloseMark() {
  QPainterPath cross;
  cross.moveTo(0, 0);
  cross.lineTo(30, 30);
  cross.moveTo(30, 0);
  cross.lineTo(0, 30);
  QPainterPathStroker stroke;
  stroke.setWidth(4.5);
  stroke.setCapStyle(Qt::FlatCap);
  // simplified joins the two crossing strokes into one outline, so they fill as one shape.
  return stroke.createStroke(cross).simplified();
}
}  // namespace

QImage SettingsDesignPicture() {
  QImage img(1024, 768, QImage::Format_RGB32);
  img.fill(QColor(238, 240, 244));
  QPainter p(&img);
  p.fillRect(QRect(0, 0, 1024, 63), Qt::white);
  p.fillRect(QRect(0, 63, 1024, 1), QColor(199, 199, 199));
  p.fillRect(QRect(0, 64, 1024, 1), QColor(207, 208, 211));
  p.fillRect(QRect(0, 767, 1024, 1), QColor(192, 193, 194));
  // Antialiasing starts only here, so the fills above keep hard pixel edges.
  p.setRenderHint(QPainter::Antialiasing);
  FillInto(p, Title(), QRectF(28, 14, 136, 33));
  FillInto(p, CloseMark(), QRectF(974, 17, 33, 32));
  p.end();
  return img;
}
