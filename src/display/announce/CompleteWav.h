#pragma once
// Whether bytes hold a whole RIFF/WAVE file: the "RIFF" and "WAVE" marks, a format chunk, and a
// data chunk whose samples are all there.
//
// Why: Qt's QSoundEffect (6.4) never finishes loading a file that ends before its header or its
// data does (an empty file, text, a cut-off download); its loader thread then waits for ever,
// and the next change of any effect's source waits for that thread: the window thread would
// hang. So only files that pass this check reach it. The format's details (PCM or not, bits)
// are left to QSoundEffect, which reports an error for what it cannot play and does not hang.
#include <QByteArray>

bool IsCompleteWav(const QByteArray& bytes);
