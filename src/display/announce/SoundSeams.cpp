// Stand-ins until the real players land.
#include "display/announce/ChimePlayer.h"
#include "display/announce/Speaker.h"

namespace {
class SilentChime final : public ChimePlayer {
 public:
  void play(const QString&) override {}
};
class SilentSpeaker final : public Speaker {
 public:
  void speak(const QString&) override {}
};
SilentChime gSilentChime;
SilentSpeaker gSilentSpeaker;
ChimePlayer* gChime = &gSilentChime;
Speaker* gSpeaker = &gSilentSpeaker;
}  // namespace

ChimePlayer& CurrentChimePlayer() { return *gChime; }
void SetChimePlayer(ChimePlayer* player) { gChime = player ? player : &gSilentChime; }
Speaker& CurrentSpeaker() { return *gSpeaker; }
void SetSpeaker(Speaker* speaker) { gSpeaker = speaker ? speaker : &gSilentSpeaker; }
