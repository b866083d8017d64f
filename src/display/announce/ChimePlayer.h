#pragma once
// Plays a WAV file: the chime before each announcement, and the sounds of PlaySound. Tests
// install a fake.
#include <QSoundEffect>
#include <QString>

class ChimePlayer {
 public:
  virtual ~ChimePlayer() = default;
  // Starts playing the file and returns at once, while the sound plays on; a new play stops the
  // sound before it. A missing, incomplete or unplayable file, or a machine without an audio
  // device, plays nothing: play never blocks, never waits and reports nothing.
  virtual void play(const QString& wavPath) = 0;
};

// The player in force: the silent one until UseSystemSound() (the program calls it at its
// start), the system's from then on, unless a test installed its own.
ChimePlayer& CurrentChimePlayer();
void SetChimePlayer(ChimePlayer* player);  // nullptr: back to the default

// The system's player: Qt Multimedia's QSoundEffect (PCM WAV). Lives on the window thread; a
// sound plays on only while its player exists, so keep the player (the program's lives until
// the end).
class SoundEffectChimePlayer final : public ChimePlayer {
 public:
  void play(const QString& wavPath) override;

 private:
  QSoundEffect effect_;
};
