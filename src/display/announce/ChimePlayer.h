#pragma once
// Plays a WAV file (the chime before each announcement). Tests install a fake.
#include <QString>

class ChimePlayer {
 public:
  virtual ~ChimePlayer() = default;
  // Starts playing the file and returns at once; a missing or unplayable file plays nothing.
  virtual void play(const QString& wavPath) = 0;
};

ChimePlayer& CurrentChimePlayer();
void SetChimePlayer(ChimePlayer* player);  // nullptr: the real one
