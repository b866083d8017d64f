#pragma once
// The pointing hand the call display's buttons show: 32 x 32, monochrome, black outline with
// white fill, hot spot at the fingertip (6, 1).
#include <QCursor>

QCursor HandCursor();
