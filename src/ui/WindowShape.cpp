/*
 * Gives a window rounded corners by setting a mask made of two overlapping bands and four corner
 * ellipses. FormRound runs each step under an ErrorHandler. The helpers throw RuntimeError on
 * overflow or on zero twips per pixel, and a step that run reports as failed ends FormRound before
 * any mask is set.
 */
#include "ui/WindowShape.h"

#include <QWidget>
#include <algorithm>
#include <cmath>
#include <limits>

#include "log/ErrorHandler.h"

namespace {
int32_t roundHalfEven(double value) {
  const double r = std::nearbyint(value);  // the default rounding mode sends halves to even
  if (!std::isfinite(r) || r < std::numeric_limits<int32_t>::min() || r > std::numeric_limits<int32_t>::max())
    throw RuntimeError(6, QStringLiteral("Overflow"));
  return int32_t(r);
}

int32_t divide(int32_t a, int32_t b) {
  if (b == 0) throw RuntimeError(11, QStringLiteral("Division by zero"));
  return a / b;
}

}  // namespace

QRegion RoundRectRegion(int right, int bottom, int cornerWidth, int cornerHeight) {
  if (right <= 0 || bottom <= 0) return QRegion();
  const int cw = std::clamp(cornerWidth, 0, right);
  const int ch = std::clamp(cornerHeight, 0, bottom);
  if (cw < 2 || ch < 2) return QRegion(0, 0, right, bottom);
  // For 100 x 50 with 20-pixel corners, one band runs from x 10 to 90 over the full height and
  // another from y 10 to 40 over the full width, and a 20 x 20 ellipse fills each corner.
  QRegion region(cw / 2, 0, right - 2 * (cw / 2), bottom);
  region += QRegion(0, ch / 2, right, bottom - 2 * (ch / 2));
  for (const QPoint corner : {QPoint(0, 0), QPoint(right - cw, 0), QPoint(0, bottom - ch), QPoint(right - cw, bottom - ch)})
    region += QRegion(QRect(corner, QSize(cw, ch)), QRegion::Ellipse);
  return region;
}

void FormRound(QWidget* window, double cornerSize, int32_t twipsPerPixelX, int32_t twipsPerPixelY) {
  ErrorHandler handler(QStringLiteral("lib_misc"), QStringLiteral("FormRound"));
  int32_t w = 0, h = 0, corner = 0;
  // The window's size goes through twips, as every window size does, and back to whole pixels.
  if (!handler.run(10, [&] { w = divide(roundHalfEven(double(window->width() * twipsPerPixelX)), twipsPerPixelX); })) return;
  if (!handler.run(20, [&] { h = divide(roundHalfEven(double(window->height() * twipsPerPixelY)), twipsPerPixelY); })) return;
  if (!handler.run(30, [&] { corner = roundHalfEven(cornerSize); })) return;
  handler.run(40, [&] {
    // The mask is one pixel wider and taller than the computed window size.
    window->setMask(RoundRectRegion(w + 1, h + 1, corner, corner));
    window->update();
  });
}
