#pragma once
// The chime of the call display: a short WAV file played on the sound output.
#include <QSoundEffect>
#include <QString>

class ChimePlayer {
 public:
  virtual ~ChimePlayer() = default;
  // Starts playing the WAV file at wavPath and returns at once, while the sound plays on; a new
  // play stops the sound before it. A missing, incomplete or unplayable file, or a machine
  // without an audio device, plays nothing: play never blocks, never waits and reports nothing.
  virtual void play(const QString& wavPath) = 0;
};

// The real player: Qt Multimedia's QSoundEffect (16-bit PCM WAV). Lives on the window thread;
// the sound keeps playing for as long as the player exists, so keep the player (the program's
// CurrentChimePlayer() lives until the end).
class SoundEffectChimePlayer final : public ChimePlayer {
 public:
  void play(const QString& wavPath) override;

 private:
  QSoundEffect effect_;
};

// The player in force: the real one, created on first use on the window thread, unless a test
// installed its own. SetChimePlayer(nullptr) goes back to the real one.
ChimePlayer& CurrentChimePlayer();
void SetChimePlayer(ChimePlayer* player);
