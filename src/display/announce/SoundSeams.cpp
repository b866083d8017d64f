// Which chime player and speaker are in force: silent ones until the program asks for the
// system's (UseSystemSound), and whatever a test installs.
#include <QCoreApplication>

#include "display/announce/CappedSpeaker.h"
#include "display/announce/ChimePlayer.h"
#include "display/announce/Speaker.h"
#include "display/announce/TextToSpeechEngine.h"
#include "platform/ProgramEnd.h"

namespace {

// How long the program's end waits for the speech service to stop a call it is speaking.
constexpr int kSilenceAtEndMs = 300;

class SilentChime final : public ChimePlayer {
 public:
  void play(const QString&) override {}
};
class SilentSpeaker final : public Speaker {
 public:
  void speak(const QString&, const SpeechAbandoned&) override {}
};

struct SystemSound {
  SoundEffectChimePlayer chime;
  TextToSpeechEngine engine;
  CappedSpeaker speaker{engine};
};

SilentChime gSilentChime;
SilentSpeaker gSilentSpeaker;
ChimePlayer* gDefaultChime = &gSilentChime;
Speaker* gDefaultSpeaker = &gSilentSpeaker;
ChimePlayer* gChime = nullptr;
Speaker* gSpeaker = nullptr;
SystemSound* gSystem = nullptr;

// Ends the system's sound, the speech engine's thread with it, while Qt is still there to end
// it: just before the application object goes. A program that ends at once skips this, and
// need not wait for it.
void EndSystemSound() {
  gDefaultChime = &gSilentChime;
  gDefaultSpeaker = &gSilentSpeaker;
  delete gSystem;
  gSystem = nullptr;
}

}  // namespace

ChimePlayer& CurrentChimePlayer() { return gChime ? *gChime : *gDefaultChime; }
void SetChimePlayer(ChimePlayer* player) { gChime = player; }
Speaker& CurrentSpeaker() { return gSpeaker ? *gSpeaker : *gDefaultSpeaker; }
void SetSpeaker(Speaker* speaker) { gSpeaker = speaker; }

void UseSystemSound() {
  if (gSystem) return;
  gSystem = new SystemSound;
  gDefaultChime = &gSystem->chime;
  gDefaultSpeaker = &gSystem->speaker;
  qAddPostRoutine(EndSystemSound);
  BeforeProgramEnd([] {
    if (gSystem) gSystem->engine.silence(kSilenceAtEndMs);
  });
}
