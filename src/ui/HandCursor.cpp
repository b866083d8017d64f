#include "ui/HandCursor.h"

#include <QBitmap>
#include <QImage>
#include <QPainter>
#include <QPolygon>

namespace {
// The outline of a hand pointing up with its index finger, on the 32 x 32 grid.
QPolygon HandOutline() {
  return QPolygon({
      {5, 1},   {7, 1},   {8, 2},   {8, 11},  {9, 10},  {11, 10}, {12, 11}, {12, 12}, {13, 11}, {15, 11},
      {16, 12}, {16, 13}, {17, 12}, {19, 12}, {20, 13}, {20, 21}, {19, 24}, {18, 26}, {18, 28}, {8, 28},
      {8, 26},  {5, 23},  {1, 17},  {1, 15},  {2, 14},  {3, 14},  {4, 15},  {4, 2},
  });
}
}  // namespace

QCursor HandCursor() {
  // Black outline and white fill drawn into one picture; it then splits into the cursor's
  // bitmap (black) and mask (every drawn pixel).
  QImage image(32, 32, QImage::Format_RGB32);
  image.fill(Qt::blue);  // stands for "not part of the cursor"
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::white);
  p.drawPolygon(HandOutline());
  // The folds between the fingers.
  p.drawLine(12, 12, 12, 16);
  p.drawLine(16, 13, 16, 17);
  p.end();

  // In a bitmap black is the set bit: set in the mask for every pixel of the hand, set in the
  // bitmap for the outline only.
  QImage bits(32, 32, QImage::Format_RGB32), mask(32, 32, QImage::Format_RGB32);
  bits.fill(Qt::white);
  mask.fill(Qt::white);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const QRgb c = image.pixel(x, y);
      if (c == qRgb(0, 0, 255)) continue;
      mask.setPixel(x, y, qRgb(0, 0, 0));
      if (c == qRgb(0, 0, 0)) bits.setPixel(x, y, qRgb(0, 0, 0));
    }
  return QCursor(QBitmap::fromImage(bits), QBitmap::fromImage(mask), 6, 1);
}
