#pragma once
// The two pictures of the login window's toggles, 29 x 29: a rounded square with a white check
// mark, light grey when off and yellow when on.
#include <QPixmap>

QPixmap TogglePicture(bool on);
