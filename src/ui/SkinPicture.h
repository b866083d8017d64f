#pragma once
// Pictures of the skin folder (gSkinPath). One rule for every window: a file that is missing and
// a file that is there but cannot be read both give no picture; the second is told apart, so a
// caller that reports a damaged picture can.
#include <QPixmap>
#include <QString>

struct SkinPicture {
  QPixmap picture;          // null when there is none
  bool unreadable = false;  // the file is there but holds no picture we can read
};

SkinPicture LoadSkinPicture(const QString& fileName);
