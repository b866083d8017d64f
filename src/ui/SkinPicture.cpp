/*
 * Reads a picture from the skin folder: a missing file gives an empty result, and a file that
 * fails to decode sets the unreadable flag.
 */
#include "ui/SkinPicture.h"

#include <QFileInfo>
#include <QImageReader>

#include "platform/ProgramFolder.h"
#include "state/ProgramState.h"

SkinPicture LoadSkinPicture(const QString& fileName) {
  const QString path = PathIn(gSkinPath, fileName);
  if (!QFileInfo(path).isFile()) return {};
  QImageReader reader(path);
  const QImage image = reader.read();
  if (image.isNull()) return {QPixmap(), true};
  return {QPixmap::fromImage(image), false};
}
