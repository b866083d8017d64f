#pragma once
// The settings window's look, 1024 x 768: a white top bar (rows 0 to 62) with the title
// "환경 설정" in bold black at its left (x 28 to 163, y 14 to 46) and a black X at its right
// (x 974 to 1006, y 17 to 48), a rule of two rows under it, a light body and a last grey row.
// The window shows it where the skin folder has no "0201.gif"; the build writes the same picture
// there.
#include <QImage>

QImage SettingsDesignPicture();
