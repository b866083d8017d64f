#include "display/announce/Speaker.h"

#include <QCoreApplication>

#include "display/announce/CappedSpeaker.h"
#include "display/announce/TextToSpeechEngine.h"

namespace {

struct SystemSpeaker {
  TextToSpeechEngine engine;
  CappedSpeaker speaker{engine};
};

Speaker* gSpeaker = nullptr;
SystemSpeaker* gSystem = nullptr;

// Ends the engine's thread while Qt is still there to end it, just before the application
// object goes (a program that ends at once skips this, and need not wait for it).
void EndSystemSpeaker() {
  delete gSystem;
  gSystem = nullptr;
}

SystemSpeaker& System() {
  if (!gSystem) {
    gSystem = new SystemSpeaker;
    qAddPostRoutine(EndSystemSpeaker);
  }
  return *gSystem;
}

}  // namespace

Speaker& CurrentSpeaker() { return gSpeaker ? *gSpeaker : System().speaker; }

void SetSpeaker(Speaker* speaker) { gSpeaker = speaker; }

void StartSpeechEngine() { System(); }
