#pragma once
#include <QImage>
#include <QString>

// Writes an image as a single-frame GIF with a 256-colour palette. Returns false on failure.
bool WriteGif(const QImage& image, const QString& path);
