#pragma once
// Rounded corners for the borderless windows.
#include <QRegion>
#include <cstdint>

class QWidget;

// The region CreateRoundRectRgn(0, 0, right, bottom, corner, corner) covers: pixels 0..right-1 by
// 0..bottom-1 with each corner cut by an ellipse corner x corner (clamped to the rectangle).
QRegion RoundRectRegion(int right, int bottom, int cornerWidth, int cornerHeight);

// Gives window rounded corners: its size, taken through the window units (twips per pixel) as
// twips and back to whole pixels, plus one pixel, with corner ellipses of cornerSize (rounded half
// to even). Errors (window units not known yet, for one) write the error-log line of
// lib_misc->FormRound; the window then stays rectangular.
void FormRound(QWidget* window, double cornerSize, int32_t twipsPerPixelX, int32_t twipsPerPixelY);
