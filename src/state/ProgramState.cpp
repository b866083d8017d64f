/*
 * Defines the shared run state with its start values; ResetProgramState puts each one back.
 */
#include "state/ProgramState.h"

int32_t gProgTest = 0;
int32_t gDeveloperMode = 0;
QString gVersion;
int32_t gTwipsPerPixelX = 0;
int32_t gTwipsPerPixelY = 0;
QString gSep;
QString gSkinPath;
QString gSoundPath;
int16_t gUseDualMonitor = 0;
int32_t gLeftC = 0;
int32_t gTopC = 0;
int32_t gLeftO = 0;
int32_t gTopO = 0;
int32_t gScreenSize = 0;
QString gBaseURL;
QString gLoginID;
QString gLoginPW;
QString gStoreName;
int16_t gWaitDirectin = 0;
QString gLastWaitLoadResponse;

// Strings become empty and numbers 0, so every flag returns to false and the twips factors return
// to 0, as before start-up measures the screen.
void ResetProgramState() {
  gProgTest = gDeveloperMode = 0;
  gVersion.clear();
  gTwipsPerPixelX = gTwipsPerPixelY = 0;
  gSep.clear();
  gSkinPath.clear();
  gSoundPath.clear();
  gUseDualMonitor = 0;
  gLeftC = gTopC = gLeftO = gTopO = 0;
  gScreenSize = 0;
  gBaseURL.clear();
  gLoginID.clear();
  gLoginPW.clear();
  gStoreName.clear();
  gWaitDirectin = 0;
  gLastWaitLoadResponse.clear();
}
