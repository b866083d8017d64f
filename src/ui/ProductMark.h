#pragma once
// The program's mark: a yellow speech bubble with a bell, the sign of a call. Drawn in code at
// any size, for the window icon and the call display's pictures.
#include <QIcon>
#include <QPainter>
#include <QRectF>

// Draws the mark into box (kept square, centred), in the mark's own colours.
void DrawProductMark(QPainter& painter, const QRectF& box);

// The program icon: the mark on a dark square, 48 x 48 and 32 x 32 pixels.
QIcon ProgramIcon();
