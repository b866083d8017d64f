#pragma once
// The program's end at once, behind a seam so tests can record it instead of ending.
#include <functional>

// Ends the process now: no window is asked, no unload handler runs.
void EndProgramNow();

using EndProgramHandler = std::function<void()>;
// An empty handler restores the real end.
void SetEndProgramHandler(EndProgramHandler handler);
