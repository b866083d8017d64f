#pragma once
// Window helpers: rounded corners for the borderless windows, and the Tab key of the login
// window's Enter handling.
#include <QRegion>
#include <QString>

class QWidget;

// The region CreateRoundRectRgn(0, 0, right, bottom, corner, corner) covers: pixels 0..right-1 by
// 0..bottom-1 with each corner cut by an ellipse corner x corner (clamped to the rectangle).
QRegion RoundRectRegion(int right, int bottom, int cornerWidth, int cornerHeight);

// Gives window rounded corners: its size, taken through the window units as twips and back to
// whole pixels, plus one pixel, with corner ellipses of cornerSize (rounded half to even).
// Errors (window units not set yet, for one) write the error-log line of lib_misc->FormRound; the
// window then stays rectangular.
void FormRound(QWidget* window, double cornerSize);

// Key sending, limited to our own active window: "{TAB}" (any case, repeatable) moves the focus
// to the next control, as the Tab key would. With wait false the move happens when events next
// run; with wait true before the call returns. Other keys are ignored; nothing is ever sent to
// another program. Ends quietly on any error.
void SendKeys(const QString& keys, bool wait);
