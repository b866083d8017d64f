/*
 * Routes image-file choice through a replaceable function-static chooser, which gets the image
 * filter when set; otherwise Qt's open-file dialog is used.
 */
#include "settings/ImageChooser.h"

#include <QFileDialog>

namespace {
ImageFileChooser& Chooser() {
  static ImageFileChooser chooser;
  return chooser;
}
}  // namespace

QString ChooseImageFile(QWidget* parent) {
  const QString filter = QString::fromUtf8(kImageFileFilter);
  if (Chooser()) return Chooser()(parent, filter);
  return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
}

void SetImageFileChooser(ImageFileChooser chooser) { Chooser() = std::move(chooser); }
