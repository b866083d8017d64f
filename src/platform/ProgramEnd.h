#pragma once
// The program's end at once, behind a seam so tests can record it instead of ending.
#include <functional>

// Ends the process now: no window is asked, no unload handler runs. The actions given to
// BeforeProgramEnd run first, in the order given.
void EndProgramNow();

// Something the real end must do first because another process would otherwise carry on for
// the program (the speech service speaking a call to its end). Each action bounds its own time
// and never waits for the window thread, which is the one that ends. Window thread only.
void BeforeProgramEnd(std::function<void()> action);

using EndProgramHandler = std::function<void()>;
// An empty handler restores the real end.
void SetEndProgramHandler(EndProgramHandler handler);
