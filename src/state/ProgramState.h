#pragma once
// State shared by the windows and the support modules for the whole run. Touched only on the
// window thread, so nothing here is locked. Flags hold -1 for true and 0 for false.
#include <QString>
#include <cstdint>

extern int32_t gProgTest;       // "-progtest": error handlers continue with the next statement
extern int32_t gDeveloperMode;  // "-developermode"
extern QString gVersion;
extern int32_t gTwipsPerPixelX;
extern int32_t gTwipsPerPixelY;
extern QString gSep;            // field separator of the login record, "◈"
extern QString gSkinPath;       // program folder + "/skin"
extern QString gSoundPath;      // program folder + "/sound"
extern int16_t gUseDualMonitor;
extern int32_t gLeftC;
extern int32_t gTopC;
extern int32_t gLeftO;
extern int32_t gTopO;
extern int32_t gScreenSize;

// Account state: set once by the successful login.
extern QString gBaseURL;
extern QString gLoginID;
extern QString gLoginPW;
extern QString gStoreName;

// Poll state that outlives one call display window.
extern int16_t gWaitDirectin;
extern QString gLastWaitLoadResponse;

// Resets every entry to its start value (tests start each case from a clean program).
void ResetProgramState();
