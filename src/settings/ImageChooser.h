#pragma once
// The open-file dialog of the settings window's hidden image chooser.
#include <QString>
#include <functional>

class QWidget;

// The filter the chooser offers: image files of three kinds.
inline const char* const kImageFileFilter = "이미지파일 (*.bmp *.png *.jpg)";

// Asks for an image file, starting without a file name; the chosen file's full path, or the
// empty text when the choice is cancelled.
QString ChooseImageFile(QWidget* parent);

// Tests answer in place of the dialog; an empty function restores the dialog.
using ImageFileChooser = std::function<QString(QWidget* parent, const QString& filter)>;
void SetImageFileChooser(ImageFileChooser chooser);
