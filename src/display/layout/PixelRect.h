#pragma once
// How the layout's single-precision values become device pixels: each edge is rounded on its
// own (a half upwards), so two controls that touch in the layout touch on
// screen as well, with neither a gap nor an overlap between them.
#include <QRect>
#include <cmath>

#include "display/layout/AlarmLayout.h"

inline int RoundEdge(double value) { return int(std::floor(value + 0.5)); }

inline QRect PixelRect(double left, double top, double width, double height) {
  const int x0 = RoundEdge(left), y0 = RoundEdge(top);
  return QRect(x0, y0, RoundEdge(left + width) - x0, RoundEdge(top + height) - y0);
}

inline QRect PixelRect(const LayoutControl& c) { return PixelRect(c.left, c.top, c.width, c.height); }

// The window's client size in pixels from its size in twips.
inline QSize WindowPixelSize(const AlarmLayout& layout, int32_t twipsPerPixelX, int32_t twipsPerPixelY) {
  return QSize(RoundEdge(double(layout.windowWidth) / twipsPerPixelX), RoundEdge(double(layout.windowHeight) / twipsPerPixelY));
}
